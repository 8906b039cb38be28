#pragma once

#include "ZrControlsExport.h"
#include "ZrModernDockWidgetHost.h"

#include <QMargins>

class QSpacerItem;
class ZrModernTitleBar;
class ZrVBoxLayout;
class ZrWindowTitle;

// A modern window: a title bar over a column of content widgets; the title bar shows the window
// title object's text (window name and data name), or what a subclass's getTitleBarText gives.
class ZRCONTROLS_EXPORT ZrModernContentWidget : public ZrModernDockWidgetHost
{
    Q_OBJECT
public:
    explicit ZrModernContentWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    // Takes the window title object as a child.
    ZrModernContentWidget(ZrWindowTitle *windowTitle, QWidget *parent, Qt::WindowFlags flags = {});

    QString getTitleBarTitle();
    void setTitleBarTitle(const QString &windowName, const QString &dataName);
    QString title() const;
    ZrWindowTitle *windowTitleManager() const;

    void addContentWidget(QWidget *widget, int stretch = 0);
    void addContentSpacerItem(QSpacerItem *item);
    // Removes the widget from the column and deletes it later.
    void removeContentWidget(QWidget *widget);
    // The first content widget added, or null.
    QWidget *contentWidget();
    void setContentLayoutDpiAwareContentsMargins(const QMargins &margins);

signals:
    void titleBarTitleChanged(QString title);

protected:
    virtual QString getTitleBarText();

private:
    ZrVBoxLayout *m_contentLayout;
    ZrWindowTitle *m_windowTitle;
    ZrModernTitleBar *m_titleBar;
};
