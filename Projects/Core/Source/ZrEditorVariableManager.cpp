/*
 * Pairs the cells of the first two CSV records column by column and returns them as a map sorted
 * by name. getPairFromStrings just joins its two lines into a data set and hands it on, so both
 * entry points follow the same rules.
 */
#include "ZrEditorVariableManager.h"

#include "ZrCsvFormat.h"
#include "ZrParsableCsv.h"
#include "ZrTextEditorLegacyVariableToIntern.h"

std::map<QString, QString>
ZrEditorVariableManager::getPairFromDataset(const QString &dataset,
                                            const std::shared_ptr<ZrTextEditorLegacyVariableToIntern> &mapping)
{
    std::map<QString, QString> result;
    // Read every record, not only those as long as the header: a short row still pairs.
    const QList<QStringList> records = ZrParsableCsv(dataset, ZrCsvFormat::Default()).parsed();
    if (records.size() < 2)
        return result;

    const QStringList &header = records.at(0);
    // Records after this one are parsed but not used.
    const QStringList &row = records.at(1);
    for (int column = 0; column < header.size(); ++column) {
        QString name = header.at(column);
        if (mapping)
            name = mapping->nameForLegacyVariable(name);
        else
            name.remove(QLatin1Char('-'));
        // emplace leaves an existing entry alone, so without a mapping the headers "a-b" and "ab"
        // share the key "ab" and the left column's value stays.
        result.emplace(name, column < row.size() ? row.at(column) : QString());
    }
    return result;
}

std::map<QString, QString>
ZrEditorVariableManager::getPairFromStrings(const QString &headerLine, const QString &valueLine,
                                            const std::shared_ptr<ZrTextEditorLegacyVariableToIntern> &mapping)
{
    return getPairFromDataset(headerLine + QStringLiteral("\r\n") + valueLine, mapping);
}
