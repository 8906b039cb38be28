/*
 * Checks how a header's column order, widths, visibility and sort indicator become XML and are
 * read back, and how that text is kept in a settings store. ZrHeaderViewSettings captures a header
 * or is applied to one, and ZrHeaderViewXmlSettings converts it to and from text. ZrHeaderView has
 * its own writer and reader, whose rules differ in places, such as for a missing visible
 * attribute. The extension connects a header to a stored setting and saves changes once
 * loadSettings() has been called. Python's ElementTree serves as an independent reader and writer.
 */
#include "ZrControlsTestSupport.h"
#include "ZrTestSupport.h"
#include "ZrHeaderView.h"
#include "ZrHeaderViewSettings.h"
#include "ZrHeaderViewSettingsExtension.h"
#include "ZrHeaderViewSettingsStore.h"
#include "ZrHeaderViewXmlSettings.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrSetting.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <stdexcept>

namespace {

// Runs python3 on a script, the text on its standard input; its standard output.
QString python(const QString &script, const QString &input = QString())
{
    QProcess process;
    process.start(ZrTest::python3(), {QStringLiteral("-c"), script});
    // The function returns text and cannot use ASSERT, so a failed start comes back as a message
    // that shows up in the caller's comparison.
    if (!process.waitForStarted())
        return QStringLiteral("python3 did not start");
    process.write(input.toUtf8());
    // The dump script reads its input to the end and would not go on without this.
    process.closeWriteChannel();
    process.waitForFinished();
    // Error output is appended, so a python traceback appears in the failed comparison instead of
    // an unexplained empty text.
    return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

// Every element with its attributes in document order, as python's ElementTree reads them.
const char kDumpScript[] = R"(
import sys, xml.etree.ElementTree as ET
root = ET.fromstring(sys.stdin.read())
for e in root.iter():
    print(e.tag, ' '.join('%s=%s' % kv for kv in e.attrib.items()))
)";

class HeaderFixture : public ZrWidgetTest
{
protected:
    HeaderFixture()
    {
        model.setColumnCount(3);
        header.setModel(&model);
        // Widths 100, 110 and 120 differ from one another, so a mix-up of columns shows in the
        // results.
        for (int i = 0; i < 3; ++i)
            header.resizeSection(i, 100 + 10 * i);
    }

    QStandardItemModel model;
    // Declared after the model and therefore destroyed before it.
    QHeaderView header {Qt::Horizontal};
};

// Writes a column as logicalIndex:position:width:visible, followed by the sort section and order,
// where 0 is ascending and 1 descending. For example, 2:0:90:1 is column 2 at position 0, 90 wide
// and shown.
QString describe(const ZrHeaderViewSettings &settings)
{
    QStringList parts;
    for (const ZrHeaderViewSettingsColumn &c : settings.columns())
        parts << QString("%1:%2:%3:%4").arg(c.logicalIndex).arg(c.position).arg(c.width).arg(c.visible);
    parts << QString("sort %1 %2").arg(settings.sortSection()).arg(int(settings.sortOrder()));
    return parts.join(' ');
}

// Turns both outcomes into text, so one comparison covers a wrong message as well as a missing
// exception.
std::string thrownMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "nothing thrown";
}

// Both readers use these two texts: this one for input that is not well-formed XML, the next for
// well-formed input with an unusable section, such as logicalIndex -1.
const char kBadStream[] = "Invalid xml stream to restore column settings in loadColumnState().";
const char kBadSection[] = "Invalid section found while restoring header settings in loadColumnState().";

} // namespace

TEST_F(HeaderFixture, SettingsWriterTextIsExactAndReadsBack)
{
    header.hideSection(1);
    header.setSortIndicator(2, Qt::DescendingOrder);
    // QHeaderView reports size 0 for a hidden section, so column 1 is captured with width 0 and
    // not with its 110.
    const ZrHeaderViewSettings captured(&header);
    const QString xml = ZrHeaderViewXmlSettings(captured).asXml();
    // Qt's stream writer opens a document without declaration with a line break.
    const QString expected = QStringLiteral(
        "\n"
        "<headerInfo>\n"
        "   <sections>\n"
        "      <section logicalIndex=\"0\" visible=\"true\" position=\"0\" width=\"100\"/>\n"
        "      <section logicalIndex=\"1\" visible=\"false\" position=\"1\" width=\"0\"/>\n"
        "      <section logicalIndex=\"2\" visible=\"true\" position=\"2\" width=\"120\"/>\n"
        "   </sections>\n"
        "   <sortInfo section=\"2\" order=\"desc\"/>\n"
        "</headerInfo>\n");
    EXPECT_EQ(xml.toStdString(), expected.toStdString());

    EXPECT_EQ(python(kDumpScript, xml).toStdString(),
              "headerInfo \n"
              "sections \n"
              "section logicalIndex=0 visible=true position=0 width=100\n"
              "section logicalIndex=1 visible=false position=1 width=0\n"
              "section logicalIndex=2 visible=true position=2 width=120\n"
              "sortInfo section=2 order=desc\n");

    EXPECT_EQ(describe(ZrHeaderViewXmlSettings(xml).asSettings()).toStdString(), describe(captured).toStdString());
}

TEST_F(HeaderFixture, ViewWriterPutsVisibleLastAndWritesRememberedWidths)
{
    ZrHeaderView view(Qt::Horizontal);
    view.setModel(&model);
    view.resizeSection(0, 70);
    view.resizeSection(2, 130);
    view.setSortIndicator(0, Qt::AscendingOrder);
    // Hidden with width memory, and without: the default size is written.
    view.setSectionHidden(2, true);
    // The qualified call goes past ZrHeaderView's own setSectionHidden(), so no width is
    // remembered for section 1. Section 2 was hidden through the class itself and is written with
    // its 130.
    view.QHeaderView::setSectionHidden(1, true);
    const QString xml = view.saveColumnState();
    // The default section size depends on the style, so the expected text takes it from the view.
    EXPECT_EQ(python(kDumpScript, xml).toStdString(),
              "headerInfo \n"
              "sections \n"
              "section logicalIndex=0 position=0 width=70 visible=true\n"
              "section logicalIndex=1 position=1 width=" + std::to_string(view.defaultSectionSize())
                  + " visible=false\n"
                    "section logicalIndex=2 position=2 width=130 visible=false\n"
                    "sortInfo section=0 order=asc\n");
    EXPECT_TRUE(xml.startsWith("\n<headerInfo>\n   <sections>\n      <section logicalIndex=\"0\" position=\"0\""))
        << xml.toStdString();
}

// The names of the root and the container do not matter, and section is matched in any letter
// case, while other is skipped. Column 1 therefore comes from the last element, and its width abc,
// not being a number, is read as 0.
TEST_F(HeaderFixture, PythonWrittenVariantsThroughBothReaders)
{
    // A document written by another program: other names, letter cases and a missing sortInfo.
    const QString script = R"(
import xml.etree.ElementTree as ET
root = ET.Element('state')
box = ET.SubElement(root, 'columns')
ET.SubElement(box, 'Section', logicalIndex='2', position='0', width='90', visible='true')
ET.SubElement(box, 'SECTION', logicalIndex='0', position='1', width='60')
ET.SubElement(box, 'other', logicalIndex='1', position='2', width='50')
ET.SubElement(box, 'section', logicalIndex='1', position='2', width='abc', visible='True')
print(ET.tostring(root, encoding='unicode'))
)";
    const QString xml = python(script).trimmed();
    // Also stops the test when python failed, because python() then returns an error text.
    ASSERT_TRUE(xml.startsWith("<state>")) << xml.toStdString();

    // Settings reader: missing visible means shown, "True" is not "false", no sortInfo is 0 ascending.
    EXPECT_EQ(describe(ZrHeaderViewXmlSettings(xml).asSettings()).toStdString(),
              "2:0:90:1 0:1:60:1 1:2:0:1 sort 0 0");

    // View reader: shown only for exactly "true".
    ZrHeaderView view(Qt::Horizontal);
    view.setModel(&model);
    // Unlike the settings reader's fallback of 0 ascending, so an overwritten indicator would be
    // noticed.
    view.setSortIndicator(1, Qt::DescendingOrder);
    view.loadColumnState(xml, true);
    EXPECT_EQ(view.logicalIndex(0), 2);
    EXPECT_EQ(view.logicalIndex(1), 0);
    EXPECT_FALSE(view.isSectionHidden(2));
    EXPECT_EQ(view.sectionSize(2), 90);
    // Column 0 has no visible attribute and column 1 says True. The settings reader shows both,
    // this reader hides both.
    EXPECT_TRUE(view.isSectionHidden(0));
    EXPECT_TRUE(view.isSectionHidden(1));
    // No sortInfo: the indicator stays.
    EXPECT_EQ(view.sortIndicatorSection(), 1);
    EXPECT_EQ(view.sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(HeaderFixture, SortInfoRules)
{
    struct Case
    {
        const char *xml;
        // The expected describe() text. It has no column parts, because none of the texts has a
        // section element inside the root's first child, the container.
        const char *settings;
    };
    // The order is compared exactly: ASC gives 1, descending, while a sortInfo without an order
    // gives 0, ascending.
    const Case cases[] = {
        // "ASC" is not "asc".
        {"<h><s/><sortInfo section=\"2\" order=\"ASC\"/></h>", "sort 2 1"},
        {"<h><s/><sortInfo/></h>", "sort 0 0"},
        // sortInfo as the first child: it is the container, and still the sort indicator.
        {"<headerInfo><sortInfo section=\"1\" order=\"desc\"/><sections><section logicalIndex=\"0\"/></sections>"
         "</headerInfo>",
         "sort 1 1"},
        // Only the first sortInfo counts, wherever it is; "SortInfo" is another name.
        {"<h><s><SortInfo section=\"2\"/></s><x><sortInfo section=\"1\"/></x><sortInfo section=\"2\"/></h>",
         "sort 1 0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(ZrHeaderViewXmlSettings(QString(c.xml)).asSettings()).toStdString(), c.settings) << c.xml;
}

TEST_F(HeaderFixture, BadTextsThrowTheFixedMessages)
{
    struct Case
    {
        const char *xml;
        const char *message;
    };
    const Case cases[] = {
        {"", kBadStream},
        {"<headerInfo><sections>", kBadStream},
        {"<a/><b/>", kBadStream},
        {"<h><s><section logicalIndex=\"-1\"/></s></h>", kBadSection},
        // The whole text is read first: a later syntax error wins over a bad section.
        {"<h><s><section logicalIndex=\"-1\"/></s></h", kBadStream},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(thrownMessage([&] { ZrHeaderViewXmlSettings(QString(c.xml)).asSettings(); }), c.message) << c.xml;
        if (*c.xml == '\0')
            continue;
        // A new view for each text, so that one failed load cannot influence the next.
        ZrHeaderView view(Qt::Horizontal);
        view.setModel(&model);
        EXPECT_EQ(thrownMessage([&] { view.loadColumnState(c.xml, true); }), c.message) << c.xml;
    }
    // The view reader takes an empty text as nothing to do.
    ZrHeaderView view(Qt::Horizontal);
    view.setModel(&model);
    EXPECT_EQ(thrownMessage([&] { view.loadColumnState(QString(), true); }), "nothing thrown");
}

TEST_F(HeaderFixture, ApplyingSortsByPositionAndUsesTheDefaultForWidthZero)
{
    // The fields are visible, logicalIndex, position and width. The list is deliberately not in
    // position order: positions 2, 0 and 1 for columns 0, 1 and 2 must give the visual order 1, 2,
    // 0.
    const QList<ZrHeaderViewSettingsColumn> columns {
        {true, 0, 2, 50},
        {false, 1, 0, 70},
        {true, 2, 1, 0},
    };
    ZrHeaderViewSettings(columns, 2, Qt::DescendingOrder).applyTo(&header);
    EXPECT_EQ(header.logicalIndex(0), 1);
    EXPECT_EQ(header.logicalIndex(1), 2);
    EXPECT_EQ(header.logicalIndex(2), 0);
    EXPECT_EQ(header.sectionSize(0), 50);
    EXPECT_EQ(header.sectionSize(2), header.defaultSectionSize());
    EXPECT_TRUE(header.isSectionHidden(1));
    EXPECT_EQ(header.sortIndicatorSection(), 2);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);

    // A section that is shown but has size 0 is captured as hidden.
    QHeaderView other(Qt::Horizontal);
    other.setModel(&model);
    other.setMinimumSectionSize(0);
    other.resizeSection(0, 0);
    EXPECT_FALSE(ZrHeaderViewSettings(&other).columns().at(0).visible);
}

TEST_F(HeaderFixture, StoreKeepsTextsByKey)
{
    // Shared with the store, so the test can look at the raw text and plant its own.
    auto memory = std::make_shared<ZrInMemorySettingsStore>();
    ZrHeaderViewSettingsStore store(memory);
    EXPECT_FALSE(store.settings("grid").has_value());
    const ZrHeaderViewSettings captured(&header);
    store.setSettings("grid", captured);
    EXPECT_EQ(memory->stringValue("grid").value().toStdString(), ZrHeaderViewXmlSettings(captured).asXml().toStdString());
    EXPECT_EQ(describe(store.settings("grid").value()).toStdString(), describe(captured).toStdString());
    // A key with an empty text is not a missing key: settings() parses it and throws, where an
    // unknown key gives an empty optional.
    memory->setString("bad", QString());
    EXPECT_EQ(thrownMessage([&] { store.settings("bad"); }), kBadStream);
}

TEST_F(HeaderFixture, ExtensionSavesChangesAndRestoresItsDefaults)
{
    auto memory = std::make_shared<ZrInMemorySettingsStore>();
    ZrHeaderViewSettingsExtension extension(&header, ZrSetting("h", memory), false);
    header.resizeSection(0, 55);
    EXPECT_FALSE(memory->stringValue("h").has_value()) << "nothing is connected before the first load";

    // Nothing is stored yet, so the header keeps its 55. This first load takes the current state
    // as the defaults and starts the saving, but writes nothing itself.
    extension.loadSettings();
    EXPECT_FALSE(memory->stringValue("h").has_value());
    header.resizeSection(0, 66);
    // The save happens during resizeSection(), so no event loop has to run before this check.
    ASSERT_TRUE(memory->stringValue("h").has_value());
    EXPECT_EQ(ZrHeaderViewXmlSettings(*memory->stringValue("h")).asSettings().columns().at(0).width, 66);

    // A second load keeps the first defaults.
    extension.loadSettings();
    EXPECT_EQ(header.sectionSize(0), 66);
    // Returns to 55, the width at the first load, and not to the fixture's 100 or the stored 66.
    // The restored state is saved as well, as the last check shows.
    extension.restoreDefaults();
    EXPECT_EQ(header.sectionSize(0), 55);
    EXPECT_EQ(ZrHeaderViewXmlSettings(*memory->stringValue("h")).asSettings().columns().at(0).width, 55);
}

TEST_F(HeaderFixture, ExtensionRestoresDefaultSortingAndStoresBinary)
{
    auto memory = std::make_shared<ZrInMemorySettingsStore>();
    header.setSortIndicator(0, Qt::AscendingOrder);
    // A second header on the same model supplies a stored text whose sort, 2 descending, differs
    // from the tested header's 0 ascending.
    QHeaderView stored(Qt::Horizontal);
    stored.setModel(&model);
    stored.setSortIndicator(2, Qt::DescendingOrder);
    const QString storedText = ZrHeaderViewXmlSettings(ZrHeaderViewSettings(&stored)).asXml();
    memory->setBinary("h", storedText.toUtf8());

    // With both flags set, the header ends up with its own sort from before the load instead of
    // the stored one, and the text goes through the store's binary values.
    ZrHeaderViewSettingsExtension extension(&header, ZrSetting("h", memory), true, true);
    extension.loadSettings();
    EXPECT_EQ(header.sortIndicatorSection(), 0);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    // The stored text keeps the user's sort until the next save.
    EXPECT_EQ(memory->binaryValue("h").value(), storedText.toUtf8());

    // A width change is enough to trigger a save of the whole state, so the stored sort now
    // becomes 0 ascending too.
    header.resizeSection(1, 77);
    const QByteArray saved = memory->binaryValue("h").value();
    EXPECT_EQ(saved, ZrHeaderViewXmlSettings(ZrHeaderViewSettings(&header)).asXml().toUtf8());
}

TEST_F(HeaderFixture, ABadStoredTextThrowsLeavesTheHeaderAndKeepsSaving)
{
    auto memory = std::make_shared<ZrInMemorySettingsStore>();
    // The text breaks off after a complete section of width 10. The header must still have its 100
    // afterwards, so nothing may be applied before the whole text has been read.
    memory->setString("h", "<headerInfo><sections><section logicalIndex=\"0\" width=\"10\"/>");
    ZrHeaderViewSettingsExtension extension(&header, ZrSetting("h", memory), false);
    EXPECT_EQ(thrownMessage([&] { extension.loadSettings(); }), kBadStream);
    EXPECT_EQ(header.sectionSize(0), 100);

    // Saving was connected although the load threw, so this change replaces the broken text with a
    // readable one.
    header.resizeSection(0, 44);
    EXPECT_EQ(ZrHeaderViewXmlSettings(*memory->stringValue("h")).asSettings().columns().at(0).width, 44);
}
