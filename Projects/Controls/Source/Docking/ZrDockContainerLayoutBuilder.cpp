/*
 * Hands out a fresh, default-constructed builder for each kind of root: a horizontal arrangement,
 * a vertical one, or a horizontal tab widget.
 */
#include "ZrDockContainerLayoutBuilder.h"

ZrHorizontalLayoutedDockContainerBuilder ZrDockContainerLayoutBuilder::AHorizontalLayout()
{
    return ZrHorizontalLayoutedDockContainerBuilder();
}

ZrVerticalLayoutedDockContainerBuilder ZrDockContainerLayoutBuilder::AVerticalLayout()
{
    return ZrVerticalLayoutedDockContainerBuilder();
}

ZrHorizontalLayoutedTabWidgetBuilder ZrDockContainerLayoutBuilder::AHorizontalTabLayout()
{
    return ZrHorizontalLayoutedTabWidgetBuilder();
}
