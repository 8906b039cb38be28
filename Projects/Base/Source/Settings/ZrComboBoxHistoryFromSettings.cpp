/*
 * Keeps the entries of a combo box in a setting, stored as a small XML list with one item element
 * per entry. load and save both pass the entries through reduce, so the same limits hold in each
 * direction.
 */
#include "ZrComboBoxHistoryFromSettings.h"

#include "ZrSettings.h"

#include <QComboBox>
#include <QIcon>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

ZrComboBoxHistoryFromSettings::ZrComboBoxHistoryFromSettings(QComboBox &comboBox, QObject *parent)
    : QObject(parent)
    , m_comboBox(&comboBox)
{ }

void ZrComboBoxHistoryFromSettings::load()
{
    if (!validSetting())
        return;
    const QString text = ZrSettings::instance()->readString(m_settingName);
    QStringList entries;
    QXmlStreamReader reader(text);
    // Skips ahead to the root element. Empty or broken text puts the reader at its end, which
    // stops both loops; items read before an error are kept.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (reader.isStartElement() && reader.name() == QLatin1String("list")) {
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("item"))
                entries.append(reader.readElementText(QXmlStreamReader::SkipChildElements));
        }
    }
    reduce(entries);
    m_comboBox->setDuplicatesEnabled(false);
    m_comboBox->insertItems(m_comboBox->count(), entries);
    if (m_letFirstEmpty) {
        // Inserted after reduce, so the empty line is neither filtered out nor counted against the
        // limit.
        m_comboBox->insertItem(0, QIcon(), QString(), QVariant());
        m_comboBox->setCurrentIndex(0);
    }
}

void ZrComboBoxHistoryFromSettings::save()
{
    if (!validSetting())
        return;
    QStringList entries;
    for (int i = 0; i < m_comboBox->count(); ++i)
        entries.append(m_comboBox->itemText(i));
    reduce(entries);
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeStartElement(QStringLiteral("list"));
    for (const QString &entry : qAsConst(entries))
        writer.writeTextElement(QStringLiteral("item"), entry);
    writer.writeEndElement();
    ZrSettings::write(m_settingName, text);
}

void ZrComboBoxHistoryFromSettings::reduce(QStringList &entries) const
{
    // Cutting comes last so that dropped entries use up no places: with a limit of 2 and empty
    // items ignored, "a", "a", "", "b" gives "a", "b".
    entries.removeDuplicates();
    removeEmptyItems(entries);
    cutOverload(entries);
}

void ZrComboBoxHistoryFromSettings::removeEmptyItems(QStringList &entries) const
{
    if (m_ignoreEmptyItems)
        entries.removeAll(QString());
}

void ZrComboBoxHistoryFromSettings::cutOverload(QStringList &entries) const
{
    // Entries at the front survive, and a limit of 0 empties the list.
    if (static_cast<unsigned int>(entries.size()) > m_maximumListItems)
        entries = entries.mid(0, static_cast<int>(m_maximumListItems));
}
