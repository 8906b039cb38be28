/*
 * Declares a chart that plugs into Qt's item-view framework: QAbstractItemView keeps the model,
 * the selection and the delegate, while this class supplies geometry, scrolling and drawing. Each
 * title is a map from role to value, so one title holds both its text and its style, and the three
 * titles share the same private helpers. The drawing steps and size functions are virtual, so a
 * subclass can replace one and keep the others.
 */
#pragma once

#include "ZrChartLegend.h"
#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QAbstractItemView>
#include <QMap>
#include <QVariant>

class ZrChartDelegate;

// A grouped bar chart of a table model: each row a group of bars side by side, each column one
// bar. Display role: the height; decoration: colour or brush; edit: the bar's text; tool tip;
// Qt::UserRole marks that a bar exists. Grid lines, scale, axes, legend and titles are drawn in
// steps of their own.
class ZRCONTROLS_EXPORT ZrBarChartView : public QAbstractItemView,
                                         public ZrDpiAwareWidget<ZrBarChartView>,
                                         public ZrDpiAwareViewportMargins<ZrBarChartView>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrBarChartView>;

public:
    // The bits are combined with | and passed as plain unsigned, so a combination needs no cast
    // back to Flag.
    enum Flag : unsigned {
        ShowLegend = 0x1,
        ShowChartTitle = 0x2,
        ShowXTitle = 0x4,
        ShowYTitle = 0x8,
        ShowGridLines = 0x100,
        ShowVerticalScale = 0x200,
        ShowAxis = 0x400,
        ShowSelection = 0x800,
    };

    explicit ZrBarChartView(QWidget *parent = nullptr);
    ~ZrBarChartView() override;

    Qt::AlignmentFlag barTextAlignment() const;
    // Takes a single flag: a combination such as AlignHCenter | AlignTop is a Qt::Alignment and
    // does not convert to this type.
    void setBarTextAlignment(Qt::AlignmentFlag alignment);
    QSize canvasMargins() const;
    void setCanvasMargins(const QSize &margins);
    QSize chartSize() const;
    void setChartSize(const QSize &size);
    QVariant chartTitle(int role = Qt::DisplayRole) const;
    void setChartTitle(const QVariant &value, int role = Qt::DisplayRole);
    QVariant xTitle(int role = Qt::DisplayRole) const;
    void setXTitle(const QVariant &value, int role = Qt::DisplayRole);
    QVariant yTitle(int role = Qt::DisplayRole) const;
    void setYTitle(const QVariant &value, int role = Qt::DisplayRole);
    unsigned flags() const;
    void setFlags(unsigned flags);
    ZrChartLegend legend() const;
    void setLegend(const ZrChartLegend &legend);
    int maximumValue() const;
    // Rounded up to a multiple of the grid-line count above the value.
    void setMaximumValue(int value);
    int minimumValue() const;
    void setMinimumValue(int value);
    unsigned verticalGridLines() const;
    void setVerticalGridLines(unsigned lines);
    unsigned minorVerticalGridLines() const;
    void setMinorVerticalGridLines(unsigned lines);
    int itemWidth() const;
    int itemWidth(int count) const;
    int legendWidth() const { return m_legendWidth; }

    // Hides Qt's setItemDelegate, which is not virtual. A pointer to ZrChartDelegate or a subclass
    // picks this overload; another delegate type picks the private one and does not compile
    // outside the class.
    void setItemDelegate(ZrChartDelegate *delegate);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // Has to agree with visualRect, both in viewport coordinates: a point inside a bar's rectangle
    // must give that bar's index, or a click would select a different bar.
    QModelIndex indexAt(const QPoint &point) const override;

signals:
    void contextMenuRequested(QModelIndex aIndex);
    void xTitleChanged();
    void yTitleChanged();
    void chartTitleChanged();
    void barTextAlignmentChanged();

protected slots:
    // Takes two indexes, while Qt's virtual dataChanged also takes the roles; this is a slot of
    // its own, not an override.
    void dataChanged(QModelIndex aTopLeft, QModelIndex aBottomRight);
    void updateGeometries() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // Qt adds the two offsets to the mouse position on a press, which keeps the start of a drag
    // selection in place while the view scrolls.
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;

    virtual void drawGridLines(QPainter *painter);
    virtual void drawVerticalScale(QPainter *painter);
    virtual void drawAxis(QPainter *painter);
    virtual void drawLegend(QPainter *painter);
    virtual void recalcLegendWidth();
    virtual void drawRowNames(QPainter *painter);
    virtual void drawChartTitle(QPainter *painter);
    virtual void drawXTitle(QPainter *painter);
    virtual void drawYTitle(QPainter *painter);
    virtual void drawCanvas(QPainter *painter);
    virtual QSize chartTitleSize() const;
    virtual QSize xTitleSize() const;
    virtual QSize yTitleSize() const;
    virtual QSize rowNameSize() const;
    virtual QSize valueSize() const;

    int horizontalMargins() const;
    void paintItem(QPainter *painter, const QModelIndex &index);
    void paintItemDescription(QPainter *painter, const QModelIndex &index);

private:
    // Only chart delegates are accepted.
    void setItemDelegate(QAbstractItemDelegate *delegate);
    QSize titleSize(const QMap<int, QVariant> &title, unsigned flag) const;
    void setTitle(QMap<int, QVariant> &title, const QVariant &value, int role, unsigned flag, void (ZrBarChartView::*changed)());
    // Font, colour and alignment of a title on the painter; returns the alignment.
    int applyTitleStyle(QPainter *painter, const QMap<int, QVariant> &title) const;

    QSize m_canvasMargins {15, 10};
    int m_minimumValue = 0;
    // The defaults fit the rounding rule of setMaximumValue: 100 is already a multiple of the 5
    // grid lines.
    int m_maximumValue = 100;
    unsigned m_verticalGridLines = 5;
    unsigned m_minorVerticalGridLines = 0;
    QMap<int, QVariant> m_chartTitle;
    QMap<int, QVariant> m_xTitle;
    QMap<int, QVariant> m_yTitle;
    Qt::AlignmentFlag m_barTextAlignment = Qt::AlignHCenter;
    QSize m_chartSize;
    ZrChartLegend m_legend;
    int m_legendWidth = 0;
    // 0x70D is 0x400 + 0x200 + 0x100 + 0x8 + 0x4 + 0x1: axis, vertical scale, grid lines, Y title,
    // X title and legend. ShowChartTitle and ShowSelection start switched off.
    unsigned m_flags = 0x70D;
};
