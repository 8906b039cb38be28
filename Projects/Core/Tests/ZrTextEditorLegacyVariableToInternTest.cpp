/*
 * Checks the translation of legacy variable names into intern names such as address.postcode. A
 * ZrTextEditorLegacyVariableToIntern is built from a list of communication types; expectNames()
 * then looks up each legacy name of a table and compares the answer. The first two tests pass an
 * empty list and so see the fixed rows alone, the other two add names derived from the display
 * names of the types.
 */
#include "ZrCommunicationTypeInfo.h"
#include "ZrTextEditorLegacyVariableToIntern.h"

#include <gtest/gtest.h>

namespace {

class CommunicationType : public ZrCommunicationTypeInfo
{
public:
    explicit CommunicationType(const char *name)
        : m_name(QString::fromUtf8(name))
    {
    }
    QString displayName() const override { return m_name; }

private:
    QString m_name;
};

QList<QSharedPointer<ZrCommunicationTypeInfo>> types(std::initializer_list<const char *> names)
{
    QList<QSharedPointer<ZrCommunicationTypeInfo>> list;
    for (const char *name : names)
        list.append(QSharedPointer<ZrCommunicationTypeInfo>(new CommunicationType(name)));
    return list;
}

struct Case
{
    const char *legacy; // UTF-8
    const char *expected;
};

// The legacy name is streamed into the failure message, because the loop reports the same source
// position for each row.
void expectNames(const ZrTextEditorLegacyVariableToIntern &names, const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(names.nameForLegacyVariable(QString::fromUtf8(c.legacy)), QString::fromUtf8(c.expected))
            << c.legacy;
}

} // namespace

TEST(ZrTextEditorLegacyVariableToIntern, FixedNamesMapExactlyAndQuotesAreIgnored)
{
    const ZrTextEditorLegacyVariableToIntern names({});
    // A quote is dropped wherever it stands, even in the middle as in the third row. Several
    // legacy spellings may share one intern name, as both receiver rows do.
    expectNames(names, {
        {"Adresse-PLZ", "address.postcode"},
        {"\"Adresse-PLZ\"", "address.postcode"},
        {"Adresse-\"PLZ", "address.postcode"},
        {"Kontakt-Vorname", "contact.firstname"},
        {"Ansprechpartner-Vorname", "contact.firstname"},
        {"Lizenzschlüssel 1", "software.licenseKey1"},
        {"Lizenzschluessel1", "software.licenseKey1"},
        {"EMail-Adresse", "misc.receiver"},
        {"Fax-Adresse", "misc.receiver"},
        {"Adresse-Straße", "address.street"},
        {"Adresse-Ländercode", "address.countrycode"},
        {"Kontakt-Änderungsdatum", "contact.lastchangedate"},
        {"Fälligkeit", "dunning.dueDate"},
        {"Adresse-Adress-Nr", "address.number"},
        {"Interesse-Preiseinheit", "interest.priceUnit"},
        {"MfVNr", "software.multiTaskNumber"},
        {"Benutzer-Titel", "user.title"},
    });
}

TEST(ZrTextEditorLegacyVariableToIntern, UnknownNamesComeBackWithoutQuotes)
{
    const ZrTextEditorLegacyVariableToIntern names({});
    // The lookup is exact: other case, a trailing blank or ss in place of ß is enough to miss. The
    // last name stays unknown because no communication type was passed in.
    expectNames(names, {
        {"adresse-plz", "adresse-plz"},
        {"Adresse-PLZ ", "Adresse-PLZ "},
        {"Adresse-Strasse", "Adresse-Strasse"},
        {"\"Unbekannt\"", "Unbekannt"},
        {"", ""},
        {"Global-E-Mail privat", "Global-E-Mail privat"},
    });
}

TEST(ZrTextEditorLegacyVariableToIntern, CommunicationTypesAddThreeNamesEach)
{
    // The intern part is built from the words of the display name, without blanks and signs:
    // "E-Mail privat" becomes eMailPrivat, with a small first letter and a capital at each further
    // word.
    const ZrTextEditorLegacyVariableToIntern names(types({"E-Mail privat", "<Telefon> geschäftlich", "Fax"}));
    expectNames(names, {
        {"Global-E-Mail privat", "address.eMailPrivat"},
        {"Abteilung-E-Mail privat", "department.eMailPrivat"},
        {"Kommunikation-E-Mail privat", "contact.eMailPrivat"},
        {"\"Kommunikation-E-Mail privat\"", "contact.eMailPrivat"},
        {"Global-<Telefon> geschäftlich", "address.telefonGeschäftlich"},
        {"Abteilung-Fax", "department.fax"},
        {"Kommunikation-Fax", "contact.fax"},
        {"Global-e-mail privat", "Global-e-mail privat"},
        // the fixed rows stay
        {"Adresse-PLZ", "address.postcode"},
    });
}

TEST(ZrTextEditorLegacyVariableToIntern, TypesWithoutInternNameOrNullEntriesAddNothing)
{
    // Neither name holds a letter from which an intern name could be built. "Mobil" is appended
    // after them and after the null pointer to show that such entries are skipped and do not end
    // the processing of the list.
    auto list = types({"<->", " - "});
    list.append(QSharedPointer<ZrCommunicationTypeInfo>());
    list.append(types({"Mobil"}));
    const ZrTextEditorLegacyVariableToIntern names(list);
    expectNames(names, {
        {"Global-<->", "Global-<->"},
        {"Abteilung- - ", "Abteilung- - "},
        {"Kommunikation-Mobil", "contact.mobil"},
    });
}
