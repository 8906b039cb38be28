#pragma once

#include "ZrBaseExport.h"

#include "ZrObject.h"

class ZrString;

// The login session as hosts outside Qt see it: plain values and ZrString only.
class ZRBASE_EXPORT ZrISession : public ZrObject
{
public:
    ~ZrISession() override;

    virtual int userId() const = 0;
    virtual void userSign(ZrString &out) = 0;
    virtual int databaseSessionId() = 0;
    virtual void applicationName(ZrString &out) = 0;
    virtual void hostId(ZrString &out, bool terminalServerAware) = 0;
    virtual int refCount() = 0;
};
