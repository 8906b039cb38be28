#pragma once

#include "ZrControlsExport.h"

#include <QDoubleValidator>

// A double validator that can rate numbers below the bottom or above the top as Invalid
// instead of Intermediate.
class ZRCONTROLS_EXPORT ZrDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    enum OutOfRangePolicy { OutOfRangeIntermediate = 0, OutOfRangeInvalid = 1 };
    Q_ENUM(OutOfRangePolicy)

    explicit ZrDoubleValidator(QObject *parent = nullptr);
    ~ZrDoubleValidator() override;

    State validate(QString &input, int &pos) const override;

    OutOfRangePolicy getBelowMinimumPolicy() const;
    void setBelowMinimumPolicy(OutOfRangePolicy policy);
    OutOfRangePolicy getAboveMaximumPolicy() const;
    void setAboveMaximumPolicy(OutOfRangePolicy policy);

private:
    OutOfRangePolicy m_belowMinimumPolicy = OutOfRangeIntermediate;
    OutOfRangePolicy m_aboveMaximumPolicy = OutOfRangeIntermediate;
};
