/*
 * Runs administrative tasks on a database server through the client library's services API. A task
 * method builds a request string, one action byte followed by tagged values, and start() hands it
 * to the attached service; query() reads answers and task output back. Connect comes first,
 * because start() and query() throw while the handle is zero. Shutdown and Restart return after
 * the task's output has ended, whereas StartBackup and StartRestore return as soon as the task is
 * started and leave its output to WaitMsg or Wait.
 */
#include "IbppServiceImpl.h"

#include <vector>

namespace IBPP {

namespace {

// Writes the tag, one length byte and the text, so a six-letter user name takes 8 bytes.
void appendShortString(std::string &block, char tag, const std::string &value, const char *context)
{
    // The length has a single byte: 256 would be stored as 0, and the text would then be read as
    // further tags.
    if (value.size() > 255)
        throw LogicException(context, "Parameter longer than 255 bytes");
    block += tag;
    block += static_cast<char>(value.size());
    block += value;
}

// Same layout as the short form but with two length bytes, so a 300-byte path takes 303 bytes.
void appendLongString(std::string &block, char tag, const std::string &value, const char *context)
{
    if (value.empty() || value.size() > 65535)
        throw LogicException(context, "A file name has 1 to 65535 bytes");
    block += tag;
    appendInteger(block, static_cast<uint32_t>(value.size()), 2);
    block += value;
}

// The server's shutdown and online actions store the database name in a one-byte clumplet.
void checkPropertiesDatabase(const std::string &databaseFile, const char *context)
{
    if (databaseFile.size() > 255)
        throw LogicException(context,
                             "Database path longer than 255 bytes: the server's shutdown and online actions cannot take it");
}

// Numbers have a fixed width and no length field: the tag and 4 bytes, 5 in all.
void appendNumber(std::string &block, char tag, uint32_t value)
{
    block += tag;
    appendInteger(block, value, 4);
}

// Translates the flags bit by bit, because the service API has its own values for them. brVerbose
// is left out here: StartBackup sends it as a tag of its own.
uint32_t backupOptions(BRF flags)
{
    uint32_t options = 0;
    if (flags & brIgnoreChecksums) options |= isc_spb_bkp_ignore_checksums;
    if (flags & brIgnoreLimbo) options |= isc_spb_bkp_ignore_limbo;
    if (flags & brMetadataOnly) options |= isc_spb_bkp_metadata_only;
    if (flags & brNoGarbageCollect) options |= isc_spb_bkp_no_garbage_collect;
    if (flags & brNonTransportable) options |= isc_spb_bkp_non_transportable;
    if (flags & brConvertExtTables) options |= isc_spb_bkp_convert;
    return options;
}

// Unlike backupOptions, this never returns 0, since either the replace or the create bit is always
// added.
uint32_t restoreOptions(BRF flags)
{
    uint32_t options = 0;
    if (flags & brMetadataOnly) options |= isc_spb_res_metadata_only;
    if (flags & brDeactivateIdx) options |= isc_spb_res_deactivate_idx;
    if (flags & brNoShadow) options |= isc_spb_res_no_shadow;
    if (flags & brNoValidity) options |= isc_spb_res_no_validity;
    if (flags & brPerTableCommit) options |= isc_spb_res_one_at_a_time;
    if (flags & brUseAllSpace) options |= isc_spb_res_use_all_space;
    // A restore either creates a new file or replaces the existing one.
    options |= (flags & brReplace) ? isc_spb_res_replace : isc_spb_res_create;
    return options;
}

} // namespace

// Only stores the login data; the server is first contacted in Connect.
ServiceImpl::ServiceImpl(const std::string &server, const std::string &user, const std::string &password)
    : m_server(server)
    , m_user(user)
    , m_password(password)
{
}

ServiceImpl::~ServiceImpl()
{
    // Disconnect throws when the detach fails, and an exception that left a destructor would end
    // the program.
    try {
        Disconnect();
    } catch (const std::exception &) {
        // The server may be gone already.
    }
}

void ServiceImpl::requireConnected(const char *context) const
{
    if (m_handle == 0)
        throw LogicException(context, "Service is not connected");
}

void ServiceImpl::Connect()
{
    const char *context = "Service::Connect";
    // A second Connect keeps the existing attachment; attaching again would overwrite its handle
    // and leave it open.
    if (m_handle != 0)
        return;
    // The two version bytes have to lead the block; the credentials follow as short strings, and
    // empty ones are left out.
    std::string spb;
    spb += static_cast<char>(isc_spb_version);
    spb += static_cast<char>(isc_spb_current_version);
    if (!m_user.empty())
        appendShortString(spb, isc_spb_user_name, m_user, context);
    if (!m_password.empty())
        appendShortString(spb, isc_spb_password, m_password, context);
    // Without a server name the local service manager is used; a server "dbhost" gives
    // "dbhost:service_mgr".
    const std::string name = m_server.empty() ? "service_mgr" : m_server + ":service_mgr";
    ISC_STATUS status[20];
    // The member is set only after the check, so a failed attach leaves the object disconnected
    // and Connect can be tried again.
    isc_svc_handle handle = 0;
    ClientLibrary::api().isc_service_attach(status, 0, name.c_str(), &handle, static_cast<unsigned short>(spb.size()),
                                            spb.data());
    ClientLibrary::check(status, context, "isc_service_attach failed");
    m_handle = handle;
}

void ServiceImpl::Disconnect()
{
    if (m_handle == 0)
        return;
    ISC_STATUS status[20];
    ClientLibrary::api().isc_service_detach(status, &m_handle);
    // Cleared before the check throws, so the object counts as disconnected even when the detach
    // failed, and the destructor does not repeat it.
    m_handle = 0;
    ClientLibrary::check(status, "Service::Disconnect", "isc_service_detach failed");
}

// Returns once the server has accepted the task, not when it is done. Errors carry the caller's
// context.
void ServiceImpl::start(const std::string &request, const char *context)
{
    requireConnected(context);
    ISC_STATUS status[20];
    ClientLibrary::api().isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()),
                                           request.data());
    ClientLibrary::check(status, context, "isc_service_start failed");
}

// Asks for one item. The answer is the item byte, two length bytes and then the text.
std::string ServiceImpl::query(char item, const char *context)
{
    requireConnected(context);
    std::vector<char> result(32000);
    ISC_STATUS status[20];
    ClientLibrary::api().isc_service_query(status, &m_handle, nullptr, 0, nullptr, 1, &item,
                                           static_cast<unsigned short>(result.size()), result.data());
    ClientLibrary::check(status, context, "isc_service_query failed");
    // An answer that opens with another byte counts as no data; the empty result is also what ends
    // Wait.
    if (result[0] != item)
        return std::string();
    // With a length of 12, the text is bytes 3 to 14 of the answer.
    const int length = readInteger(result.data() + 1, 2);
    return std::string(result.data() + 3, static_cast<size_t>(length));
}

void ServiceImpl::GetVersion(std::string &version)
{
    version = query(isc_info_svc_server_version, "Service::GetVersion");
}

void ServiceImpl::Shutdown(const std::string &databaseFile, DSM mode, int timeoutSeconds)
{
    const char *context = "Service::Shutdown";
    if (timeoutSeconds < 0)
        throw LogicException(context, "Negative time-out");
    checkPropertiesDatabase(databaseFile, context);
    // The action byte must come first, since it decides how the server reads the tags after it.
    std::string request(1, static_cast<char>(isc_action_svc_properties));
    appendLongString(request, isc_spb_dbname, databaseFile, context);
    // The mode selects the tag, and the time-out in seconds travels as that tag's value.
    switch (mode) {
    case dsForce: appendNumber(request, isc_spb_prp_shutdown_db, static_cast<uint32_t>(timeoutSeconds)); break;
    case dsDenyTrans:
        appendNumber(request, isc_spb_prp_deny_new_transactions, static_cast<uint32_t>(timeoutSeconds));
        break;
    case dsDenyAttach:
        appendNumber(request, isc_spb_prp_deny_new_attachments, static_cast<uint32_t>(timeoutSeconds));
        break;
    default: throw LogicException(context, "Unknown shutdown mode");
    }
    start(request, context);
    Wait();
}

void ServiceImpl::Restart(const std::string &databaseFile)
{
    const char *context = "Service::Restart";
    checkPropertiesDatabase(databaseFile, context);
    std::string request(1, static_cast<char>(isc_action_svc_properties));
    appendLongString(request, isc_spb_dbname, databaseFile, context);
    appendNumber(request, isc_spb_options, isc_spb_prp_db_online);
    start(request, context);
    Wait();
}

void ServiceImpl::StartBackup(const std::string &databaseFile, const std::string &backupFile, BRF flags)
{
    const char *context = "Service::StartBackup";
    std::string request(1, static_cast<char>(isc_action_svc_backup));
    appendLongString(request, isc_spb_dbname, databaseFile, context);
    appendLongString(request, isc_spb_bkp_file, backupFile, context);
    // With no option set the tag is omitted altogether.
    if (const uint32_t options = backupOptions(flags))
        appendNumber(request, isc_spb_options, options);
    // A bare tag without length or value; it makes the server report progress lines, which WaitMsg
    // then returns.
    if (flags & brVerbose)
        request += static_cast<char>(isc_spb_verbose);
    start(request, context);
}

// Both files are strings and their order is the reverse of StartBackup's, so swapped arguments
// still compile.
void ServiceImpl::StartRestore(const std::string &backupFile, const std::string &databaseFile, int pageSize,
                               BRF flags)
{
    const char *context = "Service::StartRestore";
    if (pageSize < 0)
        throw LogicException(context, "Negative page size");
    std::string request(1, static_cast<char>(isc_action_svc_restore));
    appendLongString(request, isc_spb_bkp_file, backupFile, context);
    appendLongString(request, isc_spb_dbname, databaseFile, context);
    // Zero sends no page size and leaves the choice to the server.
    if (pageSize > 0)
        appendNumber(request, isc_spb_res_page_size, static_cast<uint32_t>(pageSize));
    appendNumber(request, isc_spb_options, restoreOptions(flags));
    if (flags & brVerbose)
        request += static_cast<char>(isc_spb_verbose);
    start(request, context);
}

// The returned pointer refers to m_line and holds until the next WaitMsg call or the end of the
// object. A null pointer means there is no more output.
const char *ServiceImpl::WaitMsg()
{
    m_line = query(isc_info_svc_line, "Service::WaitMsg");
    // The task's output ends with an empty line.
    return m_line.empty() ? nullptr : m_line.c_str();
}

// Each query takes the next portion of output, at most one buffer full, until an empty one comes.
// The text is dropped, so WaitMsg cannot return it afterwards.
void ServiceImpl::Wait()
{
    while (!query(isc_info_svc_to_eof, "Service::Wait").empty()) {
    }
}

// The object is handed to the Service handle still unconnected; the caller has to call Connect.
Service ServiceFactory(const std::string &server, const std::string &user, const std::string &password)
{
    return Service(new ServiceImpl(server, user, password));
}

} // namespace IBPP
