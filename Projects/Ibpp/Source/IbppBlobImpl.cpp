/*
 * Implements reading and writing of Firebird blobs through the client library's segment calls. A
 * blob gets its id from Create or setId; Open needs that id, and Read, Write, Info, Close and
 * Cancel need an open handle. Save and Load run the whole cycle for a string and close the handle
 * when a step fails. Each object registers with its database, which calls invalidate before it
 * detaches, so the handle never outlives the attachment by that path. The flag m_writing decides
 * whether Read or Write is allowed and whether an abandoned blob is cancelled or closed.
 */
#include "IbppBlobImpl.h"

#include "IbppDatabaseImpl.h"
#include "IbppTransactionImpl.h"

#include <algorithm>

namespace IBPP {

namespace {

// Segments are limited to 16-bit lengths.
constexpr int kSegment = 32768;

} // namespace

BlobImpl::BlobImpl(Database database, Transaction transaction)
    : m_database(database)
    , m_transaction(transaction)
{
    this->database()->attach(this);
}

// Runs before the members are destroyed, so m_database still names the database that detach needs.
BlobImpl::~BlobImpl()
{
    invalidate();
    database()->detach(this);
}

DatabaseImpl *BlobImpl::database() const
{
    return static_cast<DatabaseImpl *>(m_database.intf());
}

TransactionImpl *BlobImpl::transaction() const
{
    return static_cast<TransactionImpl *>(m_transaction.intf());
}

// Ends the blob without reporting engine errors, because the status is not checked; that suits the
// destructor and the catch blocks. It does nothing when no handle is open, so repeated calls do no
// harm. m_hasId is left alone, and Save clears it itself.
void BlobImpl::invalidate()
{
    if (m_handle == 0)
        return;
    ISC_STATUS status[20];
    // A blob being written and not closed is discarded.
    if (m_writing)
        ClientLibrary::api().isc_cancel_blob(status, &m_handle);
    else
        ClientLibrary::api().isc_close_blob(status, &m_handle);
    m_handle = 0;
}

// The open handle belongs to the old id, so it is ended first; an unfinished write is discarded by
// that.
void BlobImpl::setId(const ISC_QUAD &id)
{
    invalidate();
    m_id = id;
    m_hasId = true;
}

void BlobImpl::requireOpen(const char *context) const
{
    if (m_handle == 0)
        throw LogicException(context, "The blob is not open");
}

void BlobImpl::Create()
{
    const char *context = "Blob::Create";
    if (m_handle != 0)
        throw LogicException(context, "The blob is already open");
    database()->requireConnected(context);
    transaction()->requireStarted(context);
    ISC_STATUS status[20];
    // The engine fills in both the handle and m_id. The flags change only after the check, so a
    // failed call does not mark the object as having an id.
    ClientLibrary::api().isc_create_blob2(status, database()->handle(), transaction()->handle(), &m_handle, &m_id, 0,
                                          nullptr);
    ClientLibrary::check(status, context, "isc_create_blob2 failed");
    m_hasId = true;
    m_writing = true;
}

void BlobImpl::Open()
{
    const char *context = "Blob::Open";
    if (m_handle != 0)
        throw LogicException(context, "The blob is already open");
    if (!m_hasId)
        throw LogicException(context, "The blob has no id");
    database()->requireConnected(context);
    transaction()->requireStarted(context);
    ISC_STATUS status[20];
    ClientLibrary::api().isc_open_blob2(status, database()->handle(), transaction()->handle(), &m_handle, &m_id, 0,
                                        nullptr);
    ClientLibrary::check(status, context, "isc_open_blob2 failed");
    // Needed because Close leaves m_writing as it was: after Create and Close it is still true,
    // and Read would refuse.
    m_writing = false;
}

void BlobImpl::Close()
{
    requireOpen("Blob::Close");
    ISC_STATUS status[20];
    ClientLibrary::api().isc_close_blob(status, &m_handle);
    // Cleared before the check, so that the object counts as closed even when the call fails and
    // throws.
    m_handle = 0;
    ClientLibrary::check(status, "Blob::Close", "isc_close_blob failed");
}

void BlobImpl::Cancel()
{
    requireOpen("Blob::Cancel");
    ISC_STATUS status[20];
    ClientLibrary::api().isc_cancel_blob(status, &m_handle);
    m_handle = 0;
    // The cancelled blob's id is no longer usable, so Open refuses until setId or Create supplies
    // another.
    m_hasId = false;
    ClientLibrary::check(status, "Blob::Cancel", "isc_cancel_blob failed");
}

int BlobImpl::Read(void *buffer, int size)
{
    requireOpen("Blob::Read");
    if (m_writing)
        throw LogicException("Blob::Read", "The blob is open for writing");
    if (size < 1)
        throw LogicException("Blob::Read", "No room in the buffer");
    unsigned short length = 0;
    ISC_STATUS status[20];
    // The length parameter has 16 bits, hence the cap: a size of 70000 asks for 65535 bytes, where
    // a bare cast would wrap to 4464.
    const ISC_STATUS code = ClientLibrary::api().isc_get_segment(
        status, &m_handle, &length, static_cast<unsigned short>(std::min(size, 65535)), static_cast<char *>(buffer));
    // isc_segment: the segment continues in the next read.
    if (code == isc_segstr_eof)
        return 0;
    // A partly read segment is reported through an error code, which check would turn into an
    // exception. With a buffer of 40 bytes, a segment of 100 arrives as 40, 40 and 20.
    if (code != isc_segment)
        ClientLibrary::check(status, "Blob::Read", "isc_get_segment failed");
    return length;
}

void BlobImpl::Write(const void *buffer, int size)
{
    requireOpen("Blob::Write");
    if (!m_writing)
        throw LogicException("Blob::Write", "The blob is open for reading");
    const char *bytes = static_cast<const char *>(buffer);
    ISC_STATUS status[20];
    // Splits the data into segments: 70000 bytes go out as 32768, 32768 and 4464. With a size of 0
    // no segment is written.
    for (int done = 0; done < size;) {
        const int chunk = std::min(size - done, kSegment);
        ClientLibrary::api().isc_put_segment(status, &m_handle, static_cast<unsigned short>(chunk), bytes + done);
        ClientLibrary::check(status, "Blob::Write", "isc_put_segment failed");
        done += chunk;
    }
}

void BlobImpl::Info(int *size, int *largest, int *segments)
{
    requireOpen("Blob::Info");
    const char items[] = {isc_info_blob_total_length, isc_info_blob_max_segment, isc_info_blob_num_segments};
    char result[64];
    ISC_STATUS status[20];
    ClientLibrary::api().isc_blob_info(status, &m_handle, sizeof items, items, sizeof result, result);
    ClientLibrary::check(status, "Blob::Info", "isc_blob_info failed");
    // Each answer item is one tag byte, a two-byte length and the value, so p moves on by 3 +
    // length. Null pointers skip their item, and an item missing from the answer leaves its output
    // unchanged.
    for (const char *p = result; p < result + sizeof result - 3 && *p != isc_info_end;) {
        const char item = *p;
        const int length = readInteger(p + 1, 2);
        const int value = readInteger(p + 3, length);
        p += 3 + length;
        if (item == isc_info_blob_total_length && size)
            *size = value;
        else if (item == isc_info_blob_max_segment && largest)
            *largest = value;
        else if (item == isc_info_blob_num_segments && segments)
            *segments = value;
    }
}

void BlobImpl::Save(const std::string &data)
{
    // Stays outside the try block: when a blob is already open, Create throws, and the handler
    // must not discard that blob.
    Create();
    try {
        Write(data.data(), static_cast<int>(data.size()));
        Close();
    } catch (...) {
        invalidate();
        m_hasId = false;
        throw;
    }
}

void BlobImpl::Load(std::string &data)
{
    Open();
    try {
        int size = 0;
        Info(&size, nullptr, nullptr);
        data.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (done < data.size()) {
            // One call returns at most one segment, so the loop goes on until the announced total
            // is reached or the blob ends.
            const int read = Read(&data[done], static_cast<int>(std::min<size_t>(data.size() - done, 65535)));
            if (read == 0)
                break;
            done += static_cast<size_t>(read);
        }
        // Trims the string to what was really read, in case the blob ended early.
        data.resize(done);
        Close();
    } catch (...) {
        invalidate();
        throw;
    }
}

Blob BlobFactory(Database database, Transaction transaction)
{
    // Called only for their check: an empty handle throws here, before the constructor uses the
    // database.
    databaseImpl(database, "BlobFactory");
    transactionImpl(transaction, "BlobFactory");
    return Blob(new BlobImpl(database, transaction));
}

} // namespace IBPP
