#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>
#include <QStringView>

#include <map>

// Qt's case-insensitive order; finds take string views without copying.
struct ZrCaseInsensitiveLess
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// Every entry of an ini file read strictly (ZrIniFileReader): sections and keys compare without
// regard to case and keep the case of their first occurrence; a later value replaces an
// earlier one.
class CORVELLAINSTALLERLIB_EXPORT ZrIniDocument
{
public:
    using Section = std::map<QString, QString, ZrCaseInsensitiveLess>;
    using Sections = std::map<QString, Section, ZrCaseInsensitiveLess>;

    // Throws what ZrIniFileReader throws.
    explicit ZrIniDocument(const QString &fileName);

    // Null when the section or the key is missing; valid as long as the document lives.
    const QString *value(QStringView section, QStringView key) const;
    const Sections &sections() const { return m_sections; }

private:
    Sections m_sections;
};
