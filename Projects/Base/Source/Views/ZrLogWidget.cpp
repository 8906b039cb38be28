/*
 * Writes Qt log messages into a read-only text browser and opens their source links in an editor.
 * A message may come in on any thread; handleMessage copies it and has writeLine append it on the
 * widget's thread. A click on a link reaches openLink, which takes the program from editorCommand
 * or else leaves the link to the desktop. The link's form, a file path with the line as a query,
 * is written in writeLine and taken apart in editorCommand, so both have to change together.
 */
#include "ZrLogWidget.h"

#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrSystemInfo.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTime>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr int CsidlProgramFiles = 0x26;
constexpr int CsidlProgramFilesX86 = 0x2a;

// Empty when the system does not know the folder, which callers test before looking for the file.
QString programFile(int csidl, const QString &relative)
{
    const std::optional<QString> folder = ZrSystemInfo::specialFolder(csidl);
    return folder ? *folder + QLatin1Char('/') + relative : QString();
}

} // namespace

ZrLogWidget::ZrLogWidget(QWidget *parent)
    : QWidget(parent)
    , m_browser(new QTextBrowser(this))
{
    auto *layout = new ZrHBoxLayout(this);
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, parent));
    layout->setMargin(ZrHighDpi::getDpiAdjustedMargin(0, parent));
    layout->addWidget(m_browser);
    m_browser->setReadOnly(true);
    // With both switched off a click only raises anchorClicked; otherwise the browser would load
    // the source file in place of the log.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &ZrLogWidget::openLink);
}

ZrLogWidget::~ZrLogWidget() = default;

QString ZrLogWidget::levelLabel(int type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("<font color='#0b5394'>Debug: </font>");
    case QtWarningMsg:
        return QStringLiteral("<font color='#f1c232'>Warning: </font>");
    case QtCriticalMsg:
        return QStringLiteral("<font color='#ff6600'>Critical: </font>");
    case QtFatalMsg:
        return QStringLiteral("<font color='#ff0000'>Fatal: </font>");
    case QtInfoMsg:
        return QStringLiteral("<font color='#5b5b5b'>Info: </font>");
    default:
        return QString();
    }
}

void ZrLogWidget::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    try {
        // The context's file name is a bare pointer owned by the caller, so it is copied before
        // the call may be queued. On the widget's own thread the line is written at once.
        const QString file = QString::fromLatin1(context.file);
        const int line = context.line;
        const int level = type;
        QMetaObject::invokeMethod(
            this, [this, level, file, line, message]() { writeLine(level, file, line, message); },
            Qt::AutoConnection);
    } catch (...) {
        // Nothing may leave Qt's message handler.
    }
}

void ZrLogWidget::writeLine(int type, const QString &file, int line, const QString &message)
{
    QTextCursor cursor(m_browser->document());
    cursor.movePosition(QTextCursor::End);
    const QTextCharFormat plain;
    cursor.insertText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char(' '), plain);

    QTextCharFormat link;
    link.setAnchor(true);
    // An absolute Linux path brings its own leading slash.
    const QString path = file.startsWith(QLatin1Char('/')) ? file.mid(1) : file;
    link.setAnchorHref(QStringLiteral("file:///%1?line=%2").arg(path).arg(line));
    link.setAnchorNames({QStringLiteral("File")});
    link.setFontUnderline(true);
    link.setForeground(QBrush(Qt::blue, Qt::SolidPattern));
    cursor.insertText(QStringLiteral("File"), link);
    cursor.insertText(QStringLiteral(":%1").arg(line), plain);
    cursor.setCharFormat(plain);
    cursor.insertText(QStringLiteral(" "), plain);

    cursor.insertHtml(levelLabel(type));
    cursor.setCharFormat(plain);
    // Inserted as text, not as HTML, so markup in a message shows literally.
    cursor.insertText(QLatin1Char(' ') + message + QLatin1Char('\n'), plain);

    m_browser->moveCursor(QTextCursor::End);
    // Paints now instead of on return to the event loop, so the line is visible even while the
    // thread stays busy.
    m_browser->repaint();
}

QStringList ZrLogWidget::editorCommand(const QUrl &link)
{
    QString line = QUrlQuery(link).queryItemValue(QStringLiteral("line"));
    const QString notepad = programFile(CsidlProgramFilesX86, QStringLiteral("Notepad++/Notepad++"));
    if (!notepad.isEmpty() && QFileInfo(notepad).isFile()) {
        if (line == QLatin1String("0"))
            line = QStringLiteral("1");
        return {notepad, link.toLocalFile(), QStringLiteral("-n %1").arg(line)};
    }
    const QString code = programFile(CsidlProgramFiles, QStringLiteral("Microsoft VS Code/Code"));
    if (!code.isEmpty() && QFileInfo(code).isFile())
        return {code, QStringLiteral("--goto"), QStringLiteral("%1:%2").arg(link.toLocalFile(), line)};
    return {};
}

// The first entry is the program, the rest its arguments. Started detached, the editor outlives
// the application.
void ZrLogWidget::openLink(const QUrl &link)
{
    const QStringList command = editorCommand(link);
    if (command.isEmpty()) {
        QDesktopServices::openUrl(link);
        return;
    }
    QProcess::startDetached(command.first(), command.mid(1));
}
