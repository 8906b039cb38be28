/*
 * Lets a host edit strings through plain functions by treating the host's handle variable itself
 * as the storage of a ZrString. StringCreate constructs the string in those bytes, the other
 * functions reach it through stringAt, and StringDelete destroys it. A handle must therefore come
 * from StringCreate before it is used in an edit, a comparison or a copy.
 */
#include "ZrStringInterface.h"

#include "ZrString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

static_assert(sizeof(ZrString) == sizeof(ZrStringHandle) && alignof(ZrString) <= alignof(ZrStringHandle),
              "a handle variable holds one ZrString");

namespace {

ZrString &stringAt(ZrStringHandle *handle)
{
    return *std::launder(reinterpret_cast<ZrString *>(handle));
}

const ZrString &stringAt(const ZrStringHandle *handle)
{
    return *std::launder(reinterpret_cast<const ZrString *>(handle));
}

// Always copies, so a text that points into the string being edited stays valid.
QString fromHost(const char16_t *text, int length)
{
    if (!text)
        return length == -1 ? QString(QLatin1String("")) : QString();
    if (length < 0)
        length = int(std::char_traits<char16_t>::length(text));
    return QString(reinterpret_cast<const QChar *>(text), length);
}

} // namespace

ZrStringHandle StringCreate(const char16_t *text, int length)
{
    ZrStringHandle handle;
    // No destructor runs for this local, so the reference it holds leaves with the returned
    // pointer value.
    new (&handle) ZrString(fromHost(text, length));
    return handle;
}

// The handle arrives by value, so the host's variable keeps its old bits and must not be used as a
// string afterwards.
void StringDelete(ZrStringHandle handle)
{
    if (handle)
        stringAt(&handle).~ZrString();
}

int StringGetData(ZrStringHandle *handle, const char16_t **data)
{
    const ZrString &string = stringAt(handle);
    if (data)
        *data = reinterpret_cast<const char16_t *>(string.utf16());
    // Counts UTF-16 units, so a character outside the basic plane counts as 2.
    return string.size();
}

void StringSetData(ZrStringHandle *handle, const char16_t *text, int length)
{
    // The null test comes first because fromHost would turn a null text with length -1 into an
    // empty string, not a null one.
    stringAt(handle) = text ? fromHost(text, length) : QString();
}

void StringAppendData(ZrStringHandle *handle, const char16_t *text, int length)
{
    if (text)
        stringAt(handle).append(fromHost(text, length));
}

// A null text changes nothing. A position past the end pads with spaces: "x" at position 4 of "ab"
// gives "ab  x".
ZrStringHandle *StringInsertData(ZrStringHandle *handle, int position, const char16_t *text,
                                 int length)
{
    if (text)
        stringAt(handle).insert(position, fromHost(text, length));
    return handle;
}

// A count that runs past the end is cut off: removing 10 characters from position 1 of "abcd"
// leaves "a".
ZrStringHandle *StringRemoveData(ZrStringHandle *handle, int position, int count)
{
    stringAt(handle).remove(position, count);
    return handle;
}

int StringCompare(const ZrStringHandle *first, const ZrStringHandle *second, int caseInsensitive)
{
    return QString::compare(stringAt(first), stringAt(second),
                            caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// The destination must already hold a string, since the assignment releases its old block before
// sharing the source's.
ZrStringHandle *StringCopy(ZrStringHandle *destination, const ZrStringHandle *source)
{
    stringAt(destination) = stringAt(source);
    return destination;
}

char16_t *StringCloneData(const ZrStringHandle *handle)
{
    const ZrString &string = stringAt(handle);
    if (string.isEmpty())
        return nullptr;
    // Space for the terminating NUL is added on top: "abc" takes 6 bytes of text and 2 for the
    // NUL.
    const size_t bytes = size_t(string.size()) * sizeof(char16_t);
    auto *copy = static_cast<char16_t *>(std::malloc(bytes + sizeof(char16_t)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, string.utf16(), bytes);
    copy[string.size()] = u'\0';
    return copy;
}
