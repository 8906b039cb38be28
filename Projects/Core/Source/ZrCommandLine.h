#pragma once

#include "ZrClassInfo.h"
#include "ZrCoreExport.h"
#include "ZrICommandLine.h"
#include "ZrString.h"
#include "ZrWindowTypes.h"

#include <QStringList>

// A program's arguments, with questions about switches in the dash notation ("-x", "--name",
// optionally "=value") or the slash notation ("/name", optionally "=value").
class ZRCORE_EXPORT ZrCommandLine : public ZrICommandLine
{
    ZR_DECLARE_CLASSINFO(ZrCommandLine)

public:
    enum CommandSyntax { DashSyntax = 0, SlashSyntax = 1 };

    // Every non-null entry of argv, the program path included, decoded from the local 8-bit
    // code page.
    ZrCommandLine(int argc, char **argv, CommandSyntax syntax);
    ZrCommandLine(const QStringList &arguments, CommandSyntax syntax);
    ZrCommandLine(const ZrString &program, CommandSyntax syntax);
    ZrCommandLine(const ZrCommandLine &other);
    ZrCommandLine &operator=(const ZrCommandLine &other);
    ~ZrCommandLine() override;

    void currentProgram(ZrString &program) const override;
    void setProgram(const ZrString &program) override;
    int addValue(const ZrString &name, const ZrString &value) override;
    int addParameter(const ZrString &name) override;
    int parameterCount() const override;
    int parameter(int index, ZrString &argument) const override;
    int parameterValue(const ZrString &name, ZrString &value) const override;
    int hasParameter(const ZrString &name) const override;

    const ZrString &currentProgram() const;
    // Empty for an index outside the arguments.
    ZrString parameter(int index) const;
    // The value of the first matching switch; empty when none matches. The dash notation
    // compares case-sensitively and drops double quotes from the value; the slash notation
    // ignores case and keeps the value as it is.
    ZrString parameterValue(const ZrString &name) const;
    QStringList parameters() const;
    // Removes the first switch that matches case-sensitively; 1 when one was removed.
    int removeParameter(const ZrString &name);

    CommandSyntax syntax() const { return m_syntax; }

private:
    // The index of the first argument whose switch is the name, or -1.
    int findSwitch(const QString &name, Qt::CaseSensitivity sensitivity) const;
    QString switchText(const QString &name) const;

    CommandSyntax m_syntax;
    QStringList m_arguments;
    ZrString m_program;
};

// Hands a whole argument list to the main window of another running program of the suite as a
// WM_COPYDATA message (identifier 1135, UTF-16 arguments joined by U+0000), and unpacks it.
namespace ZrCommandLineDistributor {

constexpr ULONG_PTR kCopyDataIdentifier = 1135;

// The program whose executable file name the pattern matches exactly (ignoring case) and which
// lies in this program's folder; false when none is found or the message was not delivered.
ZRCORE_EXPORT bool sendCommandLine(const QString &pattern, const QStringList &arguments);
ZRCORE_EXPORT bool sendCommandLine(HWND window, const QStringList &arguments);

// True for a command-line message; then the list is replaced by its arguments when it carries
// any. The result is not written.
ZRCORE_EXPORT bool receiveCommandLine(const MSG *message, long *result, QStringList &arguments);

} // namespace ZrCommandLineDistributor
