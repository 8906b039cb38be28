#pragma once

#include "ZrCoreExport.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

class ZrCommunicationTypeInfo;

// Maps the text editor's legacy variable names (German display names such as "Adresse-PLZ") to
// its internal variable names ("address.postcode"). Besides a fixed table, every communication
// type adds "Global-", "Abteilung-" and "Kommunikation-" names for its display name.
class ZRCORE_EXPORT ZrTextEditorLegacyVariableToIntern
{
public:
    explicit ZrTextEditorLegacyVariableToIntern(
        const QList<QSharedPointer<ZrCommunicationTypeInfo>> &communicationTypes);

    // The internal name of a legacy name (double quotes in it are ignored), or the name
    // without its double quotes when it is not a legacy name.
    QString nameForLegacyVariable(QString name) const;

private:
    QMap<QString, QString> m_names;
};
