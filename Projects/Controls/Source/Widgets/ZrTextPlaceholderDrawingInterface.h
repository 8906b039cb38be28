#pragma once

#include "ZrControlsExport.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QTextObjectInterface>

#include <functional>

// Draws a text placeholder as a coloured tag with its display name, inside a text document
// (registered as the handler of the placeholder objects) and in preview widgets.
class ZRCONTROLS_EXPORT ZrTextPlaceholderDrawingInterface : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using SignShape = std::function<QPainterPath(QRectF, int)>;

    static constexpr int ObjectType = QTextFormat::UserObject + 1;
    static constexpr int DisplayNameProperty = 1;
    static constexpr int IdProperty = 2;

    // Without a shape the tag gets AngularShapedSign().
    ZrTextPlaceholderDrawingInterface(const QColor &signColor, SignShape signShape, QObject *parent);
    ~ZrTextPlaceholderDrawingInterface() override;

    // A label tag pointing left, its point notchDepth into the rectangle.
    static SignShape AngularShapedSign();

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

    void drawPreview(const QString &text, QPainter *painter, const QRectF &rect);
    void drawPreview(const QString &text, QPainter *painter, const QRectF &rect, const QColor &color);
    QSize previewSizeForText(const QString &text, const QFont &font);

private:
    int m_notchDepth = 6;
    int m_tagHeight = 16;
    QColor m_signColor;
    SignShape m_signShape;
};
