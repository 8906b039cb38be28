/*
 * Creates links through CreateFileLink and reads the resulting desktop entry files back with a
 * small parser of its own. Each entry is judged twice: by the external desktop-file-validate
 * program, and by comparing its keys and its unquoted Exec line with the expected argument list. A
 * program must become an Application entry and a document a Link entry. Everything happens in a
 * temporary folder whose paths contain blanks and a percent sign, so quoting is always exercised.
 */
#include "ZrDesktopEntry.h"
#include "ZrShellLink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

namespace {

// The keys of a desktop entry file, values as written.
QMap<QString, QString> readEntry(const QString &path)
{
    // A file that can't be opened gives an empty map, so the key checks of the caller fail.
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Splits at the first equals sign only, so values may contain more of them. Lines without
        // a key, such as the group header, are skipped.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// The Desktop Entry specification's reading of Exec: string escapes first, then the quoting,
// then "%%". Written apart from the writer, from the rules alone.
QStringList unquoteExec(const QString &value)
{
    // First pass, string escapes. A quote inside an argument stands in the file as two backslashes
    // and a quote; this pass leaves one backslash and the quote, and the second pass leaves the
    // quote alone.
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('s') ? QChar(' ')
                    : next == QLatin1Char('n') ? QChar('\n')
                    : next == QLatin1Char('t') ? QChar('\t')
                    : next == QLatin1Char('r') ? QChar('\r')
                                               : next;
        } else {
            text += value[i];
        }
    }
    QStringList pieces;
    QString piece;
    // Kept apart from the text of the piece, because a pair of quotes with nothing between them is
    // an argument too, an empty one.
    bool inPiece = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            inPiece = true;
            // Runs up to the closing quote and leaves i on it; the outer loop then steps past.
            // Blanks in between belong to the piece.
            for (++i; i < text.size() && text[i] != QLatin1Char('"'); ++i) {
                if (text[i] == QLatin1Char('\\') && i + 1 < text.size())
                    ++i;
                piece += text[i];
            }
        } else if (c == QLatin1Char(' ')) {
            // Several blanks in a row add no empty pieces.
            if (inPiece)
                pieces << piece;
            piece.clear();
            inPiece = false;
        } else {
            inPiece = true;
            piece += c;
        }
    }
    // The last piece has no blank after it to close it.
    if (inPiece)
        pieces << piece;
    // Done on the finished pieces, so 100%% becomes 100% and no earlier step sees a changed text.
    for (QString &p : pieces)
        p.replace(QLatin1String("%%"), QLatin1String("%"));
    return pieces;
}

// Returns an empty string only when the validator ran, succeeded and printed nothing. Hints given
// with exit code 0 are returned too and so fail the test.
QString validate(const QString &path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("desktop-file-validate"), {path});
    // Also false when the program could not be started, for example because it is not installed.
    if (!process.waitForFinished(20000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    if (process.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("failed") : output;
    return output;
}

class ZrShellLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Program Files/Suite")));
        m_program = m_dir.filePath(QStringLiteral("Program Files/Suite/Corvella app"));
        QFile program(m_program);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // The program gets execute rights, which the document below is not given.
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup);
        // Blanks and the percent sign must be encoded in the URL of the link entry.
        m_document = m_dir.filePath(QStringLiteral("Program Files/Suite/read me 100%.pdf"));
        QFile document(m_document);
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    }

    // Removes the folder and all that was written into it when the test ends.
    QTemporaryDir m_dir;
    QString m_program;
    QString m_document;
};

} // namespace

TEST_F(ZrShellLinkTest, EntriesCarryTheArgumentVectorAndPassTheValidator)
{
    struct Case
    {
        const char *name;
        QString target;
        // One command line as a single string; the entry has to split it into the list in
        // expected.
        QString arguments;
        QStringList expected; // the arguments the entry must give back
        QString icon;
        QString workingDirectory;
        QString description;
    };
    // This file is never created; only its path is compared.
    const QString icon = m_dir.filePath(QStringLiteral("icons/app icon.png"));
    // A backslash counts as an escape only before a quote: the one in C:\Data stays, while \"hi\"
    // gives quotes that belong to the argument. Text such as $HOME, `id` and %f must come back
    // literally, and a bare pair of quotes gives one empty argument.
    const QList<Case> cases {
        {"plain", m_program, QString(), {}, QString(), QString(), QString()},
        {"blanks", m_program, QStringLiteral("-db \"C:\\Data Folder\\Data1.fdb\" -x"),
         {QStringLiteral("-db"), QStringLiteral("C:\\Data Folder\\Data1.fdb"), QStringLiteral("-x")}, icon,
         QStringLiteral("/tmp"), QStringLiteral("Starts the suite")},
        {"quotes", m_program, QStringLiteral("say \\\"hi\\\" \"a \\\"b\\\" c\""),
         {QStringLiteral("say"), QStringLiteral("\"hi\""), QStringLiteral("a \"b\" c")}, QString(), QString(),
         QString()},
        {"percent and shell characters", m_program, QStringLiteral("100% $HOME `id` a;b 'q' %f"),
         {QStringLiteral("100%"), QStringLiteral("$HOME"), QStringLiteral("`id`"), QStringLiteral("a;b"),
          QStringLiteral("'q'"), QStringLiteral("%f")},
         icon, QString(), QStringLiteral("Comment with\nline break and \\ backslash")},
        {"quoted target", QLatin1Char('"') + m_program + QLatin1Char('"'), QStringLiteral("\"\""), {QString()},
         QString(), QString(), QString()},
        {"document", m_document, QString(), {}, icon, QString(), QStringLiteral("The manual")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The upper-case ending shows that .LNK is replaced by .desktop regardless of case.
        const QString linkPath = m_dir.filePath(QStringLiteral("Link %1.LNK").arg(QString::fromLatin1(c.name)));
        ASSERT_TRUE(CreateFileLink(c.target, linkPath, c.icon, c.workingDirectory, c.arguments, c.description));
        const QString written = ZrDesktopEntry::linkFilePath(linkPath);
        EXPECT_TRUE(written.endsWith(QLatin1String(".desktop")));
        EXPECT_FALSE(QFileInfo::exists(linkPath));
        EXPECT_EQ(validate(written), QString());

        const auto keys = readEntry(written);
        EXPECT_EQ(keys.value(QStringLiteral("Name")), QStringLiteral("Link %1").arg(QString::fromLatin1(c.name)));
        EXPECT_EQ(keys.value(QStringLiteral("Icon"), QStringLiteral("<none>")),
                  c.icon.isEmpty() ? QStringLiteral("<none>") : c.icon);
        if (c.description.isEmpty()) {
            EXPECT_FALSE(keys.contains(QStringLiteral("Comment")));
        }
        if (c.target == m_document) {
            EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("Link"));
            EXPECT_EQ(keys.value(QStringLiteral("URL")),
                      QUrl::fromLocalFile(m_document).toString(QUrl::FullyEncoded));
            EXPECT_FALSE(keys.contains(QStringLiteral("Path")));
            EXPECT_FALSE(keys.contains(QStringLiteral("Exec")));
            // A link entry has no command line or working folder, so the checks below don't apply.
            continue;
        }
        EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        // The first piece is the bare program path, even in the case where the target was passed
        // in quotes.
        EXPECT_EQ(unquoteExec(keys.value(QStringLiteral("Exec"))), QStringList {m_program} + c.expected);
        // Without a given working directory the folder of the program is used.
        EXPECT_EQ(keys.value(QStringLiteral("Path")), c.workingDirectory.isEmpty()
                                                          ? QDir::toNativeSeparators(QFileInfo(m_program).absolutePath())
                                                          : c.workingDirectory);
    }
}

TEST_F(ZrShellLinkTest, RefusesEmptyArgumentsAndMissingFoldersAndReplacesAnExistingFile)
{
    const QString linkPath = m_dir.filePath(QStringLiteral("app.lnk"));
    EXPECT_FALSE(CreateFileLink(QString(), linkPath, QString(), QString(), QString(), QString()));
    EXPECT_FALSE(CreateFileLink(m_program, QString(), QString(), QString(), QString(), QString()));
    EXPECT_FALSE(QFileInfo::exists(ZrDesktopEntry::linkFilePath(linkPath)));
    // A missing folder makes the call fail; it is not created along the way.
    EXPECT_FALSE(CreateFileLink(m_program, m_dir.filePath(QStringLiteral("missing/app.lnk")), QString(), QString(),
                                QString(), QString()));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));

    // Both calls use the same path, and only the arguments of the second may remain.
    ASSERT_TRUE(CreateFileLink(m_program, linkPath, QString(), QString(), QStringLiteral("-first"), QString()));
    ASSERT_TRUE(CreateFileLink(m_program, linkPath, QString(), QString(), QStringLiteral("-second"), QString()));
    EXPECT_EQ(unquoteExec(readEntry(m_dir.filePath(QStringLiteral("app.desktop"))).value(QStringLiteral("Exec"))),
              (QStringList {m_program, QStringLiteral("-second")}));
    // Only the entry is left: the temporary file was renamed over it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("app.desktop")});
    // Any other name is written as given.
    EXPECT_EQ(ZrDesktopEntry::linkFilePath(QStringLiteral("/a/b.Desktop")), QStringLiteral("/a/b.Desktop"));
    // Only .lnk at the very end of the name is replaced.
    EXPECT_EQ(ZrDesktopEntry::linkFilePath(QStringLiteral("/a/b.lnk.txt")), QStringLiteral("/a/b.lnk.txt"));
}
