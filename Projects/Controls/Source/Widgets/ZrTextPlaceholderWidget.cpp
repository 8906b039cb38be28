/*
 * Shows a preview that the drawing interface sizes once at construction and paints on request; a
 * mouse release reports the stored id.
 */
#include "ZrTextPlaceholderWidget.h"

#include "ZrTextPlaceholderDrawingInterface.h"

#include <QPaintEvent>
#include <QPainter>

ZrTextPlaceholderWidget::ZrTextPlaceholderWidget(const QString &id, const QString &name,
                                                 ZrTextPlaceholderDrawingInterface *drawing, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
    , m_name(name)
    , m_drawing(drawing)
{
    if (m_drawing)
        setFixedSize(m_drawing->previewSizeForText(name, QFont()));
}

ZrTextPlaceholderWidget::~ZrTextPlaceholderWidget() = default;

void ZrTextPlaceholderWidget::mouseReleaseEvent(QMouseEvent *)
{
    emit wasSelected(m_id);
}

void ZrTextPlaceholderWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // m_drawing is a QPointer, so it also reads null once the interface has been destroyed after
    // construction.
    if (!m_drawing)
        return;
    QPainter painter(this);
    m_drawing->drawPreview(m_name, &painter, event->rect());
}
