#pragma once

#include <QString>

// The maker's support endpoints, shared by the service menu and the fax views.
namespace ZrServiceContacts {

inline QString supportEmailAddress()
{
    return QStringLiteral("support@corvella.example");
}

inline QString webServer()
{
    return QStringLiteral("https://www.corvella.example");
}

inline QString supportFaxNumber()
{
    return QStringLiteral("+49 000 0000001");
}

} // namespace ZrServiceContacts
