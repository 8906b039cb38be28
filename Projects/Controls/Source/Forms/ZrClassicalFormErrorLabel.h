#pragma once

#include "ZrControlsExport.h"

#include <QWidget>

class QColor;
class QLabel;

// The message line under a row's inputs: an error in red or a warning in yellow; hidden while
// its text is empty.
class ZRCONTROLS_EXPORT ZrClassicalFormErrorLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ZrClassicalFormErrorLabel(QWidget *parent = nullptr);

public slots:
    void setWarning(const QString &text);
    void setError(const QString &text);

private:
    void setText(const QString &text);
    void setTextColor(const QColor &color);

    QLabel *m_label = nullptr;
};
