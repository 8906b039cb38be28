#pragma once

#include "ZrBaseExport.h"
#include "ZrListInterface.h"
#include "ZrSelectUserOrCalendarModel.h"

// A picker user for hosts outside Qt, called through its virtual table. Name and sign are
// copied as local 8-bit text: without a buffer (or with a size below 1) the length in characters
// plus one is returned, otherwise at most size - 1 bytes and a zero byte, and 0.
class ZRBASE_EXPORT ZrUserInterface
{
public:
    ZrUserInterface() = default;
    explicit ZrUserInterface(const ZrUser &user) : m_user(user) {}
    ZrUserInterface(const ZrUserInterface &) = default;
    ZrUserInterface &operator=(const ZrUserInterface &) = default;

    virtual int id();
    virtual int name(char *buffer, int size);
    virtual int sign(char *buffer, int size);
    virtual ~ZrUserInterface();

    const ZrUser &user() const { return m_user; }

private:
    ZrUser m_user;
};

extern template class ZRBASE_EXPORT ZrListInterface<ZrUserInterface>;

extern "C" {
ZRBASE_EXPORT ZrListInterface<ZrUserInterface> *ZrListUserInterfaceCreate();
// Null is ignored.
ZRBASE_EXPORT void ZrListUserInterfaceDelete(ZrListInterface<ZrUserInterface> *list);
}
