/*
 * Judges text as a list of parts, each of which must match the reference expression or the e-mail
 * expression. validate() settles empty input itself, then has the static list function split the
 * text and rate each part through the single-part function. The lowest part state becomes the
 * state of the whole, which relies on QValidator's order: Invalid 0, Intermediate 1, Acceptable 2.
 */
#include "ZrBtOrEmailValidator.h"

#include "ZrBtValidator.h"
#include "ZrEmailValidator.h"
#include "ZrValidatorMatching.h"


namespace {

void setState(QValidator::State *target, QValidator::State state)
{
    if (target)
        *target = state;
}

} // namespace

ZrBtOrEmailValidator::ZrBtOrEmailValidator(const QString &separator, bool allowEmpty, QObject *parent)
    : ZrValidator(parent)
    , m_allowEmpty(allowEmpty)
{
    // The setter refuses an empty separator, so m_separator then stays empty and validate()
    // answers Invalid for non-empty text.
    setSeparator(separator);
}

ZrBtOrEmailValidator::ZrBtOrEmailValidator(QObject *parent)
    : ZrBtOrEmailValidator(GetDefaultSeparator(), false, parent)
{
}

ZrBtOrEmailValidator::ZrBtOrEmailValidator(bool allowEmpty, QObject *parent)
    : ZrBtOrEmailValidator(GetDefaultSeparator(), allowEmpty, parent)
{
}

ZrBtOrEmailValidator::~ZrBtOrEmailValidator() = default;

const QString &ZrBtOrEmailValidator::GetDefaultSeparator()
{
    // Static because a reference to it is returned.
    static const QString separator = QStringLiteral(";");
    return separator;
}

bool ZrBtOrEmailValidator::getAllowEmpty() const
{
    return m_allowEmpty;
}

void ZrBtOrEmailValidator::setAllowEmpty(bool allowEmpty)
{
    m_allowEmpty = allowEmpty;
}

const QString &ZrBtOrEmailValidator::getSeparator() const
{
    return m_separator;
}

bool ZrBtOrEmailValidator::setSeparator(const QString &separator)
{
    if (separator.isEmpty() || separator == m_separator)
        return false;
    m_separator = separator;
    return true;
}

// References are tried first and the address only when they are not acceptable. Text is returned
// only with an Acceptable state, so a caller can take an empty result as no entry.
QString ZrBtOrEmailValidator::GetBTsOrEMail(const QString &text, QValidator::State *state)
{
    if (text.isEmpty()) {
        setState(state, QValidator::Acceptable);
        return {};
    }
    QString matched;
    const QValidator::State references =
        ZrValidatorMatching::partialMatchState(ZrBtValidator::GetRegularExpressionMultiple(), text, &matched);
    if (references == QValidator::Acceptable) {
        setState(state, QValidator::Acceptable);
        return matched;
    }
    const QValidator::State address =
        ZrValidatorMatching::emailMatchState(ZrEmailValidator::GetRegularExpression(), text, &matched);
    if (address == QValidator::Acceptable) {
        setState(state, QValidator::Acceptable);
        return matched;
    }
    // One expression that could still be completed is enough: Invalid references with an
    // Intermediate address give Intermediate, so the user can go on typing.
    const bool partial = references == QValidator::Intermediate || address == QValidator::Intermediate;
    setState(state, partial ? QValidator::Intermediate : QValidator::Invalid);
    return {};
}

QStringList ZrBtOrEmailValidator::GetBTsOrEMails(const QString &text, const QString &separator,
                                                 QValidator::State *state)
{
    // Splitting at an empty separator would cut the text into single characters.
    if (separator.isEmpty()) {
        setState(state, QValidator::Invalid);
        return {};
    }
    QValidator::State result = QValidator::Acceptable;
    QStringList entries;
    if (!text.isEmpty()) {
        // Empty parts are dropped, so a trailing separator does not lower the state.
        const QStringList parts = text.split(separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
        for (const QString &part : parts) {
            QValidator::State partState = QValidator::Invalid;
            const QString entry = GetBTsOrEMail(part, &partState);
            // The worst part decides: Acceptable (2) and Intermediate (1) give 1. Entries of
            // acceptable parts are still collected.
            result = qMin(result, partState);
            if (!entry.isEmpty())
                entries.append(entry);
        }
        // Text made only of separators, such as ";;", has no part to lower the state, so it is set
        // to Intermediate here; qMin keeps an Invalid found earlier.
        if (entries.isEmpty())
            result = qMin(result, QValidator::Intermediate);
    }
    setState(state, result);
    return entries;
}

QStringList ZrBtOrEmailValidator::GetBTsOrEMails(const QString &text, QValidator::State *state)
{
    return GetBTsOrEMails(text, GetDefaultSeparator(), state);
}

QValidator::State ZrBtOrEmailValidator::validate(QString &input, int &, QString *, int *) const
{
    // The list function rates empty text Acceptable, so the flag has to be applied before it is
    // called.
    if (input.isEmpty())
        return m_allowEmpty ? Acceptable : Intermediate;
    QValidator::State state = Invalid;
    GetBTsOrEMails(input, m_separator, &state);
    return state;
}
