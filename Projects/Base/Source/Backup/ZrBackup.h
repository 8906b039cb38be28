#pragma once

#include "ZrBaseExport.h"

#include "ZrBackupWorker.h"
#include "ZrWidget.h"

#include <QString>

#include <exception>
#include <string>

class QThread;
class ZrGridLayout;
class ZrGroupBox;
class ZrLabel;
class ZrLineEdit;
class ZrProgressBar;
class ZrPushButton;
class ZrTextEdit;

enum ZrDatabaseType { dtData1 = 0, dtFiles = 1 };

// Thrown by ZrBackup::start when a destination folder could not be created.
class ZRBASE_EXPORT ZrPathException : public std::exception
{
public:
    explicit ZrPathException(const QString &message);
    const char *what() const noexcept override;

private:
    std::string m_message;
};

class ZRBASE_EXPORT ZrBackupHelper
{
public:
    ZrBackupHelper() = default;
    ZrBackupHelper(const ZrBackupHelper &) = default;
    // Assignment copies nothing: the helper has no state.
    ZrBackupHelper &operator=(const ZrBackupHelper &) { return *this; }
    ZrBackupHelper &operator=(ZrBackupHelper &&) noexcept { return *this; }

    // "<folder of the database>/<name up to its last dot><suffix>.fbk", native separators.
    static QString makeBackupFileName(const QString &databasePath, const QString &suffix);
};

// Backs up or restores the Data1 and the Files database of one installation: the paths, a log
// and a progress bar over a ZrBackupWorker. The worker runs on one thread of the widget, made by
// the first start and ended by the destructor; a start while a run is in progress is refused.
class ZRBASE_EXPORT ZrBackup : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrBackup(QWidget *parent = nullptr, bool modeFieldsOnly = false, bool unloadClientLibrary = false);
    ~ZrBackup() override;

    void setServer(const QString &server);
    QString server() const;
    void setSource(const QString &path, ZrDatabaseType type);
    QString source(ZrDatabaseType type) const;
    void setDestination(const QString &path, ZrDatabaseType type);
    QString destination(ZrDatabaseType type) const;
    void setLoginData(const QString &user, const QString &password, const QString &characterSet);
    void setMode(ZrBackupMode mode);
    void setReadOnly(bool readOnly);
    // Checks the destination folders (may throw ZrPathException, or std::exception when the user
    // declines to create one) and starts a run; false while a run is in progress.
    bool start(ZrBackupMode mode);
    bool isRunning() const;

public slots:
    void finishedProgress(int result);
    void clearProgress();
    void readProgress(QString line);

signals:
    void operationFinished(int result);
    void operationCancelled(QString message);
    void detailsToogled(bool on);
    void logMessage(QString message);
    void data1FbkPathChanged(QString path);
    void filesFbkPathChanged(QString path);

private slots:
    void setDestDirectory();
    void setSourceDirectory();

private:
    struct Group
    {
        ZrGroupBox *box = nullptr;
        ZrGridLayout *grid = nullptr;
        ZrLabel *sourceLabel = nullptr;
        ZrLabel *destinationLabel = nullptr;
        ZrLineEdit *source = nullptr;
        ZrLineEdit *destination = nullptr;
        ZrPushButton *destinationButton = nullptr;
        ZrPushButton *sourceButton = nullptr;
    };

    Group *group(ZrDatabaseType type);
    const Group *group(ZrDatabaseType type) const;
    void createGroup(Group &group, const QString &title, const char *destinationButton, const char *sourceButton);
    void layoutGroup(Group &group);
    void checkDestinationDirectory(const QString &path);

    ZrBackupWorker m_worker;
    QThread *m_thread = nullptr;
    bool m_running = false;
    ZrLabel *m_serverLabel = nullptr;
    ZrLineEdit *m_server = nullptr;
    Group m_data;
    Group m_files;
    ZrGroupBox *m_details = nullptr;
    ZrTextEdit *m_log = nullptr;
    ZrProgressBar *m_progress = nullptr;
    ZrBackupMode m_mode = bmBackup;
    bool m_modeFieldsOnly;
    bool m_readOnly = false;
};
