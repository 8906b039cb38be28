#pragma once

#include "ZrControlsExport.h"
#include "ZrWindowTypes.h"

#include <QWidget>

// A widget that lives inside a window of a host that is not built on Qt. A handle that the
// platform's window table resolves to a window of this process makes it a child of the widget
// owning that window; any other handle (null, another process) gives a top-level widget.
class ZRCONTROLS_EXPORT ZrWinWidget : public QWidget
{
    Q_OBJECT

public:
    // Without a parent from the handle, a widget given as parent object becomes the parent.
    explicit ZrWinWidget(HWND parentWindow = nullptr, QObject *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrWinWidget() override;

    // The handle given to the constructor.
    HWND parentWindow() const;

private:
    HWND m_parentWindow = nullptr;
};
