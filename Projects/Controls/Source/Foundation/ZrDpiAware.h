/*
 * Mix-ins that let a class call scaled versions of its own Qt setters. Each one casts itself to
 * the class given as the template argument, scales the value for that object and passes it on, so
 * it needs no data and no virtual calls. The bodies compile only when used, so this header needs
 * no widget or layout headers and a class may lack setters it never uses through the mix-in. The
 * layout mix-ins form a chain in which box and form add to the common one and grid adds to form.
 */
#pragma once

#include "ZrHighDpi.h"

#include <QMargins>
#include <QRect>
#include <QSize>

// DPI-aware twins of Qt's size, margin and spacing setters. Values are design pixels at the
// base DPI; each twin scales its value for the screen of the widget (of a layout's parent
// widget) with ZrHighDpi and calls the Qt setter once. Nothing is remembered.
//
// A class takes the members that apply to it by deriving from the mix-ins with itself as the
// argument (class ZrFrame : public QFrame, public ZrDpiAwareWidget<ZrFrame>, ...).

template <class Widget>
class ZrDpiAwareWidget
{
public:
    // Sets minimum and maximum at once, so a later call for either limit loosens the fixed size
    // again.
    void setDpiAwareFixedSize(const QSize &size) { self()->setFixedSize(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void setDpiAwareFixedSize(int w, int h) { self()->setFixedSize(ZrHighDpi::getDpiAdjustedSize(w, h, self())); }
    void setDpiAwareFixedWidth(int w) { self()->setFixedWidth(ZrHighDpi::getDpiAdjustedWidth(w, self())); }
    void setDpiAwareFixedHeight(int h) { self()->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(h, self())); }
    void setDpiAwareMinimumSize(const QSize &size) { self()->setMinimumSize(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void setDpiAwareMinimumSize(int w, int h) { self()->setMinimumSize(ZrHighDpi::getDpiAdjustedSize(w, h, self())); }
    void setDpiAwareMinimumWidth(int w) { self()->setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(w, self())); }
    void setDpiAwareMinimumHeight(int h) { self()->setMinimumHeight(ZrHighDpi::getDpiAdjustedHeight(h, self())); }
    void setDpiAwareMaximumSize(const QSize &size) { self()->setMaximumSize(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void setDpiAwareMaximumSize(int w, int h) { self()->setMaximumSize(ZrHighDpi::getDpiAdjustedSize(w, h, self())); }
    void setDpiAwareMaximumWidth(int w) { self()->setMaximumWidth(ZrHighDpi::getDpiAdjustedWidth(w, self())); }
    void setDpiAwareMaximumHeight(int h) { self()->setMaximumHeight(ZrHighDpi::getDpiAdjustedHeight(h, self())); }
    // Base size and size increment work together when a window is resized in steps, so scale both
    // or neither: a base of 100 with steps of 10 gives design widths of 100, 110, 120.
    void setDpiAwareBaseSize(const QSize &size) { self()->setBaseSize(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void setDpiAwareBaseSize(int w, int h) { self()->setBaseSize(ZrHighDpi::getDpiAdjustedSize(w, h, self())); }
    void setDpiAwareSizeIncrement(const QSize &size) { self()->setSizeIncrement(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void setDpiAwareSizeIncrement(int w, int h) { self()->setSizeIncrement(ZrHighDpi::getDpiAdjustedSize(w, h, self())); }
    void setDpiAwareContentsMargins(const QMargins &margins)
    {
        // The qualified name reaches QWidget's setter even if the class declares a
        // setContentsMargins of its own, which would hide it.
        self()->QWidget::setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(margins, self()));
    }
    void setDpiAwareContentsMargins(int left, int top, int right, int bottom)
    {
        self()->QWidget::setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(left, top, right, bottom, self()));
    }
    // Qt keeps the result within the minimum and maximum size, so set those limits first.
    void dpiAwareResize(const QSize &size) { self()->resize(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void dpiAwareResize(int w, int h)
    {
        // Scales each axis through its own helper, while the QSize overload uses the size helper;
        // a change in scaling has to keep the two in step.
        self()->resize(ZrHighDpi::getDpiAdjustedWidth(w, self()), ZrHighDpi::getDpiAdjustedHeight(h, self()));
    }

private:
    // Valid only if the class passes itself as the argument; with another class the cast can
    // compile and still point to the wrong type. static_cast also corrects the address when the
    // mix-in isn't the first base. Each mix-in has its own self(), so a class can combine several
    // without a clash.
    Widget *self() { return static_cast<Widget *>(this); }
};

// Buttons.
template <class Button>
class ZrDpiAwareIconSize
{
public:
    void setDpiAwareIconSize(const QSize &size) { self()->setIconSize(ZrHighDpi::getDpiAdjustedSize(size, self())); }
    void setDpiAwareIconSize(int w, int h) { self()->setIconSize(ZrHighDpi::getDpiAdjustedSize(w, h, self())); }

private:
    Button *self() { return static_cast<Button *>(this); }
};

// ZrFrame, ZrLabel, ZrSplitter.
template <class Frame>
class ZrDpiAwareFrame
{
public:
    void setDpiAwareFrameRect(const QRect &rect) { self()->setFrameRect(ZrHighDpi::getDpiAdjustedRect(rect, self())); }
    // A frame has one line width for all four sides, so the width scale also sets the thickness of
    // the top and bottom lines.
    void setDpiAwareLineWidth(int w) { self()->setLineWidth(ZrHighDpi::getDpiAdjustedWidth(w, self())); }
    void setDpiAwareMidLineWidth(int w) { self()->setMidLineWidth(ZrHighDpi::getDpiAdjustedWidth(w, self())); }

private:
    Frame *self() { return static_cast<Frame *>(this); }
};

// Labels: margin and indent both scale horizontally.
template <class Label>
class ZrDpiAwareLabelMargins
{
public:
    void setDpiAwareMargin(int margin) { self()->setMargin(ZrHighDpi::getDpiAdjustedMargin(margin, self())); }
    void setDpiAwareIndent(int indent) { self()->setIndent(ZrHighDpi::getDpiAdjustedMargin(indent, self())); }

private:
    Label *self() { return static_cast<Label *>(this); }
};

// Fits a class whose setTextMargins takes QMargins, as QLineEdit does.
template <class Edit>
class ZrDpiAwareTextMargins
{
public:
    void setDpiAwareTextMargins(const QMargins &margins)
    {
        self()->setTextMargins(ZrHighDpi::getDpiAdjustedMargins(margins, self()));
    }
    // Scales the four sides into one QMargins, so the setter runs once, not once per side.
    void setDpiAwareTextMargins(int left, int top, int right, int bottom)
    {
        self()->setTextMargins(ZrHighDpi::getDpiAdjustedMargins(left, top, right, bottom, self()));
    }

private:
    Edit *self() { return static_cast<Edit *>(this); }
};

// setViewportMargins is protected: a class taking this mix-in declares it a friend.
template <class Area>
class ZrDpiAwareViewportMargins
{
public:
    void setDpiAwareViewportMargins(const QMargins &margins)
    {
        // The call goes through Area, the class that grants the friendship, which is what makes
        // the protected setter reachable; the friend declaration must name this mix-in with that
        // same argument. All four margins are replaced, so a class that reserves a side for itself
        // has to include it in the values.
        self()->setViewportMargins(ZrHighDpi::getDpiAdjustedMargins(margins, self()));
    }
    void setDpiAwareViewportMargins(int left, int top, int right, int bottom)
    {
        self()->setViewportMargins(ZrHighDpi::getDpiAdjustedMargins(left, top, right, bottom, self()));
    }

private:
    Area *self() { return static_cast<Area *>(this); }
};

// The handle width follows the width scale for both orientations, even where the handle lies flat
// between stacked widgets.
template <class Splitter>
class ZrDpiAwareHandleWidth
{
public:
    void setDpiAwareHandleWidth(int w) { self()->setHandleWidth(ZrHighDpi::getDpiAdjustedWidth(w, self())); }

private:
    Splitter *self() { return static_cast<Splitter *>(this); }
};

// Section sizes scale horizontally, also in a vertical header.
template <class Header>
class ZrDpiAwareSections
{
public:
    void setDpiAwareDefaultSectionSize(int size)
    {
        self()->setDefaultSectionSize(ZrHighDpi::getDpiAdjustedWidth(size, self()));
    }
    void setDpiAwareMinimumSectionSize(int size)
    {
        self()->setMinimumSectionSize(ZrHighDpi::getDpiAdjustedWidth(size, self()));
    }
    // The logical index stays with its section when the user moves it: section 2 is still 2 after
    // being dragged to the front.
    void resizeSectionDpiAware(int logicalIndex, int size)
    {
        self()->resizeSection(logicalIndex, ZrHighDpi::getDpiAdjustedWidth(size, self()));
    }

private:
    Header *self() { return static_cast<Header *>(this); }
};

// Margins and spacing of every layout; spacing scales horizontally, also in a vertical box.
template <class Layout>
class ZrDpiAwareLayout
{
public:
    // Here self() is a layout, so the ZrHighDpi helpers have to accept layouts as well as widgets.
    void setDpiAwareContentsMargins(const QMargins &margins)
    {
        self()->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(margins, self()));
    }
    void setDpiAwareContentsMargins(int left, int top, int right, int bottom)
    {
        self()->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(left, top, right, bottom, self()));
    }
    void setDpiAwareMargin(int margin)
    {
        // Scaled once and used for all sides, so the four margins can't differ by rounding.
        const int m = ZrHighDpi::getDpiAdjustedMargin(margin, self());
        self()->setContentsMargins(m, m, m, m);
    }
    // On grid and form layouts Qt's setSpacing sets both directions, so call this before the
    // horizontal or vertical setter, or it overwrites them.
    void setDpiAwareSpacing(int spacing) { self()->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(spacing, self())); }

protected:
    // Protected, not private, because the derived layout mix-ins call it too. They write
    // this->self(), since a plain self() isn't looked up in a base that depends on the template
    // argument.
    Layout *self() { return static_cast<Layout *>(this); }
};

// Adds fixed gaps between single items of a box layout, next to the even spacing of the base.
template <class Layout>
class ZrDpiAwareBoxLayout : public ZrDpiAwareLayout<Layout>
{
public:
    void addDpiAwareSpacing(int size) { this->self()->addSpacing(ZrHighDpi::getDpiAdjustedSpacing(size, this->self())); }
    void insertDpiAwareSpacing(int index, int size)
    {
        // The index counts layout items, gaps and stretches included; a negative one appends the
        // gap at the end.
        this->self()->insertSpacing(index, ZrHighDpi::getDpiAdjustedSpacing(size, this->self()));
    }
};

// Sets the two directions apart, each with the helper for its own axis, unlike the common spacing
// setter. The grid mix-in builds on it because QGridLayout has the same two setters.
template <class Layout>
class ZrDpiAwareFormLayout : public ZrDpiAwareLayout<Layout>
{
public:
    void setDpiAwareHorizontalSpacing(int spacing)
    {
        this->self()->setHorizontalSpacing(ZrHighDpi::getDpiAdjustedHorizontalSpacing(spacing, this->self()));
    }
    void setDpiAwareVerticalSpacing(int spacing)
    {
        this->self()->setVerticalSpacing(ZrHighDpi::getDpiAdjustedVerticalSpacing(spacing, this->self()));
    }
};

// Adds minimum sizes for single columns and rows, which hold even for a column or row without
// widgets and so can serve as a scaled gap.
template <class Layout>
class ZrDpiAwareGridLayout : public ZrDpiAwareFormLayout<Layout>
{
public:
    void setDpiAwareColumnMinimumWidth(int column, int minSize)
    {
        this->self()->setColumnMinimumWidth(column, ZrHighDpi::getDpiAdjustedWidth(minSize, this->self()));
    }
    void setDpiAwareRowMinimumHeight(int row, int minSize)
    {
        this->self()->setRowMinimumHeight(row, ZrHighDpi::getDpiAdjustedHeight(minSize, this->self()));
    }
};
