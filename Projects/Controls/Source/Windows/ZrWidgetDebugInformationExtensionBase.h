#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QPointer>

class QWidget;
class ZrWidget;

// Watches a widget for Ctrl+Alt+Shift+W and then shows its debug window. A child of the
// inspected widget and its event filter; owns the debug window and deletes it with itself.
class ZRCONTROLS_EXPORT ZrWidgetDebugInformationExtensionBase : public QObject
{
    Q_OBJECT

public:
    ZrWidgetDebugInformationExtensionBase(QWidget *widget, ZrWidget *debugWindow);
    ~ZrWidgetDebugInformationExtensionBase() override;

    ZrWidget *debugWindow() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget = nullptr;
    QPointer<ZrWidget> m_debugWindow;
};
