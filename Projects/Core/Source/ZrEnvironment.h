/*
 * Holds the settings in memory and offers them by two routes: named getters for code that knows
 * this class, and key numbers through the ZrIEnvironment overrides. Both routes work on the same
 * members, so a value stored by key is seen by its getter at once. The loading constructor and
 * setConfigFile both end in loadEnvironmentInformation, and changes made afterwards stay in the
 * object and are not written back to a file.
 */
#pragma once

#include "ZrClassInfo.h"
#include "ZrCoreExport.h"
#include "ZrIEnvironment.h"
#include "ZrString.h"

#include <QVariant>

// The environment of a program of the suite, filled from the workstation configuration file
// and the product ini "CorvellaRoradi.ini" in the program directory. Every value is a text;
// a value type that callers copy and assign back to undo their own changes.
class ZRCORE_EXPORT ZrEnvironment : public ZrIEnvironment
{
    // Pairs with ZR_IMPLEMENT_CLASSINFO in the source file.
    ZR_DECLARE_CLASSINFO(ZrEnvironment)

public:
    // Starts with empty texts and SQL logging off; no file is read.
    ZrEnvironment();
    // Loads the file; a failed load leaves the environment empty.
    explicit ZrEnvironment(const ZrString &configFile);
    // Copies are made member by member, including the configuration file's name and the database
    // password, without reading a file again.
    ZrEnvironment(const ZrEnvironment &other);
    ZrEnvironment &operator=(const ZrEnvironment &other);
    ~ZrEnvironment() override;

    // Returns 1 when the value is not empty, else 0; the value is overwritten in both cases.
    int attribute(ZrEnvironmentInfo key, ZrString &value) const override;
    void setAttribute(ZrEnvironmentInfo key, const ZrString &value) override;

    // Reads the configuration file (relative paths against the program directory); false
    // and nothing changed when it cannot be read.
    bool setConfigFile(const ZrString &path);
    // Directory keys get native separators; numbers outside the key list are ignored.
    void setEnvironment(const ZrString &value, ZrEnvironmentInfo key);

    // The text getters return references to the members, so a held reference shows later changes
    // and must not outlive the object. Copy the text to keep an old value.
    const ZrString &mainDatabase() const { return m_mainDatabase; }
    const ZrString &filesDatabase() const { return m_filesDatabase; }
    const ZrString &appDataPath() const { return m_appDataPath; }
    const ZrString &programPath() const { return m_programPath; }
    const ZrString &userPath() const { return m_userPath; }
    const ZrString &pluginPath() const { return m_pluginPath; }
    const ZrString &helpPath() const { return m_helpPath; }
    const ZrString &formsPath() const { return m_formsPath; }
    const ZrString &searchIndexPath() const { return m_searchIndexPath; }
    const ZrString &templatesPath() const { return m_templatesPath; }
    const ZrString &importPath() const { return m_importPath; }
    const ZrString &databaseServer() const { return m_databaseServer; }
    const ZrString &remoteService() const { return m_remoteService; }
    const ZrString &databaseUserName() const { return m_databaseUserName; }
    const ZrString &databasePassword() const { return m_databasePassword; }
    const ZrString &findServerPort() const { return m_findServerPort; }
    const ZrString &findServerServer() const { return m_findServerServer; }
    const ZrString &configFile() const { return m_configFile; }
    const ZrString &roradiIni() const { return m_roradiIni; }
    const ZrString &firebirdPath() const { return m_firebirdPath; }
    const ZrString &ghostscriptBinPath() const { return m_ghostscriptBinPath; }
    const ZrString &branchID() const { return m_branchID; }
    // Differs from the getter above in constness: a call on a non-const object picks this one and
    // gets a number, a call on a const object or reference gets the text.
    int branchID();
    const ZrString &backendServer() const { return m_backendServer; }
    const ZrString &backendPort() const { return m_backendPort; }
    // The mobile agent has no members of its own: these two getters return the backend's server
    // and port, so changing the backend changes them too.
    const ZrString &mobileAgentServer() const { return m_backendServer; }
    const ZrString &mobileAgentPort() const { return m_backendPort; }
    const ZrString &textControlServerClientAddress() const { return m_textControlServerClientAddress; }
    const ZrString &textControlServerClientPort() const { return m_textControlServerClientPort; }
    const ZrString &textControlServerWorkerPort() const { return m_textControlServerWorkerPort; }
    const ZrString &mailAgentMaximumThreadCount() const { return m_mailAgentMaximumThreadCount; }
    const ZrString &mailAgentExecutePop3Interval() const { return m_mailAgentExecutePop3Interval; }
    const ZrString &mailAgentExecuteSmtpInterval() const { return m_mailAgentExecuteSmtpInterval; }
    const ZrString &helpSystemMiddlewareUrl() const { return m_helpSystemMiddlewareUrl; }
    const ZrString &helpSystemOnlineBaseUrl() const { return m_helpSystemOnlineBaseUrl; }
    const ZrString &helpSystemHelpFilesDir() const { return m_helpSystemHelpFilesDir; }
    const ZrString &helpSystemEnabled() const { return m_helpSystemEnabled; }
    bool isSqlLoggingEnabled() const { return m_sqlLoggingEnabled; }

private:
    bool loadEnvironmentInformation(const ZrString &path);
    QVariant configValue(const QString &text, const QString &group, const QString &key,
                         const QVariant &defaultValue) const;
    // Accepts both kinds of slash and returns the platform's own.
    ZrString toNativeSeparators(const ZrString &text) const;
    // The text field of a key; null for the switch and for numbers outside the list.
    static ZrString ZrEnvironment::*field(int key);

    // Absolute name of the file loaded last, with native separators; storing another name by key
    // does not load that file.
    ZrString m_configFile;
    ZrString m_mainDatabase;
    ZrString m_filesDatabase;
    ZrString m_appDataPath;
    ZrString m_programPath;
    // Not filled by a load, only by key; the same holds for m_branchID.
    ZrString m_userPath;
    ZrString m_pluginPath;
    ZrString m_helpPath;
    ZrString m_formsPath;
    ZrString m_searchIndexPath;
    ZrString m_templatesPath;
    ZrString m_importPath;
    // Host part of m_mainDatabase as of the last load; m_remoteService is the port part from the
    // same text.
    ZrString m_databaseServer;
    ZrString m_remoteService;
    // User name and password are read from the product ini, not from the workstation file.
    ZrString m_databaseUserName;
    ZrString m_databasePassword;
    ZrString m_findServerPort;
    ZrString m_findServerServer;
    // Set from the program directory on a successful load of the main file, even if no readable
    // file exists there.
    ZrString m_roradiIni;
    ZrString m_firebirdPath;
    ZrString m_ghostscriptBinPath;
    ZrString m_branchID;
    ZrString m_backendServer;
    ZrString m_backendPort;
    ZrString m_textControlServerClientAddress;
    ZrString m_textControlServerClientPort;
    ZrString m_textControlServerWorkerPort;
    ZrString m_mailAgentMaximumThreadCount;
    ZrString m_mailAgentExecutePop3Interval;
    ZrString m_mailAgentExecuteSmtpInterval;
    // The one setting that is not a text, which is why field() returns null for its key and both
    // attribute and setEnvironment treat it separately.
    bool m_sqlLoggingEnabled = false;
    ZrString m_helpSystemMiddlewareUrl;
    ZrString m_helpSystemOnlineBaseUrl;
    ZrString m_helpSystemHelpFilesDir;
    ZrString m_helpSystemEnabled;
};
