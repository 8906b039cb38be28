#pragma once

#include "ZrControlsExport.h"

#include <QLayout>
#include <QList>
#include <QStyle>

// The flow layout under its own name: items left to right at their preferred size, wrapping at
// the right edge; the height follows from the width.
// A negative spacing is automatic: the parent's style, else the item widget's style.
class ZRCONTROLS_EXPORT ZrFluidLayout : public QLayout
{
public:
    ZrFluidLayout(QWidget *parent, int margin, int hSpacing, int vSpacing);
    // A margin of -1 leaves the margins to the style.
    explicit ZrFluidLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~ZrFluidLayout() override;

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
