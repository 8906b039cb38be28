#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QSpinBox>
#include <QTimer>

// The integer spin box: a delayed value signal after a pause, Return and focus signals, and the
// width it needs for a kind of step buttons (to align boxes with and without buttons).
class ZRCONTROLS_EXPORT ZrSpinBox : public QSpinBox, public ZrDpiAwareWidget<ZrSpinBox>
{
    Q_OBJECT

public:
    explicit ZrSpinBox(QWidget *parent = nullptr);
    ~ZrSpinBox() override;

    void setDelayedEdit(bool on);
    bool delayedEdit() const;
    int getWidthHintForButtonSymbols(QAbstractSpinBox::ButtonSymbols symbols) const;

signals:
    void returnPressed();
    void valueChangedDelayed(int value);
    void gainedFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private slots:
    void onValueChanged(int value);
    void onTimeout();

private:
    QTimer m_delayTimer;
    bool m_delayedEdit = false;
};
