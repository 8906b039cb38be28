/*
 * Parses INI text into units of key, value and comment, edits them in memory and puts sections
 * back into a text. One path goes through the buffer: read appends units, the edits change them,
 * and write turns them into a section that takes the place of the old one. The other path,
 * readValue, readMultipleValues and writeValue, works on the given text alone and uses no units.
 * Both locate a section through headerPosition, and both return a changed text as a new string,
 * which the caller has to keep.
 */
#include "ZrSettingsBuffer.h"

#include "ZrSettingsUnit.h"

#include <functional>

namespace {

struct SettingLine
{
    QString key;
    QString value;
    QString comment;
};

// A name may come with or without brackets: "Main" becomes "[Main]", while "[Main]" stays as it
// is.
QString headerOf(const QString &section)
{
    return section.startsWith(QLatin1Char('[')) ? section
                                                : QLatin1Char('[') + section + QLatin1Char(']');
}

// Key, value and comment of a line that contains "="; a ";" in the value counts only as the
// start of the comment when it is the last one.
SettingLine parseLine(const QString &line)
{
    // The line must contain "=". The first one splits it, so "a=b=c ; d" gives key "a", value
    // "b=c" and comment "d". Trimming also drops the CR that is left when a CR LF text is split at
    // its line feeds.
    const int equals = line.indexOf(QLatin1Char('='));
    SettingLine result;
    result.key = line.left(equals).trimmed();
    QString rest = line.mid(equals + 1);
    const int semicolon = rest.lastIndexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        result.comment = rest.mid(semicolon + 1).trimmed();
        rest.truncate(semicolon);
    }
    result.value = rest.trimmed();
    return result;
}

// The section's text from its header up to the next "[" (or, with lineStartOnly, the next line
// that begins with "["); empty when the header is missing. headerPos receives its position.
QString sectionText(const QString &text, const QString &section, bool lineStartOnly, int *headerPos)
{
    const int pos = ZrSettingsBuffer::headerPosition(text, section);
    if (headerPos)
        *headerPos = pos;
    if (pos < 0)
        return QString();
    // The search starts one past the header's own "[". With lineStartOnly the end is the line
    // break before the next header, not its "["; writeValue depends on this when it computes its
    // tail.
    int end = lineStartOnly ? text.indexOf(QLatin1String("\n["), pos + 1)
                            : text.indexOf(QLatin1Char('['), pos + 1);
    if (end < 0)
        end = text.size();
    return text.mid(pos, end - pos);
}

// Calls visit for every setting line of a section text; the header line never is one.
void forEachSetting(const QString &section, const std::function<void(const SettingLine &)> &visit)
{
    const QStringList parts = section.split(QLatin1Char('\n'));
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (!part.isEmpty() && part.contains(QLatin1Char('=')))
            visit(parseLine(part));
    }
}

QString formatLine(const QString &key, const QString &value, const QString &comment)
{
    // parseLine trims the two blanks before ";" off again, so "a=1  ; x" reads back as "a", "1"
    // and "x".
    QString line = key + QLatin1Char('=') + value;
    if (!comment.isEmpty())
        line += QLatin1String("  ; ") + comment;
    return line + QLatin1Char('\n');
}

// Replaces the section that starts at headerPos (up to tailPos, -1 for the end) by the block,
// or appends the block when the header is missing.
QString putBlock(const QString &text, int headerPos, int tailPos, QString block)
{
    if (headerPos < 0) {
        QString result = text;
        // The new header must begin a line of its own, or headerPosition would not find it in the
        // result.
        if (!result.endsWith(QLatin1Char('\n')))
            result += QLatin1Char('\n');
        return result + block;
    }
    const QString tail = tailPos < 0 ? QString() : text.mid(tailPos);
    // Keeps one blank line between the block and the section that follows it.
    if (!tail.isEmpty())
        block += QLatin1Char('\n');
    return text.left(headerPos) + block + tail;
}

} // namespace

ZrSettingsBuffer::ZrSettingsBuffer()
    : QObject(nullptr)
{ }

ZrSettingsBuffer::~ZrSettingsBuffer()
{
    // The units are held by plain pointers, which QList does not delete by itself.
    clear();
}

int ZrSettingsBuffer::headerPosition(const QString &text, const QString &section)
{
    const QString header = headerOf(section);
    // Checks line by line and compares only the start of each, so text may follow the header. For
    // "[A]" in "x=[A]\n  [A] more" the first line begins with "x" and is passed over; the second
    // starts at 6 and has two blanks, so the result is 8.
    for (int start = 0; start <= text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        int first = start;
        while (first < end && text.at(first).isSpace())
            ++first;
        if (text.midRef(first, end - first).startsWith(header))
            return first;
        start = end + 1;
    }
    return -1;
}

int ZrSettingsBuffer::read(const QString &text, const QString &section)
{
    int headerPos = -1;
    const QString body = sectionText(text, section, false, &headerPos);
    if (headerPos < 0)
        return 0;
    // Units of earlier reads stay, and a repeated key gets a unit for each of its lines. The
    // returned count therefore covers the whole buffer, not just this section.
    forEachSetting(body, [this](const SettingLine &line) {
        m_units.append(new ZrSettingsUnit(line.key, QVariant(line.value), line.comment));
    });
    return m_units.size();
}

ZrSettingsUnit *ZrSettingsBuffer::find(const QString &key) const
{
    // With duplicate keys the first unit hides the later ones from lookups and edits alike.
    for (ZrSettingsUnit *unit : m_units) {
        if (unit->key.compare(key, Qt::CaseInsensitive) == 0)
            return unit;
    }
    return nullptr;
}

bool ZrSettingsBuffer::contains(const QString &key) const
{
    return find(key) != nullptr;
}

QVariant ZrSettingsBuffer::value(const QString &key, const QVariant &defaultValue) const
{
    const ZrSettingsUnit *unit = find(key);
    // The default stands in for a missing unit only; a line "a=" has a unit, and its value is an
    // empty string.
    return unit ? unit->value : defaultValue;
}

void ZrSettingsBuffer::setValue(const QString &key, const QVariant &value, const QString &comment,
                                bool add)
{
    if (ZrSettingsUnit *unit = find(key)) {
        unit->key = key;
        unit->value = value;
        // The old comment is replaced even when the new one is empty, which drops it from the
        // written line.
        unit->comment = comment;
    } else if (add) {
        m_units.append(new ZrSettingsUnit(key, value, comment));
    }
}

void ZrSettingsBuffer::setComment(const QString &key, const QString &comment)
{
    if (ZrSettingsUnit *unit = find(key))
        unit->comment = comment;
}

int ZrSettingsBuffer::remove(const QString &key)
{
    ZrSettingsUnit *unit = find(key);
    if (!unit)
        return 0;
    // The pointer must leave the list before the unit is deleted. Of duplicate keys one goes, and
    // the next then becomes the one that find returns.
    m_units.removeOne(unit);
    delete unit;
    return 1;
}

void ZrSettingsBuffer::clear()
{
    qDeleteAll(m_units);
    // qDeleteAll leaves the pointers in the list, so they have to be dropped before anything
    // searches it again.
    m_units.clear();
}

QString ZrSettingsBuffer::write(const QString &text, const QString &section) const
{
    // The block is built from the units alone: lines of the old section that are no setting are
    // not carried over.
    const QString header = headerOf(section);
    QString block = header + QLatin1Char('\n');
    for (const ZrSettingsUnit *unit : m_units)
        block += formatLine(unit->key, unit->value.toString(), unit->comment);

    const int headerPos = headerPosition(text, section);
    const int tailPos = headerPos < 0 ? -1 : text.indexOf(QLatin1Char('['), headerPos + 1);
    return putBlock(text, headerPos, tailPos, block);
}

QVariant ZrSettingsBuffer::readValue(const QString &text, const QString &section,
                                     const QString &key, const QVariant &defaultValue)
{
    int headerPos = -1;
    // Ending the section at a line start lets a value such as "a=[1]" be read whole.
    const QString body = sectionText(text, section, true, &headerPos);
    if (headerPos < 0)
        return defaultValue;
    const QStringList parts = body.split(QLatin1Char('\n'));
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || !part.contains(QLatin1Char('=')))
            continue;
        const SettingLine line = parseLine(part);
        if (line.key.compare(key, Qt::CaseInsensitive) == 0)
            return QVariant(line.value);
    }
    return defaultValue;
}

int ZrSettingsBuffer::readMultipleValues(const QString &text, const QString &section,
                                         const QStringList &keys, QList<QVariant> &values)
{
    // Cleared first, so that a missing section leaves no values of an earlier call behind.
    values.clear();
    int headerPos = -1;
    const QString body = sectionText(text, section, false, &headerPos);
    if (headerPos < 0)
        return 0;
    int matched = 0;
    // The entries follow the order of the lines, not that of keys: asking for "b" in "a=1", "b=2"
    // gives an invalid QVariant, then "2", and returns 1.
    forEachSetting(body, [&](const SettingLine &line) {
        if (keys.contains(line.key, Qt::CaseInsensitive)) {
            values.append(QVariant(line.value));
            ++matched;
        } else {
            values.append(QVariant());
        }
    });
    return matched;
}

QString ZrSettingsBuffer::writeValue(const QString &text, const QString &section,
                                     const QString &key, const QVariant &value,
                                     const QString &comment)
{
    const QString header = headerOf(section);
    const QString trimmedKey = key.trimmed();
    const QString newLine = formatLine(trimmedKey, value.toString().trimmed(), comment);
    QString block = header + QLatin1Char('\n');
    bool found = false;

    // The section ends at the next line that begins with "[": a "[" inside a kept value must
    // not split that line in two.
    int headerPos = -1;
    const QString body = sectionText(text, section, true, &headerPos);
    int tailPos = -1;
    if (headerPos >= 0) {
        const int end = headerPos + body.size();
        // body stops before the line break, so the next "[" is one further. In "[A]\nx=1\n\n[B]"
        // the body has 8 characters and the tail starts at 9; the blank line between is dropped
        // here and put back by putBlock, so repeated writes do not pile up blank lines.
        tailPos = end < text.size() ? end + 1 : -1;
        const QStringList parts = body.split(QLatin1Char('\n'));
        for (int i = 1; i < parts.size(); ++i) {
            const QString &part = parts.at(i);
            // Blank lines go (a lone CR is the blank line of a CR LF text); comment lines and
            // other text stay as they were.
            if (part.trimmed().isEmpty())
                continue;
            const int equals = part.indexOf(QLatin1Char('='));
            // Each line with the key is replaced, duplicates too. A commented-out ";x=1" has the
            // key ";x" and is kept when "x" is written.
            if (equals >= 0
                && part.left(equals).trimmed().compare(trimmedKey, Qt::CaseInsensitive) == 0) {
                block += newLine;
                found = true;
            } else {
                block += part + QLatin1Char('\n');
            }
        }
    }
    // A new key goes to the end of the section, or becomes the first line of a new one when the
    // header was missing.
    if (!found)
        block += newLine;
    return putBlock(text, headerPos, tailPos, block);
}
