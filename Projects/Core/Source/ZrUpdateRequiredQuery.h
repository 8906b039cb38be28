#pragma once

#include "ZrCoreExport.h"

#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class ZrVersion;

// Asks the update server whether a version is still current: HTTP status 200 means current,
// any other status outdated; no HTTP answer at all counts as current.
class ZRCORE_EXPORT ZrUpdateRequiredQuery : public QObject
{
    Q_OBJECT

public:
    enum State {
        NotStarted = 0,
        Sent = 1,
        NoAnswer = 2,
        Outdated = 3,
        UpToDate = 4,
    };

    explicit ZrUpdateRequiredQuery(QObject *parent = nullptr);
    ZrUpdateRequiredQuery(std::shared_ptr<QNetworkAccessManager> manager, QObject *parent = nullptr);
    ~ZrUpdateRequiredQuery() override;

    // Sends the request; cacheOnly answers from the network cache alone.
    void start(const ZrVersion &version, int applicationType, bool cacheOnly);
    int state() const { return m_state; }

    // A started query without parent that deletes itself after its signal.
    static ZrUpdateRequiredQuery *create(const ZrVersion &version, int applicationType);

    // The address the request goes to: the server's base address, then release major, release
    // minor and build minor, and "/FacturX" for the e-invoice toolkit.
    static QString requestAddress(const ZrVersion &version, int applicationType);

    // Points the queries at another server; for tests only. An empty text restores the default.
    static void setServerAddressForTesting(const QString &baseAddress);

signals:
    void versionOutdated();
    void versionUpToDate();

private slots:
    void validateAnswer();

private:
    std::shared_ptr<QNetworkAccessManager> m_manager;
    int m_state = NotStarted;
};
