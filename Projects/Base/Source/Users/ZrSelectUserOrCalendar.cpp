/*
 * Builds the picker widget and wires its search field, list and check box to the model. The widget
 * creates the controls and hands them to the Impl object, which holds the model and connects the
 * signals. Typing reloads the rows, some navigation keys pressed in the search field are passed on
 * to the list, and Return or a double click reaches the widget's own accept signal through the
 * Impl. The check marks kept in the model are the result, which users() and calendars() copy out.
 */
#include "ZrSelectUserOrCalendar.h"
#include "ZrSelectUserOrCalendar_p.h"

#include "ZrCheckBox.h"
#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrTreeView.h"
#include "ZrVBoxLayout.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

ZrSelectUserOrCalendarImpl::ZrSelectUserOrCalendarImpl(ZrSqlDatabase *database, ZrUserOrCalendar mode,
                                                       ZrLineEdit *search, ZrTreeView *list, QCheckBox *showAll)
    : m_search(search)
    , m_list(list)
    , m_showAll(showAll)
    , m_model(database, mode)
    , m_keyFilter(Qt::Key_Space, Qt::ControlModifier, nullptr)
    , m_mode(mode)
{
    m_search->installEventFilter(&m_keyFilter);
    if (mode == ZrPickUsers)
        m_list->setIndentation(0);
    m_list->setModel(&m_model);
    m_list->setHeaderHidden(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setUniformRowHeights(true);

    // setModel has to come first, because it creates the selection model whose currentChanged is
    // connected here. expandAll has to be connected before the load below, or the calendar groups
    // would start out collapsed.
    connect(&m_model, &ZrSelectUserOrCalendarModel::expandAll, m_list, &ZrTreeView::expandAll);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, &m_model,
            &ZrSelectUserOrCalendarModel::selectionChanged);
    // textEdited fires for typing only, so a setText from code does not reload the list.
    connect(m_search, &QLineEdit::textEdited, &m_model, [this](const QString &text) { m_model.load(text); });
    connect(m_showAll, &QCheckBox::toggled, this, &ZrSelectUserOrCalendarImpl::showAllChanged);
    connect(m_search, &QLineEdit::returnPressed, this, &ZrSelectUserOrCalendarImpl::accept);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &ZrSelectUserOrCalendarImpl::accept);
    connect(m_search, &ZrLineEdit::keyPressed, this, &ZrSelectUserOrCalendarImpl::edSearchKeyPressed);
    connect(m_list, &ZrTreeView::keyPressed, this, &ZrSelectUserOrCalendarImpl::tvDataKeyPressed);
    connect(&m_keyFilter, &ZrKeySequenceFilter::keySequenceFiltered, this,
            &ZrSelectUserOrCalendarImpl::edSearchKeyFiltered);
    m_model.load();
}

void ZrSelectUserOrCalendarImpl::showAllChanged(bool bChecked)
{
    if (m_model.setShowAll(bChecked)) {
        m_model.load(m_search->text());
        m_list->expandAll();
    }
}

// Lets the user move through the list while the focus stays in the search field. Plain Home and
// End are left to the line edit for its cursor; only with Ctrl do they go to the list.
void ZrSelectUserOrCalendarImpl::edSearchKeyPressed(QKeyEvent *aEvent)
{
    const int key = aEvent->key();
    const Qt::KeyboardModifiers modifiers = aEvent->modifiers();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        QCoreApplication::sendEvent(m_list, aEvent);
    } else if ((key == Qt::Key_Home || key == Qt::Key_End) && modifiers == Qt::ControlModifier) {
        QCoreApplication::sendEvent(m_list, aEvent);
    } else if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && modifiers == Qt::ControlModifier) {
        // Ctrl+Page Up or Page Down is sent as a new event without the modifier, so the list moves
        // by one row.
        QKeyEvent step(QEvent::KeyPress, key == Qt::Key_PageUp ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(m_list, &step);
    }
}

void ZrSelectUserOrCalendarImpl::tvDataKeyPressed(QKeyEvent *aEvent)
{
    if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter)
        emit accept();
}

void ZrSelectUserOrCalendarImpl::edSearchKeyFiltered(int aKeys, Qt::KeyboardModifier aModifier)
{
    // Single mode is kept out because data() reports no check state there: toggleMark would set
    // the mark each time and never remove it.
    if (aKeys == Qt::Key_Space && aModifier == Qt::ControlModifier && m_model.multiSelection())
        m_model.toggleMark(m_list->currentIndex());
}

ZrSelectUserOrCalendar::ZrSelectUserOrCalendar(ZrSqlDatabase *database, ZrUserOrCalendar mode, QWidget *parent)
    : ZrWidget(parent)
    , m_searchLabel(new ZrLabel(this))
    , m_search(new ZrLineEdit(this))
    , m_list(new ZrTreeView(this))
    , m_showAll(new ZrCheckBox(this))
    , m_impl(nullptr)
{
    auto *layout = new ZrVBoxLayout;
    auto *searchRow = new ZrHBoxLayout;
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_search, 1);
    m_searchLabel->setBuddy(m_search);
    layout->addLayout(searchRow);
    m_list->setShowGrid(false);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_showAll);
    setLayout(layout);

    m_impl = new ZrSelectUserOrCalendarImpl(database, mode, m_search, m_list, m_showAll);
    connect(m_impl, &ZrSelectUserOrCalendarImpl::accept, this, &ZrSelectUserOrCalendar::accept);
    retranslateUi();
}

ZrSelectUserOrCalendar::~ZrSelectUserOrCalendar()
{
    // The list lets go of the model before the controller takes it away.
    m_list->setModel(nullptr);
    delete m_impl;
}

ZrSelectUserOrCalendarModel *ZrSelectUserOrCalendar::model() const
{
    return &m_impl->m_model;
}

// The type test makes the static_cast valid. Each copy keeps the group pointer of its source,
// which dangles once the model loads again, so callers must not follow it.
QList<ZrUser> ZrSelectUserOrCalendar::users() const
{
    QList<ZrUser> users;
    for (const ZrUserOrCalendarBase *entry : m_impl->m_model.markedEntries()) {
        if (entry->type() == ZrPickUsers)
            users.append(*static_cast<const ZrUser *>(entry));
    }
    return users;
}

QList<ZrCalendar> ZrSelectUserOrCalendar::calendars() const
{
    QList<ZrCalendar> calendars;
    for (const ZrUserOrCalendarBase *entry : m_impl->m_model.markedEntries()) {
        if (entry->type() == ZrPickCalendars)
            calendars.append(*static_cast<const ZrCalendar *>(entry));
    }
    return calendars;
}

void ZrSelectUserOrCalendar::markUsers(const QList<ZrUser> &users)
{
    // Keys are bare ints, so without this test user 5 would mark calendar 5.
    if (m_impl->m_mode == ZrPickUsers)
        m_impl->m_model.markUsers(users);
}

void ZrSelectUserOrCalendar::markCalendars(const QList<ZrCalendar> &calendars)
{
    if (m_impl->m_mode == ZrPickCalendars)
        m_impl->m_model.markCalendars(calendars);
}

// Not a pure query: when an empty selection is allowed, it clears the selection if the current row
// is a group heading and answers true in any case. Otherwise multi mode asks for at least one
// mark, whatever the current row is, and single mode for a current row that is an entry.
bool ZrSelectUserOrCalendar::hasSelection() const
{
    const ZrSelectUserOrCalendarModel &model = m_impl->m_model;
    const QModelIndex current = m_list->currentIndex();
    if (m_impl->m_noSelectionAllowed) {
        if (model.dataType(current) == ZrBaseTypeGroup)
            m_list->selectionModel()->clearSelection();
        return true;
    }
    if (model.multiSelection())
        return !model.markedEntries().isEmpty();
    return current.isValid() && model.dataType(current) == ZrBaseTypeEntry;
}

void ZrSelectUserOrCalendar::setMultiSelection(bool multiSelection)
{
    // The model resets itself on a change, which collapses the tree. The current index is read
    // before that, because the reset drops it.
    if (m_impl->m_model.setMultiSelection(multiSelection, m_list->currentIndex()))
        m_list->expandAll();
    m_list->setMultiSelection(multiSelection);
}

void ZrSelectUserOrCalendar::setNoSelectionAllowed(bool allowed)
{
    m_impl->m_noSelectionAllowed = allowed;
}

void ZrSelectUserOrCalendar::setAll()
{
    m_impl->m_model.setAllMarks(true);
}

void ZrSelectUserOrCalendar::unsetAll()
{
    m_impl->m_model.setAllMarks(false);
}

void ZrSelectUserOrCalendar::firstShowEvent(QShowEvent *event)
{
    ZrWidget::firstShowEvent(event);
    m_search->setFocus();
}

void ZrSelectUserOrCalendar::retranslateUi()
{
    ZrWidget::retranslateUi();
    // The & makes a shortcut that moves the focus to the search field, through the buddy set in
    // the constructor.
    m_searchLabel->setText(tr("&Search"));
    m_showAll->setText(tr("Show &All"));
}
