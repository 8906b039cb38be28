/*
 * Lets the user pick contact persons of one address in a modal window. The constructor embeds the
 * list and routes Return from the grid or the find box to accept; an event filter on the grid's
 * viewport does the same for a double click. getContacts runs the whole exchange and reads the
 * selection only after acceptance.
 */
#include "ZrContactListWin.h"

#include "ZrToolBarButton.h"
#include "ZrTreeView.h"

#include <QMouseEvent>

#include <memory>

ZrContactListWin::ZrContactListWin(int address, ZrSqlDatabase &database, QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_list(database, nullptr)
{
    addLayout(&m_layout, 0);
    m_layout.setContentsMargins(7, 7, 7, 7);
    m_layout.addWidget(&m_list);
    m_ok = addStockToolButton(sbOk);
    m_cancel = addStockToolButton(sbCancel);
    m_list.setAddress(address);
    connect(&m_list.view(), &ZrTreeView::returnPressed, this, &ZrContactListWin::accept);
    connect(&m_list, &ZrDataList::returnPressed, this, &ZrContactListWin::accept);
    m_list.view().viewport()->installEventFilter(this);
    useStandardForGeometrySettings(QStringLiteral("contact.window.geometry"));
    resize(833, 370);
    retranslateUi();
}

ZrContactListWin::~ZrContactListWin()
{
    // Events raised while m_list is torn down must not reach the filter, which itself uses m_list.
    m_list.view().viewport()->removeEventFilter(this);
}

QList<int> ZrContactListWin::selectedIds()
{
    return m_list.selectedIds();
}

QList<int> ZrContactListWin::getContacts(int address, ZrSqlDatabase &database, QWidget *parent)
{
    // The window has no parent, so this pointer alone owns it; the ids are read before it is
    // destroyed on return.
    auto window = std::make_unique<ZrContactListWin>(address, database, nullptr);
    if (window->execModal(parent, wpParentCenter))
        return window->selectedIds();
    return {};
}

bool ZrContactListWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list.view().viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Makes the row under the pointer current before accepting; the event's position is in the
        // viewport coordinates indexAt expects.
        m_list.view().setCurrentIndex(m_list.view().indexAt(static_cast<QMouseEvent *>(event)->pos()));
        accept();
        // False lets the event go on to the list's own filter, installed earlier on the same
        // viewport.
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void ZrContactListWin::retranslateUi()
{
    setWindowTitle(tr("Contact list"));
    if (m_ok)
        m_ok->setText(tr("OK"));
    if (m_cancel)
        m_cancel->setText(tr("Cancel"));
    ZrBaseWindow::retranslateUi();
}
