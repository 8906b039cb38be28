#pragma once

#include "ZrControlsExport.h"

#include <QPointer>
#include <QWidget>

class ZrTextPlaceholderDrawingInterface;

// The clickable preview of one placeholder; a release of any button selects it. The drawing
// interface is not owned; without it nothing is drawn.
class ZRCONTROLS_EXPORT ZrTextPlaceholderWidget : public QWidget
{
    Q_OBJECT

public:
    ZrTextPlaceholderWidget(const QString &id, const QString &name, ZrTextPlaceholderDrawingInterface *drawing,
                            QWidget *parent);
    ~ZrTextPlaceholderWidget() override;

signals:
    void wasSelected(QString aPlaceholderId);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QString m_name;
    QPointer<ZrTextPlaceholderDrawingInterface> m_drawing;
};
