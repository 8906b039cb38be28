/*
 * Builds the exception from a message or from another exception.
 */
#include "ZrSqlEntityInvalidStructureException.h"

ZrSqlEntityInvalidStructureException::ZrSqlEntityInvalidStructureException(const QString &aMessage)
    : std::logic_error(aMessage.toLatin1().toStdString())
{
}

// The text alone is carried over; the type of aCause is lost.
ZrSqlEntityInvalidStructureException::ZrSqlEntityInvalidStructureException(const std::exception &aCause)
    : std::logic_error(aCause.what())
{
}

ZrSqlEntityInvalidStructureException::~ZrSqlEntityInvalidStructureException() = default;
