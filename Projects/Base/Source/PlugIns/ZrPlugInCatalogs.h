#pragma once

#include "ZrBaseExport.h"

#include "Ibpp.h"

#include <QString>

// Catalogue and number-range upkeep after a plug-in import. Everything runs in the caller's
// transaction and commits nothing; client-library errors propagate unless said otherwise.

// Moves the range's counter past the "max" column of the query (user mark -11).
ZRBASE_EXPORT void SyncNumberRangeWithMaximum(IBPP::Database database, IBPP::Transaction transaction, int rangeId,
                                              const QString &sql);
// Moves the range's counter past the largest number of the own catalogue's items in the table;
// the new counter, or 0 when nothing changed (with no range row the maximum, nothing written).
ZRBASE_EXPORT int UpdateNumberRangeFromCatalog(IBPP::Database database, IBPP::Transaction transaction, int rangeId,
                                               const QString &table);
ZRBASE_EXPORT int UpdateMaterialNumberRange(IBPP::Database database, IBPP::Transaction transaction);
ZRBASE_EXPORT int UpdateBillsOfQuantNumberRange(IBPP::Database database, IBPP::Transaction transaction);
ZRBASE_EXPORT int UpdateDummyNumberRange(IBPP::Database database, IBPP::Transaction transaction);
ZRBASE_EXPORT int GetOwnCatalogId(IBPP::Database database, IBPP::Transaction transaction);

// Replaces an older catalogue with the PIN of the new one: derived records move to the new
// catalogue's items, then the old catalogue goes with everything that belongs to it. 0; 1 when
// the new catalogue does not exist (warning shown); 10 after a client-library error (message shown).
ZRBASE_EXPORT int ReplaceCatalogWithSamePin(IBPP::Database database, IBPP::Transaction transaction, int newId);
// Deletes a catalogue with its items and the references to them; 0, or 10 after an error.
ZRBASE_EXPORT int DeleteCatalog(IBPP::Database database, IBPP::Transaction transaction, int catalogId);
// Points the derived records of the old catalogue at the new catalogue's items of the same number.
ZRBASE_EXPORT void RelinkDerivedRecords(int newId, int oldId, const QString &masterTable, const QString &derivedTable,
                                        const QString &column, IBPP::Database database, IBPP::Transaction transaction);
