#pragma once

#include <QString>

// The maker's support endpoints, shared by the service menu, the hotline and the fax views.
namespace ZrServiceContacts {

inline QString supportEmailAddress()
{
    return QStringLiteral("support@corvella.example");
}

inline QString webServer()
{
    return QStringLiteral("https://www.corvella.example");
}

inline QString supportPhoneNumber()
{
    return QStringLiteral("+49 000 0000000");
}

inline QString supportFaxNumber()
{
    return QStringLiteral("+49 000 0000001");
}

// The customer edition: one support contact per product group of the customer firm.
struct ProductGroupContact
{
    QString name;
    QString phone;
    QString fax;
    QString email;
    QString secondEmail;
};

inline ProductGroupContact customerProductGroup(int index)
{
    switch (index) {
    case 0:
        return {QStringLiteral("Heating and Plumbing"), QStringLiteral("+49 000 0000010"),
                QStringLiteral("+49 000 0000011"), QString(), QString()};
    case 1:
        return {QStringLiteral("Electrical Installation"), QStringLiteral("+49 000 0000020"),
                QStringLiteral("+49 000 0000021"), QStringLiteral("electrical@customer.example"),
                QStringLiteral("orders@customer.example")};
    default:
        return {QStringLiteral("Software"), QStringLiteral("+49 000 0000030"), QString(),
                QStringLiteral("software@customer.example"), QString()};
    }
}

} // namespace ZrServiceContacts
