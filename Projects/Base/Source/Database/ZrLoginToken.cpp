/*
 * Creates the token only when first asked for, but fixes its expiry at construction.
 */
#include "ZrLoginToken.h"

#include <QUuid>

ZrLoginToken::ZrLoginToken()
    : m_expireTime(QDateTime::currentDateTime().addMonths(1))
{
}

QString ZrLoginToken::token()
{
    if (m_token.isEmpty())
        m_token = QUuid::createUuid().toString();
    return m_token;
}
