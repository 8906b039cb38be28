/*
 * Splits SQL script text into typed entries and runs them in a write transaction, reporting
 * progress and failure by signals. parse fills m_statements; execute and executeWaiting walk that
 * list with m_position. execute returns early and is driven on by the statement's signals, sending
 * neighbouring SQL entries to the worker as one run, while executeWaiting blocks and sends them
 * one by one. The first failure sets m_error, which ends either walk and silences later reports.
 * The error text relies on m_position standing one past the failing entry.
 */
#include "ZrSqlScript.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlStatementImpl.h"
#include "ZrSqlTransaction.h"

#include "ZrTextHelpers.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTimer>

namespace {

// States of the scanner in parse. Terminator is entered from Normal alone, so a terminator inside
// quotes or a comment does not end a statement.
enum class State {
    Normal,
    AfterSlashOrDash,
    SlashComment,
    DashComment,
    DashCommentBody,
    Command,
    BlockComment,
    BlockCommentStar,
    QuoteStart,
    Quoted,
    Terminator
};

// The last word of a SET TERM statement, or an empty text when it has none with white space
// before it.
QString lastWord(const QString &text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    int start = end;
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    if (start == end || start == 0)
        return QString();
    return text.mid(start, end - start);
}

} // namespace

ZrSqlScript::ZrSqlScript(ZrSqlDatabase &database, QObject *parent) : QObject(parent), m_database(&database)
{
    // Lets queued connections carry the entry type as a signal argument.
    qRegisterMetaType<ZrSqlScriptStatement>("ZrSqlScriptStatement");
    connect(m_database, &ZrSqlDatabase::error, this, &ZrSqlScript::roolBackTransaction);
}

ZrSqlScript::~ZrSqlScript()
{
    if (m_statement)
        m_statement->deleteLater();
    if (m_transaction)
        m_transaction->deleteLater();
}

// Reads the text once, one character at a time. Entries are appended to those of earlier calls,
// and a terminator chosen by SET TERM stays in force for the next call. Text after the last
// terminator makes no entry.
void ZrSqlScript::parse(const QString &text)
{
    State state = State::Normal;
    QString statement;
    QString heldTerminator;
    QString command;
    int lineCounter = 0;
    int statementLine = 1;
    QChar held;
    QChar quote;
    int matched = 0;

    auto count = [&lineCounter](QChar c) {
        if (c == QLatin1Char('\n'))
            ++lineCounter;
    };
    // Classifies the collected text and resets the scanner. The comparison uses an upper-case text
    // without comments, while the entry keeps the text as collected. COMMIT must match as a whole:
    // "COMMIT RETAIN" becomes an Sql entry. next is the character read after the terminator and
    // becomes the first one of the next statement; it is null at the end of the text.
    auto complete = [&](const QChar *next) {
        ZrSqlScriptStatement entry;
        const QString key = StripComments(statement).trimmed().toUpper();
        if (key.startsWith(QLatin1String("SET TERM"))) {
            entry.type = ZrSqlScriptStatement::SetTerm;
            const QString word = lastWord(statement);
            // With terminator ";", "SET TERM ^ ;" arrives here as "SET TERM ^ " and makes "^" the
            // terminator. An empty word is not taken over, because the scanner reads
            // m_terminator.at(0).
            if (!word.isEmpty())
                m_terminator = word;
        } else if (key == QLatin1String("COMMIT") || key == QLatin1String("COMMIT WORK")) {
            entry.type = ZrSqlScriptStatement::Commit;
        } else {
            entry.type = ZrSqlScriptStatement::Sql;
            ++m_count;
        }
        entry.line = statementLine;
        entry.sql = statement;
        // Emitted before the entry is appended, so a slot does not find it in statements() yet.
        emit parsing(entry);
        m_statements.append(entry);

        statement.clear();
        statementLine = lineCounter;
        if (next) {
            statement += *next;
            count(*next);
        }
        heldTerminator.clear();
        matched = 0;
        state = State::Normal;
    };

    for (const QChar c : text) {
        switch (state) {
        case State::Normal:
            count(c);
            if (c == QLatin1Char('/') || c == QLatin1Char('-')) {
                held = c;
                state = State::AfterSlashOrDash;
            } else if (c == m_terminator.at(0)) {
                // Held back until the whole terminator has matched. With terminator "!!", the text
                // "a != b" holds "!" and puts "!=" back into the statement when "=" does not
                // match.
                heldTerminator = c;
                matched = 1;
                state = State::Terminator;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                state = State::QuoteStart;
            } else {
                statement += c;
            }
            break;
        case State::AfterSlashOrDash:
            if (c == QLatin1Char('/') && held == QLatin1Char('/')) {
                state = State::SlashComment;
            } else if (c == QLatin1Char('-') && held == QLatin1Char('-')) {
                statement += held;
                statement += c;
                state = State::DashComment;
            } else if (c == QLatin1Char('*')) {
                statement += held;
                statement += c;
                state = State::BlockComment;
            } else {
                count(c);
                statement += held;
                statement += c;
                state = State::Normal;
            }
            break;
        case State::SlashComment:
            if (c == QLatin1Char('\n')) {
                count(c);
                state = State::Normal;
            }
            break;
        case State::DashComment:
            statement += c;
            // Only a "!" directly after the two dashes makes a command; "-- !x" is an ordinary
            // comment.
            if (c == QLatin1Char('!')) {
                command.clear();
                state = State::Command;
            } else if (c == QLatin1Char('\n')) {
                count(c);
                state = State::Normal;
            } else {
                state = State::DashCommentBody;
            }
            break;
        case State::DashCommentBody:
            statement += c;
            if (c == QLatin1Char('\n')) {
                count(c);
                state = State::Normal;
            }
            break;
        case State::Command:
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++lineCounter;
                // Stored as soon as its line ends, so it stands before the statement that
                // surrounds it and runs first. It raises no parsing signal, and its characters
                // also stay in that statement as a comment.
                m_statements.append({ZrSqlScriptStatement::Command, statementLine, command});
                state = State::Normal;
            } else {
                command += c;
            }
            statement += c;
            break;
        case State::BlockComment:
            if (c == QLatin1Char('*')) {
                state = State::BlockCommentStar;
            } else {
                count(c);
            }
            statement += c;
            break;
        case State::BlockCommentStar:
            if (c == QLatin1Char('/')) {
                state = State::Normal;
            } else if (c != QLatin1Char('*')) {
                count(c);
                state = State::BlockComment;
            }
            statement += c;
            break;
        case State::QuoteStart:
            statement += quote;
            statement += c;
            // Two quotes in a row are an empty literal. A doubled quote inside a literal needs no
            // state of its own: 'it''s' is read as 'it' followed by 's', and the text stays the
            // same.
            state = c == quote ? State::Normal : State::Quoted;
            break;
        case State::Quoted:
            if (c != quote)
                count(c);
            else
                state = State::Normal;
            statement += c;
            break;
        case State::Terminator:
            // Tested first, because at(matched) would be out of range once the whole terminator
            // has matched.
            if (matched == m_terminator.size()) {
                complete(&c);
            } else if (c == m_terminator.at(matched)) {
                count(c);
                heldTerminator += c;
                ++matched;
            } else {
                count(c);
                statement += heldTerminator;
                statement += c;
                heldTerminator.clear();
                matched = 0;
                state = State::Normal;
            }
            break;
        }
    }
    // A terminator that ends the text completes its statement.
    if (state == State::Terminator && matched == m_terminator.size())
        complete(nullptr);
    emit parsed();
}

// Reads the device to its end and decodes the bytes as UTF-8, or as Windows-1252 when they are not
// valid UTF-8.
void ZrSqlScript::parse(QIODevice &device)
{
    QByteArray bytes = device.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars catches a multi-byte character cut off at the end, which is not counted as
    // invalid.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        parse(text);
    else
        parse(QTextCodec::codecForName("Windows-1252")->toUnicode(bytes));
}

void ZrSqlScript::addCustomKeyword(const QString &keyword)
{
    // Stored in upper case, so that spellings differing only in case make one entry.
    m_keywords.insert(keyword.toUpper());
}

void ZrSqlScript::addCustomKeywords(const QSet<QString> &keywords)
{
    for (const QString &keyword : keywords)
        addCustomKeyword(keyword);
}

void ZrSqlScript::clearCustomKeywords()
{
    m_keywords.clear();
}

const QSet<QString> &ZrSqlScript::customKeywords() const
{
    return m_keywords;
}

const QList<ZrSqlScriptStatement> &ZrSqlScript::statements() const
{
    return m_statements;
}

int ZrSqlScript::statementCount() const
{
    // Counts the Sql entries alone, so it can be smaller than statements().size().
    return m_count;
}

void ZrSqlScript::execute(QIODevice &) {}

void ZrSqlScript::execute(const QString &) {}

// Replaces the objects of the previous run. They are created without a parent, so this class has
// to delete them; deleteLater keeps them alive until control is back in the event loop. The
// statement is posted first because it was built on the transaction.
void ZrSqlScript::makeRun(ZrSqlTransaction *transaction)
{
    if (m_statement)
        m_statement->deleteLater();
    if (m_transaction)
        m_transaction->deleteLater();
    m_transaction = transaction;
    m_statement = new ZrSqlStatementAsync(*m_database, *m_transaction);
}

// Returns while the worker may still be busy; the end is reported by executed or error. An
// exception from startWaiting here reaches the caller.
void ZrSqlScript::execute()
{
    makeRun(new ZrSqlTransaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction));
    connectObjects();
    if (!m_transaction->isStarted())
        m_transaction->startWaiting();
    m_position = 0;
    // No run is under way; otherwise the first call below would take itself for the end of one.
    m_runEnd = -1;
    executeCurrentStatement();
}

// Called once for each new pair of objects, so no signal is connected twice. executeWaiting does
// without these connections and works with exceptions.
void ZrSqlScript::connectObjects()
{
    connect(m_transaction, &ZrSqlTransaction::error, this, &ZrSqlScript::roolBackTransaction);
    connect(m_statement, &ZrSqlStatementAsync::error, this, &ZrSqlScript::roolBackTransaction);
    connect(m_transaction, &ZrSqlTransaction::rolledBack, this, &ZrSqlScript::rolledBack);
    connect(m_statement, &ZrSqlStatementAsync::executed, this, &ZrSqlScript::executeCurrentStatement);
    connect(m_statement->m_impl, &ZrSqlStatementImpl::scriptStatementStarted, this, &ZrSqlScript::runStatementStarted);
}

// Tests whether the text begins with a keyword, ignoring case, and returns the keyword as stored,
// or an empty text. The set has no fixed order, so when one keyword begins with another, either
// may be returned.
QString ZrSqlScript::keywordOf(const QString &strippedText) const
{
    for (const QString &keyword : m_keywords) {
        if (strippedText.startsWith(keyword, Qt::CaseInsensitive))
            return keyword;
    }
    return QString();
}

// Moves on from m_position until something has to be waited for: a run at the worker, or a turn of
// the event loop after a custom keyword. It is called by execute, by the timer, and by the
// statement's executed signal.
void ZrSqlScript::executeCurrentStatement()
{
    if (m_runEnd >= 0) {
        // The worker finished the run.
        reachRunPosition(m_runEnd);
        m_position = m_runEnd;
        m_runEnd = -1;
    }
    while (!m_error) {
        if (m_position >= m_statements.size()) {
            // Waiting here: a commited signal still queued from a COMMIT statement of the script
            // would otherwise report the end before the final commit, and twice.
            try {
                if (m_transaction->isStarted())
                    m_transaction->commitWaiting();
            } catch (const ZrSqlException &e) {
                roolBackTransaction(e.detailedMessage());
                return;
            }
            emit executed();
            return;
        }
        const ItStatement current = m_statements.constBegin() + m_position;
        switch (current->type) {
        case ZrSqlScriptStatement::Sql: {
            const QString stripped = StripComments(current->sql).trimmed();
            const QString keyword = keywordOf(stripped);
            if (!keyword.isEmpty()) {
                emit executing(*current);
                emit customKeywordFound(keyword, stripped);
                ++m_position;
                // Goes on from the event loop, so pending events are handled before the next
                // entry.
                QTimer::singleShot(0, this, &ZrSqlScript::executeCurrentStatement);
                return;
            }
            // False means that the run held nothing but empty statements; m_position is already
            // past them and the loop goes on.
            if (startRun())
                return;
            break;
        }
        case ZrSqlScriptStatement::SetTerm:
            ++m_position;
            break;
        case ZrSqlScriptStatement::Commit:
            // Advanced before the commit, so that a failure is attributed to this COMMIT entry.
            ++m_position;
            try {
                m_transaction->commitWaiting();
                m_transaction->startWaiting();
            } catch (const ZrSqlException &e) {
                // This runs from the event loop, which must not see an exception.
                roolBackTransaction(e.detailedMessage());
                return;
            }
            break;
        case ZrSqlScriptStatement::Command:
            emit executeCommandFound(current->sql);
            ++m_position;
            break;
        }
    }
}

// Collects the Sql entries from m_position up to the first entry of another type or with a custom
// keyword, and sends them together. With SQL at 3, a comment alone at 4, SQL at 5 and COMMIT at 6,
// two texts are sent, m_runPositions is {3, 5} and m_runEnd is 6.
bool ZrSqlScript::startRun()
{
    QStringList sql;
    m_runPositions.clear();
    int end = m_position;
    for (; end < m_statements.size(); ++end) {
        const ZrSqlScriptStatement &statement = m_statements.at(end);
        if (statement.type != ZrSqlScriptStatement::Sql)
            break;
        const QString stripped = StripComments(statement.sql).trimmed();
        if (!keywordOf(stripped).isEmpty())
            break;
        // The server refuses an empty statement: it is only reported.
        if (!stripped.isEmpty()) {
            sql << statement.sql;
            m_runPositions << end;
        }
    }
    m_runReached = m_position;
    if (sql.isEmpty()) {
        reachRunPosition(end);
        m_position = end;
        return false;
    }
    // Set before sending, because runStatementStarted ignores reports while it is negative.
    m_runEnd = end;
    m_statement->m_impl->executeScript(sql);
    return true;
}

// Emits executing for the entries from m_runReached up to, but not including, position.
// m_runReached keeps the progress, so no entry of a run is reported twice; a slot that causes a
// failure stops the loop.
void ZrSqlScript::reachRunPosition(int position)
{
    for (; m_runReached < position && !m_error; ++m_runReached)
        emit executing(m_statements.at(m_runReached));
}

// Translates the worker's index into a list position. In the example at startRun, index 1 means
// position 5, so entries 4 and 5 are reported and m_position becomes 6. Reports after the end of
// the run or after a failure are dropped.
void ZrSqlScript::runStatementStarted(int index)
{
    if (m_runEnd < 0 || index < 0 || index >= m_runPositions.size() || m_error)
        return;
    const int position = m_runPositions.at(index);
    reachRunPosition(position + 1);
    // The statement that fails is the one before m_position.
    m_position = position + 1;
}

// Runs the whole script before it returns. A ZrSqlException does not reach the caller: the outcome
// is told by executed, or by error and rolledBack.
void ZrSqlScript::executeWaiting()
{
    makeRun(new ZrSqlTransaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction));
    m_position = 0;
    try {
        if (!m_transaction->isStarted())
            m_transaction->startWaiting();
        while (!m_error && m_position < m_statements.size()) {
            // A copy, so it stays valid if a slot changes the list. The position moves on first,
            // as prepareErrorMessage expects.
            const ZrSqlScriptStatement current = m_statements.at(m_position++);
            switch (current.type) {
            case ZrSqlScriptStatement::Sql: {
                const QString stripped = StripComments(current.sql).trimmed();
                const QString keyword = keywordOf(stripped);
                emit executing(current);
                if (!keyword.isEmpty())
                    emit customKeywordFound(keyword, stripped);
                else if (!stripped.isEmpty())
                    m_statement->executeWaiting(current.sql);
                break;
            }
            case ZrSqlScriptStatement::SetTerm:
                break;
            case ZrSqlScriptStatement::Commit:
                m_transaction->commitWaiting();
                m_transaction->startWaiting();
                break;
            case ZrSqlScriptStatement::Command:
                emit executeCommandFound(current.sql);
                break;
            }
        }
        // The database's error signal, connected in the constructor, can set m_error without an
        // exception; the failure is then already reported.
        if (m_error)
            return;
        m_transaction->commitWaiting();
    } catch (const ZrSqlException &e) {
        if (m_error)
            return;
        m_error = true;
        emit error(prepareErrorMessage(e.detailedMessage()));
        try {
            m_transaction->rollBackWaiting();
        } catch (const ZrSqlException &) {
            // The connection is gone; so is the transaction's work.
        }
        // Emitted here because the transaction's own signal is not connected in this mode.
        emit rolledBack();
        return;
    }
    emit executed();
}

void ZrSqlScript::roolBackTransaction(QString aErrorMessage)
{
    // One failure stops the run: later reports of the same run add nothing.
    if (m_error)
        return;
    // Set before the signals and the rollback, so that an error they raise in turn returns at
    // once.
    m_error = true;
    emit error(prepareErrorMessage(aErrorMessage));
    if (m_transaction)
        m_transaction->rollBack();
}

// Appends a script line to the message. It also steps m_position back onto the failing entry, so
// it must run once per failure; the m_error checks of its callers see to that.
QString ZrSqlScript::prepareErrorMessage(const QString &message)
{
    static const QRegularExpression linePattern(QStringLiteral("((At line)|(line))\\s+([\\d]+)"));
    const QRegularExpressionMatch match = linePattern.match(message);
    const int serverLine = match.hasMatch() ? match.captured(4).toInt() : 0;
    int line = serverLine;
    if (m_position > 0 && m_position <= m_statements.size()) {
        --m_position;
        const ZrSqlScriptStatement &statement = m_statements.at(m_position);
        const int singleLineBonus = statement.sql.trimmed().contains(QLatin1Char('\n')) ? 0 : 1;
        line = serverLine + singleLineBonus + statement.line;
    }
    return message + QStringLiteral("~~~ ZrSqlScript-Message ~~~\nError in Statement on line %1\n").arg(line);
}
