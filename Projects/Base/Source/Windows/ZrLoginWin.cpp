/*
 * Logs users in by comparing a SHA-1 hash of password and user id with the one stored in
 * sys_users, and writes such hashes. A caller outside Qt gets a ZrLogin from ZrLoginCreate; its
 * login() builds the database, the sample database query and a ZrLoginWin, runs the window and
 * copies the outcome into the caller's buffers. The window opens the database in its constructor
 * and closes it in its destructor, so setup() belongs between construction and showing, and the
 * database must outlive the window. OK button and command line share checkUserLogin, which leaves
 * the id in m_userId and prepares the user's folder.
 */
#include "ZrLoginWin.h"

#include "ZrBaseInternal.h"
#include "ZrBaseUtils.h"
#include "ZrComboBox.h"
#include "ZrCoreApplication.h"
#include "ZrCryptographicHash.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironmentInfo.h"
#include "ZrFileHelpers.h"
#include "ZrGreetingDialog.h"
#include "ZrHelpBrowser.h"
#include "ZrHighDpi.h"
#include "ZrIEnvironment.h"
#include "ZrIcon.h"
#include "ZrIsDemoDatabaseQuery.h"
#include "ZrKeyboardState.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrLogger.h"
#include "ZrLogin.h"
#include "ZrMessageBox.h"
#include "ZrOS.h"
#include "ZrPlatformWebView.h"
#include "ZrResourceBasedTranslationService.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrTranslationManager.h"
#include "ZrTranslationService.h"
#include "ZrTranslationSettingsService.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetToolBar.h"
#include "ZrWinWidget.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>

#include <cstring>
#include <exception>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

constexpr auto kSha1 = ZrCryptographicHash::Sha1;
// A SHA-1 digest has 20 bytes, and two hex digits for each give 40 characters. isStoredForm and
// HashPassword both rely on this length.
constexpr int kHashLength = 40;

// The sample database's prepared user logs in by itself on the first show in a process.
bool s_firstShow = true;

// Gives an empty string when there is no application object or no environment. Callers take that
// as "not set": checkUserLogin, for one, skips the user folder when the data path is empty.
QString environmentValue(ZrEnvironmentInfo key)
{
    ZrCoreApplication *application = ZrCoreApplication::instance();
    ZrIEnvironment *environment = application ? application->environment() : nullptr;
    ZrString value;
    if (environment)
        environment->attribute(key, value);
    return value;
}

// Compares every character whatever differs first, so the time taken tells nothing.
bool sameHash(const QString &computed, const QString &stored)
{
    const QByteArray left = computed.toUtf8();
    const QByteArray right = stored.toUtf8();
    // Unequal lengths set a bit at once, and since bits are only ever added, the result stays
    // false. The loop still runs over the longer text with zeros for the missing bytes: "ab"
    // against "abc" starts at 1 and ends at 0x63. Two empty texts count as equal.
    unsigned int difference = left.size() == right.size() ? 0u : 1u;
    const int length = qMax(left.size(), right.size());
    for (int i = 0; i < length; ++i) {
        const auto a = static_cast<unsigned char>(i < left.size() ? left.at(i) : 0);
        const auto b = static_cast<unsigned char>(i < right.size() ? right.at(i) : 0);
        difference |= static_cast<unsigned int>(a ^ b);
    }
    return difference == 0;
}

// Tells a stored hash from a password still in plain text: exactly 40 characters, digits and
// lower-case a to f. Upper-case hex digits do not pass, so the check must stay in step with the
// spelling ZrHashPassword produces.
bool isStoredForm(const QString &value)
{
    if (value.size() != kHashLength)
        return false;
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

void warn(const QString &text)
{
    ZrWarning(nullptr, QString(), text, Zr::Ok, Zr::Ok);
}

// The two names of a language from the first two columns of the table. fillLanguages shows them as
// "first (second)", or once when they are equal.
struct LanguageName
{
    QString first;
    QString second;
};

// Maps a language code, the third column, to its names. A missing resource gives an empty table,
// and fillLanguages then falls back to Qt's native language names. When a code occurs twice, the
// later line wins.
QHash<QString, LanguageName> readLanguageNames()
{
    QHash<QString, LanguageName> names;
    QFile file(QStringLiteral(":/Texts/LanguageNames.csv"));
    if (!file.open(QIODevice::ReadOnly))
        return names;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // UTF-8 is the default, but a byte order mark at the start of the file switches the stream to
    // UTF-16 or UTF-32.
    stream.setAutoDetectUnicode(true);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line with another number of tabs is logged and skipped, which also guarantees that the
        // three indexes used below exist.
        if (fields.size() != 7) {
            qDebug().noquote() << QStringLiteral("Invalid column count in LanguageNames.csv, Line: '%1'").arg(line);
            continue;
        }
        names.insert(fields.at(2), {fields.at(0), fields.at(1)});
    }
    return names;
}

} // namespace

// The database is borrowed, not owned. Null is accepted here and in the destructor, but
// checkUserLogin and checkSilentAdminLogin dereference the pointer, so a window that is to log
// someone in needs a real one.
ZrLoginWin::ZrLoginWin(QWidget *parent, ZrSqlDatabase *database, QSharedPointer<ZrIsDemoDatabaseQuery> query,
                       QSharedPointer<ZrTranslationService> translationService,
                       QSharedPointer<ZrTranslationSettingsService> translationSettingsService)
    : ZrDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_toolBar(new ZrWidgetToolBar(this))
    , m_signEdit(new ZrLineEdit(this))
    , m_passwordEdit(new ZrLineEdit(this))
    , m_clientEdit(new ZrLineEdit(this))
    , m_languageBox(new ZrComboBox(this))
    , m_signLabel(new ZrLabel(this))
    , m_passwordLabel(new ZrLabel(this))
    , m_clientLabel(new ZrLabel(this))
    , m_languageLabel(new ZrLabel(this))
    , m_okButton(new ZrToolBarButton(this))
    , m_cancelButton(new ZrToolBarButton(this))
    , m_database(database)
    , m_query(std::move(query))
    , m_translationService(std::move(translationService))
    , m_translationSettingsService(std::move(translationSettingsService))
{
    m_signEdit->setObjectName(QStringLiteral("sign"));
    m_passwordEdit->setObjectName(QStringLiteral("password"));
    m_clientEdit->setObjectName(QStringLiteral("client"));
    m_languageBox->setObjectName(QStringLiteral("language"));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_cancelButton->setObjectName(QStringLiteral("cancel"));

    setDpiAwareMinimumSize(200, 100);
    setWindowTitle(tr("Login"));
    setWindowIcon(ZrStockIcon::logo_corvella(32));

    // The comparison ignores case, so "true" enables the selection too. With any other value the
    // language box is hidden, stays empty and is left unconnected, and the translation is not
    // changed from here.
    m_languageSelection = SpecialFeatureValue(ZrString(QStringLiteral("EnableLanguageSelection")),
                                              ZrString(QStringLiteral("TRUE")))
                              .compare(QLatin1String("TRUE"), Qt::CaseInsensitive)
                          == 0;

    m_passwordEdit->setEchoMode(QLineEdit::Password);
    // Key and focus events go to the edit, not to the window; the filter lets the window see them
    // and update the Caps Lock hint.
    m_passwordEdit->installEventFilter(this);
    m_clientEdit->setReadOnly(true);
    m_languageLabel->setVisible(m_languageSelection);
    m_languageBox->setVisible(m_languageSelection);
    if (m_languageSelection)
        connect(m_languageBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ZrLoginWin::applyCurrentLanguage);

    m_okButton->setIcon(ZrStockIcon::action_ok(16));
    m_cancelButton->setIcon(ZrStockIcon::action_cancel(16));
    connect(m_cancelButton, &QAbstractButton::clicked, this, &ZrLoginWin::btnCancelClicked);
    m_toolBar->addWidget(m_okButton);
    m_toolBar->addWidget(m_cancelButton);

    auto *grid = new QGridLayout;
    const int spacing = ZrHighDpi::getDpiAdjustedWidth(7, this);
    grid->setContentsMargins(spacing, spacing, spacing, spacing);
    grid->setSpacing(spacing);
    grid->addWidget(m_signLabel, 0, 0);
    grid->addWidget(m_signEdit, 0, 1);
    grid->addWidget(m_passwordLabel, 1, 0);
    grid->addWidget(m_passwordEdit, 1, 1);
    grid->addWidget(m_clientLabel, 2, 0);
    grid->addWidget(m_clientEdit, 2, 1);
    grid->addWidget(m_languageLabel, 3, 0);
    grid->addWidget(m_languageBox, 3, 1);
    auto *layout = new ZrVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(grid);

    // Must happen before setup() and the first show, since both may run the sample database query.
    // If opening throws, no window comes into being and its destructor does not run;
    // ZrLogin::login turns a standard exception into 0.
    if (m_database)
        m_database->openWaiting();

    connect(m_okButton, &QAbstractButton::clicked, this, qOverload<>(&ZrLoginWin::btnOkClicked));
    connect(m_signEdit, &QLineEdit::returnPressed, this, qOverload<>(&ZrLoginWin::btnOkClicked));
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, qOverload<>(&ZrLoginWin::btnOkClicked));
    // Queued, because showEvent emits this signal: the login then runs from the event loop after
    // showEvent has returned, instead of accepting the window while it is still being shown.
    connect(this, &ZrLoginWin::delayedOkRequested, this, qOverload<bool>(&ZrLoginWin::btnOkClicked),
            Qt::QueuedConnection);

    updateCapsLockHint();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrLoginWin::ZrLoginWin", "ZrLoginWin::ctor, this: %1",
           QStringLiteral("%1").arg(reinterpret_cast<quintptr>(this), 8, 16, QLatin1Char('0')));
}

ZrLoginWin::~ZrLoginWin()
{
    if (m_database) {
        // An exception that leaves a destructor ends the process, so a failed close is caught and
        // logged.
        try {
            m_database->closeWaiting();
        } catch (const std::exception &error) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrLoginWin::~ZrLoginWin", "Closing the database failed: %1",
                   QString::fromLocal8Bit(error.what()));
        }
    }
}

// Fills the window for one configuration file; call it after the constructor and before showing.
// The two path members are set first because configFilePath() is built from them.
void ZrLoginWin::setup(const QString &directory, const QString &fileName, const QString &sign)
{
    m_directory = directory;
    m_fileName = fileName;

    const QString title = QSettings(configFilePath(), QSettings::IniFormat)
                              .value(QStringLiteral("GlobalSettings/Title"))
                              .toString();
    // Without a title in the ini file the client field shows the file name instead, and
    // retranslateUi labels it "Ini file:" rather than "Client:".
    m_noTitle = title.isEmpty();
    m_clientEdit->setText(m_noTitle ? fileName : title);

    if (!sign.isEmpty()) {
        m_signEdit->setText(sign);
    } else {
        // The sign is chosen in this order: the caller's, the one btnOkClicked stored for this
        // configuration file, then a default. The default also decides the automatic login: "zr"
        // in the sample database lets showEvent start it, "admin" prevents it.
        QString suggestion = GetUserLoginSuggestion(ZrString(environmentValue(eiConfigFile)));
        if (suggestion.isEmpty())
            suggestion = isSampleDatabase() ? QStringLiteral("zr") : QStringLiteral("admin");
        m_signEdit->setText(suggestion);
    }

    if (m_languageSelection)
        fillLanguages();

    m_passwordEdit->setFocus();
    // Comes after m_noTitle is known, because the label of the client field depends on it.
    retranslateUi();
}

QString ZrLoginWin::configFilePath() const
{
    // For example, directory C:\Data and file Workstation.ini give C:\Data\Workstation.ini. This
    // text is also what ZrLogin hands back to its caller.
    return QDir::toNativeSeparators(QDir(m_directory).filePath(m_fileName));
}

QString ZrLoginWin::sign() const
{
    return m_signEdit ? m_signEdit->text().trimmed() : QString();
}

void ZrLoginWin::fillLanguages()
{
    const QHash<QString, LanguageName> names = readLanguageNames();
    // Adding the first entry to an empty box makes it current and sends currentIndexChanged.
    // Unblocked, that would run applyCurrentLanguage and store the first language as the user's
    // choice before the saved one is read below. The final selection is silent as well, which is
    // why btnOkClicked applies the language itself.
    const QSignalBlocker blocker(m_languageBox);
    m_languageBox->clear();
    const QList<QLocale> locales = m_translationService ? m_translationService->getAvailableLanguages() : QList<QLocale>();
    for (const QLocale &locale : locales) {
        // "de_CH" splits into "de" for the name table and "CH" for the flag. A name without an
        // underscore leaves the country empty, as value() returns an empty string past the end.
        const QStringList parts = locale.name().split(QLatin1Char('_'));
        const QString language = parts.value(0);
        const QString country = parts.value(1);
        QString text;
        const auto found = names.constFind(language);
        if (found == names.constEnd())
            text = locale.nativeLanguageName();
        else if (found->first == found->second)
            text = found->second;
        else
            text = QStringLiteral("%1 (%2)").arg(found->first, found->second);
        // The asterisk refers to the tool tip below; de_DE is the one entry without it.
        if (locale.name().compare(QLatin1String("de_DE"), Qt::CaseInsensitive) != 0)
            text += QLatin1Char('*');
        m_languageBox->addItem(ZrIcon::FlagFromCountryCodeAlpha2(country), text, QVariant::fromValue(locale));
    }
    // The literal is broken after \xbc because the next letters, "be", are hex digits and would be
    // read as part of the escape. The two escaped bytes are the UTF-8 form of one umlaut, hence
    // fromUtf8.
    m_languageBox->setToolTip(QString::fromUtf8("(*) Deutsch: Einige Teile der Software sind zum jetztigen Zeitpunkt "
                                                "nicht in diese Spache \xc3\xbc"
                                                "bersetzt worden.\n")
                              + QStringLiteral("(*) English: Some parts of the software have not yet been translated "
                                               "into this language."));

    // The saved language is compared by full locale name, the same form applyCurrentLanguage
    // stores. If it is not on offer, the system's locale is tried; if that is missing too, the
    // first entry stays current.
    const QString chosen = m_translationSettingsService ? m_translationSettingsService->getChoosenLanguage() : QString();
    int current = -1;
    for (int i = 0; i < m_languageBox->count() && current < 0; ++i) {
        if (m_languageBox->itemData(i).value<QLocale>().name() == chosen)
            current = i;
    }
    if (current < 0) {
        const QString system = QLocale::system().name();
        for (int i = 0; i < m_languageBox->count(); ++i) {
            if (m_languageBox->itemData(i).value<QLocale>().name() == system)
                current = i;
        }
    }
    if (current >= 0)
        m_languageBox->setCurrentIndex(current);
}

// Activates the language selected in the box and remembers it. An empty box gives an invalid
// variant, which fails the conversion test and changes nothing.
void ZrLoginWin::applyCurrentLanguage()
{
    const QVariant data = m_languageBox->currentData(Qt::UserRole);
    ZrCoreApplication *application = ZrCoreApplication::instance();
    if (!data.canConvert<QLocale>() || !application || !m_translationService)
        return;
    const QLocale locale = data.value<QLocale>();
    const QSharedPointer<ZrTranslationManager> &current = application->getTranslationManager();
    // Leaves when the language is already active, so the repeated call from btnOkClicked neither
    // loads the translation again nor writes the setting again.
    if (current && current->getLocale().name() == locale.name())
        return;
    application->setTranslationManager(m_translationService->activateLanguage(locale));
    if (m_translationSettingsService)
        m_translationSettingsService->setChoosenLanguage(locale.name());
}

void ZrLoginWin::retranslateUi()
{
    m_signLabel->setText(tr("Sign:"));
    m_passwordLabel->setText(tr("Password:"));
    m_languageLabel->setText(tr("Language:"));
    m_clientLabel->setText(m_noTitle ? tr("Ini file:") : tr("Client:"));
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
    m_toolBar->setHighestWidth();
}

void ZrLoginWin::changeEvent(QEvent *event)
{
    // A new translation reaches the open window as this event, and the visible labels and buttons
    // are set again.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else
        QWidget::changeEvent(event);
}

// hideErrors is true for the automatic login: a refused attempt then stays quiet and the window
// remains open for typing. A database error or a failed user folder is still reported.
void ZrLoginWin::btnOkClicked(bool hideErrors)
{
    const QString appDataPath = environmentValue(eiAppDataPath);
    if (checkUserLogin(m_signEdit->text(), m_passwordEdit->text(), appDataPath, !hideErrors)) {
        // Saved under the same configuration file key that setup() reads, so the next window
        // suggests this sign. It is stored after a successful check, so a mistyped sign is not
        // remembered.
        SetUserLoginSuggestion(ZrString(m_signEdit->text()), ZrString(environmentValue(eiConfigFile)));
        accept();
    }
    // Runs after success and after failure alike, because the preselection in fillLanguages sent
    // no signal and may not be active yet.
    if (m_languageSelection)
        applyCurrentLanguage();
}

void ZrLoginWin::btnOkClicked()
{
    btnOkClicked(false);
}

void ZrLoginWin::btnCancelClicked()
{
    // Makes exec() return 0, which showLogin treats as no login; accept() gives 1.
    done(0);
}

void ZrLoginWin::btnHelpClicked()
{
    ShowHelp(ZrString(QStringLiteral("ZrLoginWin")), Qt::AlignRight, false, false, ZrString());
}

// A missing or failing query counts as "not the sample database", so a database problem here leads
// to the suggestion "admin" and no automatic login instead of an exception.
bool ZrLoginWin::isSampleDatabase() const
{
    if (!m_query)
        return false;
    try {
        return m_query->execute();
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLoginWin::isSampleDatabase", "Sample database query failed: %1",
               QString::fromLocal8Bit(error.what()));
        return false;
    }
}

void ZrLoginWin::showEvent(QShowEvent *event)
{
    ZrDialog::showEvent(event);
    if (!s_firstShow)
        return;
    // Cleared before the tests, so the one attempt per process is used up even when the conditions
    // fail. A later window, for instance after a cancelled greeting, waits for the user.
    s_firstShow = false;
    // With the suggested sign "zr" in the sample database, OK is requested with the password field
    // still empty and refusals hidden. The sign "admin", in any case, has to be confirmed by hand.
    if (sign().compare(QLatin1String("admin"), Qt::CaseInsensitive) != 0 && isSampleDatabase())
        emit delayedOkRequested(true);
}

bool ZrLoginWin::eventFilter(QObject *watched, QEvent *event)
{
    // Caps Lock changes reach the focused edit as key events; asking the keyboard state on
    // every paint or hover event of the edit would only repeat the last answer.
    if (watched == m_passwordEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            updateCapsLockHint();
            break;
        default:
            break;
        }
    }
    // The event is watched, not consumed: the edit still receives its keys and focus changes.
    return ZrDialog::eventFilter(watched, event);
}

// The tool tip doubles as the state: non-empty means the hint is showing. Icon and error mark are
// therefore touched only when the state changes, and other code must not set a tool tip on this
// edit.
void ZrLoginWin::updateCapsLockHint()
{
    if (ZrKeyboardState::capsLockOn() && m_passwordEdit->hasFocus()) {
        if (m_passwordEdit->toolTip().isEmpty()) {
            m_passwordEdit->setToolTip(tr("Capslock is on!"));
            m_passwordEdit->setContentError(true);
            m_passwordEdit->setIcon(ZrStockIcon::action_warning(16));
        }
    } else if (!m_passwordEdit->toolTip().isEmpty()) {
        m_passwordEdit->setToolTip(QString());
        m_passwordEdit->setContentError(false);
        m_passwordEdit->setIcon(ZrIcon());
    }
}

// Checks the sign and password and, on success, makes the user's folder current. Use m_userId only
// after true was returned. showErrors covers the refusals; database errors and folder failures
// show their own message either way. An empty appDataPath skips the folder and the login still
// succeeds.
bool ZrLoginWin::checkUserLogin(const QString &sign, const QString &password, const QString &appDataPath,
                                bool showErrors)
{
    const QString trimmed = sign.trimmed();
    if (trimmed.isEmpty()) {
        if (showErrors)
            warn(tr("Unrecognized user name or password."));
        m_userId = 0;
        return false;
    }
    // Its stored form would be that of the same text with "?" in place of those characters.
    if (!ZrCanHashPassword(password)) {
        if (showErrors)
            warn(tr("The password contains characters that are not supported."));
        m_userId = 0;
        return false;
    }
    try {
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(*m_database, transaction);
        // upper() on both sides makes the sign independent of case, so "Admin" finds "ADMIN". The
        // sign is bound as a parameter and never becomes part of the SQL text. The row.at()
        // indexes below follow the order of this select list.
        statement.prepareWaiting(
            QStringLiteral("select passwd, id, creationdate, isactive from sys_users where upper(u_us) = upper(?)"));
        statement.setParam(0, ZrSqlVariant(trimmed));
        statement.executeWaiting();
        ZrSqlVariantList row;
        const bool found = statement.fetchRow(row);
        // The transaction ends before the row is judged, so it is not held open while a message
        // box waits for the user.
        transaction.commitWaiting();
        if (!found) {
            if (showErrors)
                warn(tr("Unrecognized user name."));
            return false;
        }
        if (row.at(3).asString() != QLatin1String("T")) {
            if (showErrors)
                warn(tr("Access to your Account has been temporarily disabled. Please contact your system "
                        "administrator."));
            return false;
        }
        // The id is needed before the comparison because it goes into the hash: the same password
        // has to be hashed with the id of the row just read.
        m_userId = row.at(1).asInt32(0);
        if (!sameHash(ZrHashPassword(ZrString(password), m_userId, kSha1), row.at(0).asString())) {
            if (showErrors)
                warn(tr("Unrecognized user name or password."));
            return false;
        }
    } catch (const ZrSqlException &error) {
        // Shown even when showErrors is false, so a command line login can also bring up this
        // message.
        ZrCritical(nullptr, QString(), error.detailedMessage(), Zr::Ok);
        m_userId = 0;
        return false;
    }
    // A failed step fails the login: there is no session without its user.
    if (!appDataPath.isEmpty() && !EnsureUserDirectory(trimmed, appDataPath)) {
        m_userId = 0;
        return false;
    }
    return true;
}

// Allows a login without a window when exactly one user is active and the stored hash is that of
// an empty password. userId is 0 unless true is returned. Unlike checkUserLogin, this neither sets
// m_userId nor prepares a user folder.
bool ZrLoginWin::checkSilentAdminLogin(int &userId)
{
    int rows = 0;
    bool matched = false;
    try {
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(*m_database, transaction);
        statement.executeWaiting(QStringLiteral("SELECT id, passwd FROM Sys_Users WHERE isactive = 'T'"));
        ZrSqlVariantList row;
        // Two rows are enough to refuse. With two active users rows ends at 2 and matched speaks
        // for the second one, so matched counts only together with rows == 1.
        while (rows < 2 && statement.fetchRow(row)) {
            ++rows;
            userId = row.at(0).asInt32(0);
            matched = sameHash(ZrHashPassword(ZrString(), userId, kSha1), row.at(1).asString());
        }
        transaction.commitWaiting();
    } catch (const ZrSqlException &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLoginWin::checkSilentAdminLogin", "Silent login check failed: %1",
               error.detailedMessage());
        // The error may come after a matching first row, for example from the next fetch or the
        // commit; resetting the count makes sure the result is then false.
        rows = 0;
    }
    if (rows == 1 && matched)
        return true;
    userId = 0;
    return false;
}

// The id is cleared first, so a failed login leaves 0 in it. A null userId is allowed when just
// the yes or no matters.
bool ZrLoginWin::loginWithCommandLine(const QString &sign, const QString &password, int *userId)
{
    if (userId)
        *userId = 0;
    const bool ok = checkUserLogin(sign, password, environmentValue(eiAppDataPath), false);
    if (ok && userId)
        *userId = m_userId;
    return ok;
}

// Makes sure the user's folder exists and records it as the user path. Empty arguments return
// false without a message; the other failures show a warning. Sign "zr" with C:/App gives
// C:/App/UserData/zr.
bool EnsureUserDirectory(const QString &sign, const QString &appDataPath)
{
    if (sign.isEmpty() || appDataPath.isEmpty())
        return false;
    // Both values go in with one arg() call, so a "%2" inside the data path is left alone; two
    // chained calls would replace it with the sign.
    const QString directory = QStringLiteral("%1/UserData/%2").arg(appDataPath, sign);
    const auto failed = [&directory] {
        ZrWarning(nullptr, QString(),
                  QCoreApplication::translate("QObject", "Failed to create user directory '%1'!")
                      .arg(QDir::toNativeSeparators(directory)),
                  Zr::Ok, Zr::Ok);
        return false;
    };
    // The sign names one folder under UserData, never a path.
    if (sign.contains(QLatin1Char('/')) || sign.contains(QLatin1Char('\\')) || sign.contains(QLatin1String(".."))
        || sign == QLatin1String("."))
        return failed();
    // An existing folder is kept as it is; the template is copied only on a user's first login.
    if (!QFileInfo(directory).isDir()) {
        try {
            CopyDirectory(ZrString(QStringLiteral("%1/UserData/default").arg(appDataPath)), ZrString(directory), false);
        } catch (const std::exception &error) {
            ZR_LOG(s_logger, ZrLogger::Warning, "EnsureUserDirectory", "Copying the user template failed: %1",
                   QString::fromLocal8Bit(error.what()));
            return failed();
        }
        // Without a template the folder is made empty; a file of that name, or a folder that
        // cannot be made, is no user folder.
        if (!QFileInfo(directory).isDir() && (QFileInfo::exists(directory) || !QDir().mkpath(directory)))
            return failed();
    }
    // The rest of the program finds the folder through this attribute. Without an application
    // object it is not recorded, and the result is still true.
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        if (ZrIEnvironment *environment = application->environment())
            environment->setAttribute(eiUserPath, ZrString(directory));
    }
    return true;
}

bool EnsureGreetingDialogRuntimeAvailable(QWidget *parent)
{
    if (ZrPlatformWebView::IsWebView2RuntimeInstalled())
        return true;
    ZR_LOG(s_logger, ZrLogger::Warning, "EnsureGreetingDialogRuntimeAvailable",
           "WebView2 runtime missing before showing ZrGreetingDialog");
    // The installer's result is just logged. What decides is the second check below, so a runtime
    // that is present after a reported failure still counts as available.
    if (!ZrPlatformWebView::InstallWebView2Runtime(parent, false))
        ZR_LOG(s_logger, ZrLogger::Warning, "EnsureGreetingDialogRuntimeAvailable",
               "WebView2 runtime install attempt from login flow failed");
    if (!ZrPlatformWebView::IsWebView2RuntimeInstalled()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "EnsureGreetingDialogRuntimeAvailable",
               "WebView2 runtime still unavailable after login-flow install attempt");
        return false;
    }
    ZR_LOG(s_logger, ZrLogger::Info, "EnsureGreetingDialogRuntimeAvailable",
           "WebView2 runtime available after login-flow install attempt");
    return true;
}

// Stands in for the greeting page with a plain message box. It returns the button pressed, and
// greet() takes Zr::Ok as "go on" and anything else as "abort".
int ShowGreetingDialogRuntimeFallback(QWidget *parent)
{
    ZR_LOG(s_logger, ZrLogger::Warning, "ShowGreetingDialogRuntimeFallback",
           "Showing non-web ZrGreetingDialog fallback because WebView2 runtime is unavailable");
    return ZrWarning(parent, QCoreApplication::translate("QObject", "Corvella Roradi"),
                     QCoreApplication::translate(
                         "QObject",
                         "Microsoft Edge WebView2 Runtime is not available. The demo notice is shown in simplified "
                         "form.\n\nIn the test client you can explore and test Corvella Roradi. During an upgrade, the "
                         "test client is overwritten with an updated version. The data you created in it will be "
                         "irrevocably lost!\n\nPress OK to continue login or Cancel to abort."),
                     Zr::Ok | Zr::Cancel, Zr::Ok);
}

// Works in two steps: a size other than 40 is replaced by 40 and nothing else is written; a call
// with 40 writes the hash. The buffer needs 41 bytes, as the zero byte follows the 40 characters.
// The password is read as Windows-1252, and a null password or buffer writes nothing.
void HashPassword(int userId, const char *password, char *hash, int *hashSize)
{
    if (!hashSize)
        return;
    if (*hashSize != kHashLength) {
        *hashSize = kHashLength;
        return;
    }
    if (!password || !hash)
        return;
    const ZrString plain(ZrBaseInternal::windows1252()->toUnicode(password));
    const QByteArray text = ZrHashPassword(plain, userId, kSha1).toLocal8Bit().left(kHashLength);
    memcpy(hash, text.constData(), static_cast<size_t>(text.size()));
    hash[text.size()] = '\0';
}

// Stores a new password as the hash checkUserLogin compares with, using the same id and algorithm.
// The caller learns nothing of a failure, which is only logged; a null password changes nothing.
void HashPasswordOfUser(int userId, const char *password)
{
    if (!password)
        return;
    try {
        ZrDataTransaction transaction;
        ZrSqlStatement statement(transaction, transaction);
        statement.prepareWaiting(QStringLiteral("update sys_users set passwd = ? where id = ?"));
        const ZrString plain(ZrBaseInternal::windows1252()->toUnicode(password));
        statement.setParam(0, ZrSqlVariant(ZrHashPassword(plain, userId, kSha1)));
        statement.setParam(1, ZrSqlVariant(userId));
        statement.executeWaiting();
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "HashPasswordOfUser", "Storing the password of user %1 failed: %2", userId,
               QString::fromLocal8Bit(error.what()));
    }
}

// Replaces plain text passwords in sys_users by their hashes. It can be run again: user 7 with the
// password "secret" gets 40 hex digits the first time and is skipped the next time. The commit
// follows the last row, so an error on the way leaves before it.
void ConvertPasswordToHash(ZrSqlDatabase &database)
{
    try {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement select(database, transaction);
        // A second statement, because the updates run while the select is still being read; it is
        // prepared once and executed for each converted row.
        ZrSqlStatement update(database, transaction);
        select.executeWaiting(QStringLiteral("select id, passwd from sys_users"));
        update.prepareWaiting(QStringLiteral("update sys_users set passwd = ? where id = ?"));
        ZrSqlVariantList row;
        int converted = 0;
        while (select.fetchRow(row)) {
            const QString stored = row.at(1).asString();
            // Already hashed: hashing again would lock the user out.
            if (isStoredForm(stored))
                continue;
            const int id = row.at(0).asInt32(0);
            const ZrString hash = ZrHashPassword(ZrString(stored), id, kSha1);
            // An empty hash means the password could not be hashed. Writing it would erase the
            // stored password, so the row is left unchanged and logged.
            if (hash.isEmpty()) {
                ZR_LOG(s_logger, ZrLogger::Warning, "ConvertPasswordToHash",
                       "Password not converted, it has characters outside Windows-1252. User: %1",
                       id);
                continue;
            }
            update.setParam(0, ZrSqlVariant(hash));
            update.setParam(1, ZrSqlVariant(id));
            update.executeWaiting();
            ++converted;
        }
        transaction.commitWaiting();
        ZR_LOG(s_logger, ZrLogger::Info, "ConvertPasswordToHash", "Passwords converted: %1", converted);
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ConvertPasswordToHash", "Converting the passwords failed: %1",
               QString::fromLocal8Bit(error.what()));
    }
}

// The login object for callers outside Qt.

namespace {

// queryX looks identifiers up here: ZrILogin is the one interface listed, and the null entry
// closes the table.
const ZrQueryXTable s_loginTable[] = {{&ZrILoginId, 0}, {nullptr, 0}};

// The text cut to fit the buffer with its zero byte.
void copyOut(char *buffer, int size, const QByteArray &text)
{
    if (!buffer)
        return;
    // One byte is kept for the zero byte. With size 6 the sign "admin" just fits, while "miller"
    // goes out as "mille"; the path gets up to 259 characters of its 260 bytes.
    const QByteArray cut = text.left(size - 1);
    std::memcpy(buffer, cut.constData(), static_cast<size_t>(cut.size()));
    buffer[cut.size()] = '\0';
}

// Without a path from the caller the file is Workstation.ini beside the program, or in the home
// directory when the program's own path cannot be found.
QString configFileOf(const char *configFile)
{
    if (configFile && *configFile)
        return ZrBaseInternal::windows1252()->toUnicode(configFile);
    QString program;
    if (ZrOS::ZrGetModuleFileName(program))
        return QFileInfo(program).absoluteDir().filePath(QStringLiteral("Workstation.ini"));
    return QDir::home().filePath(QStringLiteral("Workstation.ini"));
}

// The greeting after a login into the sample database: 1 to go on, 0 to abort.
int greet(ZrWinWidget *wrapper, QWidget *dialog)
{
    // The wrapper is the preferred parent; without a host the login window takes its place. It is
    // closed by now but still exists, because showLogin destroys it after the greeting.
    if (!EnsureGreetingDialogRuntimeAvailable(wrapper ? static_cast<QWidget *>(wrapper) : dialog))
        return ShowGreetingDialogRuntimeFallback(wrapper ? static_cast<QWidget *>(wrapper) : dialog) == Zr::Ok ? 1 : 0;
    ZrGreetingDialog greeting(wrapper, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                           | Qt::WindowCloseButtonHint);
    if (wrapper)
        greeting.move(wrapper->geometry().center() - greeting.rect().center());
    return greeting.exec() == 1 ? 1 : 0;
}

} // namespace

ZrILogin::~ZrILogin() = default;

ZrLogin::ZrLogin() = default;

ZrLogin::~ZrLogin() = default;

int ZrLogin::queryX(const ZrID &id, void **result)
{
    return ZrQueryXImpl(this, s_loginTable, id, result);
}

// The unnamed argument is ignored. The second handler catches what is not derived from
// std::exception, so that also ends as 0.
int ZrLogin::login(int *userId, char *sign, char *configFile, int, HWND parent)
{
    try {
        return showLogin(userId, sign, configFile, parent);
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLogin::login", "The login window failed: %1",
               QString::fromLocal8Bit(error.what()));
        return 0;
    } catch (...) {
        return 0;
    }
}

// Returns 1 after a login, and 0 when the window was cancelled or the greeting was declined. Each
// of the three pointers may be null: sign and configFile then give no suggestion, and the matching
// output is left out.
int ZrLogin::showLogin(int *userId, char *sign, char *configFile, HWND parent)
{
    const QFileInfo config(configFileOf(configFile));
    const QString directory = QDir::toNativeSeparators(config.absolutePath());
    const QString fileName = config.fileName();

    std::unique_ptr<ZrWinWidget> wrapper;
    if (parent) {
        wrapper = std::make_unique<ZrWinWidget>(parent);
        // Puts the wrapper's centre on the host's centre. For a host of 800 by 600 and a wrapper
        // of 100 by 30 that is (399, 299) - (49, 14) = (350, 285).
        if (QWidget *host = wrapper->parentWidget())
            wrapper->move(host->rect().center() - wrapper->rect().center());
    }

    ZrCoreApplication *application = ZrCoreApplication::instance();
    ZrDatabaseEnvironment environment(application ? application->environment() : nullptr, QString(), QString());
    auto database = std::make_unique<ZrSqlDatabase>(environment.dataConnectionSettings(), false);
    // The query keeps working on the database the window opens, so it can run only while the
    // window exists.
    auto query = QSharedPointer<ZrIsDemoDatabaseQuery>::create(database.get());
    auto dialog = std::make_unique<ZrLoginWin>(wrapper.get(), database.get(), query,
                                               ZrResourceBasedTranslationService::factory(),
                                               ZrTranslationSettingsService::factory());
    dialog->setup(directory, fileName, sign ? ZrBaseInternal::windows1252()->toUnicode(sign) : QString());
    if (wrapper)
        dialog->move(wrapper->pos() - QPoint(111, 83));

    int result = 0;
    if (dialog->exec() == 1) {
        if (userId)
            *userId = dialog->userId();
        // The outputs are written before the greeting. If that is declined, or the query throws,
        // the buffers are already filled although the result is 0, so a caller must go by the
        // return value.
        copyOut(configFile, 260, ZrBaseInternal::windows1252()->fromUnicode(dialog->configFilePath()));
        copyOut(sign, 6, ZrBaseInternal::windows1252()->fromUnicode(dialog->sign()));
        // In the sample database the greeting has the last word, unless the NODEMOGREETING switch
        // skips it. In any other database the login counts at once.
        result = query->execute() && !ZrBaseInternal::hasSwitch("NODEMOGREETING")
            ? greet(wrapper.get(), dialog.get())
            : 1;
    }
    // The order matters: the window's destructor closes the database, so it goes before the
    // database, and the wrapper goes last because, as Qt parent, it would delete the window a
    // second time. When an exception leaves the function, the reverse order of declaration gives
    // the same sequence.
    dialog.reset();
    query.reset();
    database.reset();
    wrapper.reset();
    return result;
}

int ZrLoginCreate(ZrILogin **result)
{
    if (!result)
        return 1;
    auto *login = new ZrLogin;
    // This first reference belongs to the caller, who has to release it.
    login->addRef();
    *result = login;
    return 0;
}
