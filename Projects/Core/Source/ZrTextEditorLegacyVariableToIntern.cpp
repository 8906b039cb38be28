/*
 * Translates legacy German variable names into dotted intern names through one lookup table,
 * m_names. The constructor fills it from two sources: a fixed list of pairs, then three names for
 * each usable communication type, built from the type's display name. A lookup strips quotation
 * marks and searches the table without changing it. A name that is not found comes back without
 * its quotes, so the result alone does not tell the caller that no translation took place.
 */
#include "ZrTextEditorLegacyVariableToIntern.h"

#include "ZrCommunicationTypeInfo.h"
#include "ZrFormatHelpers.h"

namespace {

// Both pointers refer to string literals, so a row owns nothing; the constructor converts them
// into QString values.
struct LegacyName
{
    const char *legacy; // UTF-8
    // Plain ASCII, which the constructor relies on when it decodes this column as Latin-1.
    const char *intern;
};

// Several legacy names may share one intern name, so the table cannot be read backwards:
// "Lizenzschlüssel 1" and "Lizenzschluessel1" both give "software.licenseKey1". Spelling, blanks
// and umlauts are part of the key. Many rows have no group prefix, such as "Datum" or "Version",
// so a new legacy name must differ from those of all groups, not just its own.
const LegacyName s_fixedNames[] = {
    // Address
    {"Adresse-Adress-Nr", "address.number"},
    {"Adresse-Kunden-Nr", "customer.number"},
    {"Adresse-Lieferanten-Nr", "supplier.number"},
    {"Adresse-Mitarbeiter-Nr", "employee.number"},
    {"Adresse-Name1", "address.name1"},
    {"Adresse-Name2", "address.name2"},
    {"Adresse-Name3", "address.name3"},
    {"Adresse-Speichern als", "address.shortDescription"},
    {"Adresse-Straße", "address.street"},
    {"Adresse-Straße1", "address.streetOne"},
    {"Adresse-Straße2", "address.streetTwo"},
    {"Adresse-Straße3", "address.streetThree"},
    {"Adresse-Straße4", "address.streetFour"},
    {"Adresse-PLZ", "address.postcode"},
    {"Adresse-Ländercode", "address.countrycode"},
    {"Adresse-Ort", "address.city"},
    {"Adresse-Staat", "address.countryState"},
    {"Adresse-Land", "address.country"},
    {"Adresse-PLZ Postfach", "address.postbox.postcode"},
    {"Adresse-Postfach", "address.postbox.number"},
    {"Adresse-Info", "address.info"},
    {"Adresse-Adressart", "address.addressType"},
    {"Adresse-Hauptgruppe", "address.maingroup.name"},
    {"Adresse-Löschstatus", "address.deletionStatus"},
    {"Adresse-Status", "address.editingstate.name"},
    {"Adresse-Letzter Kontakt", "address.lastContact"},
    {"Adresse-Erstellungsdatum", "address.creationdate"},
    {"Adresse-Änderungsdatum", "address.lastchangedate"},
    {"Adresse-usercreated", "address.usercreated.name"},

    // Contact person, under both of its legacy prefixes
    {"Ansprechpartner-Anrede", "contact.salutation.nominative"},
    {"Kontakt-Anrede", "contact.salutation.nominative"},
    {"Ansprechpartner-Anrede Akkusativ", "contact.salutation.accusative"},
    {"Kontakt-Anrede Akkusativ", "contact.salutation.accusative"},
    {"Ansprechpartner-Name", "contact.fullname"},
    {"Kontakt-Name", "contact.fullname"},
    {"Ansprechpartner-Titel", "contact.title"},
    {"Kontakt-Titel", "contact.title"},
    {"Ansprechpartner-Vorname", "contact.firstname"},
    {"Kontakt-Vorname", "contact.firstname"},
    {"Ansprechpartner-Weitere Vornamen", "contact.middlename"},
    {"Kontakt-Weitere Vornamen", "contact.middlename"},
    {"Ansprechpartner-Nachname", "contact.lastname"},
    {"Kontakt-Nachname", "contact.lastname"},
    {"Ansprechpartner-Namenszusatz", "contact.addition"},
    {"Kontakt-Namenszusatz", "contact.addition"},
    {"Ansprechpartner-Briefanrede", "contact.salutation.letter"},
    {"Kontakt-Briefanrede", "contact.salutation.letter"},
    {"Ansprechpartner-Position", "contact.position"},
    {"Kontakt-Position", "contact.position"},
    {"Ansprechpartner-Abteilung", "contact.department"},
    {"Kontakt-Abteilung", "contact.department"},
    {"Ansprechpartner-Geburtstag", "contact.birthdate"},
    {"Kontakt-Geburtstag", "contact.birthdate"},
    {"Ansprechpartner-Bemerkungen", "contact.comment"},
    {"Kontakt-Bemerkungen", "contact.comment"},
    {"Ansprechpartner-Erstellungsdatum", "contact.creationdate"},
    {"Kontakt-Erstellungsdatum", "contact.creationdate"},
    {"Ansprechpartner-Änderungsdatum", "contact.lastchangedate"},
    {"Kontakt-Änderungsdatum", "contact.lastchangedate"},

    // Software contract
    {"Seriennummer", "software.serialNumber"},
    {"CD-Key", "software.cdKey"},
    {"Version", "software.version"},
    {"Build", "software.build"},
    {"Kaufdatum", "software.purchaseDate"},
    {"Lizenzschlüssel 1", "software.licenseKey1"},
    {"Lizenzschluessel1", "software.licenseKey1"},
    {"Lizenzschlüssel 2", "software.licenseKey2"},
    {"Lizenzschluessel2", "software.licenseKey2"},
    {"Lizenzschlüssel 3", "software.licenseKey3"},
    {"Lizenzschluessel3", "software.licenseKey3"},
    {"Alle Lizenzschluessel", "software.licenseKeys"},
    {"Leistung", "software.shortText"},
    {"Unterschrieben", "software.signDate"},
    {"GueltigAb", "software.validFrom"},
    {"GueltigBis", "software.validTo"},
    {"LetzteZahlung", "software.lastPayment"},
    {"NaechsteZahlung", "software.nextPayment"},
    {"GekuendigtAm", "software.cancelDate"},
    {"Preis", "software.price"},
    {"Mehrfachvorgangsnummer", "software.multiTaskNumber"},
    {"MfVNr", "software.multiTaskNumber"},

    // User
    {"Benutzer-Nummer", "user.number"},
    {"Benutzer-E-Mail", "user.email"},
    {"Benutzer-Fax", "user.fax"},
    {"Benutzer-Telefon", "user.phone"},
    {"Benutzer-Mobiltelefon", "user.mobilephone"},
    {"Benutzer-Name", "user.fullname"},
    {"Benutzer-Abteilung", "user.department"},
    {"Benutzer-Position", "user.position"},
    {"Benutzer-Titel", "user.title"},

    // Document and miscellaneous
    {"EMail-Adresse", "misc.receiver"},
    {"Fax-Adresse", "misc.receiver"},
    {"Anlagen", "misc.attachments"},
    {"IndividuellerText", "misc.individualText"},
    {"Datum", "misc.currentDate"},
    {"IstKopie", "misc.isCopy"},
    {"Aktuelle Seite", "misc.currentPage"},
    {"Seitenanzahl", "misc.totalPages"},

    // Dunning
    {"Projektnummer", "dunning.projectNumber"},
    {"Belegnummer", "dunning.receiptNumber"},
    {"Belegdatum", "dunning.receiptDate"},
    {"Fälligkeit", "dunning.dueDate"},
    {"Rechnungsbetrag", "dunning.invoiceAmount"},
    {"Mahnstufe", "dunning.dunningLevel"},
    {"Gezahlt", "dunning.paidAmount"},
    {"Restbetrag", "dunning.remainingAmount"},
    {"Gebucht bis", "dunning.bookedUntil"},
    {"Letzte Mahnung", "dunning.finalReminder"},
    {"Gesamtsumme", "dunning.totalAmount"},

    // Interest (offer line)
    {"Interesse-Positionstext", "interest.positionText"},
    {"Interesse-Kurztext 1", "interest.shortTextOne"},
    {"Interesse-Kurztext 2", "interest.shortTextTwo"},
    {"Interesse-Einheitspreis", "interest.unitPrice"},
    {"Interesse-Menge", "interest.quantity"},
    {"Interesse-Mindestpreis", "interest.minimumPrice"},
    {"Interesse-Matchcode", "interest.matchCode"},
    {"Interesse-Artikelnummer", "interest.itemNumber"},
    {"Interesse-Gesamtpreis", "interest.totalPrice"},
    {"Interesse-Artikel", "interest.article"},
    {"Interesse-Rabatt", "interest.discount"},
    {"Interesse-Gesamtsumme", "interest.total"},
    {"Interesse-Einheit", "interest.unit"},
    {"Interesse-Preiseinheit", "interest.priceUnit"},
};

} // namespace

// Display names are read here once; a lookup never goes back to the communication types, so a type
// renamed later is still found under its old name in this object.
ZrTextEditorLegacyVariableToIntern::ZrTextEditorLegacyVariableToIntern(
    const QList<QSharedPointer<ZrCommunicationTypeInfo>> &communicationTypes)
{
    // The legacy column needs UTF-8 decoding: the "ß" in "Adresse-Straße" takes two bytes, and
    // read as Latin-1 it would become two characters that no lookup with the real name matches.
    for (const LegacyName &row : s_fixedNames)
        m_names.insert(QString::fromUtf8(row.legacy), QString::fromLatin1(row.intern));

    // The generated prefixes "Global-", "Abteilung-" and "Kommunikation-" start no fixed row, so
    // these entries cannot collide with the table above.
    for (const QSharedPointer<ZrCommunicationTypeInfo> &type : communicationTypes) {
        // Null entries in the list are tolerated and add no names.
        if (!type)
            continue;
        // Kept unchanged for the keys, because a legacy name holds the display name as written;
        // only the intern side uses the converted form.
        const QString displayName = type->displayName();
        QString intern = CommunicationTypeDisplayNameToInternName(displayName);
        // A display name of only blanks, '-', '<' and '>' names no variable; rows such as
        // "Global-<>" -> "address." would only produce names that resolve to nothing.
        if (intern.isEmpty())
            continue;
        // Relies on the empty check above, since there must be a first character. Only that one is
        // lowered: "EMail" becomes "eMail".
        intern[0] = intern.at(0).toLower();
        // One type yields three keys with the same ending. If the display name "Telefon" converts
        // to "Telefon", then "Global-Telefon" gives "address.telefon", "Abteilung-Telefon" gives
        // "department.telefon" and "Kommunikation-Telefon" gives "contact.telefon".
        m_names.insert(QStringLiteral("Global-") + displayName, QStringLiteral("address.") + intern);
        m_names.insert(QStringLiteral("Abteilung-") + displayName,
                       QStringLiteral("department.") + intern);
        m_names.insert(QStringLiteral("Kommunikation-") + displayName,
                       QStringLiteral("contact.") + intern);
    }
}

// Takes the name by value, so removing the quotes leaves the caller's string untouched.
QString ZrTextEditorLegacyVariableToIntern::nameForLegacyVariable(QString name) const
{
    // Removes every quotation mark, inner ones included, because the fixed keys hold none:
    // "Adresse-PLZ" written with quotes is still found and gives "address.postcode".
    name.remove(QLatin1Char('"'));
    // The name itself is the fallback, so one that is already intern, such as "address.city",
    // passes through as it is. The match is exact, including case: "adresse-plz" is returned
    // untranslated.
    return m_names.value(name, name);
}
