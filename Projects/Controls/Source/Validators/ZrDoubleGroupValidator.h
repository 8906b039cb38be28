#pragma once

#include "ZrControlsExport.h"

#include <QDoubleValidator>

// A double validator that rewrites the input while the user types so that the integer part
// carries the locale's group separators ("1234" becomes "1,234"), completes a leading decimal
// point to "0." and keeps the cursor after the typed digit.
class ZRCONTROLS_EXPORT ZrDoubleGroupValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit ZrDoubleGroupValidator(QObject *parent = nullptr);
    ~ZrDoubleGroupValidator() override;

    State validate(QString &input, int &pos) const override;
};
