/*
 * Lets a user edit the five connection values of an SQL database, and tries out an ODBC
 * connection. SelectDatabaseDialog and TestDatabaseConnection take a native parent handle, wrap it
 * in a ZrWinWidget for the length of the call and get the Qt owner from ZrHostedOwner. The dialog
 * path fills the fields, applies the mask, runs the window modally and copies the fields back on
 * acceptance. The test path does without that window: it opens and closes a temporary Qt
 * connection and returns whether opening worked.
 */
#include "ZrSelectDatabaseWin.h"

#include "ZrLogger.h"
#include "ZrHostedOwner_p.h"
#include "ZrVBoxLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

const char kConnectionName[] = "SQLServer";

// Line edits and spin boxes have no common base class with setReadOnly, hence the casts; another
// widget type would only be enabled or disabled. Callers pass the int result of a mask test, which
// converts to bool, so 16 counts as true just like 1.
void setEditable(QWidget *field, bool editable)
{
    field->setEnabled(editable);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setReadOnly(!editable);
    else if (auto *spin = qobject_cast<QSpinBox *>(field))
        spin->setReadOnly(!editable);
}

} // namespace

ZrSelectDatabaseWin::ZrSelectDatabaseWin(QWidget *parent)
    : ZrWindow(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint, true, true)
{
    useStandardToolBar();

    m_serverLabel = new QLabel;
    m_portLabel = new QLabel;
    m_databaseLabel = new QLabel;
    m_userLabel = new QLabel;
    m_passwordLabel = new QLabel;
    m_server = new QLineEdit;
    m_server->setObjectName(QStringLiteral("server"));
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("port"));
    // The spin box clamps to this range: setValues() with port 70000 leaves 65534.
    m_port->setRange(0, 65534);
    m_database = new QLineEdit;
    m_database->setObjectName(QStringLiteral("database"));
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("user"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(7, 7, 7, 7);
    grid->setSpacing(4);
    grid->setColumnMinimumWidth(1, 7);
    const std::pair<QLabel *, QWidget *> rows[] = {{m_serverLabel, m_server},
                                                    {m_portLabel, m_port},
                                                    {m_databaseLabel, m_database},
                                                    {m_userLabel, m_user},
                                                    {m_passwordLabel, m_password}};
    int row = 0;
    for (const auto &[label, field] : rows) {
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    formLayout()->addLayout(grid);
    formLayout()->addStretch();
    setMinimumSize(340, 150);
    // The labels were created empty; this call gives them and the title their first texts.
    retranslateUi();
}

void ZrSelectDatabaseWin::setValues(const QString &server, int port, const QString &database, const QString &user,
                                    const QString &password)
{
    m_server->setText(server);
    m_port->setValue(port);
    m_database->setText(database);
    m_user->setText(user);
    m_password->setText(password);
}

// A mask of 5 (efServer + efUser) leaves server and user editable and locks database, password and
// port. All five fields are set on each call, so a later mask fully replaces an earlier one.
void ZrSelectDatabaseWin::setEditableMask(int mask)
{
    setEditable(m_server, mask & efServer);
    setEditable(m_database, mask & efDatabase);
    setEditable(m_user, mask & efUser);
    setEditable(m_password, mask & efPassword);
    setEditable(m_port, mask & efPort);
}

QString ZrSelectDatabaseWin::server() const
{
    return m_server->text();
}

int ZrSelectDatabaseWin::port() const
{
    return m_port->value();
}

QString ZrSelectDatabaseWin::database() const
{
    return m_database->text();
}

QString ZrSelectDatabaseWin::user() const
{
    return m_user->text();
}

QString ZrSelectDatabaseWin::password() const
{
    return m_password->text();
}

void ZrSelectDatabaseWin::retranslateUi()
{
    setWindowTitle(tr("Select Database"));
    m_serverLabel->setText(tr("Server:"));
    m_portLabel->setText(tr("Port:"));
    m_databaseLabel->setText(tr("Database:"));
    m_userLabel->setText(tr("User:"));
    m_passwordLabel->setText(tr("Password:"));
    ZrWindow::retranslateUi();
}

// Each value pointer may be null: its field then starts empty, or at 0 for the port, and what the
// user enters there is dropped.
bool SelectDatabaseDialog(HWND parent, int editableMask, ZrString *server, ZrString *database, ZrString *user,
                          ZrString *password, int *port)
{
    auto wrapper = std::make_unique<ZrWinWidget>(parent);
    QWidget *owner = ZrHostedOwner(*wrapper);
    auto *window = new ZrSelectDatabaseWin(owner);
    window->setValues(server ? *server : QString(), port ? *port : 0, database ? *database : QString(),
                      user ? *user : QString(), password ? *password : QString());
    window->setEditableMask(editableMask);
    if (owner)
        window->move(owner->mapToGlobal(QPoint(0, 0)) - QPoint(174, 92));
    const bool accepted = window->execModal(owner, ZrBaseWindow::wpParentCenter);
    if (accepted) {
        if (server)
            *server = window->server();
        if (database)
            *database = window->database();
        if (user)
            *user = window->user();
        if (password)
            *password = window->password();
        if (port)
            *port = window->port();
    }
    // The window goes before the wrapper: if its owner belongs to the wrapper, destroying the
    // wrapper first would delete the window as a Qt child and leave this delete with a dangling
    // pointer.
    delete window;
    wrapper.reset();
    return accepted;
}

namespace {

// The driver joins user and password into the connection string ("...;UID=<user>;PWD=<password>"):
// a value that could end its attribute or start another is given in braces, "}" doubled.
QString connectionValue(const QString &value)
{
    // Matches a semicolon, brace or equals sign anywhere, or white space at either end. The value
    // a;b} becomes {a;b}}}: its own brace is doubled first and the outer pair added afterwards, so
    // that pair stays single. Other values, the empty one included, are returned unchanged.
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!value.contains(special))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + quoted + QLatin1Char('}');
}

} // namespace

bool TestDatabaseConnection(HWND parent, const ZrString &dataSource, const ZrString &user, const ZrString &password)
{
    auto wrapper = std::make_unique<ZrWinWidget>(parent);
    QWidget *owner = ZrHostedOwner(*wrapper);
    const QString name = QString::fromLatin1(kConnectionName);
    bool opened = false;
    {
        // The inner block ends the life of this handle before removeDatabase() below; Qt warns
        // that the connection is still in use when a handle to it remains. addDatabase() replaces
        // a connection already registered under the same name.
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        connection.setDatabaseName(dataSource);
        connection.setUserName(connectionValue(user));
        connection.setPassword(connectionValue(password));
        opened = connection.open();
        if (!opened) {
            const QString error = connection.lastError().text();
            ZR_LOG(s_logger, ZrLogger::Warning, "TestDatabaseConnection",
                   QStringLiteral("Data source %1: %2").arg(dataSource, error));
            QMessageBox::warning(owner, QCoreApplication::translate("QObject", "Unable to open database"),
                                 QCoreApplication::translate("QObject", "An error occurred while opening the connection: ")
                                     + error,
                                 QMessageBox::Ok, QMessageBox::NoButton);
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
    wrapper.reset();
    return opened;
}
