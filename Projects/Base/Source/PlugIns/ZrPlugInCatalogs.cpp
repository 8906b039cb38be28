/*
 * Maintains imported catalogues in the database: it moves number ranges past the numbers in use,
 * deletes a catalogue with its rows, and replaces an older catalogue that has the same pin. A
 * replacement first relinks derived records to the new catalogue and then deletes the old one. All
 * work runs in the caller's transaction, which must be started and is neither committed nor rolled
 * back here. After a failure, the changes made before it are therefore still pending for the
 * caller to decide on.
 */
#include "ZrPlugInCatalogs.h"

#include "ZrMessageBox.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace {

std::string sql(const QString &text)
{
    return text.toStdString();
}

// Reads leading digits only: "120a" counts as 120, and a text without leading digits as 0.
int atoiOf(const std::string &text)
{
    return std::atoi(text.c_str());
}

// Deleted by catalogue id, in this order.
const char *const CatalogTables[] = {"Md_Catalog", "Md_BillsOfQuant", "Md_Parts", "Md_Material", "Md_Dummy"};

// Maps a RefType letter to the table its Id_Ref points into; "M" has no case of its own and gets
// the material table like any other letter.
QString masterOfKind(QChar kind)
{
    switch (kind.unicode()) {
    case 'B':
        return QStringLiteral("Md_BillsOfQuant");
    case 'D':
        return QStringLiteral("Md_Dummy");
    case 'C':
        return QStringLiteral("Md_Catalog");
    }
    return QStringLiteral("Md_Material");
}

int DeleteCatalogRows(IBPP::Statement &statement, int catalogId, const QString &table)
{
    try {
        // A table name cannot be a statement parameter, so it is put into the text; the id is
        // bound.
        statement->Prepare(sql(QStringLiteral("DELETE FROM %1 WHERE Id_CatalogList = ?").arg(table)));
        statement->Set(1, int32_t(catalogId));
        statement->Execute();
    } catch (const IBPP::Exception &error) {
        ZrWarning(nullptr, QString(), QString::fromLatin1(error.what()), Zr::Ok);
        return 10;
    }
    return 0;
}

// Runs one delete per letter in kinds: "MB" removes the rows of type M that point to the
// catalogue's materials, then those of type B that point to its bills of quantity. An error skips
// the remaining letters and returns 10 without a message.
int DeleteCatalogReferences(IBPP::Statement &statement, int catalogId, const QString &table, const QString &kinds)
{
    try {
        for (const QChar kind : kinds) {
            statement->Prepare(sql(QStringLiteral("DELETE FROM %1 WHERE RefType = ? AND Id_Ref in "
                                                  "(SELECT Id from %2 WHERE Id_CatalogList = ?)")
                                       .arg(table, masterOfKind(kind))));
            statement->Set(1, std::string(1, char(kind.toLatin1())));
            statement->Set(2, int32_t(catalogId));
            statement->Execute();
        }
    } catch (const IBPP::Exception &) {
        return 10;
    }
    return 0;
}

} // namespace

// Raises the range to one past the highest number in use and never lowers it. The query must
// return a column named MAX. With a maximum of 120, an actualno of 100 or 120 becomes 121, while
// 121 stays.
void SyncNumberRangeWithMaximum(IBPP::Database database, IBPP::Transaction transaction, int rangeId, const QString &query)
{
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    statement->Execute(sql(query));
    int32_t max = 0;
    // Get returns true for null, which is what MAX yields over no rows; the range is then left
    // alone.
    const bool hasMax = statement->Fetch() && !statement->Get(statement->ColumnNum("MAX"), max);
    statement->Close();
    if (!hasMax)
        return;
    statement->Prepare("select actualno from sys_numberrange2 where id=?");
    statement->Set(1, int32_t(rangeId));
    statement->Execute();
    int32_t actual = 0;
    // A missing range row is not created.
    if (!statement->Fetch())
        return;
    statement->Get(1, actual);
    statement->Close();
    if (max < actual)
        return;
    statement->Prepare("update sys_numberrange2 set actualno=?, userlastchanged=-11 where id=?");
    statement->Set(1, int32_t(max + 1));
    statement->Set(2, int32_t(rangeId));
    statement->Execute();
}

// Returns 0 when no catalogue is marked as own; of several marked ones, the first fetched counts.
int GetOwnCatalogId(IBPP::Database database, IBPP::Transaction transaction)
{
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    statement->Execute("select cl.id from md_cataloglist cl where cl.isowncatalog='T'");
    int32_t id = 0;
    if (!statement->Fetch() || statement->Get(1, id))
        return 0;
    return id;
}

// Does the same for the own catalogue's numbers in a table, and reports the outcome. It returns 0
// if there is no positive number or the range is already ahead, the maximum itself if the range
// row is missing, and otherwise the new actualno.
int UpdateNumberRangeFromCatalog(IBPP::Database database, IBPP::Transaction transaction, int rangeId,
                                 const QString &table)
{
    const int own = GetOwnCatalogId(database, transaction);
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    statement->Prepare(sql(QStringLiteral("select number from %1 where id_cataloglist=?").arg(table)));
    statement->Set(1, int32_t(own));
    statement->Execute();
    int max = 0;
    // The numbers are texts, so they are compared here by value; compared as text, "9" would rank
    // above "10".
    while (statement->Fetch()) {
        std::string number;
        if (!statement->Get(1, number))
            max = std::max(max, atoiOf(number));
    }
    if (max == 0)
        return 0;
    statement->Prepare("select actualno from sys_numberrange2 where id=?");
    statement->Set(1, int32_t(rangeId));
    statement->Execute();
    if (!statement->Fetch())
        return max;
    int32_t actual = 0;
    statement->Get(1, actual);
    statement->Close();
    if (max < actual)
        return 0;
    statement->Prepare("update sys_numberrange2 set actualno=?, userlastchanged=11 where id=?");
    statement->Set(1, int32_t(max + 1));
    statement->Set(2, int32_t(rangeId));
    statement->Execute();
    return max + 1;
}

int UpdateMaterialNumberRange(IBPP::Database database, IBPP::Transaction transaction)
{
    return UpdateNumberRangeFromCatalog(database, transaction, 4, QStringLiteral("md_material"));
}

int UpdateBillsOfQuantNumberRange(IBPP::Database database, IBPP::Transaction transaction)
{
    return UpdateNumberRangeFromCatalog(database, transaction, 5, QStringLiteral("md_billsofquant"));
}

int UpdateDummyNumberRange(IBPP::Database database, IBPP::Transaction transaction)
{
    return UpdateNumberRangeFromCatalog(database, transaction, 9, QStringLiteral("md_dummy"));
}

// Moves derived rows from catalogue oldId to newId by finding the master row with the same NUMBER
// in the new catalogue. If number "4711" has ID 52 there, the derived row gets 52 in the given
// column and newId as its catalogue. Rows with a null number or no counterpart keep their old
// link.
void RelinkDerivedRecords(int newId, int oldId, const QString &masterTable, const QString &derivedTable,
                          const QString &column, IBPP::Database database, IBPP::Transaction transaction)
{
    IBPP::Statement find = IBPP::StatementFactory(database, transaction);
    find->Prepare(sql(QStringLiteral("Select ID from %1 where NUMBER = ? and ID_CATALOGLIST = ?").arg(masterTable)));
    IBPP::Statement rows = IBPP::StatementFactory(database, transaction);
    rows->Prepare(sql(QStringLiteral("Select ID, NUMBER from %1 where ID_CATALOGLIST = ?").arg(derivedTable)));
    IBPP::Statement update = IBPP::StatementFactory(database, transaction);
    update->Prepare(sql(QStringLiteral("Update %1 Set %2 = ?, ID_CATALOGLIST = ? Where ID = ?").arg(derivedTable, column)));
    rows->Set(1, int32_t(oldId));
    rows->Execute();
    while (rows->Fetch()) {
        int32_t id = 0;
        rows->Get(1, id);
        std::string number;
        if (rows->Get(2, number))
            continue;
        find->Set(1, number);
        find->Set(2, int32_t(newId));
        find->Execute();
        int32_t item = 0;
        const bool found = find->Fetch() && !find->Get(1, item);
        // Closed on both paths, as the statement is executed again for the next row.
        find->Close();
        if (!found)
            continue;
        update->Set(1, item);
        update->Set(2, int32_t(newId));
        update->Set(3, id);
        update->Execute();
    }
}

int DeleteCatalog(IBPP::Database database, IBPP::Transaction transaction, int catalogId)
{
    // Id 0 is what GetOwnCatalogId returns for no catalogue, so it counts as nothing to delete.
    if (catalogId == 0)
        return 0;
    int result = 0;
    try {
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        const std::pair<const char *, const char *> references[] = {
            {"Compat_Sps", "MB"}, {"Md_CadInfo", "MBD"}, {"Md_Catalog_Ref", "MBD"}, {"Md_SymRef", "MBDC"}};
        // References must go before the master rows, since the subselect finds them through those
        // rows; in the opposite order it would match nothing and leave them behind. A failed table
        // sets the result to 10 but does not keep the others from being tried.
        for (const auto &reference : references)
            result |= DeleteCatalogReferences(statement, catalogId, QString::fromLatin1(reference.first),
                                              QString::fromLatin1(reference.second));
        for (const char *table : CatalogTables)
            result |= DeleteCatalogRows(statement, catalogId, QString::fromLatin1(table));
        statement->Prepare("DELETE FROM Md_CatalogList WHERE Id=?");
        statement->Set(1, int32_t(catalogId));
        statement->Execute();
    } catch (const IBPP::Exception &) {
        return 10;
    }
    return result ? 10 : 0;
}

// Returns 1 if the new catalogue has no list entry, 0 if no other catalogue shares its pin, 10 on
// a database error, and otherwise the result of DeleteCatalog.
int ReplaceCatalogWithSamePin(IBPP::Database database, IBPP::Transaction transaction, int newId)
{
    try {
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        statement->Prepare("Select NAME, CATALOGPIN from MD_CATALOGLIST where id = ?");
        statement->Set(1, int32_t(newId));
        statement->Execute();
        if (!statement->Fetch()) {
            ZrWarning(nullptr, QString(),
                      QCoreApplication::translate("ZrPlugInCatalogs", "Record not found in MD_CATALOGLIST"), Zr::Ok);
            return 1;
        }
        std::string pin;
        const bool noPin = statement->Get(2, pin);
        statement->Close();
        statement->Prepare("Select id from MD_CATALOGLIST where id != ? and CATALOGPIN = ?");
        statement->Set(1, int32_t(newId));
        // In SQL a comparison with null is never true, so a catalogue without a pin finds no
        // predecessor and replaces nothing.
        if (noPin)
            statement->SetNull(2);
        else
            statement->Set(2, pin);
        statement->Execute();
        int32_t old = 0;
        // Only the first other catalogue with this pin is replaced.
        if (!statement->Fetch() || statement->Get(1, old))
            return 0;
        statement->Close();
        // Relinking comes before the deletion because it selects the derived rows by the old
        // catalogue id and moves them to master rows that will remain.
        RelinkDerivedRecords(newId, old, QStringLiteral("MD_MATERIAL"), QStringLiteral("MD_DERIVATED"),
                             QStringLiteral("ID_MATERIAL"), database, transaction);
        RelinkDerivedRecords(newId, old, QStringLiteral("MD_BILLSOFQUANT"), QStringLiteral("MD_BOQDERIVATED"),
                             QStringLiteral("ID_BOQ"), database, transaction);
        RelinkDerivedRecords(newId, old, QStringLiteral("MD_DUMMY"), QStringLiteral("MD_DUMDERIVATED"),
                             QStringLiteral("ID_DUMMY"), database, transaction);
        return DeleteCatalog(database, transaction, old);
    } catch (const IBPP::Exception &error) {
        ZrCritical(nullptr, QString(), QString::fromLatin1(error.what()), Zr::Ok);
        return 10;
    }
}
