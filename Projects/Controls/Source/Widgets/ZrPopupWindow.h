#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QPointer>

class QEventLoop;

// The point on the anchor's frame a popup is attached to; any other value: its centre.
enum ZrPopupWindowPosition : int {
    TopLeft = 0,
    TopRight = 1,
    TopCenter = 2,
    BottomLeft = 3,
    BottomRight = 4,
    BottomCenter = 5,
};

// Where the popup lies relative to that point; any other value: centred on it.
enum ZrPopupWindowDirection : int {
    UpLeft = 0,
    UpRight = 1,
    Up = 2,
    DownLeft = 3,
    DownRight = 4,
    Down = 5,
};

// A popup attached to an anchor widget whose popup() blocks, as a menu does, until it is hidden
// (a click outside, Escape, close, hide or ClosePopup).
class ZRCONTROLS_EXPORT ZrPopupWindow : public ZrWidget
{
    Q_OBJECT

public:
    ZrPopupWindow();
    ~ZrPopupWindow() override;

    void popup(QWidget *anchor, ZrPopupWindowPosition position, ZrPopupWindowDirection direction);
    // Places the popup again at its anchor, for content that changed size; nothing without one.
    void reposition();

    // Shows the content in a temporary popup and hands it back to its former parent afterwards.
    static void Popup(QWidget *anchor, QWidget *content, ZrPopupWindowPosition position,
                      ZrPopupWindowDirection direction);
    // Closes the popup holding the widget; false when it is in none.
    static bool ClosePopup(QWidget *widget);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void reposition(QWidget *anchor, ZrPopupWindowPosition position, ZrPopupWindowDirection direction);

    // An anchor destroyed while the popup is open is never used again.
    QPointer<QWidget> m_anchor;
    ZrPopupWindowPosition m_position = TopLeft;
    ZrPopupWindowDirection m_direction = UpRight;
    QEventLoop *m_eventLoop = nullptr;
};
