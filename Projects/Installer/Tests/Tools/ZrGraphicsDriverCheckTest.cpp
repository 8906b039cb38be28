/*
 * Checks the warning about outdated Intel graphics drivers, from the registry values up to the box
 * on the welcome page. A test writes adapters below ClassKey, then lists them, asks for a box or
 * shows the page, and compares the outcome. The box is due only if the provider matches exactly
 * and both version and date lie before those of the fixed driver, 26.20.100.7755 and 1-9-2020.
 * Adapters live in the registry and not in the fixture, so they have to be written before the code
 * under test reads them, and leftovers count.
 */
#include "ZrGraphicsDriverCheck.h"

#include "../Wizard/ZrPageTestSupport.h"
#include "ZrMessageBox.h"
#include "ZrRegistry.h"
#include "ZrWelcomePage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

namespace {

// Parent of the adapter keys; writeAdapter() adds the name, as in "...\0000".
const QString ClassKey =
    QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}");

// Driver values of one adapter; an unset field is no value at all.
struct Adapter
{
    // Unset and empty are different cases: an empty string is written as an empty value, while an
    // unset field leaves the value out of the key.
    std::optional<QString> provider;
    std::optional<QString> version;
    std::optional<QString> date;
    QString description = QStringLiteral("Intel(R) UHD Graphics 620");
    QString deviceId = QStringLiteral("pci\\ven_8086&dev_5917");
};

Adapter intel(const QString &version, const QString &date)
{
    // Fills the fields by position, so provider, version and date have to stay the first three
    // members of Adapter; description and deviceId keep their defaults.
    return {QStringLiteral("Intel Corporation"), version, date};
}

class ZrGraphicsDriverCheckTest : public ZrPageTest::PageTest
{
protected:
    static void clearAdapters()
    {
        // Needed between table rows that reuse one key: a row with an unset field writes nothing
        // for it, so the value of the row before would still be found.
        ZrRegistry::removePath(ZrIRegistry::HKEY_LOCAL_MACHINE, ClassKey, ZrIRegistry::KEY_ALL_ACCESS);
    }

    static void writeAdapter(const QString &name, const Adapter &adapter)
    {
        const QString path = ClassKey + QLatin1Char('\\') + name;
        // A failed ASSERT_TRUE leaves only this lambda, not writeAdapter(): the test is marked as
        // failed, but the remaining values are still written.
        const auto write = [&](const char *value, const QString &text) {
            ASSERT_TRUE(ZrRegistry::writeString(path, QLatin1String(value), text, ZrIRegistry::HKEY_LOCAL_MACHINE,
                                                ZrIRegistry::KEY_ALL_ACCESS));
        };
        write("DriverDesc", adapter.description);
        write("MatchingDeviceId", adapter.deviceId);
        if (adapter.provider)
            write("ProviderName", *adapter.provider);
        if (adapter.version)
            write("DriverVersion", *adapter.version);
        if (adapter.date)
            write("DriverDate", *adapter.date);
    }

    static QString screenshotPath(const QString &name)
    {
        const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Tools");
        // Succeeds as well when the folder is already there.
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name + QStringLiteral(".png");
    }
};

} // namespace

TEST_F(ZrGraphicsDriverCheckTest, BoxOnlyForIntelDriversOlderInVersionAndDate)
{
    const QString intelName = QStringLiteral("Intel Corporation");
    struct Case
    {
        Adapter adapter;
        bool box;
    };
    const Case cases[] = {
        {intel("26.20.100.7754", "1-8-2020"), true},
        {intel("26.20.100.7755", "1-8-2019"), false},
        {intel("26.20.100.7754", "1-9-2020"), false},
        {intel("27.20.100.8587", "12-1-2019"), false},
        {intel("26.20.100.7754", "1-10-2020"), false},
        // Groups compare as numbers: 9 < 26, 99 < 100.
        {intel("9.17.10.4459", "1-8-2019"), true},
        {intel("26.20.99.9999", "1-8-2019"), true},
        {intel("0026.020.0100.07754", "1-8-2019"), true},
        {intel("0000000000025.20.100.7754", "1-8-2019"), true},
        // A group beyond 32 bits matches nothing, even where it would wrap to an older number.
        {intel("25.20.100.99999999999", "1-8-2019"), false},
        {intel("4294967296.20.100.7754", "1-8-2019"), false},
        {intel("26.20.100", "1-8-2019"), false},
        {intel("26.20.100.7754.1", "1-8-2019"), false},
        {intel("26.20.100.7754 ", "1-8-2019"), false},
        {intel("26.20.1OO.7754", "1-8-2019"), false},
        {intel("26.20.100.7754\n", "1-8-2019"), false},
        {intel("+26.20.100.7754", "1-8-2019"), false},
        {intel(QStringLiteral("26.20.100.775\u0664"), "1-8-2019"), false},
        {intel("", "1-8-2019"), false},
        {intel("26.20.100.7754", "01-08-2020"), true},
        {intel("26.20.100.7754", "13-45-2019"), true},
        {intel("26.20.100.7754", "2020-01-08"), false},
        {intel("26.20.100.7754", "1/8/2020"), false},
        {intel("26.20.100.7754", "1-8-20"), false},
        {intel("26.20.100.7754", "123-8-2019"), false},
        {intel("26.20.100.7754", "1-8-2019\n"), false},
        {intel("26.20.100.7754", QStringLiteral("1-8-201\u0669")), false},
        {{intelName, QStringLiteral("26.20.100.7754"), std::nullopt}, false},
        {{intelName, std::nullopt, QStringLiteral("1-8-2019")}, false},
        {{QStringLiteral("INTEL CORPORATION"), QStringLiteral("26.20.100.7754"), QStringLiteral("1-8-2019")}, false},
        {{QStringLiteral("Intel Corporation "), QStringLiteral("26.20.100.7754"), QStringLiteral("1-8-2019")}, false},
        {{QStringLiteral("Intel"), QStringLiteral("26.20.100.7754"), QStringLiteral("1-8-2019")}, false},
        {{std::nullopt, QStringLiteral("26.20.100.7754"), QStringLiteral("1-8-2019")}, false},
    };
    for (const Case &c : cases) {
        clearAdapters();
        writeAdapter(QStringLiteral("0000"), c.adapter);
        // The box is never shown; the pointer deletes it at the end of the row.
        const std::unique_ptr<ZrMessageBox> box = CreateIntelGraphicsDriverBugMessageBoxIfNeeded(nullptr);
        EXPECT_EQ(box != nullptr, c.box) << c.adapter.provider.value_or("<none>").toStdString() << " "
                                         << c.adapter.version.value_or("<none>").toStdString() << " "
                                         << c.adapter.date.value_or("<none>").toStdString();
    }
}

TEST_F(ZrGraphicsDriverCheckTest, OnlyFourDigitSubkeysAreAdaptersVisitedInOrderUntilTheCallbackStops)
{
    QStringList visited;
    // Nothing has been written yet, so there is no class key and the callback must not run; if it
    // did, the text would show up in visited.
    ForEachDisplayAdapter([&](ZrRegistry &) {
        visited << QStringLiteral("called without a class key");
        return true;
    });
    EXPECT_TRUE(visited.isEmpty());

    const Adapter outdated = intel("26.20.100.7754", "1-8-2020");
    // None of these names is made of exactly four decimal digits. They all carry an outdated
    // driver, so accepting one by mistake would produce a box.
    for (const char *name : {"word", "000A", "00000", "123"})
        writeAdapter(QLatin1String(name), outdated);
    EXPECT_EQ(CreateIntelGraphicsDriverBugMessageBoxIfNeeded(nullptr), nullptr);

    Adapter first = outdated;
    first.description = QStringLiteral("first");
    Adapter second = outdated;
    second.description = QStringLiteral("second");
    // Written in falling order, so the expected rising order can't simply come from the order of
    // creation.
    writeAdapter(QStringLiteral("0010"), intel("27.20.100.8587", "1-8-2021"));
    writeAdapter(QStringLiteral("0001"), second);
    writeAdapter(QStringLiteral("0000"), first);

    ForEachDisplayAdapter([&](ZrRegistry &adapter) {
        // The last part of the path is the name of the subkey, such as "0000".
        visited << adapter.currentPath().section(QLatin1Char('\\'), -1);
        return true;
    });
    EXPECT_EQ(visited, QStringList({"0000", "0001", "0010"}));

    visited.clear();
    ForEachDisplayAdapter([&](ZrRegistry &adapter) {
        visited << adapter.currentPath().section(QLatin1Char('\\'), -1);
        // Returning false ends the walk, so 0001 and 0010 aren't visited.
        return false;
    });
    EXPECT_EQ(visited, QStringList({"0000"}));

    // Two outdated adapters: one box, for the first.
    const std::unique_ptr<ZrMessageBox> box = CreateIntelGraphicsDriverBugMessageBoxIfNeeded(nullptr);
    // Stops the test before the next line would use a null pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->detailedText().contains(QStringLiteral("DriverDesc:\t\tfirst\n")));
}

TEST_F(ZrGraphicsDriverCheckTest, TheBoxShowsTheAdapterAndTheFixedDriver)
{
    Adapter adapter = intel("26.20.100.7754", "1-8-2020");
    // The %1 would be replaced if the description were put in before a further arg() call, and the
    // <b> shows that the details keep markup as plain characters.
    adapter.description = QStringLiteral("Intel(R) HD Graphics %1 <b>");
    writeAdapter(QStringLiteral("0000"), adapter);
    // Opens the adapter's own key, as the box function reads its values from there and doesn't
    // search for an adapter.
    ZrRegistry key(ZrIRegistry::HKEY_LOCAL_MACHINE, ClassKey + QStringLiteral("\\0000"), ZrIRegistry::KEY_READ);
    QWidget parent;
    // The box deletes itself once finished, so the unique pointer has to let go of it, or it would
    // be deleted twice. QPointer doesn't own the box and turns null when it is gone.
    QPointer<ZrMessageBox> box = CreateIntelGraphicsDriverBugMessageBox(key, &parent).release();
    ASSERT_TRUE(box);

    EXPECT_EQ(box->parentWidget(), &parent);
    EXPECT_EQ(box->windowTitle(), "Corvella Roradi Installation-Assistent");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->textFormat(), Qt::RichText);
    EXPECT_EQ(box->text(), "<b><b>Warning</b> outdated drivers detected");
    EXPECT_TRUE(box->informativeText().startsWith(
        "Your Intel graphics card is using outdated drivers.<br/><br/>This can have a negative impact on the "
        "performance of Corvella Roradi services (increased CPU load).<br/><br/>You can install and use Corvella "
        "Roradi normally, but you should update the drivers of your Intel graphics card as soon as possible."
        "<br/><br/>You can find current drivers <a href=\"https://"));
    EXPECT_TRUE(box->informativeText().endsWith("\">directly at Intel</a>."));
    EXPECT_EQ(box->detailedText(), "Device found:\n"
                                   "MatchingDeviceId:\t\tpci\\ven_8086&dev_5917\n"
                                   "ProviderName:\t\tIntel Corporation\n"
                                   "DriverDesc:\t\tIntel(R) HD Graphics %1 <b>\n"
                                   "DriverVersion:\t\t26.20.100.7754\n"
                                   "DriverDate:\t\t1-8-2020\n"
                                   "\n"
                                   "The bug has been fixed as of this version:\n"
                                   "DriverVersion:\t\t26.20.100.7755\n"
                                   "DriverDate:\t\t1-9-2020");
    // This is the name Qt itself gives the label inside a message box. The label has to open links
    // by itself, as the text holds one to click.
    auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_TRUE(informative->openExternalLinks());
    EXPECT_TRUE(informative->textInteractionFlags() & Qt::LinksAccessibleByMouse);

    parent.resize(640, 480);
    parent.show();
    box->show();
    // Lets the windows be laid out and painted before the picture is taken.
    QApplication::processEvents();
    // The message box's default OK button alone; the details button is the box's own.
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_TRUE(box->grab().save(screenshotPath(QStringLiteral("DriverWarning"))));
    // Qt gives the details button the action role, while OK has the accept role. The click unfolds
    // the details for the second picture and leaves the box open.
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            button->click();
    }
    // The box grows when the details unfold; the new layout has to be in place before the next
    // picture.
    QApplication::processEvents();
    EXPECT_TRUE(box->grab().save(screenshotPath(QStringLiteral("DriverWarning-Details"))));

    // Finishing deletes it.
    box->button(QMessageBox::Ok)->click();
    // A deleteLater() is carried out by an event that processEvents() may leave waiting when no
    // event loop runs, so it is delivered here by name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

// The page looks at the registry anew each time it is shown and must return from show() without
// waiting for an answer.
TEST_F(ZrGraphicsDriverCheckTest, TheWelcomePageChecksOnEveryShowWithoutWaiting)
{
    Setup::ZrSettings settings(stWorkstationsInstall);
    ZrWelcomePage page(false, &settings, ZrPageTest::wizardTexts(), nullptr, QString(), QString());
    // Searches again on each call, because boxes come and go during the test.
    const auto boxes = [&] { return page.findChildren<ZrMessageBox *>(); };

    page.show();
    QApplication::processEvents();
    // No adapter has been written, so the first show has nothing to report.
    EXPECT_TRUE(boxes().isEmpty());
    page.hide();

    writeAdapter(QStringLiteral("0000"), intel("26.20.100.7754", "1-8-2020"));
    page.show();
    // No events are processed after show(), so the box has to exist by the time it returns.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first()->isVisible());
    // With a modal box the page behind it couldn't be used until the box was answered.
    EXPECT_EQ(boxes().first()->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Going back to the page opens a further box while the first is still open.
    page.hide();
    page.show();
    EXPECT_EQ(boxes().size(), 2);

    // The list is fetched once for the whole loop. Its pointers stay valid through the clicks,
    // since the boxes are deleted only when the line below delivers the pending events.
    for (ZrMessageBox *box : boxes())
        box->button(QMessageBox::Ok)->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes().isEmpty());
}
