#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QDoubleSpinBox>
#include <QTimer>

// The double spin box with a Return signal and a delayed value signal after a pause.
class ZRCONTROLS_EXPORT ZrDoubleSpinBox : public QDoubleSpinBox, public ZrDpiAwareWidget<ZrDoubleSpinBox>
{
    Q_OBJECT

public:
    explicit ZrDoubleSpinBox(QWidget *parent = nullptr);
    ~ZrDoubleSpinBox() override;

    void setDelayedEdit(bool on);

signals:
    void returnPressed();
    void valueChangedDelayed(double aValue);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onValueChanged(double aValue);
    void onTimeout();

private:
    QTimer m_delayTimer;
    bool m_delayedEdit = false;
};
