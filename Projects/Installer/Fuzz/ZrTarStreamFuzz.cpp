// libFuzzer target: the tar header loop (long names, name checks) over a gzip or plain stream;
// data is discarded.
#include "ZrArchiveStream.h"
#include "ZrTarStream.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Stands in for a reader that writes to disk: contents are skipped, while names, modes and
// progress counts are checked. Bad input must come back as an error code; abort is kept for broken
// promises of the code under test.
class DiscardingReader : public ZrTarStreamReader
{
public:
    using ZrTarStreamReader::ZrTarStreamReader;

protected:
    int extractFile(const QByteArray &name, ZrTarRecord &header) override
    {
        const qint64 size = ZrTar::entrySize(header);
        if (size < 0)
            return invalidSize;
        if (!checkedMap(name))
            return invalidSize;
        const int mode = ZrTar::fileMode(header);
        // Only bits within 0755 may remain. 0644 passes; 0664 would abort because of its group
        // write bit.
        if (mode & ~0755)
            std::abort();
        // Tar fills contents up to whole 512-byte blocks, so the padding is skipped too; otherwise
        // the next header would be read from the wrong place.
        return stream().skip(ZrTar::paddedSize(size)) ? ok : readError;
    }
    int extractDirectory(const QByteArray &name) override
    {
        // The first "Program/" folder becomes the mapper's root and is not mapped itself. Once a
        // root is set, the same name goes through the mapper like others.
        if (name == "Program/" && !m_mapper.hasRoot()) {
            m_mapper.setRoot("Program");
            return ok;
        }
        return checkedMap(name) ? ok : invalidSize;
    }
    void failed(int, const QByteArray &name, char) override
    {
        if (name.size() > MaxLongNameLength)
            std::abort();
    }
    void progress(int blocks) override
    {
        if (blocks < 1 || blocks > ProgressBatch)
            std::abort();
    }

private:
    bool checkedMap(const QByteArray &name)
    {
        QList<QByteArray> components;
        // A refusal by the mapper is a valid answer; only names it accepts have their components
        // checked.
        if (!m_mapper.map(name, components))
            return false;
        for (const QByteArray &component : components) {
            if (component.isEmpty() || component == "." || component == ".." || component.contains('/')
                || component.contains('\\') || component.contains('\0'))
                std::abort(); // a component that could leave the target
        }
        return true;
    }

    ZrTarPathMapper m_mapper;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZrMemorySource source(reinterpret_cast<const char *>(data), qint64(size));
    ZrArchiveStream stream(source);
    DiscardingReader reader(stream);
    reader.readArchive();
    return 0;
}
