#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>
#include <QUrl>

// A mailto link: an address with an optional subject and body, all kept as plain text.
class ZRUTILITIES_EXPORT ZrMailToUrl
{
public:
    ZrMailToUrl(const QString &emailAddress, const QString &subject, const QString &body);
    // Parses "mailto:address?subject=...&body=..." and the form "mailto://user@host?...";
    // a missing item gives an empty field.
    explicit ZrMailToUrl(const QString &link);

    QString emailAddress() const { return m_emailAddress; }
    QString subject() const { return m_subject; }
    QString body() const { return m_body; }

    // The link with the subject item before the body item, each only when not empty; with
    // QUrl::FullyEncoded blanks, line breaks, non-ASCII text and delimiters inside a value are
    // percent-escaped.
    QString toString(QUrl::ComponentFormattingOptions options) const;

private:
    QString m_emailAddress;
    QString m_subject;
    QString m_body;
};
