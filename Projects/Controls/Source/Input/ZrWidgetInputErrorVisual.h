#pragma once

#include "ZrControlsExport.h"

#include <QObject>

class QWidget;

// Marks invalid input of any widget by a red border (a grey one once the error is cleared).
class ZRCONTROLS_EXPORT ZrWidgetInputErrorVisual : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool errorEnabled READ isErrorEnabled WRITE setEnableError NOTIFY errorEnabledChanged)

public:
    explicit ZrWidgetInputErrorVisual(QWidget *widget);
    ~ZrWidgetInputErrorVisual() override;

    bool isErrorEnabled() const;

signals:
    void errorEnabledChanged(bool aErrorIsEnabled);

public slots:
    void setEnableError(bool aEnableError);
    void setDisableError(bool aDisableError);

private slots:
    void updateErrorVisualization(bool aInputError);

private:
    QWidget *m_widget;
    bool m_errorEnabled = false;
};
