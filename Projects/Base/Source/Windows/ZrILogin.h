#pragma once

#include "ZrBaseExport.h"
#include "ZrInterface.h"
#include "ZrWindowTypes.h"

// The login window for callers outside Qt.
class ZRBASE_EXPORT ZrILogin : public ZrInterface
{
public:
    ~ZrILogin() override;

    // Shows the login window over parent (0 for none). sign (at least 6 bytes) and configFile (at
    // least 260 bytes), both Windows-1252, come in as suggestions and go out as the
    // logged-in user's, each ending with a zero byte. Non-zero when a user logged in.
    virtual int login(int *userId, char *sign, char *configFile, int reserved, HWND parent) = 0;
};

// The identifier ZrILogin answers to.
inline constexpr ZrID ZrILoginId = {0, 0, 0, {0xAB, 0xCD, 0, 0, 0, 0, 0, 1}};
