/*
 * Builds address captions and splits a contact's full name into its parts, using word lists read
 * from the database. The split runs on one shared text: salutations and then titles are cut from
 * its front, suffixes from its end, and what remains is divided at blanks into first, middle and
 * last names. The order matters, because each step sees only what the one before it left.
 */
#include "ZrAddressUtils.h"

#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QStringList>

namespace {

// Each text with one blank appended, so that a prefix match takes whole words.
QStringList readEntries(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql)
{
    ZrSqlStatement statement(database, transaction);
    statement.executeWaiting(sql);
    QStringList entries;
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        if (row.at(0).getType() != ZrSqlType::Null)
            entries.append(row.at(0).asString() + QLatin1Char(' '));
    }
    return entries;
}

// Takes the entries found at the front of rest, pass after pass, in the order they stand.
QStringList takeLeading(const QStringList &entries, QString &rest)
{
    QStringList found;
    for (;;) {
        rest = rest.trimmed();
        if (entries.isEmpty() || rest.isEmpty())
            break;
        // A pass without a match ends the loop. Each match shortens rest, so the loop must end,
        // and further passes catch entries that stand in another order than the list.
        bool any = false;
        for (const QString &entry : entries) {
            if (rest.startsWith(entry)) {
                rest.remove(0, entry.size());
                rest = rest.trimmed();
                found.append(entry);
                any = true;
            }
        }
        if (!any)
            break;
    }
    return found;
}

// An entry counts at the end when a blank and the entry without its own blank end the rest.
QStringList takeTrailing(const QStringList &entries, QString &rest)
{
    QStringList found;
    for (;;) {
        rest = rest.trimmed();
        if (entries.isEmpty() || rest.isEmpty())
            break;
        bool any = false;
        for (const QString &entry : entries) {
            const QString word = QLatin1Char(' ') + entry.left(entry.size() - 1);
            // An empty entry yields a lone blank, which the size test skips. The leading blank in
            // word also stops a suffix from consuming the whole rest.
            if (word.size() > 1 && rest.endsWith(word)) {
                rest.chop(word.size());
                rest = rest.trimmed();
                // Matching runs from the end inwards, so prepending restores the order of the
                // name.
                found.prepend(entry);
                any = true;
            }
        }
        if (!any)
            break;
    }
    return found;
}

} // namespace

QString BuildAddressCaption(const QString &first, const QString &second, const QString &third, bool twoParts,
                            bool firstOnly)
{
    QStringList parts;
    if (!twoParts)
        parts = QStringList {first, second, third};
    else if (!firstOnly)
        parts = QStringList {second, first};
    else
        parts = QStringList {first};
    QStringList used;
    for (const QString &part : qAsConst(parts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            used.append(trimmed);
    }
    return used.join(QLatin1Char(' '));
}

void ExtractContactNameParts(ZrSqlDatabase &database, const QString &fullName, QString &firstName,
                             QString &salutation, QString &title, QString &middleNames, QString &lastName,
                             QString &suffix)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    const QStringList salutations = readEntries(database, transaction, QStringLiteral("select title from  add_salutation"));
    const QStringList titles = readEntries(database, transaction, QStringLiteral("select title from  add_titles"));
    const QStringList suffixes = readEntries(database, transaction, QStringLiteral("select suffix from add_suffixes"));

    QString rest = fullName;
    salutation = takeLeading(salutations, rest).join(QLatin1Char(' ')).trimmed();
    title = takeLeading(titles, rest).join(QLatin1Char(' ')).trimmed();
    suffix = takeTrailing(suffixes, rest).join(QLatin1Char(' ')).trimmed();

    const QStringList words = rest.split(QLatin1Char(' '));
    // An empty rest also splits into one word, so lastName becomes empty then, and firstName and
    // middleNames are not touched.
    if (words.size() == 1) {
        lastName = rest;
        return;
    }
    firstName = words.first();
    lastName = words.last();
    // Of "Anna Maria Luise Berg", four words, mid(1, 2) gives "Maria Luise".
    if (words.size() >= 3)
        middleNames = words.mid(1, words.size() - 2).join(QLatin1Char(' '));
}
