#pragma once

#include "ZrControlsExport.h"
#include "ZrLineEdit.h"

class ZrDoubleGroupValidator;

// A line edit for a positive number shown with the group separators of the widget's locale,
// inserted while the user types; after each pause in typing an empty or out-of-range text is
// marked as an error.
class ZRCONTROLS_EXPORT ZrDoubleGroupLineEdit : public ZrLineEdit
{
    Q_OBJECT

public:
    explicit ZrDoubleGroupLineEdit(QWidget *parent = nullptr);
    ZrDoubleGroupLineEdit(double value, QWidget *parent);
    ~ZrDoubleGroupLineEdit() override;

    // Values outside [smallest positive normal double, largest double] leave the edit empty.
    void setDouble(double value);
    // 0 unless the text is valid.
    double getDouble() const;
    bool isInputValid() const;
    // Bounds outside that range are not taken.
    void setMinValue(double value);
    void setMaxValue(double value);
    void setDigitsAfterDecimalPoint(int digits);

private slots:
    void valueCanged(const QString &aText);

private:
    void init();
    static bool checkValue(double value);
    void setValidatorRange();

    ZrDoubleGroupValidator *m_validator = nullptr;
    double m_minValue;
    double m_maxValue;
    int m_digitsAfterDecimalPoint = 2;
};
