/*
 * Declares small Qt subclasses in three kinds: widgets that combine a Qt class with DPI-aware
 * mixins, classes that merely fix a type or a default, and helpers with behaviour of their own.
 * The mixins take the widget's class as template argument, so each names the class it is mixed
 * into. The spacer is a layout item and the cursor guard a plain object; neither is a QWidget.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QAction>
#include <QCursor>
#include <QScrollArea>
#include <QSlider>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QSvgWidget>
#include <QTextEdit>

// Thin subclasses of Qt's containers and input widgets, mostly adding the DPI-aware setters.

class ZRCONTROLS_EXPORT ZrScrollArea : public QScrollArea,
                                       public ZrDpiAwareWidget<ZrScrollArea>,
                                       public ZrDpiAwareViewportMargins<ZrScrollArea>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrScrollArea>;

public:
    explicit ZrScrollArea(QWidget *parent = nullptr);
    ~ZrScrollArea() override;
};

// Without Q_OBJECT the meta-object is still QSlider's, so style sheet type selectors match it as
// QSlider.
class ZRCONTROLS_EXPORT ZrSlider : public QSlider
{
public:
    explicit ZrSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ZrSlider() override;
};

// Besides the general widget mixin it takes those for the frame and the handle width, as a
// splitter has both.
class ZRCONTROLS_EXPORT ZrSplitter : public QSplitter,
                                     public ZrDpiAwareWidget<ZrSplitter>,
                                     public ZrDpiAwareFrame<ZrSplitter>,
                                     public ZrDpiAwareHandleWidth<ZrSplitter>
{
    Q_OBJECT

public:
    // Qt's default orientation applies, which is horizontal.
    explicit ZrSplitter(QWidget *parent = nullptr);
    explicit ZrSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ZrSplitter() override;
};

class ZRCONTROLS_EXPORT ZrStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit ZrStackedWidget(QWidget *parent = nullptr);
    ~ZrStackedWidget() override;
};

class ZRCONTROLS_EXPORT ZrSvgWidget : public QSvgWidget, public ZrDpiAwareWidget<ZrSvgWidget>
{
    Q_OBJECT

public:
    // The file is loaded at once; the form without a file shows nothing until load() is called.
    explicit ZrSvgWidget(const QString &file, QWidget *parent = nullptr);
    explicit ZrSvgWidget(QWidget *parent = nullptr);
    ~ZrSvgWidget() override;
};

class ZRCONTROLS_EXPORT ZrTextEdit : public QTextEdit, public ZrDpiAwareWidget<ZrTextEdit>
{
public:
    // QTextEdit reads this text as HTML, unlike appendNoNewline(), which inserts its text
    // literally.
    explicit ZrTextEdit(const QString &text, QWidget *parent = nullptr);
    explicit ZrTextEdit(QWidget *parent = nullptr);
    ~ZrTextEdit() override;

    // Starts a new, empty paragraph at the end.
    void appendNewline();
    // Adds plain text at the end, keeping the user's cursor and selection.
    void appendNoNewline(const QString &text);
};

// Makes QSpacerItem's size and policies readable and changeable one at a time, and lets an item be
// copied by value.
class ZRCONTROLS_EXPORT ZrSpacerItem : public QSpacerItem
{
public:
    // With all defaults this is also the default constructor: a 0 by 0 item whose Minimum policies
    // still let it grow.
    ZrSpacerItem(int width = 0, int height = 0, QSizePolicy::Policy horizontal = QSizePolicy::Minimum,
                 QSizePolicy::Policy vertical = QSizePolicy::Minimum);
    ZrSpacerItem(const ZrSpacerItem &other);
    ZrSpacerItem(ZrSpacerItem &&other);
    // Overwrites size and policies in place, so the item keeps its position in a layout.
    ZrSpacerItem &operator=(const ZrSpacerItem &other);
    ZrSpacerItem &operator=(ZrSpacerItem &&other);
    ~ZrSpacerItem() override;

    int width() const;
    int height() const;
    QSizePolicy::Policy horizontalPolicy() const;
    QSizePolicy::Policy verticalPolicy() const;
    // After a change to an item already in a layout, invalidate that layout.
    void setWidth(int width);
    void setHeight(int height);
    void setHorizontalPolicy(QSizePolicy::Policy policy);
    void setVerticalPolicy(QSizePolicy::Policy policy);
};

// A separator action (not the standard action ZrSeparatorAction).
class ZRCONTROLS_EXPORT ZrSeperatorAction : public QAction
{
public:
    // The parent has no default, so the caller must decide on ownership, if only by passing null.
    explicit ZrSeperatorAction(QObject *parent);
    ~ZrSeperatorAction() override;
};

// Pushes an override cursor for its lifetime.
class ZRCONTROLS_EXPORT ZrScopedOverrideCursor
{
public:
    explicit ZrScopedOverrideCursor(const QCursor &cursor = QCursor(Qt::WaitCursor));
    ~ZrScopedOverrideCursor();
    // A copied guard would restore the cursor a second time for a single push.
    ZrScopedOverrideCursor(const ZrScopedOverrideCursor &) = delete;
    ZrScopedOverrideCursor &operator=(const ZrScopedOverrideCursor &) = delete;
};
