#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QString>

class QComboBox;

// The current text of a combo box as a notifying property "currentText".
class ZRCONTROLS_EXPORT ZrComboBoxCurrentTextPropertyExtension : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentText READ currentText WRITE setCurrentText NOTIFY currentTextChanged)

public:
    ZrComboBoxCurrentTextPropertyExtension(QComboBox *comboBox, QObject *parent);
    ~ZrComboBoxCurrentTextPropertyExtension() override;

    QString currentText() const;
    // Selects the first item of that exact text, else sets the edit text.
    void setCurrentText(const QString &text);

signals:
    void currentTextChanged(const QString &text);

private:
    QComboBox *m_comboBox;
};
