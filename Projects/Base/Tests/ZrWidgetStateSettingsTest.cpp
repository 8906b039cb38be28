/*
 * Checks that widget state survives the trip to text or bytes and back: window geometry as XML,
 * combo box items as an XML list, expanded tree rows as a binary setting. It also covers the
 * exclusive choice in the attachment encoding widget. The plain tests call static functions or a
 * bare widget, without a settings store. The fixture's tests first register three user settings,
 * then let one object write through ZrSettings and compare the stored value, or what a second read
 * makes of it. One of them reads its results from the output of a separate probe process.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAttachmentEncoding.h"
#include "ZrComboBoxHistoryFromSettings.h"
#include "ZrExpandedStateStoragePersistentSetting.h"
#include "ZrGeometrySettings.h"
#include "ZrInfoAreaWidget.h"
#include "ZrProbeProgram.h"
#include "ZrRadioButton.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrStoredGeometryCases.h"
#include "ZrTreeView.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Serves as expected output and as input, so both directions are held to the same text. The output
// is compared character by character, so attribute order and spacing count. The numbers belong
// together: with 8 pixels left, right and below and 31 above, 800x600 becomes a frame of 816x639.
const char geometryText[]
    = "<widgetInfo><geometry x=\"8\" y=\"31\" width=\"800\" height=\"600\"/><frameGeometry x=\"0\" "
      "y=\"0\" width=\"816\" height=\"639\" maximized=\"false\"/></widgetInfo>";

} // namespace

TEST(ZrGeometrySettingsTest, GeneratedAndExtractedTexts)
{
    EXPECT_EQ(ZrGeometrySettings::generateGeometryData(QRect(8, 31, 800, 600),
                                                       QRect(0, 0, 816, 639), false),
              QLatin1String(geometryText));
    // A null widget gives an empty text, which callers can tell from a real one.
    EXPECT_TRUE(ZrGeometrySettings::generateGeometryData(nullptr).isEmpty());

    // Element names match in any case, but the attribute name and the value "true" must be lower
    // case: "Maximized" and "TRUE" read as false without making the text invalid. A missing width
    // turns the result to false and reads as 0, while the frame and the flag after it are still
    // taken. A text that breaks off keeps the rectangle completed before the break. Under a wrong
    // root element nothing is read.
    const struct
    {
        const char *text;
        bool ok;
        QRect geometry;
        QRect frame;
        bool maximized;
    } cases[] = {
        {geometryText, true, QRect(8, 31, 800, 600), QRect(0, 0, 816, 639), false},
        {"<WIDGETINFO><GEOMETRY x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><FRAMEGEOMETRY x=\"5\" "
         "y=\"6\" width=\"7\" "
         "height=\"8\" maximized=\"true\"/></WIDGETINFO>",
         true, QRect(1, 2, 3, 4), QRect(5, 6, 7, 8), true},
        {"<widgetInfo><geometry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><frameGeometry x=\"5\" "
         "y=\"6\" width=\"7\" "
         "height=\"8\" Maximized=\"true\"/></widgetInfo>",
         true, QRect(1, 2, 3, 4), QRect(5, 6, 7, 8), false},
        {"<widgetInfo><geometry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><frameGeometry x=\"5\" "
         "y=\"6\" width=\"7\" "
         "height=\"8\" maximized=\"TRUE\"/></widgetInfo>",
         true, QRect(1, 2, 3, 4), QRect(5, 6, 7, 8), false},
        {"<widgetInfo><geometry x=\"1\" y=\"2\" height=\"4\"/><frameGeometry x=\"5\" y=\"6\" "
         "width=\"7\" "
         "height=\"8\" maximized=\"true\"/></widgetInfo>",
         false, QRect(1, 2, 0, 4), QRect(5, 6, 7, 8), true},
        {"<widgetInfo><geometry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/><frameGeometry x=\"5\" "
         "y=\"6\" wid",
         false, QRect(1, 2, 3, 4), QRect(), false},
        {"<other><geometry x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></other>", false, QRect(),
         QRect(), false},
        {"", false, QRect(), QRect(), false},
        {"not xml", false, QRect(), QRect(), false},
    };
    for (const auto &c : cases) {
        // The outputs start with values that no row expects, so the comparisons also prove that a
        // failed extraction overwrites them: "not xml" must leave null rectangles and false, not
        // 9,9,9,9 and true.
        QRect geometry(9, 9, 9, 9);
        QRect frame(9, 9, 9, 9);
        bool maximized = true;
        EXPECT_EQ(ZrGeometrySettings::extractGeometryData(QLatin1String(c.text), geometry, frame,
                                                          maximized),
                  c.ok)
            << c.text;
        EXPECT_EQ(geometry, c.geometry) << c.text;
        EXPECT_EQ(frame, c.frame) << c.text;
        EXPECT_EQ(maximized, c.maximized) << c.text;
    }
}

// Stored numbers are outside input: they are kept within a widget's limits, so that no edge of
// the rectangle overflows, and ordinary values come back as they were.
TEST(ZrGeometrySettingsTest, StoredExtremesAreBoundedAndOrdinaryValuesKept)
{
    for (const ZrTest::StoredGeometryCase &c : ZrTest::s_storedGeometryCases) {
        SCOPED_TRACE(c.text());
        // Filled in once and then put into both elements, because arg() replaces every %1.
        // Geometry and frame therefore share one expected rectangle.
        const QString rect = QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"").arg(c.x, c.y, c.width, c.height);
        QRect geometry;
        QRect frame;
        bool maximized = true;
        // An empty expected rectangle marks a row whose text has to be refused; the outputs must
        // then be empty as well.
        EXPECT_EQ(ZrGeometrySettings::extractGeometryData(
                      QStringLiteral("<widgetInfo><geometry %1/><frameGeometry %1 maximized=\"false\"/></widgetInfo>").arg(rect),
                      geometry, frame, maximized),
                  !c.expected.isEmpty());
        EXPECT_EQ(geometry, c.expected);
        EXPECT_EQ(frame, c.expected);
        EXPECT_FALSE(maximized);
    }
}

TEST(ZrGeometrySettingsTest, ApplyToWidgets)
{
    // A QWidget can't be created without a QApplication, and this test has no fixture to provide
    // one.
    ZrBaseTest::application();
    QWidget window;
    window.resize(300, 200);
    window.show();
    // The frame margins measured further down are only dependable once the window system has shown
    // the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(ZrGeometrySettings::applyGeometryData(nullptr, QLatin1String(geometryText)));
    // Text without rectangles is refused, and the window keeps the size it had.
    EXPECT_FALSE(ZrGeometrySettings::applyGeometryData(&window, QStringLiteral("<widgetInfo/>")));
    EXPECT_EQ(window.size(), QSize(300, 200));

    // Frame and geometry are deliberately the same rectangle here, so the two apply functions must
    // lead to different inner sizes.
    const QString maximized = ZrGeometrySettings::generateGeometryData(
        QRect(40, 50, 320, 240), QRect(40, 50, 320, 240), true);
    ASSERT_TRUE(ZrGeometrySettings::applyGeometryData(&window, maximized));
    EXPECT_EQ(window.geometry(), QRect(40, 50, 320, 240));
    // Applying the plain geometry leaves the maximized flag in the text unused; only the frame
    // variant below acts on it.
    EXPECT_FALSE(window.isMaximized());

    // Both rectangles are taken before the call, since their difference is the space the
    // decoration needs.
    const QRect frameBefore = window.frameGeometry();
    const QRect before = window.geometry();
    ASSERT_TRUE(ZrGeometrySettings::applyFrameGeometryData(&window, maximized));
    // The stored frame size includes the decoration, so the inner size is smaller by the margins:
    // with margins of 16 and 39 pixels, 320x240 would leave 304x201. This has to be checked before
    // the wait below, because the maximized window takes another size.
    EXPECT_EQ(window.geometry().size(),
              QSize(320 - (frameBefore.width() - before.width()),
                    240 - (frameBefore.height() - before.height())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 10000));
}

namespace {

// Gives each test its own registered settings, and short helpers to look at the stored text or
// replace it behind the tested object's back.
class ZrWidgetStateSettingsTest : public ZrBaseTest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // settings would be used after a failed start.
        if (HasFatalFailure())
            return;
        ZrSettings *settings = ZrSettings::instance();
        // Names must be registered before use; writing under an unregistered one fails, as the
        // geometry test shows. The default value differs in type: the first two settings hold
        // text, the expanded state holds bytes.
        settings->useSetting(QStringLiteral("t.geometry"), ZrSettings::User, QString(), QString());
        settings->useSetting(QStringLiteral("t.history"), ZrSettings::User, QString(), QString());
        settings->useSetting(QStringLiteral("t.expanded"), ZrSettings::User, QByteArray(),
                             QString());
    }

    QString stored(const char *name)
    {
        return ZrSettings::instance()->readString(QLatin1String(name));
    }
    void store(const char *name, const QString &text)
    {
        // A failed write ends only this helper, not the calling test, though the test is still
        // marked as failed.
        ASSERT_TRUE(ZrSettings::instance()->writeString(QLatin1String(name), text));
    }
};

// Lists the texts in index order, with empty and repeated items kept, so that a comparison covers
// position as well as content.
QStringList comboItems(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

} // namespace

TEST_F(ZrWidgetStateSettingsTest, GeometryLoadAndStoreThroughTheSettings)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ZrGeometrySettings settings;
    // Without a setting name saving reports false and loading gives an empty text.
    EXPECT_FALSE(settings.saveGeometryData(QLatin1String(geometryText)));
    EXPECT_TRUE(settings.loadGeometryData().isEmpty());
    settings.setGeometrySetting(QStringLiteral("t.geometry"));
    EXPECT_EQ(settings.getGeometrySettings(), QStringLiteral("t.geometry"));

    // Nothing to do by default.
    EXPECT_FALSE(settings.onHide(&window));
    EXPECT_TRUE(stored("t.geometry").isEmpty());
    EXPECT_FALSE(settings.onShow(&window));

    // The action decides what onHide() does: the same call that stored nothing above now writes
    // the geometry.
    settings.setOnHideAction(ZrGeometrySettings::HideSaveGeometry);
    EXPECT_FALSE(settings.onHide(nullptr));
    ASSERT_TRUE(settings.onHide(&window));
    // The window hasn't changed since onHide(), so generating the text again must give exactly
    // what was stored.
    EXPECT_EQ(stored("t.geometry"), ZrGeometrySettings::generateGeometryData(&window));

    // Replaces the stored text with another position and a set maximized flag, so that the two
    // show actions can be told apart.
    store("t.geometry",
          ZrGeometrySettings::generateGeometryData(QRect(60, 70, 350, 250), QRect(60, 70, 350, 250),
                                                   true));
    settings.setOnShowAction(ZrGeometrySettings::ShowGeometry);
    ASSERT_TRUE(settings.onShow(&window));
    EXPECT_EQ(window.geometry(), QRect(60, 70, 350, 250));
    // Maximizing reaches the window with a delay. Without this pause the next check could pass
    // before a wrongly requested change had arrived.
    QTest::qWait(100);
    EXPECT_FALSE(window.isMaximized());

    settings.setOnShowAction(ZrGeometrySettings::ShowFrameGeometry);
    // The same stored text now maximizes the window, because the frame action honours the flag.
    ASSERT_TRUE(settings.onShow(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 10000));

    // A name the settings do not know stores nothing and says so.
    ZrGeometrySettings unknown;
    unknown.setGeometrySetting(QStringLiteral("t.unregistered"));
    unknown.setOnHideAction(ZrGeometrySettings::HideSaveGeometry);
    EXPECT_FALSE(unknown.saveGeometryData(QLatin1String(geometryText)));
    EXPECT_FALSE(unknown.generateAndSaveGeometry(&window));
    EXPECT_FALSE(unknown.onHide(&window));

    // Copies keep all three fields.
    const ZrGeometrySettings copy = settings;
    EXPECT_EQ(copy.getGeometrySettings(), QStringLiteral("t.geometry"));
    // The const copy writes to the same setting, which proves that the hide action was copied
    // along with the name.
    EXPECT_TRUE(copy.onHide(&window));
    ZrBaseTest::screenshot(window, "Admin/ZrGeometrySettings-maximized");
}

// The probe reports its results as named values. Both load results must be 0 while storing still
// succeeds, so the reset option affects one direction only.
TEST_F(ZrWidgetStateSettingsTest, ResetOptionSkipsLoadingButNotStoring)
{
    ZrBaseTest::ProbeProgram probe;
    ASSERT_TRUE(probe.prepareFor(m_databases));
    QProcess process;
    probe.start(process, "geometry", 1);
    QByteArray output;
    // Output is collected up to the "stored" line, the last value checked below. If it doesn't
    // come, both output channels are shown with the failure.
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(process, output, "stored"))
        << output.constData() << process.readAllStandardError().constData();
    EXPECT_TRUE(process.waitForFinished(60000));
    const QMap<QString, QString> said = ZrBaseTest::ProbeProgram::values(output);
    EXPECT_EQ(said.value(QStringLiteral("load")), QStringLiteral("0"));
    EXPECT_EQ(said.value(QStringLiteral("loadFrame")), QStringLiteral("0"));
    EXPECT_NE(said.value(QStringLiteral("geometry")), QStringLiteral("10,20,300x200"));
    EXPECT_EQ(said.value(QStringLiteral("maximized")), QStringLiteral("0"));
    EXPECT_EQ(said.value(QStringLiteral("store")), QStringLiteral("1"));
    EXPECT_EQ(said.value(QStringLiteral("stored")), QStringLiteral("1"));
}

TEST_F(ZrWidgetStateSettingsTest, ComboBoxHistory)
{
    QComboBox box;
    // Holds a repeated and an empty item, which saving has to leave out.
    box.addItems({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QString(),
                  QStringLiteral("c")});
    ZrComboBoxHistoryFromSettings history(box);
    EXPECT_FALSE(history.validSetting());
    // With no setting name, save and load have no effect, so the box still holds its five items.
    history.save();
    history.load();
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(history.maximumListItems(), 100u);
    EXPECT_TRUE(history.ignoreEmptyItems());
    EXPECT_FALSE(history.letFirstEmpty());

    history.setSetting(QStringLiteral("t.history"));
    history.save();
    // The first occurrence decides the place: b, a, b, empty, c is stored as b, a, c.
    EXPECT_EQ(stored("t.history"),
              QStringLiteral("<list><item>b</item><item>a</item><item>c</item></list>"));

    // Escaped by the writer and read back whole.
    box.clear();
    box.addItems({QStringLiteral("x < y & \"z\""), QStringLiteral("ä€")});
    history.save();
    box.clear();
    history.load();
    EXPECT_EQ(comboItems(box), (QStringList{QStringLiteral("x < y & \"z\""), QStringLiteral("ä€")}));

    // Each row loads into a box that already holds "old", and loaded items go behind it. The
    // maximum counts only what is loaded: with 2, the box ends up with three items. Unknown
    // elements, repeats within the list and empty items are skipped, and a wrong root adds
    // nothing. With letFirstEmpty an empty item is put in front even if the stored text is empty.
    const struct
    {
        const char *text;
        unsigned int maximum;
        bool firstEmpty;
        QStringList expected;
    } cases[] = {
        {"<list><item>1</item><item>2</item><item>3</item><item>4</item><item>5</item></list>",
         2,
         false,
         {QStringLiteral("old"), QStringLiteral("1"), QStringLiteral("2")}},
        {"<list><item>1</item><other>x</other><item>1</item><item></item><item>2</item></list>",
         100,
         false,
         {QStringLiteral("old"), QStringLiteral("1"), QStringLiteral("2")}},
        {"<items><item>1</item></items>", 100, false, {QStringLiteral("old")}},
        {"", 100, true, {QString(), QStringLiteral("old")}},
        {"<list><item>1</item></list>",
         100,
         true,
         {QString(), QStringLiteral("old"), QStringLiteral("1")}},
    };
    for (const auto &c : cases) {
        store("t.history", QLatin1String(c.text));
        box.clear();
        box.addItem(QStringLiteral("old"));
        history.setMaximumListItems(c.maximum);
        history.setLetFirstEmpty(c.firstEmpty);
        history.load();
        EXPECT_EQ(comboItems(box), c.expected) << c.text;
        // The empty item put in front also becomes the current one.
        if (c.firstEmpty)
            EXPECT_EQ(box.currentIndex(), 0);
    }

    // A second load appends again; saving drops the empty first item.
    history.setLetFirstEmpty(true);
    // The box still holds empty, "old" and "1" from the last row. Loading compares the stored
    // items with each other but not with the box, so "1" appears twice and a second empty item
    // comes first.
    history.setMaximumListItems(100);
    history.load();
    EXPECT_EQ(comboItems(box),
              (QStringList{QString(), QString(), QStringLiteral("old"), QStringLiteral("1"),
                           QStringLiteral("1")}));
    history.save();
    EXPECT_EQ(stored("t.history"), QStringLiteral("<list><item>old</item><item>1</item></list>"));
}

TEST_F(ZrWidgetStateSettingsTest, ExpandedStateThroughTheDatabase)
{
    QStandardItemModel model;
    // Builds three levels, so that the top rows and their children both have something below them
    // to expand.
    for (const char *top : {"alpha", "beta", "gamma"}) {
        auto *item = new QStandardItem(QLatin1String(top));
        auto *child = new QStandardItem(QLatin1String(top) + QStringLiteral(" child"));
        child->appendRow(new QStandardItem(QStringLiteral("leaf")));
        item->appendRow(child);
        model.appendRow(item);
    }
    // These indexes serve every view below: they belong to the shared model, while the expanded
    // state belongs to each view.
    const QModelIndex beta = model.index(1, 0);
    const QModelIndex betaChild = model.index(0, 0, beta);
    {
        // The block ends the first view and its storage before the state is read back, so the
        // second view can only get it from the settings. The storage is declared after the view
        // and is therefore destroyed before it.
        ZrTreeView view;
        view.setModel(&model);
        std::unique_ptr<ZrExpandedStateStoragePersistentSetting> storage(
            ZrExpandedStateStoragePersistentSetting::builder()
                .withSettingName(QStringLiteral("t.expanded"))
                .withModel(&model)
                .withView(&view)
                .withUniqueNameRole(Qt::DisplayRole)
                .build());
        view.show();
        view.expand(beta);
        view.expand(betaChild);
        // Opened and closed again, so gamma must not appear in what is stored.
        view.expand(model.index(2, 0));
        view.collapse(model.index(2, 0));
        ZrBaseTest::screenshot(view, "Admin/ZrExpandedStateStoragePersistentSetting");
        storage->storePersistentSetting();
    }
    const QByteArray bytes = ZrSettings::instance()->readBinary(QStringLiteral("t.expanded"));
    // One part is expected for each expanded row, beta and its child. Empty parts are skipped, so
    // a separator at either end doesn't change the count.
    const QString separator = ZrExpandedStateStorage::expandedStateSeparator;
    EXPECT_EQ(QString::fromUtf8(bytes).split(separator, Qt::SkipEmptyParts).size(), 2)
        << bytes.constData();

    ZrTreeView view;
    view.setModel(&model);
    QObject owner;
    // With a parent given, the QObject tree owns the storage, hence the raw pointer; the
    // parentless ones are held in a unique_ptr.
    ZrExpandedStateStoragePersistentSetting *storage
        = ZrExpandedStateStoragePersistentSetting::builder()
              .withParent(&owner)
              .withSettingName(QStringLiteral("t.expanded"))
              .withModel(&model)
              .withView(&view)
              .withUniqueNameRole(Qt::DisplayRole)
              .build();
    EXPECT_EQ(storage->parent(), &owner);
    // No load is called here: the state must already be restored when build() returns.
    EXPECT_TRUE(view.isExpanded(beta));
    EXPECT_TRUE(view.isExpanded(betaChild));
    EXPECT_FALSE(view.isExpanded(model.index(0, 0)));
    EXPECT_FALSE(view.isExpanded(model.index(2, 0)));

    // Without a name it neither loads nor stores.
    ZrTreeView other;
    other.setModel(&model);
    std::unique_ptr<ZrExpandedStateStoragePersistentSetting> unnamed(
        ZrExpandedStateStoragePersistentSetting::builder()
            .withModel(&model)
            .withView(&other)
            .build());
    EXPECT_FALSE(other.isExpanded(beta));
    // Makes this view differ from the stored state, so a write would show up in the comparison of
    // the bytes.
    other.expand(model.index(0, 0));
    unnamed->storePersistentSetting();
    EXPECT_EQ(ZrSettings::instance()->readBinary(QStringLiteral("t.expanded")), bytes);
}

TEST(ZrAttachmentEncodingTest, ExclusiveChoice)
{
    ZrBaseTest::application();
    ZrAttachmentEncoding widget(nullptr);
    // None of the three choices is set at the start, "none" included.
    EXPECT_FALSE(widget.isReplaceUmlautsChecked());
    EXPECT_FALSE(widget.isEncodedChecked());
    EXPECT_FALSE(widget.isNoneChecked());
    widget.setReplaceUmlautsChecked(true);
    widget.setIsEncodedChecked(true);
    EXPECT_FALSE(widget.isReplaceUmlautsChecked());
    EXPECT_TRUE(widget.isEncodedChecked());
    // Unchecking the chosen button has no effect; the choice only moves when another one is
    // checked.
    widget.setIsEncodedChecked(false);
    EXPECT_TRUE(widget.isEncodedChecked());
    widget.setNoneChecked(true);
    EXPECT_TRUE(widget.isNoneChecked());
    EXPECT_FALSE(widget.isEncodedChecked());
    const auto buttons = widget.findChildren<ZrRadioButton *>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Replace Umlauts"));
    // Too low for the wrapped information text: the widget grows until all of its lines show.
    widget.resize(460, 260);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const auto *info = widget.findChild<ZrInfoAreaLabel *>();
    ASSERT_NE(info, nullptr);
    // Compares with the height that the wrapped text needs at the label's present width, so the
    // check holds for any font.
    EXPECT_GE(info->height(), info->heightForWidth(info->width()));
    ZrBaseTest::screenshot(widget, "Admin/ZrAttachmentEncoding");
}
