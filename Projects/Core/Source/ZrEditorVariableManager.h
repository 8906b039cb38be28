#pragma once

#include "ZrCoreExport.h"

#include <QString>

#include <map>
#include <memory>

class ZrTextEditorLegacyVariableToIntern;

// Builds the name-to-value map of text-editor variables from a CSV data set.
class ZRCORE_EXPORT ZrEditorVariableManager
{
public:
    // The header line names the variables, the first data row gives their values (empty where
    // the row is shorter). Names go through the mapping when one is given, else lose every
    // "-"; the first column of a name wins. No data row gives an empty map.
    static std::map<QString, QString>
    getPairFromDataset(const QString &dataset,
                       const std::shared_ptr<ZrTextEditorLegacyVariableToIntern> &mapping = nullptr);
    // The data set of the header line and one value line.
    static std::map<QString, QString>
    getPairFromStrings(const QString &headerLine, const QString &valueLine,
                       const std::shared_ptr<ZrTextEditorLegacyVariableToIntern> &mapping = nullptr);
};
