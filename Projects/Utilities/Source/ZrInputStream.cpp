/*
 * Builds the QByteArray reads and all peeks on top of the virtual read, seek, tell and remaining,
 * so a concrete stream gets them by supplying those. The strict variants check the remaining bytes
 * and then hand over to the relaxed ones, which clamp the count, allocate the array and fill it. A
 * peek is a real read followed by a seek back to the old position.
 */
#include "ZrInputStream.h"

#include "ZrException.h"

#include <QString>

#include <exception>
#include <limits>

namespace {

// How many bytes a sized read takes: the size, or all that remain when there is no size or
// less remains than it. Throws when that does not fit into a QByteArray.
size_t relaxedCount(const ZrInputStream &stream, const std::optional<size_t> &size,
                    const char *operation)
{
    const uint64_t remaining = stream.remaining();
    // With 40 bytes remaining, a size of 100 gives 40, a size of 10 gives 10, and no size gives
    // 40.
    const uint64_t count = (size && remaining >= *size) ? *size : remaining;
    // QByteArray is created with an int length below, so a larger count would be changed by the
    // cast.
    if (count > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        throw ZrIOException(__FILE__, __LINE__,
                            "%s Illegal parameter: size > maximum array size | Size: %llu",
                            operation, static_cast<unsigned long long>(count));
    return static_cast<size_t>(count);
}

} // namespace

ZrInputStream::ZrInputStream(ZrByteOrder byteOrder)
    : ZrStream(byteOrder)
{
}

ZrInputStream::ZrInputStream(const ZrByteUtilities::ZrSwapByteOrderInterface &converter)
    : ZrStream(converter)
{
}

QByteArray ZrInputStream::readSrict(const std::optional<size_t> &size)
{
    // Once this check has passed, the clamping in readRelaxed cannot shorten the count, so the
    // result has exactly the requested size.
    if (size && remaining() < *size)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrInputStream::read(const std::optional<size_t>&) Incomplete read: "
                            "Remaining < destinationSize");
    return readRelaxed(size);
}

QByteArray ZrInputStream::readRelaxed(const std::optional<size_t> &size)
{
    const size_t count = relaxedCount(*this, size, "ZrInputStream::read(const std::optional<size_t>&)");
    // The bytes need no initial value, since read either fills all of them or throws and the array
    // is dropped.
    QByteArray result(static_cast<int>(count), Qt::Uninitialized);
    read(result.data(), count);
    return result;
}

void ZrInputStream::peek(void *destination, size_t size) const
{
    // The position is restored before returning, so the stream looks unchanged to callers.
    auto *self = const_cast<ZrInputStream *>(this);
    const uint64_t original = tell();
    // Hands a seek error back as a value instead of throwing, so that it cannot displace an error
    // already caught from the read.
    const auto restore = [&]() noexcept -> std::exception_ptr {
        try {
            self->seek(static_cast<int64_t>(original), Begin);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    };
    const QString message = QStringLiteral("Failed to peek, original position: %1, destination size: %2")
                                .arg(original)
                                .arg(static_cast<qulonglong>(size));
    std::exception_ptr failure;
    try {
        self->read(destination, size);
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after a failed read too, because that read may have moved the position. If both fail,
    // the read error is the one reported.
    const std::exception_ptr seekFailure = restore();
    // A position that cannot be restored must not pass as a successful peek.
    if (!failure)
        failure = seekFailure;
    if (!failure)
        return;
    // Rethrown only to learn its type: a std::exception is passed on as the cause, while anything
    // else leaves just the message.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        throw ZrException("ZrInputStream::peek", __FILE__, __LINE__, e, message);
    } catch (...) {
        throw ZrException("ZrInputStream::peek", __FILE__, __LINE__, message);
    }
}

QByteArray ZrInputStream::peekSrict(const std::optional<size_t> &size) const
{
    if (size && remaining() < *size)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrInputStream::peek(const std::optional<size_t>&) Incomplete read: "
                            "Remaining < size");
    return peekRelaxed(size);
}

QByteArray ZrInputStream::peekRelaxed(const std::optional<size_t> &size) const
{
    const size_t count = relaxedCount(*this, size, "ZrInputStream::peek(const std::optional<size_t>&)");
    QByteArray result(static_cast<int>(count), Qt::Uninitialized);
    peek(result.data(), count);
    return result;
}
