#pragma once

#include "ZrLoggerExport.h"

#include <QString>

#include <string>

// The logger's reading of log4cpp's properties configuration, with its additions: the
// "%corvella%" log file name, the program filter of file appenders, the event-log source
// placeholder, and file appenders that open their file with the first event.
namespace ZrLogConfiguration {

// Reads "log.properties" of the directory; nothing happens when the directory is empty or the
// file is missing. Relative file names resolve against the directory; the working directory
// is never changed. Throws log4cpp::ConfigureFailure for a configuration log4cpp rejects.
ZRLOGGER_EXPORT void configureFromDirectory(const QString &directory);
ZRLOGGER_EXPORT void configure(const std::string &properties, const QString &baseDirectory);

// The running program's file name without folders, cut before its first point.
ZRLOGGER_EXPORT std::string programName();
ZRLOGGER_EXPORT std::string programNameFromPath(const std::string &executablePath);

// The configured file name with the placeholder expanded, made absolute against the directory.
ZRLOGGER_EXPORT std::string expandLogFileNamePlaceholder(const std::string &configuredName,
                                                         const QString &baseDirectory);

ZRLOGGER_EXPORT bool matchesProgramFilter(const std::string &pattern, const std::string &program);

ZRLOGGER_EXPORT std::string expandEventLogSource(const std::string &source);

} // namespace ZrLogConfiguration
