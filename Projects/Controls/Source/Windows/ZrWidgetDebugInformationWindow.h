#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QPointer>

class QAction;
class QGridLayout;
class QLabel;
class ZrHBoxLayout;

// A developer's tool window: the class, position and size of a widget, with buttons that
// minimise, maximise or centre it and one that stops in an attached debugger.
class ZRCONTROLS_EXPORT ZrWidgetDebugInformationWindow : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrWidgetDebugInformationWindow(QWidget *widget);
    ~ZrWidgetDebugInformationWindow() override;

    QWidget *inspectedWidget() const;
    // A caption and value row below the others; returns the value label.
    QLabel *addLabel(const QString &caption, const QString &value);
    void addToolbarAction(QAction *action);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void firstShowEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void moveWidgetToCenter();
    void minimizeWidget();
    void maximizeWidget();
    void triggerBreakpoint();

private:
    void updatePosition();
    void updateSize();

    QPointer<QWidget> m_widget;
    ZrHBoxLayout *m_toolBarLayout = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QLabel *m_className = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_size = nullptr;
};
