/*
 * Turns type names, numbers, byte texts and string lists into the text of traced calls, masking
 * list items that follow a password switch.
 */
#include "ZrCallTrace.h"

#include <QTextStream>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString ZrCallTraceDetail::demangledName(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    // A name that cannot be demangled is shown in its raw form.
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

QString ZrCallTraceDetail::quotedLatin1(const char *data, size_t size)
{
    return QLatin1Char('"') + QString::fromLatin1(data, int(size)) + QLatin1Char('"');
}

namespace {

template <typename T>
QString streamed(T value)
{
    QString text;
    QTextStream stream(&text, QIODevice::WriteOnly);
    stream << value;
    stream.flush();
    return text;
}

// A switch of the database tools that takes a password as its next argument.
bool isPasswordSwitch(const QString &argument)
{
    static const QString password = QStringLiteral("-password");
    const QString lower = argument.toLower();
    // Of the shortened forms, "-pas" matches, "-pa" is too short and "-port" is no beginning of
    // "-password".
    return lower == QLatin1String("-p") || (lower.size() >= 4 && password.startsWith(lower));
}

} // namespace

QString ZrCallTraceDetail::numberText(long long value)
{
    return streamed(qlonglong(value));
}

QString ZrCallTraceDetail::numberText(unsigned long long value)
{
    return streamed(qulonglong(value));
}

QString ZrCallTraceDetail::numberText(double value)
{
    return streamed(value);
}

QString ZrCallTraceDetail::stringListText(const QStringList &list)
{
    if (list.isEmpty())
        return QStringLiteral("{}");
    QStringList items = list;
    for (int i = 1; i < items.size(); ++i) {
        // Tests the untouched list: in items a switch may already read "***", and the item after
        // it would then stay visible.
        if (isPasswordSwitch(list[i - 1]))
            items[i] = QStringLiteral("***");
    }
    return QStringLiteral("{\"%1\"}").arg(items.join(QStringLiteral("\", \"")));
}
