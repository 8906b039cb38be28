#pragma once

#include "ZrCodeEditor.h"
#include "ZrControlsTestSupport.h"
#include "ZrModalDriver.h"

#include <QApplication>
#include <QImage>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <vector>

namespace ZrCodeEditorTesting {

// The protected parts of an editor, reachable for the tests.
template <typename Editor>
class Exposed : public Editor
{
public:
    using Editor::Editor;
    using Editor::getLineNumberArea;
    using Editor::updateGutter;
};

// The extra selections of one background colour, as (start, end) of each.
inline std::vector<std::pair<int, int>> spans(const QPlainTextEdit &editor, const QColor &colour)
{
    std::vector<std::pair<int, int>> result;
    for (const QTextEdit::ExtraSelection &selection : editor.extraSelections()) {
        if (selection.format.background().color() == colour
            && !selection.format.property(QTextFormat::FullWidthSelection).toBool())
            result.emplace_back(selection.cursor.selectionStart(), selection.cursor.selectionEnd());
    }
    return result;
}

// Full-width line highlights of one colour, as 1-based line numbers.
inline std::vector<int> lines(const QPlainTextEdit &editor, const QColor &colour)
{
    std::vector<int> result;
    for (const QTextEdit::ExtraSelection &selection : editor.extraSelections()) {
        if (selection.format.background().color() == colour
            && selection.format.property(QTextFormat::FullWidthSelection).toBool())
            result.push_back(selection.cursor.blockNumber() + 1);
    }
    return result;
}

// The vertical centre of a line in viewport (and gutter) coordinates.
inline int lineCentre(const QPlainTextEdit &editor, int line)
{
    const QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
    return editor.cursorRect(cursor).center().y();
}

inline bool containsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

// Counts the mouse presses that reach a widget (the gutter's ignored ones propagate to it).
class PressCounter : public QObject
{
public:
    int presses = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// A step of the modal window driver that answers a window of the type with the action.
template <typename Window>
ZrTest::ModalDriver::Step onModal(std::function<void(Window &)> action)
{
    return ZrTest::ModalDriver::Step(
        [action](QWidget *modal) {
            auto *window = qobject_cast<Window *>(modal);
            if (!window)
                return false;
            action(*window);
            return true;
        },
        QLatin1String(Window::staticMetaObject.className()));
}

} // namespace ZrCodeEditorTesting
