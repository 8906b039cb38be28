/*
 * Combines Qt containers with DPI mix-ins that take the derived class as their template argument;
 * the menu goes without them. The separator lines build on the frame class and so inherit its
 * focus signals and mix-ins. Behaviour is added by overriding Qt events, and the group box alone
 * declares a data member, the flag for its collapsing mode.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>

// The suite's base classes for Qt's simple containers.

class ZRCONTROLS_EXPORT ZrFrame : public QFrame,
                                  public ZrDpiAwareWidget<ZrFrame>,
                                  public ZrDpiAwareFrame<ZrFrame>
{
    Q_OBJECT

public:
    explicit ZrFrame(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~ZrFrame() override;
    // Empty here; a subclass with translated text can override it.
    virtual void retranslateUi();

signals:
    // Sent after Qt's own handling of the focus event.
    void gainedFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// With expand-on-checking its content shows only while it is checked.
class ZRCONTROLS_EXPORT ZrGroupBox : public QGroupBox, public ZrDpiAwareWidget<ZrGroupBox>
{
    Q_OBJECT

public:
    ZrGroupBox(const QString &title, QWidget *parent);
    explicit ZrGroupBox(QWidget *parent = nullptr);
    ~ZrGroupBox() override;
    virtual void retranslateUi();

    // Turning it on makes the box checkable and unchecked, so the content starts hidden.
    void setExpandOnChecking(bool on);
    bool isExpandOnChecking() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void checkStateChanged(bool aState);

private:
    // While false, checkStateChanged does nothing, so an ordinary checkable box keeps its children
    // visible.
    bool m_expandOnChecking = false;
};

// A sunken horizontal line one design pixel high.
class ZRCONTROLS_EXPORT ZrHSeparatorLine : public ZrFrame
{
public:
    // Takes no parent; the line gets one when it is put into a widget's layout.
    ZrHSeparatorLine();
    ~ZrHSeparatorLine() override;
};

class ZRCONTROLS_EXPORT ZrAbstractScrollArea : public QAbstractScrollArea,
                                               public ZrDpiAwareWidget<ZrAbstractScrollArea>,
                                               public ZrDpiAwareViewportMargins<ZrAbstractScrollArea>
{
    // Lets the mix-in reach protected members; QAbstractScrollArea keeps setViewportMargins
    // protected.
    friend class ZrDpiAwareViewportMargins<ZrAbstractScrollArea>;

public:
    explicit ZrAbstractScrollArea(QWidget *parent = nullptr);
    ~ZrAbstractScrollArea() override;
};

class ZRCONTROLS_EXPORT ZrListWidget : public QListWidget,
                                       public ZrDpiAwareWidget<ZrListWidget>,
                                       public ZrDpiAwareViewportMargins<ZrListWidget>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrListWidget>;

public:
    explicit ZrListWidget(QWidget *parent = nullptr);
    ~ZrListWidget() override;
    // Limits the height to the given number of rows; nothing for 0 or fewer.
    void setVisibleRowCount(int rows);
};

class ZRCONTROLS_EXPORT ZrMenu : public QMenu
{
public:
    ZrMenu(const QString &title, QWidget *parent);
    explicit ZrMenu(QWidget *parent = nullptr);
    ~ZrMenu() override;
};

// A short vertical line between groups of controls: 1 x 18 design pixels.
class ZRCONTROLS_EXPORT ZrVSeparatorLine : public ZrFrame
{
public:
    ZrVSeparatorLine();
    ~ZrVSeparatorLine() override;
};
