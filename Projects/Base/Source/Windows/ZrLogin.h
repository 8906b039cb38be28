#pragma once

#include "ZrBaseExport.h"
#include "ZrILogin.h"

// The reference-counted login object behind ZrLoginCreate.
class ZRBASE_EXPORT ZrLogin : public ZrRefCountedInterface<ZrILogin>
{
public:
    ZrLogin();
    ~ZrLogin() override;

    int queryX(const ZrID &id, void **result) override;
    // No exception leaves: a failure of the database or the window gives 0.
    int login(int *userId, char *sign, char *configFile, int reserved, HWND parent) override;

    using ZrRefCountedInterface<ZrILogin>::refCount;

private:
    int showLogin(int *userId, char *sign, char *configFile, HWND parent);
};

extern "C" {
// 0 and a new login object with one reference in *result; 1 for a null result.
ZRBASE_EXPORT int ZrLoginCreate(ZrILogin **result);
}
