/*
 * Builds one constant list that describes table classes through plain function pointers, so that a
 * loop can create, fill and inspect objects of different classes as ZrPoco without naming their
 * types. Each entry pairs a class name and a table name with functions for its columns, its info
 * and three ways to make an object. The function templates are instantiated per class and give
 * those functions one common signature; a class whose factory is spelled differently uses lambdas
 * instead. The list is made on the first call of all() and then shared, read-only, by its callers,
 * who have to test table and info for null before using them.
 */
#pragma once

// The library's table classes, reached without their types: for loops over all of them.

#include "ZrAddContact.h"
#include "ZrAddMain.h"
#include "ZrAddProtocol.h"
#include "ZrCalCalendars.h"
#include "ZrCalProperties.h"
#include "ZrCalTodos.h"
#include "ZrEmlAccountUsers.h"
#include "ZrEmlAccounts.h"
#include "ZrLogCampaign.h"
#include "ZrLogCampaignAttachments.h"
#include "ZrLogMailing.h"
#include "ZrLogMailingData.h"
#include "ZrPjProject.h"
#include "ZrProtMaingroups.h"
#include "ZrProtProperties.h"
#include "ZrProtSubgroups.h"
#include "ZrSearchTemplateContent.h"
#include "ZrSysAddExport.h"
#include "ZrSysAddExportProt.h"
#include "ZrSysAddExportProtUsers.h"
#include "ZrSysEmlCertificates.h"
#include "ZrSysMaAttachment.h"
#include "ZrSysMaConvert.h"
#include "ZrSysMaItem.h"
#include "ZrSysMaItemNotify.h"
#include "ZrSysMaItemOption.h"
#include "ZrSysMaLog.h"
#include "ZrSysMaReceiver.h"
#include "ZrSysSettingGroups.h"
#include "ZrSysSettingNames.h"
#include "ZrSysSettingValues.h"
#include "ZrSysUsergroups.h"
#include "ZrSysUsers.h"
#include "ZrSysVideoresolutions.h"
#include "ZrSysWorkstations.h"
#include "ZrVCalEmlTransit.h"

#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"
#include "ZrPoco.h"

#include <QString>

#include <memory>
#include <vector>

// One row of the list. Rows are filled by position, so the order of the members here has to match
// the order inside the braces in all(). The members are ordinary function pointers, not
// std::function, so only static functions, template instances and lambdas without captures fit.
struct ZrTableClass
{
    // Points at a string literal, so it needs no owner and stays valid for the whole run. The
    // tests hand it to SCOPED_TRACE to show which class a failure inside a loop belongs to.
    const char *name;
    // Spelled exactly as getTableName() of the class's objects returns it, since the round-trip
    // test compares the two: "add_Main" keeps its mixed case. Code that looks the table up in the
    // database catalog converts it to upper case first, which gives ADD_MAIN.
    QString table; // null for a class without a table
    std::shared_ptr<ZrEntityColumns> (*columns)();
    // Two rows have null here: the class without a table and the one for V_CAL_EML_TRANSIT, which
    // does have a table name. A table name therefore doesn't promise a callable info.
    std::shared_ptr<ZrEntityInfo> (*info)(); // null for a class without info
    std::shared_ptr<ZrPoco> (*make)();
    // Takes a reference to an existing row, so a query that may return a null row has to be
    // checked before its result is dereferenced for this call.
    std::shared_ptr<ZrPoco> (*fromRow)(const ZrEntityRow &row);
    // create (Create) with a caller's columns.
    std::shared_ptr<ZrPoco> (*over)(const std::shared_ptr<ZrEntityColumns> &columns);
};

namespace ZrTableClasses {

// Adapts a class's static create to the type of the make member. A pointer to a function returning
// shared_ptr<T> doesn't convert to one returning shared_ptr<ZrPoco>, although the returned
// pointers themselves do, so the address of T::create can't go into the list directly. T has to
// derive from ZrPoco or the return doesn't compile.
template <class T>
std::shared_ptr<ZrPoco> make()
{
    return T::create(nullptr);
}

// Differs from make only in handing the caller's column definitions on to create instead of null;
// the conversion to ZrPoco is the same.
template <class T>
std::shared_ptr<ZrPoco> over(const std::shared_ptr<ZrEntityColumns> &columns)
{
    return T::create(columns);
}

// Calls the constructor directly, so a class listed with this template needs a public one that
// accepts a row and a null second argument. A class without it fails to compile at its row in the
// list.
template <class T>
std::shared_ptr<ZrPoco> fromRow(const ZrEntityRow &row)
{
    return std::make_shared<T>(row, nullptr);
}

// Being inline, it can be included by several sources that then still share one list. To add a
// class, include its header and add a row. The schema tests pick it up at once, so its table has
// to exist in the product schema and, unless the table name starts with V_, accept a new row with
// an ID.
inline const std::vector<ZrTableClass> &all()
{
    // A local static is built when the function first runs, so the list doesn't depend on the
    // order in which static objects of different sources are initialised. Since C++11 one thread
    // builds it while others that arrive meanwhile wait.
    static const std::vector<ZrTableClass> classes {
        {"ZrAddContact", QStringLiteral("ADD_CONTACT"), &POCO::ZrAddContact::getColumnDefinition, &POCO::ZrAddContact::info, make<POCO::ZrAddContact>,
         fromRow<POCO::ZrAddContact>, over<POCO::ZrAddContact>},
        {"ZrAddMain", QStringLiteral("add_Main"), &POCO::ZrAddMain::getColumnDefinition, &POCO::ZrAddMain::info, make<POCO::ZrAddMain>,
         fromRow<POCO::ZrAddMain>, over<POCO::ZrAddMain>},
        {"ZrAddProtocol", QStringLiteral("ADD_PROTOCOL"), &POCO::ZrAddProtocol::getColumnDefinition, &POCO::ZrAddProtocol::info, make<POCO::ZrAddProtocol>,
         fromRow<POCO::ZrAddProtocol>, over<POCO::ZrAddProtocol>},
        {"ZrProtMaingroups", QStringLiteral("PROT_MAINGROUPS"), &POCO::ZrProtMaingroups::getColumnDefinition, &POCO::ZrProtMaingroups::info, make<POCO::ZrProtMaingroups>,
         fromRow<POCO::ZrProtMaingroups>, over<POCO::ZrProtMaingroups>},
        {"ZrProtProperties", QStringLiteral("PROT_PROPERTIES"), &POCO::ZrProtProperties::getColumnDefinition, &POCO::ZrProtProperties::info, make<POCO::ZrProtProperties>,
         fromRow<POCO::ZrProtProperties>, over<POCO::ZrProtProperties>},
        {"ZrProtSubgroups", QStringLiteral("PROT_SUBGROUPS"), &POCO::ZrProtSubgroups::getColumnDefinition, &POCO::ZrProtSubgroups::info, make<POCO::ZrProtSubgroups>,
         fromRow<POCO::ZrProtSubgroups>, over<POCO::ZrProtSubgroups>},
        {"ZrCalCalendars", QStringLiteral("CAL_CALENDARS"), &POCO::ZrCalCalendars::getColumnDefinition, &POCO::ZrCalCalendars::info, make<POCO::ZrCalCalendars>,
         fromRow<POCO::ZrCalCalendars>, over<POCO::ZrCalCalendars>},
        {"ZrCalProperties", QStringLiteral("CAL_PROPERTIES"), &POCO::ZrCalProperties::getColumnDefinition, &POCO::ZrCalProperties::info, make<POCO::ZrCalProperties>,
         fromRow<POCO::ZrCalProperties>, over<POCO::ZrCalProperties>},
        {"ZrCalTodos", QStringLiteral("CAL_TODOS"), &POCO::ZrCalTodos::getColumnDefinition, &POCO::ZrCalTodos::info, make<POCO::ZrCalTodos>,
         fromRow<POCO::ZrCalTodos>, over<POCO::ZrCalTodos>},
        {"ZrEmlAccountUsers", QStringLiteral("EML_ACCOUNT_USERS"), &POCO::ZrEmlAccountUsers::getColumnDefinition, &POCO::ZrEmlAccountUsers::info, make<POCO::ZrEmlAccountUsers>,
         fromRow<POCO::ZrEmlAccountUsers>, over<POCO::ZrEmlAccountUsers>},
        {"ZrEmlAccounts", QStringLiteral("EML_ACCOUNTS"), &POCO::ZrEmlAccounts::getColumnDefinition, &POCO::ZrEmlAccounts::info, make<POCO::ZrEmlAccounts>,
         fromRow<POCO::ZrEmlAccounts>, over<POCO::ZrEmlAccounts>},
        {"ZrPjProject", QStringLiteral("PJ_PROJECT"), &POCO::ZrPjProject::getColumnDefinition, &POCO::ZrPjProject::info, make<POCO::ZrPjProject>,
         fromRow<POCO::ZrPjProject>, over<POCO::ZrPjProject>},
        {"ZrLogCampaign", QStringLiteral("LOG_CAMPAIGN"), &POCO::ZrLogCampaign::getColumnDefinition, &POCO::ZrLogCampaign::info, make<POCO::ZrLogCampaign>,
         fromRow<POCO::ZrLogCampaign>, over<POCO::ZrLogCampaign>},
        {"ZrLogCampaignAttachments", QStringLiteral("LOG_CAMPAIGN_ATTACHMENTS"), &POCO::ZrLogCampaignAttachments::getColumnDefinition, &POCO::ZrLogCampaignAttachments::info, make<POCO::ZrLogCampaignAttachments>,
         fromRow<POCO::ZrLogCampaignAttachments>, over<POCO::ZrLogCampaignAttachments>},
        {"ZrLogMailing", QStringLiteral("LOG_MAILING"), &POCO::ZrLogMailing::getColumnDefinition, &POCO::ZrLogMailing::info, make<POCO::ZrLogMailing>,
         fromRow<POCO::ZrLogMailing>, over<POCO::ZrLogMailing>},
        {"ZrLogMailingData", QStringLiteral("LOG_MAILING_DATA"), &POCO::ZrLogMailingData::getColumnDefinition, &POCO::ZrLogMailingData::info, make<POCO::ZrLogMailingData>,
         fromRow<POCO::ZrLogMailingData>, over<POCO::ZrLogMailingData>},
        {"ZrSearchTemplateContent", QString(), &POCO::ZrSearchTemplateContent::getColumnDefinition, nullptr,
         [] { return std::shared_ptr<ZrPoco>(POCO::ZrSearchTemplateContent::Create(nullptr)); },
         [](const ZrEntityRow &row) { return std::shared_ptr<ZrPoco>(std::make_shared<POCO::ZrSearchTemplateContent>(row, nullptr)); },
         [](const std::shared_ptr<ZrEntityColumns> &columns) {
             // This class's factory is Create with a capital letter, so make and over, which call
             // create, can't be instantiated for it. The lambdas of this row capture nothing and
             // therefore convert to function pointers. The explicit shared_ptr<ZrPoco> fixes their
             // return type, which would otherwise be deduced from the expression and have to match
             // the member exactly.
             return std::shared_ptr<ZrPoco>(POCO::ZrSearchTemplateContent::Create(columns));
         }},
        {"ZrSysAddExport", QStringLiteral("SYS_ADD_EXPORT"), &POCO::ZrSysAddExport::getColumnDefinition, &POCO::ZrSysAddExport::info, make<POCO::ZrSysAddExport>,
         fromRow<POCO::ZrSysAddExport>, over<POCO::ZrSysAddExport>},
        {"ZrSysAddExportProt", QStringLiteral("SYS_ADD_EXPORT_PROT"), &POCO::ZrSysAddExportProt::getColumnDefinition, &POCO::ZrSysAddExportProt::info, make<POCO::ZrSysAddExportProt>,
         fromRow<POCO::ZrSysAddExportProt>, over<POCO::ZrSysAddExportProt>},
        {"ZrSysAddExportProtUsers", QStringLiteral("SYS_ADD_EXPORT_PROT_USERS"), &POCO::ZrSysAddExportProtUsers::getColumnDefinition, &POCO::ZrSysAddExportProtUsers::info, make<POCO::ZrSysAddExportProtUsers>,
         fromRow<POCO::ZrSysAddExportProtUsers>, over<POCO::ZrSysAddExportProtUsers>},
        {"ZrSysEmlCertificates", QStringLiteral("SYS_EML_CERTIFICATES"), &POCO::ZrSysEmlCertificates::getColumnDefinition, &POCO::ZrSysEmlCertificates::info, make<POCO::ZrSysEmlCertificates>,
         fromRow<POCO::ZrSysEmlCertificates>, over<POCO::ZrSysEmlCertificates>},
        {"ZrSysMaItem", QStringLiteral("SYS_MA_ITEM"), &POCO::ZrSysMaItem::getColumnDefinition, &POCO::ZrSysMaItem::info, make<POCO::ZrSysMaItem>,
         fromRow<POCO::ZrSysMaItem>, over<POCO::ZrSysMaItem>},
        {"ZrSysMaItemOption", QStringLiteral("SYS_MA_ITEM_OPTION"), &POCO::ZrSysMaItemOption::getColumnDefinition, &POCO::ZrSysMaItemOption::info, make<POCO::ZrSysMaItemOption>,
         fromRow<POCO::ZrSysMaItemOption>, over<POCO::ZrSysMaItemOption>},
        {"ZrSysMaReceiver", QStringLiteral("SYS_MA_RECEIVER"), &POCO::ZrSysMaReceiver::getColumnDefinition, &POCO::ZrSysMaReceiver::info, make<POCO::ZrSysMaReceiver>,
         fromRow<POCO::ZrSysMaReceiver>, over<POCO::ZrSysMaReceiver>},
        {"ZrSysMaAttachment", QStringLiteral("SYS_MA_ATTACHMENT"), &POCO::ZrSysMaAttachment::getColumnDefinition, &POCO::ZrSysMaAttachment::info, make<POCO::ZrSysMaAttachment>,
         fromRow<POCO::ZrSysMaAttachment>, over<POCO::ZrSysMaAttachment>},
        {"ZrSysMaLog", QStringLiteral("SYS_MA_LOG"), &POCO::ZrSysMaLog::getColumnDefinition, &POCO::ZrSysMaLog::info, make<POCO::ZrSysMaLog>,
         fromRow<POCO::ZrSysMaLog>, over<POCO::ZrSysMaLog>},
        {"ZrSysMaItemNotify", QStringLiteral("SYS_MA_ITEM_NOTIFY"), &POCO::ZrSysMaItemNotify::getColumnDefinition, &POCO::ZrSysMaItemNotify::info, make<POCO::ZrSysMaItemNotify>,
         fromRow<POCO::ZrSysMaItemNotify>, over<POCO::ZrSysMaItemNotify>},
        {"ZrSysMaConvert", QStringLiteral("SYS_MA_CONVERT"), &POCO::ZrSysMaConvert::getColumnDefinition, &POCO::ZrSysMaConvert::info, make<POCO::ZrSysMaConvert>,
         fromRow<POCO::ZrSysMaConvert>, over<POCO::ZrSysMaConvert>},
        {"ZrSysSettingGroups", QStringLiteral("SYS_SETTING_GROUPS"), &POCO::ZrSysSettingGroups::getColumnDefinition, &POCO::ZrSysSettingGroups::info, make<POCO::ZrSysSettingGroups>,
         fromRow<POCO::ZrSysSettingGroups>, over<POCO::ZrSysSettingGroups>},
        {"ZrSysSettingNames", QStringLiteral("SYS_SETTING_NAMES"), &POCO::ZrSysSettingNames::getColumnDefinition, &POCO::ZrSysSettingNames::info, make<POCO::ZrSysSettingNames>,
         fromRow<POCO::ZrSysSettingNames>, over<POCO::ZrSysSettingNames>},
        {"ZrSysSettingValues", QStringLiteral("SYS_SETTING_VALUES"), &POCO::ZrSysSettingValues::getColumnDefinition, &POCO::ZrSysSettingValues::info, make<POCO::ZrSysSettingValues>,
         fromRow<POCO::ZrSysSettingValues>, over<POCO::ZrSysSettingValues>},
        {"ZrSysUsers", QStringLiteral("SYS_USERS"), &POCO::ZrSysUsers::getColumnDefinition, &POCO::ZrSysUsers::info, make<POCO::ZrSysUsers>,
         fromRow<POCO::ZrSysUsers>, over<POCO::ZrSysUsers>},
        {"ZrSysUsergroups", QStringLiteral("SYS_USERGROUPS"), &POCO::ZrSysUsergroups::getColumnDefinition, &POCO::ZrSysUsergroups::info, make<POCO::ZrSysUsergroups>,
         fromRow<POCO::ZrSysUsergroups>, over<POCO::ZrSysUsergroups>},
        {"ZrSysWorkstations", QStringLiteral("SYS_WORKSTATIONS"), &POCO::ZrSysWorkstations::getColumnDefinition, &POCO::ZrSysWorkstations::info, make<POCO::ZrSysWorkstations>,
         fromRow<POCO::ZrSysWorkstations>, over<POCO::ZrSysWorkstations>},
        {"ZrSysVideoresolutions", QStringLiteral("SYS_VIDEORESOLUTIONS"), &POCO::ZrSysVideoresolutions::getColumnDefinition, &POCO::ZrSysVideoresolutions::info, make<POCO::ZrSysVideoresolutions>,
         fromRow<POCO::ZrSysVideoresolutions>, over<POCO::ZrSysVideoresolutions>},
        {"ZrVCalEmlTransit", QStringLiteral("V_CAL_EML_TRANSIT"), &POCO::ZrVCalEmlTransit::getColumnDefinition, nullptr, make<POCO::ZrVCalEmlTransit>, fromRow<POCO::ZrVCalEmlTransit>, over<POCO::ZrVCalEmlTransit>},
    };
    // The reference stays valid until static objects are destroyed at program end, so a loop may
    // hold on to entries without copying them.
    return classes;
}

} // namespace ZrTableClasses
