/*
 * Supplies the translated message and log code texts of a mail agent. The two kinds take different
 * paths: Init() translates the messages once into a hash guarded by a mutex, from which Get()
 * reads, while GetLogCode() translates straight from its constant table on each call. Init() has
 * to run before Get(), which otherwise finds nothing and returns its fallback text.
 */
#include "ZrMailAgentTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <iterator>

namespace {

// The position is the identifier and must match the values of ZrMailAgentText, so 20 is the failed
// sending; a new text belongs at the end, together with its enum value. The macro only marks a
// literal for the translation tools. The literal is also the key of the lookup, so rewording it
// detaches its existing translations.
const char *const messageTexts[] = {
    QT_TRANSLATE_NOOP("QObject", "Service has been started."),
    QT_TRANSLATE_NOOP("QObject", "Service has been stopped."),
    QT_TRANSLATE_NOOP("QObject", "Exception thrown while inserting converted content. -> %1"),
    QT_TRANSLATE_NOOP("QObject", "Exception thrown while retreiving not converted content. -> %1"),
    QT_TRANSLATE_NOOP("QObject", "The identifier to convert is less or equal 0."),
    QT_TRANSLATE_NOOP("QObject", "Begin to convert content."),
    QT_TRANSLATE_NOOP("QObject", "Could not connect to Corvella Text Control Server."),
    QT_TRANSLATE_NOOP("QObject", "Converting content... Waiting at least 2 minutes to receive data."),
    QT_TRANSLATE_NOOP("QObject", "Converting content finished."),
    QT_TRANSLATE_NOOP("QObject", "Converting content failed due to timeour or an unexpected reason."),
    QT_TRANSLATE_NOOP("QObject", "The data that should be converted is not valid. It is empty."),
    QT_TRANSLATE_NOOP("QObject", "End converting content. Disconnecting from Corvella Text Control Server."),
    QT_TRANSLATE_NOOP("QObject", "Returning converted ID: %1"),
    QT_TRANSLATE_NOOP("QObject", "Request was either canceled or the conversion failed."),
    QT_TRANSLATE_NOOP("QObject", "Header does not match Value while converting E-Mail Text."),
    QT_TRANSLATE_NOOP("QObject", "Processing E-Mail: %1"),
    QT_TRANSLATE_NOOP("QObject", "Begin converting body from E-Mail: %1"),
    QT_TRANSLATE_NOOP("QObject", "Converting body from E-Mail: %1 failed!"),
    QT_TRANSLATE_NOOP("QObject", "Handle post process of direct E-Mail."),
    QT_TRANSLATE_NOOP("QObject", "Handle post process of mailing E-Mail."),
    QT_TRANSLATE_NOOP("QObject", "Sending E-Mail failed with error: %1"),
};

// Index = log code; null where a code has no text.
const char *const logCodeTexts[] = {
    nullptr,
    QT_TRANSLATE_NOOP("QObject", "Start working on E-Mail..."),
    QT_TRANSLATE_NOOP("QObject", "Check if E-Mail is valid..."),
    QT_TRANSLATE_NOOP("QObject", "Prepare Item Body (convert to HTML, replace variables)"),
    QT_TRANSLATE_NOOP("QObject", "Converted Item Body does not exist."),
    QT_TRANSLATE_NOOP("QObject", "Preparing Item Body finished..."),
    QT_TRANSLATE_NOOP("QObject", "Waiting at least 2 minutes before timeout..."),
    QT_TRANSLATE_NOOP("QObject", "Preparing body failed. The connection to TextControl Server timed out..."),
    QT_TRANSLATE_NOOP("QObject", "Start Post-Process..."),
    QT_TRANSLATE_NOOP("QObject", "Using post process for direct E-Mail"),
    QT_TRANSLATE_NOOP("QObject", "Using post process for mailing E-Mail"),
    QT_TRANSLATE_NOOP("QObject", "Check if receiver is blacklisted..."),
    QT_TRANSLATE_NOOP("QObject", "Execute the post process..."),
    QT_TRANSLATE_NOOP("QObject", "Post-Process executed..."),
    QT_TRANSLATE_NOOP("QObject", "Error while post processing item or while sending E-Mail..."),
    QT_TRANSLATE_NOOP("QObject", "Finished sending E-Mail, comitting...and finish it."),
    QT_TRANSLATE_NOOP("QObject", "Sending mail to receiver..."),
    QT_TRANSLATE_NOOP("QObject", "Sending mail failed with error..."),
    QT_TRANSLATE_NOOP("QObject", "User cancelled this E-Mail..."),
    nullptr,
    QT_TRANSLATE_NOOP("QObject", "Sending E-Mail failed because OAuth2 token is invalid or expired."),
};

// A local static is created on first use, so the order in which global objects are constructed
// does not matter.
QMutex &textsMutex()
{
    static QMutex mutex;
    return mutex;
}

// Callers must hold textsMutex() for as long as they use the reference or an iterator into the
// hash.
QHash<int, QString> &texts()
{
    static QHash<int, QString> hash;
    return hash;
}

} // namespace

void ZrMailAgentTexts::Init()
{
    QMutexLocker locker(&textsMutex());
    QHash<int, QString> &hash = texts();
    // A filled hash doubles as the mark that the work is done. The lock is held until the last
    // insert, so another thread sees either no texts or all of them. They stay in the language
    // active now; a translator installed later does not change them.
    if (!hash.isEmpty())
        return;
    for (int identifier = 0; identifier < int(std::size(messageTexts)); ++identifier)
        hash.insert(identifier, QCoreApplication::translate("QObject", messageTexts[identifier]));
}

QString ZrMailAgentTexts::Get(int identifier)
{
    {
        // The text is copied out while the lock is held. Placeholders such as %1 are still in it,
        // for the caller to fill.
        QMutexLocker locker(&textsMutex());
        const QHash<int, QString> &hash = texts();
        const auto it = hash.constFind(identifier);
        if (it != hash.constEnd())
            return it.value();
    }
    // Reached for unknown identifiers and before Init(); the lock is already released, as the hash
    // is no longer needed. Get(21) ends here with the number 21 in the text.
    return QCoreApplication::translate("QObject", "No text found for identifier: %1").arg(identifier);
}

QString ZrMailAgentTexts::GetLogCode(int code)
{
    // The range is tested before the table is read. Codes 0 and 19 lie inside it but hold null, so
    // they give an empty string just as -1 or 21 does.
    if (code < 0 || code >= int(std::size(logCodeTexts)) || !logCodeTexts[code])
        return QString();
    return QCoreApplication::translate("QObject", logCodeTexts[code]);
}
