#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The port settings of "<serverDirectory>/firebird.conf" (the last active line of each wins);
// unset ones are empty.
struct FirebirdPortSettings
{
    bool fileRead = false;
    std::optional<int> servicePort;
    std::optional<int> auxPort;
};
CORVELLAINSTALLERLIB_EXPORT FirebirdPortSettings readFirebirdPortSettings(const QString &serverDirectory);

// Reads RemoteServicePort and RemoteAuxPort of "<serverDirectory>/firebird.conf" (the last
// active line of each wins). True only when both were found; without a service-port line the
// service port becomes 3050; the auxiliary port changes only when its line is found. A missing
// file leaves both untouched.
CORVELLAINSTALLERLIB_EXPORT bool ReadFirebirdPorts(const QString &serverDirectory, int &servicePort, int &auxPort);

// Sets the two ports, RelaxedAliasChecking = 1 and RootDirectory in every line (active or
// commented out with one "#") that holds them; everything else keeps its bytes. The file is
// replaced in one step; false leaves it as it was. A link at firebird.conf is followed only to a
// file inside the server directory; a server directory with a control character is refused.
CORVELLAINSTALLERLIB_EXPORT bool WriteFirebirdConfSettings(const QString &serverDirectory, int servicePort,
                                                           int auxPort);

// firebird.conf with "WireCrypt = Enabled": the first WireCrypt line (set or commented out with
// "#") decides; a set Required stays, another set value is replaced, the commented one gets the
// setting on the line before it; with none the setting is appended.
CORVELLAINSTALLERLIB_EXPORT QByteArray applyWireCrypt(const QByteArray &bytes);
