#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"
#include "ZrWidget.h"

#include <QToolBar>
#include <QToolButton>

#include <functional>

class QHBoxLayout;
class QSpacerItem;
class ZrAction;
class ZrFrame;
class ZrHBoxLayout;
class ZrVBoxLayout;

// The common tool button, with factories for the usual kinds of button. Sizes are design
// pixels: heights and squares scale vertically, widths horizontally.
class ZRCONTROLS_EXPORT ZrToolButton : public QToolButton,
                                       public ZrDpiAwareWidget<ZrToolButton>,
                                       public ZrDpiAwareIconSize<ZrToolButton>
{
    Q_OBJECT

public:
    explicit ZrToolButton(QWidget *parent = nullptr);
    ~ZrToolButton() override;

    // Keep the button's own icon size inside a tool bar.
    bool setIgnoreParentToolBarIconSize(bool ignore);
    bool getIgnoreParentToolBarIconSize() const;
    // Draw no menu arrow; the menu still opens.
    bool setDoNotDrawMenuIndicator(bool doNotDraw);
    bool getDoNotDrawMenuIndicator() const;
    void setMenu(QMenu *menu);
    void addSeparator();

    static ZrToolButton *Create(const QString &stockIcon, const QString &text, const QString &toolTip,
                                QWidget *parent = nullptr);
    static ZrToolButton *Create(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateForToolbar(const QString &stockIcon, const QString &text,
                                          const QString &toolTip, QWidget *parent = nullptr);
    static ZrToolButton *CreateForToolbar(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateForToolbarNoFixedHeight(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateIconOnly(const QString &stockIcon, const QString &toolTip, QWidget *parent = nullptr);
    static ZrToolButton *CreateIconOnly(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateIconOnlyForToolbar(const QString &stockIcon, const QString &toolTip,
                                                  QWidget *parent = nullptr);
    static ZrToolButton *CreateIconOnlyForToolbar(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateTextOnly(const QString &text, const QString &toolTip, QWidget *parent = nullptr);
    static ZrToolButton *CreateTextOnly(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateTextOnlyForToolbar(const QString &text, const QString &toolTip,
                                                  QWidget *parent = nullptr);
    static ZrToolButton *CreateTextOnlyForToolbar(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateCharacterOnly(const QString &text, const QString &toolTip, QWidget *parent = nullptr);
    static ZrToolButton *CreateCharacterOnlyForToolbar(const QString &text, const QString &toolTip,
                                                       QWidget *parent = nullptr);
    static ZrToolButton *CreatePopup(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreatePopupForToolbar(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreatePopupForToolbarNoFixedHeight(QAction *action, QWidget *parent = nullptr);

    // False for a null button.
    static bool Configure(ZrToolButton *button, QAction *action);
    static bool ConfigureForToolbar(ZrToolButton *button, QAction *action);
    static bool ConfigureForToolbarNoFixedHeight(ZrToolButton *button, QAction *action);
    static bool ConfigureIconOnlyForToolbar(ZrToolButton *button, QAction *action);
    static bool ConfigurePopup(ZrToolButton *button, QAction *action);
    static bool ConfigurePopupForToolbar(ZrToolButton *button, QAction *action);
    static bool ConfigurePopupForToolbarNoFixedHeight(ZrToolButton *button, QAction *action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_ignoreParentToolBarIconSize = false;
    bool m_doNotDrawMenuIndicator = false;
};

// Runs a stored callback when clicked.
class ZRCONTROLS_EXPORT ZrToolButton11 : public ZrToolButton
{
    Q_OBJECT

public:
    explicit ZrToolButton11(QWidget *parent = nullptr);
    ~ZrToolButton11() override;
    void onClicked(const std::function<void()> &callback);

private slots:
    void slotClicked();

private:
    std::function<void()> m_callback;
};

// The button of the base window's tool bar: text under the icon.
class ZRCONTROLS_EXPORT ZrToolBarButton : public QToolButton
{
public:
    explicit ZrToolBarButton(QWidget *parent = nullptr);
    // Icon only, the text as tool tip.
    ZrToolBarButton(const QIcon &icon, const QString &text);
    ~ZrToolBarButton() override;

    static ZrToolBarButton *factory(const QString &text, const QString &toolTip, const QString &stockIcon,
                                    QWidget *parent = nullptr);
    static ZrToolBarButton *factory(ZrAction *action, QWidget *parent = nullptr);
    void setMenu(QMenu *menu);
    QSize sizeHint() const override;
};

class ZRCONTROLS_EXPORT ZrNamedToolbarButton : public QToolButton
{
public:
    explicit ZrNamedToolbarButton(QAction *action, QWidget *parent = nullptr);
    ~ZrNamedToolbarButton() override;
};

class ZRCONTROLS_EXPORT ZrToolbarButton : public QToolButton
{
public:
    explicit ZrToolbarButton(QAction *action, QWidget *parent = nullptr);
    ~ZrToolbarButton() override;
};

class ZRCONTROLS_EXPORT ZrToolBar : public QToolBar
{
public:
    explicit ZrToolBar(const QString &title, QWidget *parent = nullptr);
    explicit ZrToolBar(QWidget *parent = nullptr);
    ~ZrToolBar() override;
};

// A row of tool buttons and other widgets over a sunken line, 45 design pixels high.
class ZRCONTROLS_EXPORT ZrWidgetToolBar : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrWidgetToolBar(QWidget *parent = nullptr);
    ~ZrWidgetToolBar() override;

    void addWidget(QWidget *widget);
    void insertWidget(int index, QWidget *widget);
    // Takes the widget at the row position out (not deleted); nothing for an index outside the
    // widgets or a row item that is no widget.
    void removeWidget(int index);
    // Takes every widget out (not deleted).
    void clear();
    int count() const;
    void addSpacerItem(QSpacerItem *item);
    // Gives every tool button the width of the widest.
    void setHighestWidth();
    void setWidgetsMinimumWidth(int width);
    void setDpiAwareWidgetsMinimumWidth(int width);

private:
    int highestWidth() const;

    QList<QWidget *> m_widgets;
    ZrFrame *m_line = nullptr;
    QSpacerItem *m_spacer = nullptr;
    ZrHBoxLayout *m_row = nullptr;
    ZrVBoxLayout *m_column = nullptr;
};
