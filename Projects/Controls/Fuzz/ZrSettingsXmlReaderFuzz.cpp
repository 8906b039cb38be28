// libFuzzer target for ZrSettingsXmlReader. The first byte picks the reading: bit 0 decodes the
// rest as Latin-1 instead of UTF-8, the other bits say in turn whether the next read takes a
// rectangle (1) or a window state (0). A rectangle read must keep its edges in order without
// overflowing; a state read must give only the window-state flags.
#include "ZrFuzzCheck.h"
#include "ZrSettingsXmlReader.h"

#include <QRect>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const char *text = reinterpret_cast<const char *>(data + 1);
    const int length = static_cast<int>(size - 1);
    ZrSettingsXmlReader reader(mode & 1 ? QString::fromLatin1(text, length) : QString::fromUtf8(text, length));

    constexpr int known = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowActive;
    for (int i = 0; i < 14 && !reader.atEnd(); ++i) {
        if ((mode >> (1 + i % 7)) & 1) {
            QRect rect;
            reader >> rect;
            ZrFuzzCheck(rect.right() >= rect.left() - 1);
            ZrFuzzCheck(rect.bottom() >= rect.top() - 1);
            ZrFuzzCheck(rect.width() >= 0 && rect.height() >= 0);
        } else {
            Qt::WindowState state = Qt::WindowNoState;
            reader >> state;
            ZrFuzzCheck((static_cast<int>(state) & ~known) == 0);
        }
    }
    return 0;
}
