#pragma once

#include "ZrCoreExport.h"

#include <QDateTime>

#include <memory>
#include <optional>

class ZrUserWithAliasAndName;

// When a data record was created and last changed, and by which users. Built once, then only
// read or copied; copies share the user objects.
class ZRCORE_EXPORT ZrCreateAndUpdateMetaData
{
public:
    // No users; both dates the current time, each taken on its own.
    ZrCreateAndUpdateMetaData();
    ZrCreateAndUpdateMetaData(const QDateTime &creationDate, const QDateTime &lastChangeDate,
                              std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userCreated,
                              std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userLastChanged);
    ZrCreateAndUpdateMetaData(const ZrCreateAndUpdateMetaData &other);
    // Copies: the source keeps its values.
    ZrCreateAndUpdateMetaData(ZrCreateAndUpdateMetaData &&other);
    ~ZrCreateAndUpdateMetaData();

    ZrCreateAndUpdateMetaData &operator=(const ZrCreateAndUpdateMetaData &) = delete;
    ZrCreateAndUpdateMetaData &operator=(ZrCreateAndUpdateMetaData &&) = delete;

    const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userCreated;
    const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userLastChanged;
    const QDateTime creationDate;
    const QDateTime lastChangeDate;
};
