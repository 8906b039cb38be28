/*
 * Makes the icon types known by name through a one-time static initialiser.
 */
#include "ZrIconMetaTypes.h"

void ZrRegisterIconMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<ZrIcon>("ZrIcon");
        qRegisterMetaType<QList<ZrIcon>>("QList<ZrIcon>");
        return true;
    }();
    Q_UNUSED(registered)
}
