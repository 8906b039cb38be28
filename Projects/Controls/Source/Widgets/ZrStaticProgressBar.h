#pragma once

#include "ZrControlsExport.h"
#include "ZrProgressBar.h"

#include <QFont>
#include <QPixmap>

// A progress bar painted from a cached picture, so that the platform style does not animate
// it; the picture is drawn again only after a change.
class ZRCONTROLS_EXPORT ZrStaticProgressBar : public ZrProgressBar
{
    Q_OBJECT

public:
    explicit ZrStaticProgressBar(QWidget *parent = nullptr);
    ~ZrStaticProgressBar() override;

    // The font of the label inside the bar.
    void setFont(const QFont &font);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void repaintPixmap();

private:
    bool m_hovered = false;
    bool m_pictureOutdated = true;
    QPixmap m_picture;
    QFont m_labelFont;
};
