/*
 * Builds, parses, compares and formats four-part version numbers. The constructors all end in the
 * four-value one, and the text forms differ in which parts they show.
 */
#include "ZrVersion.h"

ZrVersion::ZrVersion(int releaseMajor, int releaseMinor, int buildMajor, int buildMinor)
    : m_releaseMajor(releaseMajor)
    , m_releaseMinor(releaseMinor)
    , m_buildMajor(buildMajor)
    , m_buildMinor(buildMinor)
{
}

ZrVersion::ZrVersion(int releaseMajor, int releaseMinor, int buildMinor)
    : ZrVersion(releaseMajor, releaseMinor, 0, buildMinor)
{
}

ZrVersion::ZrVersion(const std::tuple<short, short, short, short> &parts)
    : ZrVersion(std::get<0>(parts), std::get<1>(parts), std::get<2>(parts), std::get<3>(parts))
{
}

ZrVersion ZrVersion::APPLICATION()
{
    return ZrVersion(7, 4, 0, 9);
}

ZrVersion ZrVersion::Parse(const QStringView &text)
{
    int parts[4] = {0, 0, 0, 0};
    qsizetype start = 0;
    for (int &part : parts) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'), start);
        const QStringView piece = dot < 0 ? text.mid(start) : text.mid(start, dot - start);
        part = piece.toInt(nullptr, 10); // 0 when it is no number
        if (dot < 0)
            break;
        start = dot + 1;
    }
    return ZrVersion(parts[0], parts[1], parts[2], parts[3]);
}

int ZrVersion::compare(const ZrVersion &other) const
{
    // Tuples of references compare as numbers from the left, so 7.10 is above 7.9 and a later part
    // counts only when the earlier ones are equal.
    const auto mine = std::tie(m_releaseMajor, m_releaseMinor, m_buildMajor, m_buildMinor);
    const auto theirs = std::tie(other.m_releaseMajor, other.m_releaseMinor, other.m_buildMajor,
                                 other.m_buildMinor);
    if (mine < theirs)
        return -1;
    return theirs < mine ? 1 : 0;
}

QString ZrVersion::complete() const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_releaseMajor)
        .arg(m_releaseMinor)
        .arg(m_buildMajor)
        .arg(m_buildMinor);
}

QString ZrVersion::readable() const
{
    return QStringLiteral("%1.%2.%3").arg(m_releaseMajor).arg(m_releaseMinor).arg(m_buildMinor);
}

QString ZrVersion::session() const
{
    return QStringLiteral("%1.%2").arg(m_releaseMajor).arg(m_releaseMinor);
}

QString ZrVersion::sessionMemory() const
{
    return QString::number(m_releaseMajor) + QString::number(m_releaseMinor);
}
