#include "ZrBaseTestSupport.h"

#include "ZrCommandWindow.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrObjectCleanupHandler.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTextStream>
#include <QWidget>

#include <memory>

#include <cstdlib>
#include <unistd.h>

namespace ZrBaseTest {

QByteArray pictureBytes(int size, const QColor &colour, const char *format)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString hexLiteral(const QByteArray &bytes)
{
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

void screenshot(QWidget &widget, const char *name)
{
    const QString path = QStringLiteral(ZR_SCREENSHOT_DIR "/") + QLatin1String(name) + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(widget.grab().save(path));
}

ModalDriver::ModalDriver(const char *screenshot, QStringList answers,
                         std::function<void(QWidget *)> hook)
    : m_screenshot(screenshot)
    , m_answers(std::move(answers))
    , m_hook(std::move(hook))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(50);
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("zrAnswered").toBool())
        return;
    modal->setProperty("zrAnswered", true);
    Notice notice {modal->windowTitle(), QString()};
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        notice.description = box->text();
    if (auto *window = qobject_cast<ZrCommandWindow *>(modal))
        notice = {window->caption(), window->description()};
    notices.append(notice);
    if (m_hook)
        m_hook(modal);
    screenshot(*modal, QStringLiteral("%1-%2").arg(QLatin1String(m_screenshot)).arg(notices.size()).toUtf8().constData());
    const QString answer = m_answers.isEmpty() ? QStringLiteral("OK") : m_answers.takeFirst();
    for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == answer) {
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return;
        }
    }
    ADD_FAILURE() << "no button " << qPrintable(answer);
    modal->close();
}

namespace {

int s_argc = 1;
char s_name[] = "ZrBaseTests";
char *s_argv[8] = {s_name, nullptr};
QList<QByteArray> s_arguments;
QApplication *s_application = nullptr;

// Ends the connections and the singletons while the client library is still loaded.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (!s_application)
            return;
        DisconnectDatabaseData();
        DisconnectDatabaseFiles();
        ZrObjectCleanupHandler::instance()->cleanUp();
        ZrSqlDatabase::ShutdownPooledConnections();
        ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
        delete s_application;
        s_application = nullptr;
    }
};

const bool s_registered = (::testing::AddGlobalTestEnvironment(new ApplicationEnvironment), true);

} // namespace

QApplication *application()
{
    if (!s_application) {
        ZrTest::useFirebirdTestConfiguration();
        // The web engine (the greeting page) needs shared contexts and, offscreen, the software
        // backend; as root its sandbox refuses to start.
        setenv("QT_QUICK_BACKEND", "software", 0);
        if (geteuid() == 0)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        s_application = new QApplication(s_argc, s_argv);
        QCoreApplication::setApplicationName(QStringLiteral("ZrBaseTests"));
    }
    return s_application;
}

void setArguments(const QList<QByteArray> &arguments)
{
    s_arguments = arguments;
    s_argc = 1;
    for (QByteArray &argument : s_arguments) {
        if (s_argc >= 7)
            break;
        s_argv[s_argc++] = argument.data();
    }
    s_argv[s_argc] = nullptr;
}

bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool Databases::create(QString *error)
{
    application();
    if (!ZrTest::firebirdServer(m_server, error))
        return false;
    m_dataPath = m_folder.filePath(QStringLiteral("data.fdb"));
    m_filesPath = m_folder.filePath(QStringLiteral("files.fdb"));
    return ZrTest::createDatabaseFromScripts(m_dataPath, m_server, {ZrTest::productSchemaScript()}, error)
           && ZrTest::createDatabaseFromScripts(m_filesPath, m_server, {ZrTest::productFilesSchemaScript()}, error);
}

ZrDatabaseConnectionSettings Databases::dataSettings(const QString &user, const QString &password) const
{
    return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_dataPath, user.isEmpty() ? m_server.user : user,
                                        user.isEmpty() ? m_server.password : password, QStringLiteral("UTF8"),
                                        QString(), QString(), QString());
}

ZrDatabaseConnectionSettings Databases::filesSettings() const
{
    return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_filesPath, m_server.user, m_server.password,
                                        QStringLiteral("UTF8"), QString(), QString(), QString());
}

QString Databases::isql(const QString &sql, bool *ok, const QString &user, const QString &password,
                        const QString &path) const
{
    QString input;
    QTextStream out(&input);
    out << "SET HEADING OFF;\n";
    out << "CONNECT " << ZrTest::sqlLiteral(m_server.connectionString(path.isEmpty() ? m_dataPath : path))
        << " USER " << ZrTest::sqlLiteral(user.isEmpty() ? m_server.user : user) << " PASSWORD "
        << ZrTest::sqlLiteral(user.isEmpty() ? m_server.password : password) << ";\n";
    out << sql << "\n";
    out << "COMMIT;\n";
    out.flush();
    QString output;
    const int code = ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b"),
                                                                     QStringLiteral("-ch"), QStringLiteral("UTF8")},
                                             input.toUtf8(), &output);
    if (ok)
        *ok = code == 0;
    return output;
}

QString Databases::value(const QString &sql, const QString &path) const
{
    bool ok = false;
    const QString output = isql(sql, &ok, QString(), QString(), path);
    if (!ok)
        return QStringLiteral("<error: %1>").arg(output);
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace ZrBaseTest

void ZrBaseTest::DatabaseTest::SetUp()
{
    QString error;
    ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
}

void ZrBaseTest::DatabaseTest::TearDown()
{
    DisconnectDatabaseData();
    DisconnectDatabaseFiles();
}

void ZrBaseTest::DatabaseTest::connectData()
{
    int sessionId = 0;
    QString error;
    ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
}

void ZrBaseTest::DatabaseTest::other(const QString &sql)
{
    bool ok = false;
    const QString output = m_databases.isql(sql, &ok);
    ASSERT_TRUE(ok) << qPrintable(output);
}
