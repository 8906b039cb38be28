/*
 * Splits a settings text in a single pass over its lines, where the last section in the result
 * list is the one that receives entries.
 */
#include "ZrDelphiSettingsText.h"

#include <QMessageLogger>
#include <QStringList>
#include <QVariant>

QList<ZrDelphiSettingGroup> ZrDelphiSettingsText::parse(const QString &text,
                                                         const std::function<int(const QString &)> &groupId)
{
    QList<ZrDelphiSettingGroup> groups;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            QString name = line;
            // Removes every bracket, not just the outer pair: "[a[1]]" becomes "a1".
            name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            groups.append(ZrDelphiSettingGroup(name, groupId(name)));
            continue;
        }
        const QStringList parts = line.split(QLatin1Char('='));
        // "a=b=c" splits into three parts and is dropped, while "a=" gives two and is kept with an
        // empty value.
        if (parts.size() != 2)
            continue;
        if (groups.isEmpty()) {
            QMessageLogger().debug("ZrDelphiSettingsReader: entry before the first section skipped: %s",
                                   qPrintable(parts.at(0)));
            continue;
        }
        groups.last().addSetting(parts.at(0), QVariant(parts.at(1)));
    }
    return groups;
}
