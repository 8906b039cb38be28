#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include <QString>

#include <stdexcept>

// A script file whose name carries no version; the message is the file name alone.
class ZRSQLDATABASESCRIPT_EXPORT ZrInvalidScriptFileName : public std::runtime_error
{
public:
    explicit ZrInvalidScriptFileName(const QString &fileName);
    ZrInvalidScriptFileName(const ZrInvalidScriptFileName &other) = default;
    ZrInvalidScriptFileName(ZrInvalidScriptFileName &&other) = default;
    ZrInvalidScriptFileName &operator=(const ZrInvalidScriptFileName &other) = default;
    ZrInvalidScriptFileName &operator=(ZrInvalidScriptFileName &&other) = default;
    ~ZrInvalidScriptFileName() override;
};
