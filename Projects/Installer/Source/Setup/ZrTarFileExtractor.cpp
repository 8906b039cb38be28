/*
 * Extracts the archives listed in the setup data file into a target folder. open reads the
 * directory and must succeed before extract, which opens the target, stacks a region source and an
 * ArchiveStream on the file and lets the nested Reader walk the tar entries. The Reader hands each
 * file, folder and long name back to the extractor, which maps the name to path components and
 * works relative to open folder descriptors. Handlers must consume an entry's data up to the block
 * boundary, because the next header is read from the same stream.
 */
#include "ZrTarFileExtractor.h"

#include "ZrArchiveStream.h"
#include "ZrCallTrace.h"
#include "ZrFileHelpers.h"
#include "ZrGuiThread.h"
#include "ZrHookPoints.h"
#include "ZrIniMerge.h"
#include "ZrLogger.h"
#include "ZrProcessesDialog.h"
#include "ZrSetupDataLocation.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Data moves in runs of whole blocks.
constexpr qint64 BufferSize = 256 * ZrTarBlockSize;

// The databases are reached through the server, which runs as root: nobody else reads the files.
constexpr int DatabaseFileMode = 0600;
constexpr mode_t DatabaseFolderMode = 0700;

// The names decide whether the restrictive database modes apply to the target folder and to what
// is extracted into it.
bool isDatabaseArchive(const QString &name)
{
    return name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UpgradeDatabase"), Qt::CaseInsensitive) == 0;
}

int openOutputFile(int folderFd, const char *name, int mode)
{
    // Only a new file: a hard link planted after the unlink is never written through.
    return ::openat(folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Repeats after partial writes and interrupted calls, so true means that all the bytes were
// accepted.
bool writeAll(int fd, const char *data, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

// Reads at an explicit position until the whole length is there; reaching the end of the file
// early counts as failure.
bool readFully(int fd, qint64 position, char *buffer, qint64 length)
{
    while (length > 0) {
        const ssize_t got = ::pread(fd, buffer, size_t(length), off_t(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        position += got;
        length -= got;
    }
    return true;
}

QString entryText(const QByteArray &name)
{
    return QFile::decodeName(name);
}

} // namespace

// Connects the generic tar reader to the extractor: entry hooks become traced calls of the owner's
// methods, while failures and progress become its signals. It holds only a reference to the owner
// and lives for one tarExtract call.
class ZrTarFileExtractor::Reader : public ZrTarStreamReader
{
public:
    Reader(ZrTarFileExtractor &owner, ZrArchiveStream &stream)
        : ZrTarStreamReader(stream)
        , m_owner(owner)
    {
    }
    using ZrTarStreamReader::readLongFileName;

protected:
    int extractFile(const QByteArray &name, ZrTarRecord &header) override
    {
        auto tarExtractFile = [this](const QByteArray &entry, ZrTarRecord &record) {
            return m_owner.tarExtractFile(entry, record);
        };
        return ZR_TRACED_CALL(s_logger, "ZrTarFileExtractor::tarExtract", tarExtractFile, name, header);
    }
    int extractDirectory(const QByteArray &name) override
    {
        auto tarExtractDir = [this](const QByteArray &entry) { return m_owner.tarExtractDir(entry); };
        return ZR_TRACED_CALL(s_logger, "ZrTarFileExtractor::tarExtract", tarExtractDir, name);
    }
    // Makes a round trip: the owner's longFileName calls readLongFileName on this same reader
    // through m_reader, which is why that base method is made public above.
    int longFileName(ZrTarRecord &header) override
    {
        auto longFileName = [this](ZrTarRecord &record) { return m_owner.longFileName(record); };
        return ZR_TRACED_CALL(s_logger, "ZrTarFileExtractor::tarExtract", longFileName, header);
    }
    // Only reports the failure as a translated text. Codes without a case of their own get the
    // file size text.
    void failed(int code, const QByteArray &name, char typeFlag) override
    {
        const QString &archive = m_owner.m_archiveName;
        switch (code) {
        case unsupportedType:
            emit m_owner.error(m_owner.text(LinkTypeText).arg(QChar::fromLatin1(typeFlag)).arg(archive));
            break;
        case invalidSize:
            emit m_owner.error(m_owner.text(FileNameText).arg(entryText(name), archive));
            break;
        case invalidChecksum:
            emit m_owner.error(m_owner.text(ChecksumText).arg(archive));
            break;
        default:
            emit m_owner.error(m_owner.text(FileSizeText).arg(entryText(name), archive));
            break;
        }
    }
    void progress(int blocks) override { emit m_owner.progMeter(blocks); }

private:
    ZrTarFileExtractor &m_owner;
};

ZrTarFileExtractor::ZrTarFileExtractor(const QString *wizardTexts, QObject *parent)
    : ZrFileExtractor(parent)
    , m_texts(wizardTexts)
{
}

ZrTarFileExtractor::~ZrTarFileExtractor()
{
    close();
}

bool ZrTarFileExtractor::open()
{
    // Opening again starts afresh: the old descriptor is closed and the lists and counters are
    // cleared, so a failed open leaves no archives from an earlier one.
    close();
    m_descriptors.clear();
    m_count = 0;
    m_writtenEntries = 0;
    m_totalSize = 0;
    const QString path = setupDataFilePath(QStringLiteral(".dat"));
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        emit error(tr("There are no archives to extract."));
        return true;
    }
    struct stat status {};
    // Anything but a regular file, or a failed fstat, counts as size 0, which
    // ReadSetupDataDirectory rejects before it reads.
    const qint64 fileSize = ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode) ? qint64(status.st_size) : 0;
    ZrSetupDataDirectory directory;
    const int fd = m_fd;
    const bool read = ReadSetupDataDirectory(
        fileSize, [fd](qint64 position, char *buffer, qint64 length) { return readFully(fd, position, buffer, length); },
        directory);
    if (!read) {
        // The file stays open until close or the destructor.
        emit error(tr("There are no archives appended to the Installer."));
        return true;
    }
    m_trailerPosition = directory.position;
    m_descriptors = std::move(directory.descriptors);
    m_count = int(m_descriptors.size());
    for (const ZrArchiveDescriptor &descriptor : m_descriptors)
        m_totalSize += descriptor.size;
    // The limit counts blocks, not bytes: archives of 1024 and 2048 bytes give 6.
    emit setLimit(int(m_totalSize / ZrTarBlockSize));
    return false;
}

void ZrTarFileExtractor::close()
{
    // The descriptor is reset afterwards, so open, the caller and the destructor can each call
    // this without closing twice.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int ZrTarFileExtractor::archiveCount() const
{
    return m_count;
}

QList<ZrArchiveInfo> ZrTarFileExtractor::archiveList() const
{
    QList<ZrArchiveInfo> list;
    for (const ZrArchiveDescriptor &descriptor : m_descriptors)
        list.append({QString::fromLocal8Bit(descriptor.name), descriptor.size});
    return list;
}

ZrFileExtractor::ErrorCode ZrTarFileExtractor::extract(const QString &archiveName, const QString &targetDirectory)
{
    m_archiveName = archiveName;
    m_targetDirectory = targetDirectory;
    // The comparison ignores case, and the first descriptor wins if two names match.
    const auto found = std::find_if(m_descriptors.begin(), m_descriptors.end(), [&](const ZrArchiveDescriptor &d) {
        return QString::fromLatin1(d.name).compare(archiveName, Qt::CaseInsensitive) == 0;
    });
    if (found == m_descriptors.end() || m_fd < 0) {
        // Never read an unknown archive from the directory block.
        emit error(text(FileSizeText).arg(QString(), archiveName));
        return ecReadError;
    }
    // A failed open is not reported here. openParent then returns a negative descriptor, so the
    // first file entry to be written meets the failure.
    m_targetFd = ::open(QFile::encodeName(targetDirectory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_databaseArchive = isDatabaseArchive(archiveName);
    if (m_databaseArchive && m_targetFd >= 0 && ::fchmod(m_targetFd, DatabaseFolderMode) != 0)
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrTarFileExtractor::extract",
               QStringLiteral("cannot narrow the mode of the folder: %1"), targetDirectory);
    // The mapper remembers the root folder of one archive, so it must start empty for the next.
    m_mapper.reset();
    m_buffer.resize(size_t(BufferSize));

    // The offset is negative and counts from the directory block: with the block at 10000 and an
    // offset of -4000 the region is [6000, 10000). It runs up to the block even when another
    // archive lies in between.
    ZrFileRegionSource source(m_fd, m_trailerPosition + found->offset, m_trailerPosition);
    ZrArchiveStream stream(source);
    m_stream = &stream;
    // Declared after the stream, so it runs first on each way out, exceptions included, and
    // m_stream is cleared before the object it points to is gone.
    struct Cleanup
    {
        ZrTarFileExtractor &self;
        ~Cleanup()
        {
            self.m_stream = nullptr;
            self.forgetParent();
            if (self.m_targetFd >= 0)
                ::close(self.m_targetFd);
            self.m_targetFd = -1;
        }
    } cleanup {*this};
    return ErrorCode(tarExtract());
}

void ZrTarFileExtractor::setMode(int mode)
{
    m_mode = mode;
}

void ZrTarFileExtractor::addExcludedPrefix(const QString &prefix)
{
    if (!m_excludedPrefixes.contains(prefix))
        m_excludedPrefixes.append(prefix);
}

void ZrTarFileExtractor::clearExcludedPrefixes()
{
    m_excludedPrefixes.clear();
}

// Sums the sizes before dividing, so partial blocks of several archives add up. Names without a
// descriptor contribute nothing.
int ZrTarFileExtractor::calculateLimit(const QStringList &archiveNames)
{
    quint64 sum = 0;
    for (const ZrArchiveDescriptor &descriptor : m_descriptors) {
        if (archiveNames.contains(QString::fromLatin1(descriptor.name)))
            sum += descriptor.size;
    }
    const int limit = int(sum / ZrTarBlockSize);
    emit setLimit(limit);
    return limit;
}

int ZrTarFileExtractor::tarExtract()
{
    // The reader is a local object; m_reader is valid only while readArchive runs, which is the
    // only time longFileName may be called.
    Reader reader(*this, *m_stream);
    m_reader = &reader;
    const int result = reader.readArchive();
    m_reader = nullptr;
    return result;
}

int ZrTarFileExtractor::longFileName(ZrTarRecord &header)
{
    return m_reader->readLongFileName(header);
}

int ZrTarFileExtractor::tarExtractFile(const QByteArray &name, ZrTarRecord &header)
{
    // A negative size marks an unusable header field and must be refused before it is used to skip
    // or read data.
    const qint64 size = ZrTar::entrySize(header);
    if (size < 0) {
        emit error(text(FileNameText).arg(entryText(name), m_archiveName));
        return ecInvalidSize;
    }
    // Exclusion looks at the name as stored in the archive, before mapping. The data is still
    // skipped so that the reader lands on the next header.
    if (isExcludedEntry(name)) {
        m_stream->skip(ZrTar::paddedSize(size));
        return ecNoError;
    }
    QList<QByteArray> components;
    // An empty list would mean the target folder itself, which cannot be written as a file.
    if (!m_mapper.map(name, components) || components.isEmpty()) {
        emit error(text(FileNameText).arg(entryText(name), m_archiveName));
        return ecInvalidSize;
    }
    const QByteArray &leaf = components.last();
    const int dot = leaf.lastIndexOf('.');
    const QByteArray suffix = dot >= 0 ? leaf.mid(dot + 1).toLower() : QByteArray();
    // The suffix was lowered above, so "old.DEL" also asks for the removal of "old". The entry's
    // own data is not written anywhere.
    if (suffix == "del") {
        const int result = deleteTarget(name, components, header);
        if (result == ecNoError)
            m_stream->skip(ZrTar::paddedSize(size));
        return result;
    }
    // In update and upgrade mode "app.ini" is written as "app.ini.new" and handed to
    // ApplyNewIniFile once complete, so the extraction does not overwrite the installed file
    // directly.
    const bool iniUpdate = (m_mode == 1 || m_mode == 2) && suffix == "ini";
    if (iniUpdate)
        components.last() += ".new";
    const QString path = outputPath(components);
    const QString nativePath = QDir::toNativeSeparators(path);
    emit extracting(nativePath, 0);

    const int mode = m_databaseArchive ? DatabaseFileMode : ZrTar::fileMode(header);
    int fd = -1;
    // Each pass resolves the parent folder and tries the open again. The loop ends with an open
    // file, with a cancel, or with fd still -1 after the user has confirmed to ignore the entry.
    for (;;) {
        const int folder = openParent(components);
        if (folder >= 0) {
            // A link or file in the way goes; a folder in the way makes the open fail.
            ::unlinkat(folder, components.last().constData(), 0);
            fd = ZR_TRACED_CALL(s_logger, "ZrTarFileExtractor::tarExtractFile", openOutputFile, folder,
                                components.last().constData(), mode);
        }
        // The umask may have removed bits from the mode given to openat; fchmod sets it exactly.
        if (fd >= 0) {
            ::fchmod(fd, mode_t(mode));
            break;
        }
        // Drops the cached folder so that a retry walks the path again and sees what the user has
        // changed meanwhile.
        forgetParent();
        using Decision = ZrProcessesDialog::UserDecision;
        Decision decision = Decision::cancel;
        runInGuiThreadAndWait([&] {
            decision = ShowProcessesDialog({nativePath}, {Decision::retry, Decision::cancel, Decision::ignore});
        });
        if (decision == Decision::retry)
            continue;
        if (decision == Decision::cancel) {
            emit error(text(CannotCreateText).arg(path, m_archiveName));
            return ecCannotCreate;
        }
        int answer = 1;
        runInGuiThreadAndWait([&] { answer = askIgnoreCannotCreate(); });
        if (answer == 1)
            continue;
        emit error(text(CannotCreateText).arg(path, m_archiveName));
        break;
    }

    // Noted now because writeData closes the descriptor. For an ignored file it gets -1 and only
    // drains the data, which keeps the stream at the next header.
    const bool written = fd >= 0;
    const int result = writeData(fd, size, path);
    if (result != ecNoError)
        return result;
    if (iniUpdate && written) {
        if (!ApplyNewIniFile(QFile::encodeName(path).constData())) {
            emit error(text(WriteErrorText).arg(path.chopped(4), m_archiveName));
            return ecWriteError;
        }
        emit extracting(nativePath, 2);
    }
    if (written)
        ZrHookPoints::reach(ZrHookPoints::ExtractedEntry, ++m_writtenEntries);
    return ecNoError;
}

// Takes over fd and closes it on each return; -1 means read and discard. Progress left below a
// full batch is reported once the file is complete.
int ZrTarFileExtractor::writeData(int fd, qint64 size, const QString &path)
{
    int counter = 0;
    qint64 remaining = size;
    char *buffer = m_buffer.data();
    while (remaining > 0) {
        const qint64 wanted = std::min(ZrTar::paddedSize(remaining), BufferSize);
        const qint64 got = m_stream->read(buffer, wanted);
        countBlocks(counter, (got + ZrTarBlockSize - 1) / ZrTarBlockSize);
        // Cuts off the padding and any incomplete block. For 700 bytes left, 1024 are wanted and
        // 700 written; if only 600 arrive, 512 are written and the short read then ends in an
        // error.
        const qint64 useful = std::min(remaining, got / ZrTarBlockSize * ZrTarBlockSize);
        if (fd >= 0 && !writeAll(fd, buffer, useful)) {
            ::close(fd);
            emit error(text(WriteErrorText).arg(path, m_archiveName));
            return ecWriteError;
        }
        remaining -= useful;
        if (got < wanted) {
            if (fd >= 0)
                ::close(fd);
            emit error(text(FileSizeText).arg(path, m_archiveName));
            return ecReadError;
        }
    }
    // close can report a write error that was delayed until now, so its result decides too.
    if (fd >= 0 && ::close(fd) != 0) {
        emit error(text(WriteErrorText).arg(path, m_archiveName));
        return ecWriteError;
    }
    if (counter > 0)
        emit progMeter(counter);
    return ecNoError;
}

int ZrTarFileExtractor::deleteTarget(const QByteArray &name, QList<QByteArray> components, ZrTarRecord &)
{
    const QByteArray &leaf = components.last();
    const QByteArray base = leaf.left(leaf.lastIndexOf('.'));
    // Without this, ".del", "..del" and "...del" would yield an empty name, "." and "..", and the
    // removal would aim at the folder itself or its parent.
    if (base.isEmpty() || base == "." || base == "..") {
        emit error(text(FileNameText).arg(entryText(name), m_archiveName));
        return ecInvalidSize;
    }
    components.last() = base;
    const QString target = outputPath(components);
    const int folder = openParent(components);
    if (folder >= 0) {
        // On Linux unlinkat without AT_REMOVEDIR fails with EISDIR for a folder, which is then
        // removed with its content. A failure there is only logged and does not stop the
        // extraction.
        if (::unlinkat(folder, base.constData(), 0) != 0 && errno == EISDIR) {
            try {
                DeleteDirectoryAt(folder, base, ZrString(target), true);
            } catch (const std::exception &exception) {
                if (s_logger.canLog(ZrLogger::Debug))
                    s_logger.log(ZrLogger::Debug, "ZrTarFileExtractor::deleteTarget", __LINE__,
                                 QStringLiteral("Failed to remove folder: %1 (%2)")
                                     .arg(target, QString::fromLocal8Bit(exception.what())));
            }
        }
        // The signal depends on the target being absent now, not on who removed it, so it also
        // comes when there was nothing to delete.
        struct stat status {};
        if (::fstatat(folder, base.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            emit extracting(QDir::toNativeSeparators(target), 1);
    }
    // The cached parent may lie inside what was just removed: with "a/b/" cached, deleting the
    // top-level "a" does not replace the cache, and later files would go into a deleted folder.
    forgetParent();
    return ecNoError;
}

int ZrTarFileExtractor::tarExtractDir(const QByteArray &name)
{
    // An entry such as "Database/" names the archive, not a folder to create. The first one
    // becomes the mapper's root; a different archive name later is treated as an ordinary folder.
    if (isArchiveRootDirectory(name)) {
        const QByteArray root = name.left(name.size() - 1);
        if (!m_mapper.hasRoot())
            m_mapper.setRoot(root);
        if (m_mapper.root() == root)
            return ecNoError;
    }
    QList<QByteArray> components;
    if (!m_mapper.map(name, components)) {
        emit error(text(FileNameText).arg(entryText(name), m_archiveName));
        return ecInvalidSize;
    }
    emit progMeter(1);
    if (components.isEmpty())
        return ecNoError;
    // openParent does not create folders, so a parent must already exist or come earlier in the
    // archive.
    const int folder = openParent(components);
    if (folder < 0)
        return ecCannotCreateDirectory;
    const char *leaf = components.last().constData();
    const mode_t mode = m_databaseArchive ? DatabaseFolderMode : mode_t(0755);
    // As with files, the mode is set again because of the umask. On failure errno is read below,
    // so nothing that changes it may come in between.
    if (ZR_TRACED_CALL(s_logger, "ZrTarFileExtractor::tarExtractDir", ::mkdirat, folder, leaf, mode) == 0) {
        ::fchmodat(folder, leaf, mode, 0);
        return ecNoError;
    }
    struct stat status {};
    // An existing folder is fine. The check does not follow links, so a link to a folder is
    // refused like a file.
    if (errno != EEXIST || ::fstatat(folder, leaf, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode))
        return ecCannotCreateDirectory;
    if (m_databaseArchive) {
        // The database folders of an older installation are narrowed too, never through a link.
        const int existing = ::openat(folder, leaf, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (existing < 0 || ::fchmod(existing, mode) != 0)
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrTarFileExtractor::tarExtractDir",
                   QStringLiteral("cannot narrow the mode of the folder: %1"), entryText(name));
        if (existing >= 0)
            ::close(existing);
    }
    return ecNoError;
}

// Returns 0 for ignore and 1 for retry. Closing the box or pressing Escape counts as retry, so
// ignoring takes a deliberate click.
int ZrTarFileExtractor::askIgnoreCannotCreate()
{
    QMessageBox box(QMessageBox::Critical, tr("Corvella Installer"),
                    tr("When ignoring this issue, you really risk a defect installation. Du you really want to ignore?"));
    QPushButton *ignore = box.addButton(tr("ignore"), QMessageBox::AcceptRole);
    QPushButton *retry = box.addButton(tr("retry"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(retry);
    box.exec();
    return box.clickedButton() == ignore ? 0 : 1;
}

// Compares plain bytes, not path components: the prefix "Data/Log" also excludes
// "Data/Logs/a.txt", and an empty prefix excludes everything.
bool ZrTarFileExtractor::isExcludedEntry(const QByteArray &name) const
{
    for (const QString &prefix : m_excludedPrefixes) {
        if (name.startsWith(prefix.toLocal8Bit()))
            return true;
    }
    return false;
}

bool ZrTarFileExtractor::isArchiveRootDirectory(const QByteArray &name) const
{
    for (const ZrArchiveDescriptor &descriptor : m_descriptors) {
        if (name == QByteArray(descriptor.name) + '/')
            return true;
    }
    return false;
}

// Returns a descriptor that the caller must not close: m_targetFd belongs to extract and
// m_parentFd to the cache. It is negative, with errno set by the failed step, when a folder cannot
// be opened.
int ZrTarFileExtractor::openParent(const QList<QByteArray> &components)
{
    if (components.size() <= 1)
        return m_targetFd;
    // For "a/b/c.txt" the key is "a/b/"; consecutive files of one folder share it and skip the
    // walk.
    QByteArray key;
    for (int i = 0; i + 1 < components.size(); ++i)
        key += components[i] + '/';
    if (m_parentFd >= 0 && key == m_parentPath)
        return m_parentFd;
    forgetParent();
    int folder = m_targetFd;
    for (int i = 0; i + 1 < components.size(); ++i) {
        // Opening one component at a time applies O_NOFOLLOW to each; a single call with the whole
        // path would check only the last.
        const int next = ::openat(folder, components[i].constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close may overwrite errno, so the value from openat is put back for the caller.
        const int error = errno;
        if (folder != m_targetFd)
            ::close(folder);
        errno = error;
        if (next < 0)
            return -1;
        folder = next;
    }
    // At least one step was taken, so this is never m_targetFd, and forgetParent can close it
    // without losing the target folder.
    m_parentFd = folder;
    m_parentPath = key;
    return folder;
}

void ZrTarFileExtractor::forgetParent()
{
    if (m_parentFd >= 0)
        ::close(m_parentFd);
    m_parentFd = -1;
    m_parentPath.clear();
}

// Builds the path for messages, signals and the ini merge; files and folders are created through
// descriptors instead.
QString ZrTarFileExtractor::outputPath(const QList<QByteArray> &components) const
{
    QByteArray relative;
    for (const QByteArray &component : components)
        relative += '/' + component;
    return m_targetDirectory + QFile::decodeName(relative);
}

QString ZrTarFileExtractor::text(TextIndex index) const
{
    return m_texts ? m_texts[index] : QString();
}

// Sends progress in full batches to limit the number of signals and leaves the rest in the
// caller's counter.
void ZrTarFileExtractor::countBlocks(int &counter, qint64 blocks)
{
    counter += int(blocks);
    while (counter >= ZrTarStreamReader::ProgressBatch) {
        emit progMeter(ZrTarStreamReader::ProgressBatch);
        counter -= ZrTarStreamReader::ProgressBatch;
    }
}
