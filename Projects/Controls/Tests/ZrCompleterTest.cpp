/*
 * Compares ZrCompleter with a plain QCompleter by sending the same synthetic key event to the
 * popup of each. sendToPopup types a letter to open the popup, delivers one event to it and
 * returns an Outcome: whether the popup is still up, and which key events reached the line edit.
 * The tests build a new pair of completers for each case, so no popup state carries over from one
 * case to the next.
 */
#include "ZrCompleter.h"
#include "ZrControlsTestSupport.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using ZrCompleterTest = ZrWidgetTest;

// Records the key events the completer forwards to its widget (straight to event(), past filters).
class RecordingLineEdit : public QLineEdit
{
public:
    bool event(QEvent *e) override
    {
        // Noted before the base class runs, so an event counts even if QLineEdit ignores it.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride)
            seen.push_back(e->type());
        return QLineEdit::event(e);
    }
    std::vector<QEvent::Type> seen;
};

struct Outcome {
    bool popupVisible;
    std::vector<QEvent::Type> forwarded;
};

// Opens the completer's popup on a line edit, sends one key event to the popup view.
Outcome sendToPopup(QCompleter &completer, QEvent::Type type, Qt::Key key)
{
    RecordingLineEdit edit;
    edit.setCompleter(&completer);
    edit.show();
    edit.setFocus();
    // The word lists of both tests have entries starting with "a", so one letter is enough to open
    // the popup.
    QTest::keyClicks(&edit, "a");
    QAbstractItemView *popup = completer.popup();
    EXPECT_TRUE(popup->isVisible());
    // Typing the letter was recorded too; without this the list would not start at the event under
    // test.
    edit.seen.clear();
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &event);
    Outcome outcome {popup->isVisible(), edit.seen};
    // The completer belongs to the caller and outlives this local edit, so the two are parted
    // first.
    edit.setCompleter(nullptr);
    return outcome;
}

} // namespace

TEST_F(ZrCompleterTest, EscapeInAnyKeyEventHidesThePopupAndStillReachesTheCompleter)
{
    const QStringList words {"apple", "apricot", "avocado"};
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride}) {
        QCompleter reference(words);
        ZrCompleter completer(words);
        const Outcome expected = sendToPopup(reference, type, Qt::Key_Escape);
        const Outcome got = sendToPopup(completer, type, Qt::Key_Escape);
        EXPECT_FALSE(got.popupVisible) << type;
        // What the completer's own filter does with the event happens all the same.
        EXPECT_EQ(got.forwarded, expected.forwarded) << type;
    }
}

TEST_F(ZrCompleterTest, OtherKeysBehaveAsWithTheToolkitCompleter)
{
    auto model = std::make_unique<QStringListModel>(QStringList {"apple", "apricot"});
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride}) {
        // Down is a key the list itself can use, X is one that would be typed on.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_X}) {
            QCompleter reference(model.get());
            ZrCompleter completer(model.get());
            const Outcome expected = sendToPopup(reference, type, key);
            const Outcome got = sendToPopup(completer, type, key);
            EXPECT_EQ(got.popupVisible, expected.popupVisible) << type << " " << key;
            EXPECT_EQ(got.forwarded, expected.forwarded) << type << " " << key;
        }
    }
}
