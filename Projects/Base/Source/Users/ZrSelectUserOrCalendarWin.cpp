/*
 * Runs a modal dialog for picking users or calendars and returns the choice as a list. The static
 * exec functions and ShowSelectUser build a window on the stack, set its mode and marks, run it
 * with execModal and read the picker after acceptance. The window holds no selection itself:
 * marks, multi-selection and the permission to choose nothing are passed on to the embedded
 * picker. The checked state of the multi-selection button decides both the picker's mode and
 * whether the context menu opens.
 */
#include "ZrSelectUserOrCalendarWin.h"

#include "ZrAction.h"
#include "ZrGuardedCall.h"
#include "ZrIcon.h"
#include "ZrMenu.h"
#include "ZrMessageBox.h"
#include "ZrSelectUserOrCalendar.h"
#include "ZrSqlConnections.h"
#include "ZrToolBarButton.h"
#include "ZrUserInterface.h"
#include "ZrVBoxLayout.h"
#include "ZrWinWidget.h"

#include <QContextMenuEvent>
#include <QSet>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

// The picker, the button and the actions get this window as parent, so Qt deletes them with it.
// retranslateUi runs last because it writes texts to the button and actions created above.
ZrSelectUserOrCalendarWin::ZrSelectUserOrCalendarWin(ZrSqlDatabase *database, ZrUserOrCalendar mode,
                                                     bool multiSelectionAllowed, QWidget *parent,
                                                     bool noSelectionAllowed)
    : ZrWindow(parent)
    , m_mode(mode)
    , m_picker(new ZrSelectUserOrCalendar(database, mode, this))
    , m_multiSelection(new ZrToolBarButton(this))
    , m_setAll(new ZrAction(this))
    , m_unsetAll(new ZrAction(this))
{
    auto *layout = new ZrVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picker);
    addLayout(layout);

    addStockToolButton(sbOk, SLOT(btnOkClicked()));
    addStockToolButton(sbCancel);
    setWindowIcon(ZrIcon::FromStock(QStringLiteral("logo_corvella"), 32));
    // The settings key does not depend on the mode, so the user and the calendar dialog share one
    // stored geometry.
    useStandardForGeometrySettings(QStringLiteral("base.calendarOrUserSelection.windowGeometry"));

    m_setAll->setIcon(ZrIcon::FromStock(QStringLiteral("state_checked"), 16));
    m_unsetAll->setIcon(ZrIcon::FromStock(QStringLiteral("state_unchecked"), 16));
    if (multiSelectionAllowed) {
        m_multiSelection->setIcon(ZrIcon::FromStock(QStringLiteral("check_all"), 16));
        m_multiSelection->setCheckable(true);
        insertToolBarButton(1, m_multiSelection);
        setMultiSelectionChecked(true);
    } else {
        // The button is not made checkable on this path and stays unchecked. A later
        // setMultiSelectionChecked(true) therefore has no effect on it and passes false to the
        // picker, and the context menu stays closed.
        m_multiSelection->hide();
        m_picker->setMultiSelection(false);
    }
    setNoSelectionAllowed(noSelectionAllowed);

    connect(m_multiSelection, &QAbstractButton::clicked, this, &ZrSelectUserOrCalendarWin::btnMultiSelectionClicked);
    connect(m_setAll, &QAction::triggered, m_picker, &ZrSelectUserOrCalendar::setAll);
    connect(m_unsetAll, &QAction::triggered, m_picker, &ZrSelectUserOrCalendar::unsetAll);
    // The picker's own accept signal goes through btnOkClicked, so it meets the same selection
    // check as the OK button.
    connect(m_picker, &ZrSelectUserOrCalendar::accept, this, &ZrSelectUserOrCalendarWin::btnOkClicked);
    retranslateUi();
}

ZrSelectUserOrCalendarWin::~ZrSelectUserOrCalendarWin() = default;

QList<ZrUser> ZrSelectUserOrCalendarWin::execUser(QWidget *parent, ZrSqlDatabase *database,
                                                  const QList<ZrUser> &marked, bool multiSelectionAllowed,
                                                  bool multiSelectionChecked, bool noSelectionAllowed, bool *ok)
{
    ZrSelectUserOrCalendarWin window(database, ZrPickUsers, multiSelectionAllowed, parent, false);
    if (multiSelectionChecked)
        window.setMultiSelectionChecked(true);
    if (!marked.isEmpty())
        window.markUsers(marked);
    window.setNoSelectionAllowed(noSelectionAllowed);
    const bool accepted = window.execModal(parent, wpParentCenter);
    // With noSelectionAllowed an accepted dialog may return an empty list too, so ok is what tells
    // that case from a cancel.
    if (ok)
        *ok = accepted;
    return accepted ? window.users() : QList<ZrUser>();
}

// Forwards an empty marked list, which makes the full overload skip markUsers.
QList<ZrUser> ZrSelectUserOrCalendarWin::execUser(QWidget *parent, ZrSqlDatabase *database,
                                                  bool multiSelectionAllowed, bool multiSelectionChecked,
                                                  bool noSelectionAllowed, bool *ok)
{
    return execUser(parent, database, QList<ZrUser>(), multiSelectionAllowed, multiSelectionChecked,
                    noSelectionAllowed, ok);
}

QList<ZrCalendar> ZrSelectUserOrCalendarWin::execCalendar(QWidget *parent, ZrSqlDatabase *database,
                                                          const QList<ZrCalendar> &marked,
                                                          bool multiSelectionAllowed, bool multiSelectionChecked,
                                                          bool noSelectionAllowed, bool *ok)
{
    // The parent is not given to the constructor here; it reaches the window through execModal.
    ZrSelectUserOrCalendarWin window(database, ZrPickCalendars, multiSelectionAllowed, nullptr, false);
    if (multiSelectionChecked)
        window.setMultiSelectionChecked(true);
    if (!marked.isEmpty())
        window.markCalendars(marked);
    window.setNoSelectionAllowed(noSelectionAllowed);
    const bool accepted = window.execModal(parent, wpParentCenter);
    if (ok)
        *ok = accepted;
    return accepted ? window.calendars() : QList<ZrCalendar>();
}

QList<ZrCalendar> ZrSelectUserOrCalendarWin::execCalendar(QWidget *parent, ZrSqlDatabase *database,
                                                          bool multiSelectionAllowed, bool multiSelectionChecked,
                                                          bool noSelectionAllowed, bool *ok)
{
    return execCalendar(parent, database, QList<ZrCalendar>(), multiSelectionAllowed, multiSelectionChecked,
                        noSelectionAllowed, ok);
}

QList<ZrUser> ZrSelectUserOrCalendarWin::users() const
{
    return m_picker->users();
}

QList<ZrCalendar> ZrSelectUserOrCalendarWin::calendars() const
{
    return m_picker->calendars();
}

void ZrSelectUserOrCalendarWin::markUsers(const QList<ZrUser> &users)
{
    m_picker->markUsers(users);
}

void ZrSelectUserOrCalendarWin::markCalendars(const QList<ZrCalendar> &calendars)
{
    m_picker->markCalendars(calendars);
}

void ZrSelectUserOrCalendarWin::setNoSelectionAllowed(bool allowed)
{
    m_picker->setNoSelectionAllowed(allowed);
}

// Qt does not emit clicked when setChecked is called from code, so the slot is called by hand.
// Without that call the button and the picker could disagree about the mode.
void ZrSelectUserOrCalendarWin::setMultiSelectionChecked(bool checked)
{
    m_multiSelection->setChecked(checked);
    btnMultiSelectionClicked();
}

// The flag from setNoSelectionAllowed lives in the picker, so this window asks nothing but
// hasSelection. On refusal the dialog stays open with its marks untouched.
void ZrSelectUserOrCalendarWin::btnOkClicked()
{
    if (m_picker->hasSelection())
        accept();
    else
        ZrInformation(this, tr("No selection"), tr("You have to select an entry first."));
}

void ZrSelectUserOrCalendarWin::btnMultiSelectionClicked()
{
    m_picker->setMultiSelection(m_multiSelection->isChecked());
}

// Setting or unsetting all entries is offered while multi-selection is on. The menu lives for one
// call, but the actions belong to the window and are reused; their connections lead straight to
// the picker.
void ZrSelectUserOrCalendarWin::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_multiSelection->isChecked())
        return;
    ZrMenu menu(tr("Actions"), this);
    menu.addAction(m_setAll);
    menu.addAction(m_unsetAll);
    menu.exec(event->globalPos());
}

// The constructor calls this too, and during construction the call resolves to this class, not to
// an override in a subclass.
void ZrSelectUserOrCalendarWin::retranslateUi()
{
    ZrWindow::retranslateUi();
    setWindowTitle(m_mode == ZrPickCalendars ? tr("Calendar selection") : tr("User selection"));
    m_setAll->setText(tr("Set All"));
    m_setAll->setToolTip(tr("Activate all entrys"));
    m_unsetAll->setText(tr("Unset All"));
    m_unsetAll->setToolTip(tr("Deactivate all entrys"));
    m_multiSelection->setText(tr("Check"));
    m_multiSelection->setToolTip(tr("Enable multi-selection [Ctrl + Space]"));
}

void ShowSelectUser(HWND parent, ZrListInterface<ZrUserInterface> *result, ZrListInterface<int> *marked,
                    bool multiSelection, bool noSelectionAllowed)
{
    if (!result)
        return;
    ZrGuardedCall(s_logger, "ShowSelectUser", [&] {
        // Declared before the window, so it is destroyed after it. Without a parent handle it
        // stays null and the dialog runs with no host widget.
        std::unique_ptr<ZrWinWidget> host;
        if (parent)
            host = std::make_unique<ZrWinWidget>(parent);
        ZrSqlDatabase *database = GetDatabaseData();
        ZrSelectUserOrCalendarWin window(database, ZrPickUsers, multiSelection, nullptr, noSelectionAllowed);
        // The set drops repeated ids and the loop skips null entries: 4, null, 4, 7 becomes {4,
        // 7}.
        QSet<int> ids;
        if (marked) {
            for (int i = 0; i < marked->count(); ++i) {
                if (const int *id = marked->at(i))
                    ids.insert(*id);
            }
        }
        // fromDatabase takes a reference, so the database pointer must be tested before it is
        // dereferenced.
        if (multiSelection && database && !ids.isEmpty())
            window.markUsers(ZrUser::fromDatabase(*database, ids));
        // This return leaves the lambda alone. After a cancel result keeps whatever entries it
        // already had, since choices are appended and the list is not cleared.
        if (!window.execModal(host.get(), ZrBaseWindow::wpParentCenter))
            return;
        for (const ZrUser &user : window.users())
            result->append(ZrUserInterface(user));
    });
}
