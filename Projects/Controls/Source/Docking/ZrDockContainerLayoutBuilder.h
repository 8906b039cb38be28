/*
 * Gathers the three layout builders behind static functions, so that one include is enough to
 * start any of them. The class holds no state, and the functions need no instance.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrHorizontalLayoutedDockContainerBuilder.h"
#include "ZrHorizontalLayoutedTabWidgetBuilder.h"
#include "ZrVerticalLayoutedDockContainerBuilder.h"

// The entry points of the layout builders.
class ZRCONTROLS_EXPORT ZrDockContainerLayoutBuilder
{
public:
    ZrDockContainerLayoutBuilder() = default;
    ZrDockContainerLayoutBuilder(const ZrDockContainerLayoutBuilder &) = default;
    ZrDockContainerLayoutBuilder(ZrDockContainerLayoutBuilder &&) = default;
    // There are no members to copy, so assignment has nothing to do but return the object.
    ZrDockContainerLayoutBuilder &operator=(const ZrDockContainerLayoutBuilder &) { return *this; }
    ZrDockContainerLayoutBuilder &operator=(ZrDockContainerLayoutBuilder &&) { return *this; }

    static ZrHorizontalLayoutedDockContainerBuilder AHorizontalLayout();
    static ZrVerticalLayoutedDockContainerBuilder AVerticalLayout();
    static ZrHorizontalLayoutedTabWidgetBuilder AHorizontalTabLayout();
};
