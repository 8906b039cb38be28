/*
 * Provides the geometry of a wrapping layout as free functions, and a macro that builds the
 * members of a layout class on them. The functions keep no state; the items and the two stored
 * spacings live in the class that uses the macro. When Qt asks for a height or sets a rectangle,
 * the class first resolves its spacings, through smartSpacing if they are negative, and hands them
 * with its items to doLayout. That calls itemSpacing for a gap that is still -1. Measuring and
 * placing share this one walk, so both break lines at the same items for the same width.
 */
#pragma once

// The placement shared by ZrFlowLayout and ZrFluidLayout: two classes under their own names with
// one body.

#include <QApplication>
#include <QLayout>
#include <QList>
#include <QStyle>
#include <QWidget>

namespace ZrFlowLayoutEngine {

// Parent widget's style metric, the parent layout's spacing, or -1 without a parent.
int smartSpacing(const QLayout &layout, QStyle::PixelMetric pm);

// A gap still automatic after the stored and smart spacing: the item widget's style, for an item
// without widget the layout's parent widget's style, else the application's.
int itemSpacing(const QLayout &layout, QLayoutItem *item, Qt::Orientation orientation);

// Places the items (unless measuring) and returns the height used, bottom margin included.
int doLayout(const QLayout &layout, const QList<QLayoutItem *> &items, int hSpacing, int vSpacing,
             const QRect &rect, bool measuring);

// Takes the largest minimum width and the largest minimum height, which may come from different
// items: 80 x 20 and 30 x 50 give 80 x 50 before the layout's margin is added on both sides.
// Wrapping plays no part, so the height covers a single line; the height that a given width really
// needs comes from doLayout in measuring mode. The macro's sizeHint returns this same size.
// doLayout, in contrast, places the items at their size hints, so a line can need more room than
// this minimum suggests.
QSize minimumSize(const QLayout &layout, const QList<QLayoutItem *> &items);

} // namespace ZrFlowLayoutEngine

// Expects a QLayout subclass declared like ZrFlowLayout, with m_items, m_hSpacing and m_vSpacing.
// A stored spacing of 0 or more wins, so 6 stays 6 while -1 goes to smartSpacing. The layout owns
// its items: the destructor takes them from the front until takeAt returns null for an empty list,
// so takeAt must keep its range check. Deleting a widget's item leaves the widget alone. itemAt
// also gives null out of range, which Qt relies on to end its iteration. heightForWidth measures
// in a rectangle of height 0, since doLayout never reads the height.
#define ZR_DEFINE_FLOW_LAYOUT(Class)                                                               \
    Class::Class(QWidget *parent, int margin, int hSpacing, int vSpacing)                          \
        : QLayout(parent)                                                                           \
        , m_hSpacing(hSpacing)                                                                      \
        , m_vSpacing(vSpacing)                                                                      \
    {                                                                                               \
        setContentsMargins(margin, margin, margin, margin);                                         \
    }                                                                                               \
    Class::Class(int margin, int hSpacing, int vSpacing)                                           \
        : m_hSpacing(hSpacing)                                                                      \
        , m_vSpacing(vSpacing)                                                                      \
    {                                                                                               \
        setContentsMargins(margin, margin, margin, margin);                                         \
    }                                                                                               \
    Class::~Class()                                                                                 \
    {                                                                                               \
        while (QLayoutItem *item = takeAt(0))                                                       \
            delete item;                                                                            \
    }                                                                                               \
    void Class::addItem(QLayoutItem *item) { m_items.append(item); }                                \
    QLayoutItem *Class::itemAt(int index) const { return m_items.value(index); }                    \
    QLayoutItem *Class::takeAt(int index)                                                           \
    {                                                                                               \
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;              \
    }                                                                                               \
    int Class::count() const { return m_items.size(); }                                             \
    int Class::horizontalSpacing() const                                                            \
    {                                                                                               \
        return m_hSpacing >= 0 ? m_hSpacing : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);     \
    }                                                                                               \
    int Class::verticalSpacing() const                                                              \
    {                                                                                               \
        return m_vSpacing >= 0 ? m_vSpacing : smartSpacing(QStyle::PM_LayoutVerticalSpacing);       \
    }                                                                                               \
    QSize Class::sizeHint() const { return minimumSize(); }                                         \
    QSize Class::minimumSize() const { return ZrFlowLayoutEngine::minimumSize(*this, m_items); }    \
    Qt::Orientations Class::expandingDirections() const { return {}; }                              \
    void Class::setGeometry(const QRect &rect)                                                      \
    {                                                                                               \
        QLayout::setGeometry(rect);                                                                 \
        doLayout(rect, false);                                                                      \
    }                                                                                               \
    bool Class::hasHeightForWidth() const { return true; }                                          \
    int Class::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), true); }    \
    int Class::smartSpacing(QStyle::PixelMetric pm) const                                           \
    {                                                                                               \
        return ZrFlowLayoutEngine::smartSpacing(*this, pm);                                         \
    }                                                                                               \
    int Class::doLayout(const QRect &rect, bool measuring) const                                    \
    {                                                                                               \
        return ZrFlowLayoutEngine::doLayout(*this, m_items, horizontalSpacing(), verticalSpacing(), \
                                            rect, measuring);                                       \
    }
