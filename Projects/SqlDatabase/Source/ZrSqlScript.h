#pragma once

// An SQL script split into statements (terminators changed by SET TERM, COMMIT points, comments,
// "--!" command lines) and run statement by statement in one write transaction. Statements that
// begin with a custom keyword, and commands, go to signals instead of the database. The first
// failure stops the run, rolls back and reports the script line of the failing statement.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlScriptStatement.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class QIODevice;
class ZrSqlDatabase;
class ZrSqlStatementAsync;
class ZrSqlTransaction;

class ZRSQLDATABASE_EXPORT ZrSqlScript : public QObject
{
    Q_OBJECT
public:
    explicit ZrSqlScript(ZrSqlDatabase &database, QObject *parent = nullptr);
    ~ZrSqlScript() override;

    // Appends to the statements of earlier calls, starting with the terminator they left.
    void parse(const QString &text);
    // UTF-8 when the bytes are valid UTF-8 (a byte order mark skipped), else Windows-1252.
    void parse(QIODevice &device);

    void addCustomKeyword(const QString &keyword);
    void addCustomKeywords(const QSet<QString> &keywords);
    void clearCustomKeywords();
    const QSet<QString> &customKeywords() const;

    const QList<ZrSqlScriptStatement> &statements() const;
    int statementCount() const;

    void execute(QIODevice &device);
    void execute(const QString &text);

public slots:
    // Runs the statements one after another from the event loop; executed follows the commit.
    void execute();
    // Runs the statements blocking; commits and emits executed at the end.
    void executeWaiting();

signals:
    void parsing(ZrSqlScriptStatement aStatement);
    void executing(ZrSqlScriptStatement aStatement);
    void executed();
    void parsed();
    void rolledBack();
    void error(QString aErrorMessage);
    void customKeywordFound(QString aKeyword, QString aStatement);
    void executeCommandFound(QString aCommand);

private slots:
    void roolBackTransaction(QString aErrorMessage);
    void executeCurrentStatement();
    void runStatementStarted(int index);

private:
    using ItStatement = QList<ZrSqlScriptStatement>::const_iterator;

    // Sends the statements from m_position up to the next keyword, command, SET TERM or COMMIT
    // to the worker as one run; false when none of them needs the database.
    bool startRun();
    // Emits executing for the statements of the run before position.
    void reachRunPosition(int position);
    QString prepareErrorMessage(const QString &message);
    void connectObjects();
    void makeRun(ZrSqlTransaction *transaction);
    // The keyword a statement begins with, or an empty text.
    QString keywordOf(const QString &strippedText) const;

    QList<ZrSqlScriptStatement> m_statements;
    QString m_terminator = QStringLiteral(";");
    QSet<QString> m_keywords;
    int m_count = 0;
    bool m_error = false;
    ZrSqlDatabase *m_database;
    ZrSqlTransaction *m_transaction = nullptr;
    ZrSqlStatementAsync *m_statement = nullptr;
    int m_position = 0;
    // The run on the worker: the script positions of its statements, where it ends, and the
    // first statement whose executing is still to come; m_runEnd is -1 without a run.
    QVector<int> m_runPositions;
    int m_runEnd = -1;
    int m_runReached = 0;
};
