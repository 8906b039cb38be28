#pragma once

#include "ZrBaseExport.h"
#include "ZrDelphiSettingGroup.h"

#include <QList>
#include <QString>

#include <functional>

// The text form of the older program generation's settings: CR LF separated lines, "[name]"
// opens a section, "key=value" is an entry of the last section.
namespace ZrDelphiSettingsText {

// The sections of a settings text in text order, each with the id groupId gives for its name.
// Empty lines, lines without exactly one "=" and entries before the first section are skipped.
ZRBASE_EXPORT QList<ZrDelphiSettingGroup> parse(const QString &text,
                                                const std::function<int(const QString &)> &groupId);

} // namespace ZrDelphiSettingsText
