/*
 * Gives the abstract switcher interface its constructor and its out-of-line destructor.
 */
#include "ZrWindowSwitcher.h"

ZrWindowSwitcher::ZrWindowSwitcher(QObject *parent)
    : QObject(parent)
{ }

ZrWindowSwitcher::~ZrWindowSwitcher() = default;
