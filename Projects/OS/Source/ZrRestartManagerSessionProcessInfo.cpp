/*
 * Defaults the special members out of line, so their memberwise code is built once in this source
 * file instead of inline in each user; the noexcept of the moves has to match the header.
 */
#include "ZrRestartManagerSessionProcessInfo.h"

ZrRestartManagerSessionProcessInfo::ZrRestartManagerSessionProcessInfo() = default;
ZrRestartManagerSessionProcessInfo::ZrRestartManagerSessionProcessInfo(
    const ZrRestartManagerSessionProcessInfo &other) = default;
ZrRestartManagerSessionProcessInfo::ZrRestartManagerSessionProcessInfo(
    ZrRestartManagerSessionProcessInfo &&other) noexcept = default;
ZrRestartManagerSessionProcessInfo &ZrRestartManagerSessionProcessInfo::operator=(
    const ZrRestartManagerSessionProcessInfo &other) = default;
ZrRestartManagerSessionProcessInfo &ZrRestartManagerSessionProcessInfo::operator=(
    ZrRestartManagerSessionProcessInfo &&other) noexcept = default;
ZrRestartManagerSessionProcessInfo::~ZrRestartManagerSessionProcessInfo() = default;
