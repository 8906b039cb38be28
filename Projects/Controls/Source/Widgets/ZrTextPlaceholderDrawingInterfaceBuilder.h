#pragma once

#include "ZrControlsExport.h"
#include "ZrTextPlaceholderDrawingInterface.h"

class QAbstractTextDocumentLayout;

// Builds a placeholder drawing interface and registers it with a document layout.
class ZRCONTROLS_EXPORT ZrTextPlaceholderDrawingInterfaceBuilder
{
public:
    static ZrTextPlaceholderDrawingInterfaceBuilder ATextPlaceholder();

    ZrTextPlaceholderDrawingInterfaceBuilder &withParent(QObject *parent);
    ZrTextPlaceholderDrawingInterfaceBuilder &withSignColor(const QColor &color);
    ZrTextPlaceholderDrawingInterfaceBuilder &withSignShape(ZrTextPlaceholderDrawingInterface::SignShape shape);

    // Owned by the parent; registered as the placeholders' handler when a layout is given.
    ZrTextPlaceholderDrawingInterface *build(QAbstractTextDocumentLayout *layout) const;

private:
    QObject *m_parent = nullptr;
    QColor m_signColor;
    ZrTextPlaceholderDrawingInterface::SignShape m_signShape;
};
