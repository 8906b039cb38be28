#pragma once

#include "ZrControlsExport.h"
#include "ZrDialog.h"
#include "ZrMemFncPtrToType.h"

#include <QMargins>
#include <QPointer>
#include <functional>
#include <memory>

class QLayout;
class ZrWidgetToolBar;

// A dialog with a veto on accepting, accepting on Escape and on closing, Ctrl+Return as accept,
// a widget focused at the next show, and factories for wrapped widgets and loader dialogs.
class ZRCONTROLS_EXPORT ZrDialogEx : public ZrDialog
{
    Q_OBJECT

public:
    enum Mode : int {
        modeClose = 0,
        modeOkCancel = 1,
        modeNoToolBar = 2,
    };

    using Pointer = std::unique_ptr<ZrDialogEx, ZrMemFncPtrToType<&QObject::deleteLater>>;

    explicit ZrDialogEx(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrDialogEx() override;

    // False from the delegate keeps the dialog open; an empty function removes the veto.
    void setAcceptDelegate(const std::function<bool()> &delegate);
    void setAcceptOnEscapeAndClose(bool on);
    // Focused (and its text selected when it is a line edit) at the next show only.
    void setFocusWidgetOnShow(QWidget *widget);
    // The margins around a widget wrapped by WidgetFactory, not scaled.
    void setContentMargins(const QMargins &margins);
    ZrWidgetToolBar *getToolBar() const;

    void accept() override;
    // Accepts once, 500 ms later, unless the dialog is gone by then.
    void acceptEnsureVisible();

    // The widget in a dialog with a tool bar of Close, or OK and Cancel, above it.
    static Pointer WidgetFactory(Mode mode, QWidget *parent, QWidget *widget);
    // A small dialog showing ":/svg/loader.svg".
    static Pointer LoaderDialogFactory(QWidget *parent);
    // Runs the function on the global thread pool while the loader dialog is shown modally and
    // returns its result; the dialog accepts 500 ms after the function has returned. Closed
    // early, the dialog goes and the GUI stays live until the function has returned. An
    // exception of the function reaches the caller. False at once for an empty function.
    static bool AsyncLoaderDialogFactory(QWidget *parent, const std::function<bool()> &function);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static Pointer createDialog(QWidget *parent);

    std::function<bool()> m_acceptDelegate;
    QPointer<QWidget> m_focusWidgetOnShow;
    ZrWidgetToolBar *m_toolBar = nullptr;
    QLayout *m_contentLayout = nullptr;
    bool m_acceptOnEscapeAndClose = false;
};
