/*
 * Drives the paste content chooser through its C++ function and its exported C function, with
 * clipboard content set by each test. Both calls wait on a modal window, so a ChooserAnswer has to
 * exist before the call; it notes what the window offers and then closes it. The last choice is
 * stored as a setting, which the tests write beforehand and read back from the tables. The fixture
 * fixes the locale codec to UTF-8 and restores the former one afterwards.
 */
#include "ZrBaseTestSupport.h"

#include "ZrBaseConversions.h"
#include "ZrChoosePasteContent.h"
#include "ZrListWidget.h"
#include "ZrSettings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCodec>

#include <cstring>
#include <dlfcn.h>
#include <functional>

namespace {

// A null argument leaves that format off the clipboard altogether, which is not the same as
// offering an empty text.
void setPasteClipboard(const char *plain, const char *html = nullptr, const char *rtf = nullptr)
{
    auto *data = new QMimeData;
    if (plain)
        data->setText(QString::fromUtf8(plain));
    if (html)
        data->setHtml(QString::fromUtf8(html));
    if (rtf)
        data->setData(QStringLiteral("text/rtf"), QByteArray(rtf));
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// Answers the chooser once it shows: keeps its entries and current row, lets the test change
// the choice, saves its picture and accepts or rejects it; count is the number of windows seen.
class ChooserAnswer
{
public:
    ChooserAnswer(const char *screenshot, bool accept, const std::function<void(ZrChoosePasteContent &)> &edit = {})
        : m_driver({ZrTest::ModalDriver::Step(
            [this, screenshot, accept, edit](QWidget *modal) {
                auto *window = qobject_cast<ZrChoosePasteContent *>(modal);
                // Returning false tells the driver that this window is not the one the step is
                // for.
                if (!window)
                    return false;
                // The state is recorded for the first window only, and before edit runs, so
                // currentRow is the preselected row and not the one the test picks. A further
                // window would still be closed.
                if (!m_seen) {
                    m_seen = true;
                    for (int row = 0; row < window->list()->count(); ++row) {
                        entries.append(window->list()->item(row)->text());
                        // One entry without an icon turns this false for good; an empty list
                        // leaves it true.
                        iconsShown = iconsShown && !window->list()->item(row)->icon().isNull();
                    }
                    currentRow = window->list()->currentRow();
                    if (edit)
                        edit(*window);
                    if (screenshot)
                        ZrBaseTest::screenshot(*window, screenshot);
                }
                if (accept)
                    window->accept();
                else
                    window->reject();
                return true;
            },
            QStringLiteral("the paste content chooser"))})
    {
    }

    int count() const { return m_driver.notices.size(); }
    QStringList entries;
    // An untouched -2 differs from the -1 of a list without a current row, so a chooser that never
    // opened cannot pass for an empty one.
    int currentRow = -2;
    bool iconsShown = true;

private:
    bool m_seen = false;
    // Declared last, so it is built after the fields its step writes to and destroyed before them.
    ZrTest::ModalDriver m_driver;
};

class ZrChoosePasteContentTest : public ZrBaseTest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Kept for TearDown. The byte counts expected from the exported function hold for UTF-8
        // only, so they must not depend on the machine's locale.
        m_codec = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    }

    void TearDown() override
    {
        QTextCodec::setCodecForLocale(m_codec);
        // The clipboard outlives the test, so its content is removed before the next one starts.
        QGuiApplication::clipboard()->clear();
        SettingsTest::TearDown();
    }

    QString lastChoice()
    {
        // Reads the tables directly and not through ZrSettings, so a value that was never written
        // cannot look stored. The "empty" case expects an empty string here.
        return m_databases.value(QStringLiteral("select v.value_int from sys_setting_values v join sys_setting_names n "
                                                "on n.id = v.id_setting_name where n.name = "
                                                "'base.choosePasteContentWin.lastChoice' and v.id_location = %1;")
                                     .arg(kSettingsUser));
    }

    QTextCodec *m_codec = nullptr;
};

} // namespace

TEST_F(ZrChoosePasteContentTest, OfferedFormatsLastChoiceAndCancel)
{
    const QString html = QStringLiteral("From Html-Format");
    const QString rtf = QStringLiteral("From Rtf-Format");
    const QString plain = QStringLiteral("As Plaintext");
    // In "rtf-missing" the stored 5 has no entry to match, so row 0 is preselected and accepting
    // stores 4. In "all-cancel" the stored 5 preselects row 1; the test moves to row 2 and
    // rejects, which gives format 1, empty content and an unchanged 5.
    const struct
    {
        const char *name;
        const char *plain;
        const char *html;
        const char *rtf;
        int storedBefore; // 0: none
        bool accept;
        int pickRow; // -1 keeps the preselected entry
        QStringList entries;
        int currentRow;
        int format;
        bool htmlContent; // else the plain text, or empty when rejected
        const char *storedAfter;
    } cases[] = {
        {"plain-only", "just text", nullptr, nullptr, 0, true, -1, {plain}, 0, 1, false, "1"},
        {"html-last", "bold", "<b>bold</b>", nullptr, 4, true, -1, {html, plain}, 0, 4, true, "4"},
        {"plain-last", "bold", "<b>bold</b>", nullptr, 1, true, -1, {html, plain}, 1, 1, false, "1"},
        {"rtf-missing", "bold", "<b>bold</b>", nullptr, 5, true, -1, {html, plain}, 0, 4, true, "4"},
        {"all-cancel", "bold", "<b>bold</b>", "{\\rtf1 bold}", 5, false, 2, {html, rtf, plain}, 1, 1, false, "5"},
        {"empty", nullptr, nullptr, nullptr, 0, true, -1, {}, -1, 1, false, ""},
    };
    for (const auto &c : cases) {
        // Without this a choice stored by the case before would preselect a row in the next one.
        other(QStringLiteral("delete from sys_setting_values;"));
        if (c.storedBefore)
            ASSERT_TRUE(ZrSettings::instance()->writeInt(QStringLiteral("base.choosePasteContentWin.lastChoice"),
                                                         c.storedBefore));
        setPasteClipboard(c.plain, c.html, c.rtf);
        // Taken before the chooser opens, from the same clipboard content that the call will read.
        const QString expectedHtml = ClipboardHtmlFragment();
        // The answer keeps only the pointer to this name, so the array has to outlive it.
        const QByteArray shot = QByteArray("Admin/ZrChoosePasteContent-") + c.name;
        const int pick = c.pickRow;
        ChooserAnswer answer(shot.constData(), c.accept, [pick](ZrChoosePasteContent &window) {
            if (pick >= 0)
                window.list()->setCurrentRow(pick);
        });
        // The old text must be gone afterwards even when the chooser is rejected or has nothing to
        // offer.
        QString content = QStringLiteral("old");
        const int format = ChoosePasteContent(content);
        EXPECT_EQ(answer.count(), 1) << c.name;
        EXPECT_EQ(answer.entries, c.entries) << c.name;
        EXPECT_EQ(answer.currentRow, c.currentRow) << c.name;
        EXPECT_TRUE(answer.iconsShown) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
        const QString expected
            = !c.accept ? QString() : c.htmlContent ? expectedHtml : QString::fromUtf8(c.plain ? c.plain : "");
        EXPECT_EQ(content, expected) << c.name;
        EXPECT_EQ(lastChoice(), QLatin1String(c.storedAfter)) << c.name;
    }
}

TEST_F(ZrChoosePasteContentTest, ExportedTwoCallsHandMultiByteTextOverWhole)
{
    using Get = int (*)(char *, int *);
    // Looks the function up by its plain C name among the libraries already loaded, as a caller
    // without the header would.
    const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "GetChoosePasteContent"));
    ASSERT_NE(get, nullptr);
    setPasteClipboard("\xc3\xa4\xe2\x82\xac" "x");
    int size = 0;
    {
        ChooserAnswer answer(nullptr, true);
        // The first call has no buffer: it shows the chooser and reports the size needed, here 2 +
        // 3 + 1 bytes of text and the closing zero.
        EXPECT_EQ(get(nullptr, &size), 1);
        EXPECT_EQ(answer.count(), 1);
    }
    // Bytes, not characters: ä and € take five.
    EXPECT_EQ(size, 7);
    QByteArray buffer(size, 'z');
    // No answer is waiting any more, so this call has to deliver the text chosen before without
    // opening a second chooser.
    EXPECT_EQ(get(buffer.data(), &size), 1);
    EXPECT_EQ(QByteArray(buffer.constData()), QByteArray("\xc3\xa4\xe2\x82\xac" "x"));

    // A short buffer ends before the character that does not fit whole.
    char shortBuffer[5];
    std::memset(shortBuffer, 'z', sizeof shortBuffer);
    // One of the five bytes is for the closing zero. Of the other four, ä takes two and € would
    // need three, so the text ends after ä.
    int shortSize = 5;
    EXPECT_EQ(get(shortBuffer, &shortSize), 1);
    EXPECT_EQ(QByteArray(shortBuffer), QByteArray("\xc3\xa4"));
    int none = 0;
    shortBuffer[0] = 'z';
    // With a size of 0 not even the closing zero may be written, so the first byte keeps its z.
    EXPECT_EQ(get(shortBuffer, &none), 1);
    EXPECT_EQ(shortBuffer[0], 'z');
}
