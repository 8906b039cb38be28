/*
 * Decides at startup level whether the database schema fits the program. checkDatabaseVersion
 * first looks for update scripts the database lacks and, if there are some, leaves the decision to
 * the update dialog. Only when none are missing does it compare the newest recorded version with
 * the required one. Each of the two reads opens and closes its own connection. A small event
 * filter places the dialog on the screen.
 */
#include "ZrDatabaseVersionCheck.h"

#include "ZrFileSystemSqlScriptFiles.h"
#include "ZrOutdatedSqlDatabase.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlScriptUpdateNeededDialog.h"
#include "ZrStandardSqlDatabaseVersions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QStyle>
#include <QWidget>

ZrVersion requiredDatabaseVersion()
{
    // This one value bounds the script search, is passed to the update dialog and is the target of
    // the final comparison.
    return ZrVersion(7, 4, 0, 9);
}

QList<ZrSqlScriptFile> missingUpdateScriptFiles(const ZrDatabaseConnectionSettings &settings)
{
    const QString directory =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Updates"));
    const auto scripts = ZrFileSystemSqlScriptFiles::New(directory);
    ZrSqlDatabase database(settings, false);
    database.openWaiting();
    // The version source works on this connection, so the missing scripts are determined before
    // closeWaiting.
    const auto versions = ZrStandardSqlDatabaseVersions::New(&database);
    const QList<ZrSqlScriptFile> missing =
        ZrOutdatedSqlDatabase::New(scripts, versions)->missingScriptFiles(requiredDatabaseVersion());
    database.closeWaiting();
    return missing;
}

std::optional<ZrVersion> newestDatabaseVersion(const ZrDatabaseConnectionSettings &settings)
{
    ZrSqlDatabase database(settings, false);
    database.openWaiting();
    const std::optional<ZrVersion> newest = ZrStandardSqlDatabaseVersions::New(&database)->newest();
    database.closeWaiting();
    return newest;
}

bool checkDatabaseVersion(const ZrDatabaseConnectionSettings &settings)
{
    const QList<ZrSqlScriptFile> missing = missingUpdateScriptFiles(settings);
    if (!missing.isEmpty()) {
        ZrSqlScriptUpdateNeededDialog dialog(requiredDatabaseVersion(), missing, settings, nullptr);
        // The dialog owns the filter as its child, so the filter is destroyed with it. It must be
        // installed before exec shows the dialog.
        new ZrWidgetToScreenAlignment(&dialog, Qt::AlignCenter);
        return dialog.exec() > 0;
    }
    const std::optional<ZrVersion> newest = newestDatabaseVersion(settings);
    if (newest && newest->compare(requiredDatabaseVersion()) == 0)
        return true;
    QMessageBox::critical(nullptr, QWidget::tr("Invalid database version"),
                          QWidget::tr("The database and application versions do not match. There are missing update "
                                      "scripts. Please contact the support."),
                          QMessageBox::Ok);
    return false;
}

ZrWidgetToScreenAlignment::ZrWidgetToScreenAlignment(QObject *parent, int alignment)
    : QObject(parent), m_widget(qobject_cast<QWidget *>(parent)), m_alignment(Qt::Alignment(alignment))
{
    if (parent)
        parent->installEventFilter(this);
}

ZrWidgetToScreenAlignment::~ZrWidgetToScreenAlignment()
{
    if (parent())
        parent()->removeEventFilter(this);
}

bool ZrWidgetToScreenAlignment::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_done && m_widget && watched == m_widget) {
        // Set before the screen lookup, so the placement is tried once even if no screen is found.
        m_done = true;
        const QList<QScreen *> screens = QGuiApplication::screens();
        QScreen *screen = m_screen >= 0 && m_screen < screens.size() ? screens[m_screen]
                                                                     : QGuiApplication::primaryScreen();
        if (!screen)
            return QObject::eventFilter(watched, event);
        // Uses the full screen area. Centring a 600 by 400 widget on a 1920 by 1080 screen at the
        // origin gives x = 960 - 300 = 660 and y = 540 - 200 = 340.
        m_widget->move(QStyle::alignedRect(Qt::LeftToRight, m_alignment, m_widget->size(), screen->geometry()).topLeft());
    }
    return QObject::eventFilter(watched, event);
}
