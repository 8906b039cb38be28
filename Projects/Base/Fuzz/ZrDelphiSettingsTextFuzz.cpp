// libFuzzer target for the older generation's settings text. The first byte picks the reading:
// bit 0 decodes the rest as Latin-1 instead of UTF-8, bit 1 turns every LF into CR LF first (the
// lines the text really has). Every section must stand for a "[" line of the text, with the id
// looked up for its name, and every entry must be a whole "key=value" line of the text, in order.
#include "ZrDelphiSettingsText.h"
#include "ZrFuzzCheck.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = static_cast<int>(size - 1);
    QString text = mode & 1 ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
    if (mode & 2)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    QStringList asked;
    const QList<ZrDelphiSettingGroup> groups = ZrDelphiSettingsText::parse(text, [&asked](const QString &name) {
        asked.append(name);
        return static_cast<int>(qHash(name) & 0xffff);
    });

    const QString lineBreak = QStringLiteral("\r\n");
    const QStringList lines = text.split(lineBreak);
    int headers = 0;
    for (const QString &line : lines)
        headers += line.startsWith(QLatin1Char('[')) ? 1 : 0;
    ZrFuzzCheck(groups.size() == headers);
    ZrFuzzCheck(asked.size() == groups.size());

    // Entries are searched as whole lines, each after the one before.
    const QString framed = lineBreak + text + lineBreak;
    int position = 0;
    int entries = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const ZrDelphiSettingGroup &group = groups.at(i);
        const QString name = group.getName();
        ZrFuzzCheck(name == asked.at(i));
        ZrFuzzCheck(group.getId() == static_cast<int>(qHash(name) & 0xffff));
        ZrFuzzCheck(!name.contains(QLatin1Char('[')) && !name.contains(QLatin1Char(']')));
        for (const auto &setting : group.getSettings()) {
            const QString key = setting.first;
            const QString value = setting.second.toString();
            ZrFuzzCheck(!key.contains(QLatin1Char('=')) && !value.contains(QLatin1Char('=')));
            ZrFuzzCheck(!key.startsWith(QLatin1Char('[')));
            const QString line = lineBreak + key + QLatin1Char('=') + value + lineBreak;
            const int found = framed.indexOf(line, position);
            ZrFuzzCheck(found >= 0);
            position = found + line.size() - lineBreak.size();
            ++entries;
        }
    }
    ZrFuzzCheck(entries <= lines.size() - headers);
    return 0;
}
