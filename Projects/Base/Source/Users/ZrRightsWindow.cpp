/*
 * Wraps a ZrRightsView in an OK/Cancel window that edits a stored default right or lets the user
 * pick one. setId selects the source by type, loads the right and fills the view; accept() reads
 * the view back, stores the result by the same type and keeps it for acceptedRight(). The Show
 * functions build the window on the stack, call setId and run it modally. They do so inside
 * ZrGuardedCall, where an exception such as the one for a missing data connection ends.
 */
#include "ZrRightsWindow.h"

#include "ZrGroup.h"
#include "ZrGuardedCall.h"
#include "ZrHBoxLayout.h"
#include "ZrHostedOwner_p.h"
#include "ZrRights.h"
#include "ZrRightsView.h"
#include "ZrSqlConnections.h"
#include "ZrToolBarButton.h"

#include <memory>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrRightsWindow::ZrRightsWindow()
    : ZrWindow(nullptr, {}, true, true)
{
    m_view = new ZrRightsView(this);
    ZrToolBarButton *ok = addStockToolButton(sbOk);
    ZrToolBarButton *cancel = addStockToolButton(sbCancel);
    auto *layout = new ZrHBoxLayout;
    layout->addWidget(m_view);
    addLayout(layout);
    // The tab order forms a ring from the view to OK to Cancel and back; unless both buttons
    // exist, the default order stays.
    if (ok && cancel) {
        setTabOrder(m_view, ok);
        setTabOrder(ok, cancel);
        setTabOrder(cancel, m_view);
    }
    retranslateUi();
}

ZrRightsWindow::~ZrRightsWindow() = default;

// The type and id recorded here decide later where accept() stores, so this has to run before the
// window is shown. Without a data connection it throws before the view is filled.
void ZrRightsWindow::setId(Type type, int id)
{
    m_type = type;
    m_id = id;
    ZrRights::Right right;
    switch (type) {
    case Address:
        setWindowTitle(tr("Default right for entries"));
        right = ZrRights::GetAddressDefaultEntryRight(id);
        break;
    case Project:
        setWindowTitle(tr("Default right for entries"));
        right = ZrRights::GetProjectDefaultEntryRight(id);
        break;
    case OutEmail:
        setWindowTitle(tr("Default right for emails"));
        right = ZrRights::GetOutEmailDefaultEntryRight(id);
        break;
    case InEmail:
        setWindowTitle(tr("Default right for emails"));
        right = ZrRights::GetInEmailDefaultEntryRight(id);
        break;
    case Projects:
        setWindowTitle(tr("Default right for projects"));
        right = ZrRights::GetProjectsDefaultRight();
        break;
    case Select:
        setWindowTitle(tr("Select rights"));
        // For a selection the id is the right itself: 12 opens group 12, with no record to look it
        // up in.
        right = id;
        break;
    }
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw std::runtime_error("No data connection");
    auto group = QSharedPointer<ZrUserAndGroup::ZrGroup>::create(*database, right.value_or(0));
    group->loadFromDatabase(ZrUserAndGroup::InfoDataOnly);
    // Kept for a read-only accept(), which hands on this value instead of asking the view. A
    // default right that is not set counts as 0.
    m_openedRight = right.value_or(0);
    m_view->setGroup(group);
}

int ZrRightsWindow::getRight() const
{
    return m_view->getGroup();
}

void ZrRightsWindow::setAcceptHandler(const std::function<bool(int)> &handler)
{
    m_acceptHandler = handler;
}

void ZrRightsWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_view->setReadOnly(readOnly);
}

void ZrRightsWindow::accept()
{
    // A read-only window stores nothing and makes no internal group.
    int right = m_openedRight;
    if (!m_readOnly) {
        right = getRight();
        // The default for projects belongs to no single record and is opened with id -1, so it is
        // let through by its type; the others store only for an id above 0. A selection of 12 gets
        // in here as well, but its case stores nothing.
        if (m_id > 0 || m_type == Projects) {
            switch (m_type) {
            case Address:
                ZrRights::UpdateAddressDefaultEntryRight(m_id, right);
                break;
            case Project:
                ZrRights::UpdateProjectDefaultEntryRight(m_id, right);
                break;
            case OutEmail:
                ZrRights::UpdateOutEmailDefaultEntryRight(m_id, right);
                break;
            case InEmail:
                ZrRights::UpdateInEmailDefaultEntryRight(m_id, right);
                break;
            case Projects:
                ZrRights::UpdateProjectsDefaultRight(right);
                break;
            case Select:
                break;
            }
        }
    }
    // Set before the handler runs, so acceptedRight() is already up to date inside it. When the
    // handler answers false the window stays open, and the storing above has already taken place.
    m_acceptedRight = right;
    if (m_acceptHandler && !m_acceptHandler(right))
        return;
    ZrWindow::accept();
}

namespace {

// A host's window handle is not a QWidget, so ZrWinWidget wraps it to act as the owner. The
// wrapper must live until execModal returns, which is why it is a local here and not made in a
// helper.
bool runModal(ZrRightsWindow &window, HWND parent)
{
    if (!parent)
        return window.execModal(nullptr, ZrBaseWindow::wpParentCenter);
    ZrWinWidget wrapper(parent);
    return window.execModal(ZrHostedOwner(wrapper), ZrBaseWindow::wpParentCenter);
}

// Mode 1 forces read-only without looking at the user. In other modes the user must be covered by
// the right to change default rights: with mode 0 and a user outside it, the window still opens,
// but read-only.
void showDefaultRights(const char *entry, HWND parent, ZrRightsWindow::Type type, int id, int readOnlyMode)
{
    ZrGuardedCall(s_logger, entry, [&] {
        ZrRightsWindow window;
        window.setId(type, id);
        window.setReadOnly(readOnlyMode == 1 || !ZrRights::GetCanCurrentUserChangeDefaultRight());
        runModal(window, parent);
    });
}

} // namespace

int ShowSelectRightsWin(HWND parent, int right)
{
    // Cancelled or failed, the right stays as given and no internal group is made.
    return ZrGuardedCall(s_logger, "ShowSelectRightsWin", right, [&] {
        ZrRightsWindow window;
        window.setId(ZrRightsWindow::Select, right);
        // A selection is not stored, so this return value is the only way the choice reaches the
        // caller. Reading acceptedRight() avoids getRight(), which would match the groups a second
        // time.
        return runModal(window, parent) ? window.acceptedRight() : right;
    });
}

void ShowDefaultAddressEntryRightsWin(HWND parent, int addressId, int readOnlyMode)
{
    showDefaultRights("ShowDefaultAddressEntryRightsWin", parent, ZrRightsWindow::Address, addressId, readOnlyMode);
}

void ShowDefaultProjectEntryRightsWin(HWND parent, int projectId, int readOnlyMode)
{
    showDefaultRights("ShowDefaultProjectEntryRightsWin", parent, ZrRightsWindow::Project, projectId, readOnlyMode);
}

void ShowDefaultOutEmailEntryRightsWin(HWND parent, int id, int readOnlyMode)
{
    showDefaultRights("ShowDefaultOutEmailEntryRightsWin", parent, ZrRightsWindow::OutEmail, id, readOnlyMode);
}

void ShowDefaultInEmailEntryRightsWin(HWND parent, int id, int readOnlyMode)
{
    showDefaultRights("ShowDefaultInEmailEntryRightsWin", parent, ZrRightsWindow::InEmail, id, readOnlyMode);
}

void ShowDefaultProjectRightsWin(HWND parent, int readOnlyMode)
{
    showDefaultRights("ShowDefaultProjectRightsWin", parent, ZrRightsWindow::Projects, -1, readOnlyMode);
}
