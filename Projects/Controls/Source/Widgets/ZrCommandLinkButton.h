/*
 * Adds a description property to QPushButton and keeps the metrics behind private methods. Sizing
 * and painting both go through those methods, so neither holds its own copy of a margin.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QColor>
#include <QPushButton>
#include <QString>

// A push button drawn as a command link: icon at the top left, a title beside it and a
// word-wrapped description below; its height follows its width. Every metric is scaled.
class ZRCONTROLS_EXPORT ZrCommandLinkButton : public QPushButton,
                                              public ZrDpiAwareWidget<ZrCommandLinkButton>,
                                              public ZrDpiAwareIconSize<ZrCommandLinkButton>
{
    Q_OBJECT
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat DESIGNABLE false)

public:
    explicit ZrCommandLinkButton(QWidget *parent = nullptr);
    ZrCommandLinkButton(const QString &text, QWidget *parent);
    ZrCommandLinkButton(const QString &text, const QString &description, QWidget *parent);
    ~ZrCommandLinkButton() override;

    QString description() const;
    void setDescription(const QString &description);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void init();
    QFont titleFont() const;
    QFont descriptionFont() const;
    int topMargin() const;
    int bottomMargin() const;
    int leftMargin() const;
    int rightMargin() const;
    int iconSpacing() const;
    int textOffset() const;
    int descriptionOffset() const;
    QRect titleRect() const;
    QRect descriptionRect() const;
    // Height of the wrapped description for the given full widget width, text offset and right
    // margin included; 0 without a description.
    int descriptionHeight(int widgetWidth) const;
    // value is the weight of a out of 255: 255 gives a, 0 gives the red, green and blue of b.
    QColor mergedColors(const QColor &a, const QColor &b, int value) const;
    bool usingVistaStyle() const;

    QString m_description;
    // Text colour reached by the last enabled paint under the Vista style. The next paint
    // continues from it, so it has to outlive paintEvent.
    QColor m_currentColor;
};
