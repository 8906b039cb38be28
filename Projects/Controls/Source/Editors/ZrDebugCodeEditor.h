#pragma once

#include "ZrCodeEditor.h"
#include "ZrControlsExport.h"

#include <QMap>

// The read-only code view of a step debugger: halt points toggled in the gutter, the execution
// line with an arrow, the hovered and a hint line highlighted, and an optional button in the
// gutter that asks to run to its line. It runs nothing itself; lines are 1-based.
class ZRCONTROLS_EXPORT ZrDebugCodeEditor : public ZrCodeEditor
{
    Q_OBJECT

public:
    enum ZrHaltPointState { Filled = 0, FilledWithDot = 1, GreyOutline = 2, RedOutline = 3 };
    Q_ENUM(ZrHaltPointState)

    explicit ZrDebugCodeEditor(QWidget *parent = nullptr);
    ~ZrDebugCodeEditor() override;

    // Lines below 1 are ignored; only toggling emits haltPointToggled.
    void setHaltPoint(int line, ZrHaltPointState state);
    void removeHaltPoint(int line);
    void toggleHaltPoint(int line);
    bool hasHaltPoint(int line) const;
    // Filled for a line without halt point.
    ZrHaltPointState getHaltPointState(int line) const;
    QList<int> getHaltPointLines() const;
    void clearHaltPoints();

    // A line below 1 clears it.
    void setExecutionLine(int line, bool moveCursor);
    void clearExecutionLine();
    int getExecutionLine() const;
    void setExecutionLineColor(const QColor &color);
    QColor getExecutionLineColor() const;

    void setHintLine(int line);

    void setOverlayActionsEnabled(bool on);
    bool getOverlayActionsEnabled() const;

signals:
    void haltPointToggled(int line, bool set);
    void haltPointContextRequested(int line, const QPoint &globalPosition);
    void executeToLineRequested(int line);
    void hoveredLineChanged(int line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    int getGutterMarkerAreaWidth() const override;
    void paintGutterMarker(QPainter &painter, int line, const QRect &rect) const override;
    bool onGutterClicked(int line, Qt::MouseButton button, const QPoint &globalPos) override;
    void appendExtraLineSelections(QList<QTextEdit::ExtraSelection> &selections) const override;

private:
    void setHoveredLine(int line);
    int getLineAtViewportPosition(const QPoint &position) const;
    void updateGutterLine(int line);
    void updateOverlayPosition(const QPoint &position);
    void hideOverlay();
    bool handleMouse(QEvent *event);
    void paintOverlayButton();
    bool mouseIsOverButton() const;

    QMap<int, ZrHaltPointState> m_haltPoints;
    int m_executionLine = -1;
    int m_hoveredLine = -1;
    int m_hintLine = -1;
    QColor m_executionLineColor {255, 236, 145};
    bool m_overlayActionsEnabled = false;
    ZrWidget *m_overlayButton = nullptr;
    int m_overlayLine = -1;
};
