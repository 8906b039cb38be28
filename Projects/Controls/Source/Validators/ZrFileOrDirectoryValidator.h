#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

// Accepts a path naming an existing file (File) or directory (Directory); anything else stays
// Intermediate with a "not found" message.
class ZRCONTROLS_EXPORT ZrFileOrDirectoryValidator : public ZrValidator
{
    Q_OBJECT

public:
    enum ZrMode { File = 0, Directory = 1 };
    Q_ENUM(ZrMode)

    ZrFileOrDirectoryValidator(ZrMode mode, QObject *parent);
    ~ZrFileOrDirectoryValidator() override;

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;
    ZrMode getMode() const;

private:
    const ZrMode m_mode;
};
