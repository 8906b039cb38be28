#pragma once

#include "ZrControlsExport.h"

#include <QLayout>
#include <QList>
#include <QStyle>

// Items left to right at their preferred size, wrapping to a new line at the right edge like
// words; the height follows from the width. ZrFluidLayout is the same layout under its own name.
// A negative spacing is automatic: the parent's style, else the item widget's style.
class ZRCONTROLS_EXPORT ZrFlowLayout : public QLayout
{
public:
    ZrFlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing);
    // A margin of -1 leaves the margins to the style.
    explicit ZrFlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~ZrFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    int smartSpacing(QStyle::PixelMetric pm) const;
    int doLayout(const QRect &rect, bool measuring) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing = -1;
    int m_vSpacing = -1;
};
