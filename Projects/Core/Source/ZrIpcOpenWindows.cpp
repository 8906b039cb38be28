/*
 * Builds one list from the windows of several programs, asking them in the order their factories
 * were added. Each factory yields an IPC object that is asked first for a count, then for ids,
 * types and names in buffers sized from that count. A program that fails a step is skipped and the
 * rest are still asked.
 */
#include "ZrIpcOpenWindows.h"

#include "ZrIIpcObject.h"

#include <algorithm>
#include <vector>

ZrIpcOpenWindows::ZrIpcOpenWindows(ZrIpcObjectFactory factory)
{
    m_factories.append(std::move(factory));
}

void ZrIpcOpenWindows::addIpcCallback(ZrIpcObjectFactory factory)
{
    m_factories.append(std::move(factory));
}

QList<std::shared_ptr<ZrOpenWindow>> ZrIpcOpenWindows::asList()
{
    QList<std::shared_ptr<ZrOpenWindow>> windows;
    for (const ZrIpcObjectFactory &factory : qAsConst(m_factories)) {
        ZrIIpcObject *object = factory();
        if (!object)
            continue;
        int count = 0;
        if (object->CallCountWindows(&count) != 0 || count <= 0)
            continue;
        // The count comes from another program: no list holds more, so nothing is asked for.
        if (count > ZrIIpcObject::kMaxWindows)
            continue;
        // Zero-filled: positions the answer leaves alone keep id 0 and make no window.
        std::vector<int> winIds(static_cast<size_t>(count) + 1, 0);
        std::vector<int> types(static_cast<size_t>(count) + 1, 0);
        // One block cut into equal slots: name i starts at i * kNameBufferSize. The pointers in
        // names lead into it, so it must not be resized before the names are read.
        std::vector<char> buffer(static_cast<size_t>(count) * ZrIIpcObject::kNameBufferSize, '\0');
        std::vector<char *> names(static_cast<size_t>(count));
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = buffer.data() + i * ZrIIpcObject::kNameBufferSize;
        if (object->CallWindowList(names.data(), winIds.data(), types.data(), count) != 0)
            continue;
        for (size_t i = 0; i < names.size(); ++i) {
            if (winIds[i] == 0)
                continue;
            const char *name = names[i];
            // strnlen stops at the slot's end, so a name that fills its slot without a terminator
            // does not run into the next.
            const QString text = QString::fromLocal8Bit(
                name, static_cast<int>(strnlen(name, ZrIIpcObject::kNameBufferSize)));
            windows.append(std::make_shared<ZrIpcOpenWindow>(static_cast<quint32>(winIds[i]),
                                                             types[i], text, factory));
        }
    }
    // Stable, so windows of equal type keep the order in which they were listed: types 2, 1, 2
    // become 1, 2, 2 with both 2s in their old order.
    std::stable_sort(windows.begin(), windows.end(), [](const auto &left, const auto &right) {
        return left->type() < right->type();
    });
    return windows;
}
