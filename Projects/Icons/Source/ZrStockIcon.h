/*
 * One macro list holds the stock names and hands each of them to the macro passed as X, so code
 * that must cover them expands the list instead of repeating it. Here it becomes one exported
 * function declaration per name; the icon tests expand it again into a table of names and function
 * pointers. A name added to the list therefore gets its declaration and its test case without
 * further edits, and needs a matching definition to link.
 */
#pragma once

#include "ZrIcon.h"
#include "ZrIconsExport.h"

// Every stock name with a function of its own in ZrStockIcon.
#define ZR_STOCK_ICON_NAMES(X)                                                                     \
    X(action_add) X(action_add_sub) X(action_app_maximize) X(action_app_minimize)                  \
    X(action_cancel) X(action_copy) X(action_csv_export) X(action_delete) X(action_duplicate)      \
    X(action_edit) X(action_factoryreset) X(action_filter) X(action_filter_remove)                 \
    X(action_help_about) X(action_new) X(action_ok) X(action_paste) X(action_quit)                 \
    X(action_refresh) X(action_save) X(action_save_as) X(action_sort) X(action_zoom_in)            \
    X(action_zoom_out) X(action_zoom_reset) X(arrow_left) X(arrow_right) X(arrow_short_bottom) X(arrow_short_left)              \
    X(arrow_short_right) X(arrow_short_up) X(bin) X(bullet_red) X(check_all) X(check_invert)       \
    X(check_none)                                                                                  \
    X(check_partly) X(color) X(data_export) X(data_import) X(direction_external)                   \
    X(direction_internal) X(document) X(email) X(find) X(folder_open_16) X(html) X(info_question)  \
    X(logo_corvella) X(page_copy) X(plugin) X(plugin_star) X(printer) X(settings) X(stopwatch)     \
    X(zoom_extents) X(zoom_window) X(action_print) X(email_open) X(open_webpage) X(phone)          \
    X(remote_session) X(calendar) X(calendar_clock) X(calendar_paste_time) X(calendar_normal)      \
    X(calendar_day) X(calendar_week) X(calendar_month) X(wand) X(action_settings) X(black_board)   \
    X(action_warning)

namespace ZrStockIcon {
// For action_add this yields an exported ZrIcon action_add(ZrIconSize size = 16). The semicolon
// belongs to the macro, since the list separates its entries by spaces only.
#define ZR_DECLARE_STOCK_ICON(name) ZRICONS_EXPORT ZrIcon name(ZrIconSize size = 16);
ZR_STOCK_ICON_NAMES(ZR_DECLARE_STOCK_ICON)
#undef ZR_DECLARE_STOCK_ICON
} // namespace ZrStockIcon
