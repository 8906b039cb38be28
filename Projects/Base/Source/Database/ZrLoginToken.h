#pragma once

#include "ZrBaseExport.h"

#include <QDateTime>
#include <QString>

// The token of a login row and the time until which it is valid (one month from construction).
class ZRBASE_EXPORT ZrLoginToken
{
public:
    ZrLoginToken();

    // A new random UUID in braces, made on the first call and the same afterwards.
    QString token();
    QDateTime expireTime() const { return m_expireTime; }

private:
    QString m_token;
    QDateTime m_expireTime;
};
