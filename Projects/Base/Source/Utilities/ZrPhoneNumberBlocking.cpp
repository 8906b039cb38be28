/*
 * Turns phone numbers typed in many styles into one grouped international notation and logs what
 * was rewritten and what was refused. The exported C function uses the given transaction or
 * creates one, passes the number to blockPhoneNumberDin and commits a transaction that has been
 * started. The number is split into country, area, subscriber and extension, a missing country
 * code is looked up, and the parts are joined again. Both logs live as long as the process, so a
 * host calls once per number and ends with a closing call, which can show the totals.
 */
#include "ZrPhoneNumberBlocking.h"

#include "ZrApplicationImpl.h"
#include "ZrGuardedCall.h"
#include "ZrISession.h"
#include "ZrLog.h"
#include "ZrMessageBox.h"
#include "ZrPhoneUtils.h"
#include "ZrSqlConnections.h"
#include "ZrSqlTransaction.h"
#include "ZrString.h"
#include "ZrWinWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

const QChar enDash(0x2013);
const QChar softHyphen(0x00AD);

// The slash counts as a hyphen, so "0221/4711" splits like "0221-4711".
bool isHyphenLike(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == enDash || c == softHyphen;
}

bool isSeparator(QChar c)
{
    return isHyphenLike(c) || c == QLatin1Char(' ');
}

// QChar::isDigit would also accept digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAllowed(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('(') || c == QLatin1Char(')') || isAsciiDigit(c) || isSeparator(c);
}

// A log with a fixed header, created at the first entry. The fields outlive single calls, because
// count and path feed the closing summary.
struct BlockingLog
{
    // The name is kept as a pointer, so it must outlive this object; the callers pass literals.
    BlockingLog(const char *aName, QStringList aHeader) : name(aName), header(std::move(aHeader)) {}

    void write(const QString &entry)
    {
        // Once the header is written, the sign is no longer read. Without an application or
        // session it is empty, and the %1 in the log name is replaced by nothing.
        if (!headerWritten) {
            ZrString sign;
            if (ZrApplicationImpl *application = ZrApplicationImpl::instance()) {
                if (ZrISession *session = application->session())
                    session->userSign(sign);
            }
            userSign = sign;
        }
        if (!log) {
            log = std::make_unique<ZrLog>(QString::fromLatin1(name).arg(userSign), QString());
            // The log folder may not exist yet on a fresh installation.
            QDir().mkpath(QFileInfo(log->fullPath()).absolutePath());
        }
        // Remains empty until the first entry, so the summary shows an empty path for an unused
        // log.
        path = log->fullPath();
        if (!headerWritten) {
            for (const QString &line : header)
                *log << line;
            headerWritten = true;
        }
        *log << entry;
        ++count;
    }

    const char *name;
    QStringList header;
    std::unique_ptr<ZrLog> log;
    QString path;
    QString userSign;
    bool headerWritten = false;
    int count = 0;
};

// The static is built at the first call and shared by all later ones, so the count runs on from
// number to number.
BlockingLog &successLog()
{
    static BlockingLog log("blockPhoneNumbers-%1",
                           {QStringLiteral("Folgende Telefonnummern wurden erfolgreich gesperrt:\r\n")});
    return log;
}

BlockingLog &errorLog()
{
    static BlockingLog log(
        "blockPhoneNumbers-errors-%1",
        {QStringLiteral("Es sind Fehler beim Sperren von Telefonnummern in folgenden Adressen aufgetreten:"),
         QStringLiteral("Bitte korrigieren Sie diese Adressen manuell!\r\n")});
    return log;
}

QString entry(const QString &afterLabel, int addressId, const QString &contactName, int contactId,
              const QString &before, const QString &after)
{
    const QString end = QStringLiteral("\r\n");
    return end + QStringLiteral("Telefonnummer Vorher: ") + before + end + afterLabel + after + end
           + QStringLiteral("Address-ID: ") + QString::number(addressId) + end
           + QStringLiteral("Name des Kontakts oder der Abteilung: ") + contactName + end
           + QStringLiteral("ID des Kontakts oder der Abteilung: ") + QString::number(contactId) + end;
}

void writeBlockingSuccessLog(const QString &text)
{
    successLog().write(text);
}

void writeBlockingErrorLog(const QString &text)
{
    errorLog().write(text);
}

void logBlockingSuccess(int addressId, const QString &contactName, int contactId, const QString &before,
                        const QString &after)
{
    writeBlockingSuccessLog(
        entry(QStringLiteral("Telefonnummer Nachher: "), addressId, contactName, contactId, before, after));
}

void logBlockingError(int addressId, const QString &contactName, int contactId, const QString &before,
                      const QString &after)
{
    writeBlockingErrorLog(entry(QStringLiteral("Nachher: "), addressId, contactName, contactId, before, after));
}

} // namespace

// The index i moves once through the cleaned number, and each stage starts where the one before
// stopped. Take "0221/4711-0" in format 1, with "0221" a known city code, no prefix given and a
// contact whose country has "+49": area "0221", subscriber "4711" and extension "0" are split off,
// the country comes from the contact, the area loses its zero, and the result is "+49 221 4711-0".
QString blockPhoneNumberDin(int contactId, QString countryPrefix, const QString &number, int addressId, int format,
                            int countryId, ZrSqlTransaction *transaction, const QString &contactName)
{
    // Logs and returns the caller's number, not the cleaned copy, so a refusal leaves the text as
    // it was. The argument is what the log shows as the attempted result.
    const auto fail = [&](const QString &after) {
        logBlockingError(addressId, contactName, contactId, number, after);
        return number;
    };
    if (format == 0 || number.size() < 2)
        return fail(QString());

    // A label such as "Tel: " in front, removed wherever it occurs.
    static const QRegularExpression label(QStringLiteral("[A-Za-z_, :]*"));
    QString n = number;
    const QString lead = label.match(n, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption)
                             .captured(0);
    if (!lead.isEmpty())
        n.remove(lead);
    // A text that held only a label has nothing left to rewrite.
    if (n.isEmpty())
        return fail(QString());
    if (n.startsWith(QLatin1String("++")))
        n.remove(0, 1);
    // Has to come before the scan, so that "0049 221" is seen as a number with a plus.
    n = normalizeInternationalPrefix(n);

    bool hasParentheses = false;
    bool hasPlus = false;
    bool hasHyphenSeparators = false;
    bool plusBeforeParenthesis = false;
    bool threeSpaces = false;
    for (int k = 0; k < n.size(); ++k) {
        const QChar c = n.at(k);
        // At the last character next repeats c, which keeps the lookahead inside the text.
        const QChar next = k + 1 < n.size() ? n.at(k + 1) : c;
        if (c == QLatin1Char('('))
            hasParentheses = true;
        else if (c == QLatin1Char('+') && next != QLatin1Char('('))
            hasPlus = true;
        else if (isHyphenLike(c))
            hasHyphenSeparators = true;
        if (c == QLatin1Char('+') && next == QLatin1Char('('))
            plusBeforeParenthesis = true;
        if (!isAllowed(c))
            return fail(QString());
    }
    // Exactly three spaces, as in "+49 221 4711 0", already separate all four parts. Clearing
    // hasPlus keeps such a number from the early return below, and threeSpaces has its country
    // read from the text.
    if (hasPlus && !hasParentheses && !hasHyphenSeparators && n.count(QLatin1Char(' ')) == 3) {
        hasPlus = false;
        threeSpaces = true;
    }
    // A leading "+(" did not set hasPlus, so "+(0221) 4711" goes on as "(0221) 4711", without a
    // country of its own.
    if (plusBeforeParenthesis)
        n.remove(0, 1);
    // Returns the cleaned text and not the caller's: "0049 2214711" comes back as "+49 2214711".
    if (hasPlus && !hasParentheses && !hasHyphenSeparators)
        return n;

    QString country;
    QString area;
    QString subscriber;
    QString extension;
    int i = 0;
    const bool countryFromNumber = (hasPlus && (hasParentheses || hasHyphenSeparators)) || threeSpaces;
    if (countryFromNumber) {
        // Collects up to the first separator or parenthesis and steps past it: "+49(221)4711"
        // gives "+49" and leaves i at 4, on the first area digit.
        for (; i < n.size(); ++i) {
            const QChar c = n.at(i);
            if (c == QLatin1Char('+') || isAsciiDigit(c))
                country.append(c);
            if ((c == QLatin1Char('(') && i > 0) || isSeparator(c) || (hasParentheses && c == QLatin1Char(')'))) {
                ++i;
                break;
            }
        }
    }
    country = normalizeInternationalPrefix(country);
    // A prefix given as "0049" becomes "+49" here; the finished number has to start with a plus.
    countryPrefix = normalizeInternationalPrefix(countryPrefix);

    if (i < n.size()) {
        QString rest = n.mid(i);
        // The copy loses its parentheses so that it can be compared with the known codes; the two
        // flags let the walk over n below skip the same characters.
        const bool openingRemoved = rest.startsWith(QLatin1Char('('));
        if (openingRemoved)
            rest.remove(QLatin1Char('('));
        const bool closingRemoved = rest.contains(QLatin1Char(')'));
        if (closingRemoved)
            rest.remove(QLatin1Char(')'));
        // A number without the leading zero is compared with the code minus its first character,
        // so "221 4711" matches "0221" as "221".
        const bool trunk = rest.startsWith(QLatin1Char('0'));
        for (const QString &code : GetCityCodes(countryId)) {
            const QString compared = trunk ? code : code.mid(1);
            if (compared.isEmpty() || !rest.startsWith(compared))
                continue;
            area = compared;
            // Moves i past the digits of the code without counting parentheses: for "(0221) 4711"
            // it ends at 5, on the closing one.
            for (int left = compared.size(); left > 0 && i < n.size(); ++i) {
                const QChar c = n.at(i);
                if ((openingRemoved && c == QLatin1Char('(')) || (closingRemoved && c == QLatin1Char(')')))
                    continue;
                --left;
            }
            break;
        }

        if (area.isEmpty()) {
            // No known code fits, so the grouping decides: the area ends at a closing parenthesis,
            // a hyphen-like character or, in a number without parentheses, a space.
            for (; i < n.size(); ++i) {
                const QChar c = n.at(i);
                if (isAsciiDigit(c))
                    area.append(c);
                if ((hasParentheses && c == QLatin1Char(')')) || isHyphenLike(c)
                    || (!hasParentheses && c == QLatin1Char(' '))) {
                    ++i;
                    break;
                }
            }
        }

        if (i < n.size()) {
            QString rest = n;
            if (!country.isEmpty())
                rest.remove(country + QLatin1Char(' '));
            rest.remove(area + QLatin1Char(' '));
            if (hasParentheses)
                rest.remove(QLatin1Char('(') + area + QStringLiteral(") "));
            // Counts the spaces left once country and area are cut off. A single one separates the
            // extension, as in "0221 4711 0"; the two in "0221 47 11 0" only group digits, and the
            // subscriber becomes "47110".
            const int spaces = rest.count(QLatin1Char(' '));
            for (; i < n.size(); ++i) {
                const QChar c = n.at(i);
                if (isAsciiDigit(c))
                    subscriber.append(c);
                // A separator before the first digit, such as the slash after the area, must not
                // end the subscriber.
                const bool hasDigit = !subscriber.isEmpty();
                if ((isHyphenLike(c) && hasDigit)
                    || (c == QLatin1Char(' ') && hasDigit && !hasHyphenSeparators && spaces == 1)) {
                    ++i;
                    break;
                }
            }
        }

        // Here i is short of the end only if a separator stopped the subscriber. The digits behind
        // it are joined, so "0/12" becomes "012".
        if (i < n.size() && isSeparator(n.at(i - 1))) {
            for (int k = i; k < n.size(); ++k) {
                if (isAsciiDigit(n.at(k)))
                    extension.append(n.at(k));
            }
        }
    }

    if (country.isEmpty() && area.size() > 1) {
        if (area.startsWith(QLatin1String("00"))) {
            area.replace(0, 2, QLatin1Char('+'));
            country = iacFromSettings();
        } else {
            // Sources in order: the given prefix, the contact or, only without a contact, the
            // address, and last the settings. A contact without a code goes straight to the
            // settings.
            if (!countryPrefix.isEmpty())
                country = countryPrefix;
            else if (contactId != 0)
                country = iacFromContact(contactId, transaction);
            else if (addressId != 0)
                country = iacFromAddress(addressId, transaction);
            if (country.isEmpty())
                country = iacFromSettings();
            if (!country.isEmpty()) {
                country.append(QLatin1Char(' '));
                if (area.startsWith(QLatin1Char('0')))
                    area.remove(0, 1);
            }
        }
    } else if (countryFromNumber && area.size() > 1) {
        country.append(QLatin1Char(' '));
    }

    if (!area.isEmpty()) {
        if (format == 1)
            area.append(QLatin1Char(' '));
        else
            area = QLatin1Char('(') + area + QStringLiteral(") ");
        // A number with its own country can still carry the zero: in format 1, "+49 0221/4711"
        // arrives with the area "0221 " and leaves with "221 ".
        if (area.startsWith(QLatin1Char('0')) && !country.isEmpty())
            area.remove(0, 1);
    }
    if (!country.endsWith(QLatin1Char(' ')))
        country.append(QLatin1Char(' '));
    QString result = country + area + subscriber;
    country = country.trimmed();
    area = area.trimmed();
    subscriber = subscriber.trimmed();
    extension = extension.trimmed();
    // Only format 1 sets the extension off; in the others "4711" and "0" run together as "47110".
    if (!extension.isEmpty())
        result += format == 1 ? QLatin1Char('-') + extension : extension;
    if (!country.isEmpty() && country.startsWith(QLatin1Char('+')) && result.contains(country)
        && (result.size() <= country.size() || result.at(country.size()) != QLatin1Char(' ')))
        result = country + QLatin1Char(' ') + result.mid(country.size() + 1);

    // Without a country code the text begins with the space appended above, so it is refused and
    // the attempted text goes to the error log.
    if (!result.startsWith(QLatin1Char('+')))
        return fail(result);
    static const QRegularExpression foreign(QStringLiteral("[^+0-9 -%1]").arg(enDash));
    if (foreign.match(result).hasMatch())
        return fail(QString());
    logBlockingSuccess(addressId, contactName, contactId, number, result);
    return result;
}

void BlockPhoneNumberDin(const int contactId, const ZrString &countryPrefix, const ZrString &number,
                         const int addressId, const int format, const ZrString &contactName, ZrString &result,
                         const int countryId, void *transaction, int windowHandle)
{
    // Closing calls are recognized by these arguments alone; the contact name, country id,
    // transaction and window play no part.
    const bool noTexts = countryPrefix.isEmpty() && number.isEmpty();
    const bool summary = noTexts && contactId == 0 && addressId == 0 && format == 0;
    const bool silent = noTexts && contactId == -1 && addressId == -1 && format == -1;
    // A host outside C++ cannot catch a failing lookup: the number comes back unchanged, as one
    // that cannot be blocked does.
    const bool done = ZrGuardedCall(s_logger, "BlockPhoneNumberDin", false, [&] {
        // A transaction handed in becomes the call's own once the call started it, and on a closing
        // call; a failing lookup leaves it with the caller.
        std::unique_ptr<ZrSqlTransaction> own;
        ZrSqlTransaction *used = static_cast<ZrSqlTransaction *>(transaction);
        if (!used && !summary && !silent) {
            ZrSqlDatabase *database = GetDatabaseData();
            if (!database) {
                // Nothing to look the codes up in: the number fails like any other that cannot be blocked.
                logBlockingError(addressId, contactName, contactId, number, QString());
                result = number;
                return true;
            }
            own = std::make_unique<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
            used = own.get();
        }
        if (summary || silent) {
            if (!own && used)
                own.reset(used);
            if (own && own->isStarted())
                own->commitWaiting();
            // Deleted before the message box opens, so the transaction is not held while the user
            // reads.
            own.reset();
            if (summary) {
                // Declared outside the branch below because the wrapper has to live until the
                // message box closes.
                std::unique_ptr<ZrWinWidget> parent;
                if (windowHandle != 0) {
                    parent = std::make_unique<ZrWinWidget>(reinterpret_cast<HWND>(static_cast<intptr_t>(windowHandle)));
                    if (QWidget *host = parent->parentWidget())
                        parent->move(host->rect().center());
                }
                // Both paths go into one arg call, so a percent sign followed by a digit in the
                // first path is not taken for a placeholder.
                ZrInformation(parent.get(), QString(),
                              QCoreApplication::translate("ZrPhoneNumberBlocking",
                                                          "%1 phone numbers successfully locked.\r\n%2 phone numbers "
                                                          "could not be successfully locked.\r\n\r\nLog "
                                                          "files:\r\n%3\r\n%4")
                                  .arg(successLog().count)
                                  .arg(errorLog().count)
                                  .arg(successLog().path, errorLog().path),
                              Zr::Ok, Zr::Ok);
            }
            return true;
        }
        result = blockPhoneNumberDin(contactId, countryPrefix, number, addressId, format, countryId, used, contactName);
        // Only the country lookups by contact or address use this transaction. If the number or
        // the prefix supplied the country, a new transaction may still be unstarted, and there is
        // nothing to commit.
        if (used->isStarted()) {
            if (!own)
                own.reset(used);
            own->commitWaiting();
        }
        return true;
    });
    // Closing calls leave result untouched.
    if (!done && !summary && !silent)
        result = number;
}
