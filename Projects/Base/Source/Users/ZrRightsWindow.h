#pragma once

#include "ZrBaseExport.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

#include <functional>

class ZrRightsView;

// Shows and stores one of the default rights, or lets the user pick a right.
class ZRBASE_EXPORT ZrRightsWindow : public ZrWindow
{
    Q_OBJECT

public:
    enum Type { Address = 1, Project = 2, OutEmail = 3, InEmail = 4, Projects = 5, Select = 6 };
    Q_ENUM(Type)

    ZrRightsWindow();
    ~ZrRightsWindow() override;

    void setId(Type type, int id);
    int getRight() const;
    // The right that the last OK handed on (stored, or answered for a selection).
    int acceptedRight() const { return m_acceptedRight; }
    // Called with the right on OK; the window closes only when it answers true.
    void setAcceptHandler(const std::function<bool(int)> &handler);
    void setReadOnly(bool readOnly);
    ZrRightsView &view() const { return *m_view; }

public slots:
    void accept() override;

private:
    ZrRightsView *m_view = nullptr;
    Type m_type = static_cast<Type>(0);
    int m_id = 0;
    int m_openedRight = 0;
    int m_acceptedRight = 0;
    bool m_readOnly = false;
    std::function<bool(int)> m_acceptHandler;
};

// Plain entry points for hosts; the parent is a platform window handle and may be null. The
// default-rights windows store the right on OK; mode 1 opens them read-only.
extern "C" {
ZRBASE_EXPORT int ShowSelectRightsWin(HWND parent, int right);
ZRBASE_EXPORT void ShowDefaultAddressEntryRightsWin(HWND parent, int addressId, int readOnlyMode);
ZRBASE_EXPORT void ShowDefaultProjectEntryRightsWin(HWND parent, int projectId, int readOnlyMode);
ZRBASE_EXPORT void ShowDefaultOutEmailEntryRightsWin(HWND parent, int id, int readOnlyMode);
ZRBASE_EXPORT void ShowDefaultInEmailEntryRightsWin(HWND parent, int id, int readOnlyMode);
ZRBASE_EXPORT void ShowDefaultProjectRightsWin(HWND parent, int readOnlyMode);
}
