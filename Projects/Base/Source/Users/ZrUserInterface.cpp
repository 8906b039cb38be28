/*
 * Answers the id and text calls from the stored picker user, and creates and deletes the lists in
 * one library, so that memory is freed where it was allocated.
 */
#include "ZrUserInterface.h"

#include "ZrTextHelpers.h"

// Supplies the instantiation that the header's extern template declaration promises to other
// files.
template class ZrListInterface<ZrUserInterface>;

int ZrUserInterface::id()
{
    return m_user.id();
}

int ZrUserInterface::name(char *buffer, int size)
{
    return QStringToLocal8Bit(m_user.name(), buffer, size);
}

int ZrUserInterface::sign(char *buffer, int size)
{
    return QStringToLocal8Bit(m_user.sign(), buffer, size);
}

ZrUserInterface::~ZrUserInterface() = default;

ZrListInterface<ZrUserInterface> *ZrListUserInterfaceCreate()
{
    return new ZrListInterface<ZrUserInterface>;
}

void ZrListUserInterfaceDelete(ZrListInterface<ZrUserInterface> *list)
{
    delete list;
}
