#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>
#include <QString>

// The checks of the setup data beside the program, without the window around them.
namespace ZrSetupDataCheck {

// Empty when Setup.md5 and Setup.dat both exist, otherwise the message naming the first one
// missing (the checksum file is looked for first).
CORVELLAINSTALLERLIB_EXPORT QString missingFileMessage();

enum Verdict { Valid, Corrupt, ChecksumFileUnreadable };

// Compares the digest (lower-case hexadecimal) with the whole content of Setup.md5, byte for
// byte. For an unreadable file message gets "Failed to open '%1'.", for a difference
// "This version is corrupt.".
CORVELLAINSTALLERLIB_EXPORT Verdict compareWithChecksumFile(const QByteArray &hexDigest, QString *message);

// The message with the hotline sentence after it.
CORVELLAINSTALLERLIB_EXPORT QString withHotlineSentence(const QString &message);

} // namespace ZrSetupDataCheck
