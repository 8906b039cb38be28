#pragma once

#include "ZrDropSysValue.h"

#include <QList>
#include <QString>

#include <functional>

class ZrLabel;
class ZrVBoxLayout;
class ZrWindow;

// What the windows that ask for values left behind by the last update share; not exported.
namespace ZrDropSysValueExplanation {

// Gives the window the standard tool bar and puts the label at its top, in a layout with a margin
// of 7 that is returned for a view that goes below the label.
ZrVBoxLayout *addLabel(ZrWindow *window, ZrLabel *label);

// Texts are translated in the asking window's context.
// The explanation: the tables changed, the what could not be transferred in the last update, the
// old values (each line ending in a line break) and the request to adjust the default value.
QString text(const char *context, const QString &what, const QString &oldValues);

// "Old value for <name>: <value>." and a line break for each entry whose typ nameOf names; entries
// it gives an empty name for are left out.
QString oldValueLines(const char *context, const QList<ZrDropSysSpecification> &list,
                      const std::function<QString(ZrDropSysSpecificationTyp)> &nameOf);

} // namespace ZrDropSysValueExplanation
