/*
 * Declares a QToolButton with two painting flags, a menu setter and two families of static
 * functions: Create makes a button, Configure adapts an existing one to an action. The variant
 * names tell the settings: ForToolbar turns on auto-raise, IconOnly, TextOnly and CharacterOnly
 * choose the style, and NoFixedHeight leaves the height free. Buttons come from new, so the parent
 * owns them, or the caller if there is none.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QString>
#include <QToolButton>
#include <functional>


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
    // Also switches the popup mode: a separate arrow part with a menu, DelayedPopup with null.
    void setMenu(QMenu *menu);
    // Adds to the button's own actions; a menu from setMenu is not touched.
    void addSeparator();

    // A null icon name or text is skipped; the tool tip is set in any case.
    static ZrToolButton *Create(const QString &stockIcon, const QString &text, const QString &toolTip,
                                QWidget *parent = nullptr);
    // Icon, text and tool tip come from the action.
    static ZrToolButton *Create(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateForToolbar(const QString &stockIcon, const QString &text,
                                          const QString &toolTip, QWidget *parent = nullptr);
    static ZrToolButton *CreateForToolbar(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreateForToolbarNoFixedHeight(QAction *action, QWidget *parent = nullptr);
    // A 25 x 25 square with auto-raise off, unlike the toolbar variant.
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
    // A text button kept square, for very short text.
    static ZrToolButton *CreateCharacterOnly(const QString &text, const QString &toolTip, QWidget *parent = nullptr);
    static ZrToolButton *CreateCharacterOnlyForToolbar(const QString &text, const QString &toolTip,
                                                       QWidget *parent = nullptr);
    // A split button 35 wide with an arrow part; no menu is passed in here.
    static ZrToolButton *CreatePopup(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreatePopupForToolbar(QAction *action, QWidget *parent = nullptr);
    static ZrToolButton *CreatePopupForToolbarNoFixedHeight(QAction *action, QWidget *parent = nullptr);

    // False for a null button.
    static bool Configure(ZrToolButton *button, QAction *action);
    static bool ConfigureForToolbar(ZrToolButton *button, QAction *action);
    // Leaves any size already fixed on the button as it is.
    static bool ConfigureForToolbarNoFixedHeight(ZrToolButton *button, QAction *action);
    static bool ConfigureIconOnlyForToolbar(ZrToolButton *button, QAction *action);
    // Replaces the button's popup mode and fixes its width.
    static bool ConfigurePopup(ZrToolButton *button, QAction *action);
    static bool ConfigurePopupForToolbar(ZrToolButton *button, QAction *action);
    static bool ConfigurePopupForToolbarNoFixedHeight(ZrToolButton *button, QAction *action);

protected:
    // Standard painting unless a flag below applies.
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_ignoreParentToolBarIconSize = false;
    // Has an effect only while a menu is set.
    bool m_doNotDrawMenuIndicator = false;
};
