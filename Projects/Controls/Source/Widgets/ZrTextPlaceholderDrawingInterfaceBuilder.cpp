/*
 * Gathers parent, colour and shape in a chain that starts with ATextPlaceholder(), and creates the
 * drawing object in build(). The settings are copied into it, so one builder can build several.
 */
#include "ZrTextPlaceholderDrawingInterfaceBuilder.h"

#include <QAbstractTextDocumentLayout>

ZrTextPlaceholderDrawingInterfaceBuilder ZrTextPlaceholderDrawingInterfaceBuilder::ATextPlaceholder()
{
    return {};
}

ZrTextPlaceholderDrawingInterfaceBuilder &ZrTextPlaceholderDrawingInterfaceBuilder::withParent(QObject *parent)
{
    m_parent = parent;
    return *this;
}

ZrTextPlaceholderDrawingInterfaceBuilder &ZrTextPlaceholderDrawingInterfaceBuilder::withSignColor(const QColor &color)
{
    m_signColor = color;
    return *this;
}

ZrTextPlaceholderDrawingInterfaceBuilder &
ZrTextPlaceholderDrawingInterfaceBuilder::withSignShape(ZrTextPlaceholderDrawingInterface::SignShape shape)
{
    m_signShape = std::move(shape);
    return *this;
}

ZrTextPlaceholderDrawingInterface *ZrTextPlaceholderDrawingInterfaceBuilder::build(QAbstractTextDocumentLayout *layout) const
{
    // A shape never set is passed on empty, and the drawing object then picks its default.
    auto *drawing = new ZrTextPlaceholderDrawingInterface(m_signColor, m_signShape, m_parent);
    // A layout has one handler per object type, so this replaces an earlier one. The layout does
    // not take ownership.
    if (layout)
        layout->registerHandler(ZrTextPlaceholderDrawingInterface::ObjectType, drawing);
    return drawing;
}
