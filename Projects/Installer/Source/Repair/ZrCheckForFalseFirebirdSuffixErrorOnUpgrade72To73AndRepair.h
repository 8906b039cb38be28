#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrDialog.h"
#include "ZrExpected.h"
#include "ZrInstallationInfo.h"
#include "ZrServiceUtilities.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <system_error>
#include <unordered_map>

class ZrCommandLinkButton;

// An upgrade from 7.1 to 7.2 registered the database server's two services of the second
// installation without its number. The check finds such an installation; the repair registers
// the services under their correct names with the old settings, moves the services that depend
// on the old server to the new one and removes the old services. A run stopped half-way is
// finished by the next run.
namespace ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73 {

// The service manager calls of the check and the repair; tests put their own in place.
struct ServiceCalls
{
    std::function<ZrExpected<ZrServiceUtilities::ZrServiceConfig>(const QString &name)> getServiceConfig;
    std::function<std::unordered_map<QString, ZrServiceUtilities::ZrServiceDependencies>()> getServiceDependencies;
    std::function<bool(const QString &name, const QString &displayName, ZrServiceUtilities::ZrServiceStartType startType,
                       const QStringList &dependencies, const QString &account, const QString &password,
                       const QString &binaryPath, const QString &description)>
        installService;
    std::function<bool(const QString &name, int retries, int delayMs)> stopServiceWithRetries;
    std::function<std::error_code(const QString &name, const ZrServiceUtilities::ZrServiceConfig &config)>
        changeServiceConfig;
    std::function<bool(const QString &name)> uninstallService;
};

// The calls of ZrServiceUtilities.
CORVELLAINSTALLERLIB_EXPORT ServiceCalls defaultServiceCalls();
// Returns the calls used before. A repair takes the calls in force when it is made.
CORVELLAINSTALLERLIB_EXPORT ServiceCalls setServiceCalls(const ServiceCalls &calls);

// Whether the installation is the one the faulty upgrade left behind.
CORVELLAINSTALLERLIB_EXPORT bool check(const ZrInstallationInfo &installation, const QString &productVersion);

class CORVELLAINSTALLERLIB_EXPORT LogModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum logLevel { info = 0, warning = 1, error = 2, success = 3 };
    Q_ENUM(logLevel)

    explicit LogModel(QObject *parent = nullptr);
    ~LogModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static QColor colorOf(logLevel level);

    QStringList messages;
    QList<logLevel> levels;

public slots:
    void addEntry(const QString &message, ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73::LogModel::logLevel level);
};

class CORVELLAINSTALLERLIB_EXPORT RepairTask : public QObject
{
    Q_OBJECT

public:
    RepairTask(const ZrInstallationInfo &installation, const QString &programPath, QObject *parent = nullptr);
    ~RepairTask() override;

signals:
    void logMessage(const QString &message, ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73::LogModel::logLevel level);
    void finished();
    void failed();

public slots:
    // Emits finished or failed, whatever happens; nothing is thrown.
    void run();

private:
    bool repair();
    void entry(const QString &message, LogModel::logLevel level);
    // The entry at error level, also written untranslated to the installer's log at the level.
    void failure(const QString &translated, const QString &untranslated, int logLevel);

    ZrInstallationInfo m_installation;
    QString m_programPath;
    ServiceCalls m_calls;
};

class CORVELLAINSTALLERLIB_EXPORT Dialog : public ZrDialog
{
    Q_OBJECT

public:
    Dialog(const ZrInstallationInfo &installation, const QString &programPath, QWidget *parent = nullptr);
    ~Dialog() override;

    bool repaired = false;
    ZrCommandLinkButton *startButton = nullptr;
    ZrCommandLinkButton *cancelButton = nullptr;

public slots:
    void start();
    void finished();
    void failed();
    bool getRepaired() const;
};

} // namespace ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73

// 1: the repair does not apply; 2: it ran and finished; 0: it applies but did not finish.
// Any thread; the dialog runs on the GUI thread.
CORVELLAINSTALLERLIB_EXPORT int ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73WithGui(
    QWidget *parent, const ZrInstallationInfo &installation, const QString &productVersion, const QString &programPath);
