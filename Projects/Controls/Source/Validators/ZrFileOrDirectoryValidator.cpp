/*
 * Checks a path against the file system on each call, so the same text can be rated differently as
 * files come and go.
 */
#include "ZrFileOrDirectoryValidator.h"

#include <QFileInfo>

ZrFileOrDirectoryValidator::ZrFileOrDirectoryValidator(ZrMode mode, QObject *parent)
    : ZrValidator(parent)
    , m_mode(mode)
{
}

ZrFileOrDirectoryValidator::~ZrFileOrDirectoryValidator() = default;

ZrFileOrDirectoryValidator::ZrMode ZrFileOrDirectoryValidator::getMode() const
{
    return m_mode;
}

QValidator::State ZrFileOrDirectoryValidator::validate(QString &input, int &, QString *errorMessage, int *) const
{
    const QFileInfo info(input);
    // Existence alone is not enough: a directory's path fails in File mode.
    const bool found = info.exists() && (m_mode == Directory ? info.isDir() : info.isFile());
    if (found)
        return Acceptable;
    // Written only on failure; after Acceptable the caller's string keeps its old text.
    if (errorMessage)
        *errorMessage = (m_mode == Directory ? tr("Directory \"%1\" not found") : tr("File \"%1\" not found")).arg(input);
    return Intermediate;
}
