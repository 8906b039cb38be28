/*
 * Couples a search field to a filter proxy and a tree view. After attach, each text change clears
 * the view's current index, filters the proxy and then adjusts the expansion, while an event
 * filter on the field passes navigation keys to the view, so the user can move through the results
 * without leaving the field. The remaining methods hand label and frame settings on to the field.
 */
#include "ZrModernGridSearchBar.h"

#include "ZrLineEditFrame.h"
#include "ZrVBoxLayout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QTreeView>

ZrModernGridSearchBar::ZrModernGridSearchBar(QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags), m_searchEdit(new ZrLineEditFrame())
{
    auto *layout = new ZrVBoxLayout();
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_searchEdit);
    setLayout(layout);
    m_searchEdit->installEventFilter(this);
}

// The field is a child through the layout and still exists here; child widgets are deleted later,
// in the QWidget destructor.
ZrModernGridSearchBar::~ZrModernGridSearchBar()
{
    m_searchEdit->removeEventFilter(this);
}

bool ZrModernGridSearchBar::attach(QSortFilterProxyModel *proxy, QTreeView *view, FilterViewState state)
{
    if (!proxy || !view)
        return false;
    // Without this a second attach would leave the earlier proxy and view reacting to the text as
    // well.
    QObject::disconnect(m_searchEdit, nullptr, nullptr, nullptr);
    m_view = view;
    // Slots run in the order they were connected, so these three connects fix the sequence.
    // Expanding has to follow filtering, or rows that the new filter brings back would be missed.
    connect(m_searchEdit, &ZrLineEditFrame::textChanged, view, [view] { view->setCurrentIndex(QModelIndex()); });
    connect(m_searchEdit, &ZrLineEditFrame::textChanged, proxy, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_searchEdit, &ZrLineEditFrame::textChanged, view, [view, state] {
        if (state == Expanded)
            view->expandAll();
        else if (state == Collapsed)
            view->collapseAll();
    });
    return true;
}

bool ZrModernGridSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // m_view is null before attach and after the view is deleted; the keys then stay with the
    // field.
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress && m_view) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (keyEvent->modifiers() == Qt::NoModifier
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down)) {
            // sendEvent delivers at once and does not take ownership of the event. Returning true
            // keeps the field from handling the same key too.
            QCoreApplication::sendEvent(m_view, event);
            return true;
        }
    }
    return ZrWidget::eventFilter(watched, event);
}

ZrLineEditFrame *ZrModernGridSearchBar::getSearchEdit() const
{
    return m_searchEdit;
}

void ZrModernGridSearchBar::focusSearchLineEdit()
{
    m_searchEdit->focusWidget();
}

void ZrModernGridSearchBar::setLabelText(const QString &text)
{
    m_searchEdit->setLabelText(text);
}

QString ZrModernGridSearchBar::getLabelText() const
{
    return m_searchEdit->getLabelText();
}

void ZrModernGridSearchBar::setLabelFixedWidth(int width)
{
    m_searchEdit->setLabelFixedWidth(width);
}

void ZrModernGridSearchBar::setLabelMinimumWidth(int width)
{
    m_searchEdit->setLabelMinimumWidth(width);
}

void ZrModernGridSearchBar::setDpiAwareLabelMinimumWidth(int width)
{
    m_searchEdit->setDpiAwareLabelMinimumWidth(width);
}

void ZrModernGridSearchBar::setLabelContentsMargins(const QMargins &margins)
{
    m_searchEdit->setLabelContentsMargins(margins);
}

void ZrModernGridSearchBar::setDpiAwareLabelContentsMargins(const QMargins &margins)
{
    m_searchEdit->setDpiAwareLabelContentsMargins(margins);
}

void ZrModernGridSearchBar::setFrameStyle(int style)
{
    m_searchEdit->setFrameStyle(style);
}
