#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QByteArray>
#include <QMainWindow>

class ZrHelpAction;

// The main window of the suite's programs: context help, first-show, close and activation
// signals, a full-screen mode that hides the dock windows that should not stay visible and
// restores the dock layout afterwards, and a wrapped central widget.
class ZRCONTROLS_EXPORT ZrMainWindow : public QMainWindow, public ZrDpiAwareWidget<ZrMainWindow>
{
    Q_OBJECT
public:
    explicit ZrMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrMainWindow() override;

    ZrHelpAction *helpAction() const;
    QString helpContext();
    void setCustomHelpContext(const QString &context);

    // Saves the dock layout and hides every visible dock window that should not stay visible in
    // full screen. A layout saved before is kept until leaveFullScreen. The window's own state
    // is the caller's.
    void enterFullScreen();
    // Restores the layout saved by enterFullScreen, once.
    void leaveFullScreen();

    // Makes a plain widget with a vertical box holding the widget the central widget.
    void setWrappedCentralWidget(QWidget *widget);

signals:
    void firstShown();
    void closed();
    void activated();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_firstShowDone = false;
    QByteArray m_fullScreenState;
    ZrHelpAction *m_helpAction = nullptr;
};
