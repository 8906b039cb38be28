/*
 * Builds a window with three groups, each pairing a text field for an SQL statement with a list of
 * its parameter values. The constructor creates the groups through makeGroup, which stores the
 * widget pointers that fill later writes to. The three setters differ just in the group they hand
 * to fill and may be called repeatedly, as new content replaces the old.
 */
#include "ZrGridDebugWin.h"

#include "ZrApplicationImpl.h"
#include "ZrGroupBox.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrListWidget.h"
#include "ZrTextEdit.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"

ZrGridDebugWin::ZrGridDebugWin(QWidget *parent)
    : ZrWindow(parent, {}, true, true)
{
    if (ZrToolBarButton *ok = addStockToolButton(ZrBaseWindow::sbOk))
        ok->setText(QStringLiteral("OK"));

    ZrToolBarButton *mainDebug = ZrToolBarButton::factory(tr("Main Debug Win"), QString(),
                                                          QStringLiteral("masterdata_text"), this);
    // Without an application object the button is still added, but a click has no receiver.
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance())
        connect(mainDebug, &QToolButton::clicked, application, &ZrApplicationImpl::onDebugWinRequest);
    addToolBarButton(mainDebug);

    auto *layout = new ZrVBoxLayout;
    layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(QMargins(7, 7, 7, 7), this));
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    layout->addWidget(makeGroup(QStringLiteral("Id-Statement"), m_id));
    layout->addWidget(makeGroup(QStringLiteral("Child-Statement"), m_child));
    layout->addWidget(makeGroup(QStringLiteral("Data-Statement"), m_data));
    addLayout(layout, 0);
}

ZrGridDebugWin::~ZrGridDebugWin() = default;

QWidget *ZrGridDebugWin::makeGroup(const QString &title, Group &group)
{
    auto *box = new ZrGroupBox(this);
    box->setTitle(title);
    auto *layout = new ZrHBoxLayout(box);
    // The box becomes the Qt parent of both widgets and deletes them with itself; the group merely
    // keeps pointers for fill.
    group.statement = new ZrTextEdit(box);
    group.values = new ZrListWidget(box);
    layout->addWidget(group.statement);
    layout->addWidget(group.values);
    return box;
}

void ZrGridDebugWin::fill(Group &group, const QString &sql, const QList<QVariant> &values)
{
    group.statement->setPlainText(sql);
    group.values->clear();
    // A value that QVariant cannot turn into text becomes an empty entry, so the list still has
    // one row per parameter and the positions match.
    for (const QVariant &value : values)
        group.values->addItem(value.toString());
}

void ZrGridDebugWin::setId(const QString &sql, const QList<QVariant> &values) { fill(m_id, sql, values); }

void ZrGridDebugWin::setChild(const QString &sql, const QList<QVariant> &values) { fill(m_child, sql, values); }

void ZrGridDebugWin::setData(const QString &sql, const QList<QVariant> &values) { fill(m_data, sql, values); }
