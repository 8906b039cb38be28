#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QStringView>

#include <array>
#include <optional>

// The installer's fixed line and name patterns, written out as whole-input matchers: no
// allocation, "\s" is the six ASCII blanks, "\d" the ASCII digits, "\w" ASCII letters, digits
// and "_".

// One group's place in the input; an unmatched group has an empty range and matched false.
struct ZrCapture
{
    int begin = 0;
    int end = 0;
    bool matched = false;

    QStringView text(QStringView input) const { return matched ? input.mid(begin, end - begin) : QStringView(); }
};

template <int Count>
struct ZrMatchResult
{
    bool matched = false;
    std::array<ZrCapture, Count> captures{};

    explicit operator bool() const { return matched; }
    const ZrCapture &operator[](int index) const { return captures[size_t(index)]; }
};

// Port settings of a lower-cased firebird.conf line: group 1 the service port, group 2 the
// auxiliary port.
struct CORVELLAINSTALLERLIB_EXPORT FirebirdPortLinePattern
{
    static constexpr const char *text = R"(\s*remoteserviceport\s*=\s*(\d+)|remoteauxport\s*=\s*(\d+)\s*)";
    static ZrMatchResult<3> match(QStringView input);
};

// Names of the installations' uninstall entries: group 1 the name, 2 its display form, 3 its
// key form, 4 the suffix with its hyphen, 5 the number.
struct CORVELLAINSTALLERLIB_EXPORT InstallationKeyPattern
{
    static constexpr const char *text = R"(((Corvella Roradi)|(CorvellaRoradi\.org))(-(\d+))?)";
    static ZrMatchResult<6> match(QStringView input);
};

// One ini line: group 1 a section name, 2 a key, 3 its value.
struct CORVELLAINSTALLERLIB_EXPORT IniLinePattern
{
    static constexpr const char *text = R"(\s*(?:\[(\w+)\]|(\w+)\s*=\s*([^;]*))?\s*(?:;.*)?)";
    static ZrMatchResult<4> match(QStringView input);
};

// The WireCrypt setting of firebird.conf: group 1 a set line, group 2 a commented-out one.
// "." takes every character, carriage return and line feed included.
struct CORVELLAINSTALLERLIB_EXPORT wireCryptLinePattern
{
    static constexpr const char *text = R"(^(?:(WireCrypt\s*=.*)|(#WireCrypt\s*=.*))$)";
    static ZrMatchResult<3> match(QStringView input);
};

CORVELLAINSTALLERLIB_EXPORT ZrMatchResult<4> MatchIniLine(QStringView line);

// The value of a run of ASCII digits; none when it is empty, holds another character or does
// not fit an int.
CORVELLAINSTALLERLIB_EXPORT std::optional<int> parseDecimalDigits(QStringView digits);
