#pragma once

#include "ZrCoreExport.h"

#include <QString>
#include <QStringView>

#include <tuple>

// The suite's four-part version number: release major and minor, build major and minor.
class ZRCORE_EXPORT ZrVersion
{
public:
    ZrVersion() = default;
    ZrVersion(int releaseMajor, int releaseMinor, int buildMajor, int buildMinor);
    // Three values fill the first, second and fourth part: 7, 4, 9 is 7.4.0.9.
    ZrVersion(int releaseMajor, int releaseMinor, int buildMinor);
    // The form in which a file's version information is reported.
    ZrVersion(const std::tuple<short, short, short, short> &parts);

    // The version of the suite's programs.
    static ZrVersion APPLICATION();
    // Up to four dot-separated decimal parts; missing parts and parts that are no 32-bit
    // number are 0, text after a fourth dot is ignored.
    static ZrVersion Parse(const QStringView &text);

    // -1, 0 or 1, comparing the parts in order.
    int compare(const ZrVersion &other) const;

    int getReleaseMajor() const { return m_releaseMajor; }
    int getReleaseMinor() const { return m_releaseMinor; }
    int getBuildMajor() const { return m_buildMajor; }
    int getBuildMinor() const { return m_buildMinor; }

    // "7.4.0.9"
    QString complete() const;
    // "7.4.9": the build major part is not shown.
    QString readable() const;
    // "7.4"
    QString session() const;
    // "74"
    QString sessionMemory() const;

private:
    int m_releaseMajor = 0;
    int m_releaseMinor = 0;
    int m_buildMajor = 0;
    int m_buildMinor = 0;
};
