/*
 * Checks how ZrDatabaseIcons reads rows of sys_icons, keeps them and hands them out by id or
 * system id. The fixture stores plain-coloured pictures in three rows, and the tests recognise an
 * icon by its centre pixel. Changes made through other() after a first lookup tell a kept record
 * from one read again, and comparing addresses shows whether two lookups give the same record.
 * Kept records last until the data connection is replaced.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDatabaseIcons.h"
#include "ZrSqlConnections.h"

#include <QImage>

namespace {

using ZrBaseTest::hexLiteral;
using ZrBaseTest::pictureBytes;

// Callers ask for the size the picture was stored in, 16 or 32, so the pixel is compared without
// scaling in between.
QColor centre(const ZrIcon &icon, int size)
{
    return icon.pixmap(size, size).toImage().pixelColor(size / 2, size / 2);
}

// Three distinct colours, so that a mix-up between rows or between small and big icon shows in the
// pixel.
const QColor kRed(200, 10, 10);
const QColor kGreen(10, 200, 10);
const QColor kBlue(10, 10, 200);

class ZrDatabaseIconsTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // 1: PNG with a big PNG and system id 287; 2: BMP, no system id, no big icon; 3: no pictures.
        other(QStringLiteral("insert into sys_icons(id, systemid, icon, text, bigicon) values (1, 287, %1, 'Red', %2);\n"
                             "insert into sys_icons(id, systemid, icon, text, bigicon) values (2, null, %3, 'Blue', null);\n"
                             "insert into sys_icons(id, systemid, icon, text, bigicon) values (3, 12, null, 'None', x'');")
                  .arg(hexLiteral(pictureBytes(16, kRed, "PNG")), hexLiteral(pictureBytes(32, kGreen, "PNG")),
                       hexLiteral(pictureBytes(16, kBlue, "BMP"))));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST_F(ZrDatabaseIconsTest, RowsOfPngAndBmpPicturesWithAndWithoutBigIcon)
{
    ZrDatabaseIcons *icons = ZrDatabaseIcons::instance();
    const ZrDatabaseIcon &red = icons->icon(1);
    EXPECT_EQ(red.id(), 1);
    EXPECT_EQ(red.systemId(), 287);
    EXPECT_EQ(red.text(), QStringLiteral("Red"));
    EXPECT_EQ(centre(red.smallIcon(), 16), kRed);
    ASSERT_FALSE(red.bigIcon().isNull());
    EXPECT_EQ(centre(red.bigIcon(), 32), kGreen);
    // Read by id, found by system id without a query of its own, as the same record.
    EXPECT_EQ(icons->systemIcon(287).id(), 1);

    const ZrDatabaseIcon &blue = icons->icon(2);
    // A null systemid reads as 0, which is also the value of the empty record.
    EXPECT_EQ(blue.systemId(), 0);
    EXPECT_EQ(centre(blue.smallIcon(), 16), kBlue);
    EXPECT_TRUE(blue.bigIcon().isNull());

    // Empty columns: both icons null, the rest read.
    const ZrDatabaseIcon &none = icons->systemIcon(12);
    EXPECT_EQ(none.id(), 3);
    EXPECT_EQ(none.text(), QStringLiteral("None"));
    EXPECT_TRUE(none.smallIcon().isNull());
    EXPECT_TRUE(none.bigIcon().isNull());
    // Row 3 was first reached by system id; lookups by id must give one and the same object each
    // time.
    EXPECT_EQ(&icons->icon(3), &icons->icon(3));
}

TEST_F(ZrDatabaseIconsTest, IdsOfNoRowGiveTheEmptyRecord)
{
    ZrDatabaseIcons *icons = ZrDatabaseIcons::instance();
    // Lookups that find nothing share a single record, so the loops below compare addresses and
    // not just contents.
    const ZrDatabaseIcon *empty = &icons->icon(0);
    EXPECT_EQ(empty->id(), 0);
    EXPECT_EQ(empty->systemId(), 0);
    EXPECT_TRUE(empty->text().isEmpty());
    EXPECT_TRUE(empty->smallIcon().isNull());
    for (int id : {-5, 0, 99})
        EXPECT_EQ(&icons->icon(id), empty) << id;
    for (int systemId : {-3, 0, 99})
        EXPECT_EQ(&icons->systemIcon(systemId), empty) << systemId;
}

TEST_F(ZrDatabaseIconsTest, ARecordReadOnceStaysAsReadAndAMissingIdIsLookedUpAgain)
{
    ZrDatabaseIcons *icons = ZrDatabaseIcons::instance();
    const ZrDatabaseIcon &red = icons->icon(1);
    // Asks for 40 and 41 before such rows exist. If a miss were remembered, the lookups after the
    // inserts would still come back empty.
    EXPECT_TRUE(icons->icon(40).text().isEmpty());
    EXPECT_TRUE(icons->systemIcon(41).text().isEmpty());
    other(QStringLiteral("update sys_icons set text = 'Changed' where id = 1;\n"
                         "insert into sys_icons(id, systemid, text) values (40, null, 'Late');\n"
                         "insert into sys_icons(id, systemid, text) values (42, 41, 'Later');"));
    EXPECT_EQ(icons->icon(1).text(), QStringLiteral("Red"));
    EXPECT_EQ(&icons->icon(1), &red);
    EXPECT_EQ(icons->icon(40).text(), QStringLiteral("Late"));
    EXPECT_EQ(icons->systemIcon(41).text(), QStringLiteral("Later"));
    // Found by system id, kept under its id too.
    other(QStringLiteral("update sys_icons set text = 'Gone' where id = 42;"));
    // Row 42 was loaded by systemIcon(41) above. Still reading "Later" shows that this lookup by
    // id used the kept record and ran no query, which would have returned "Gone".
    EXPECT_EQ(icons->icon(42).text(), QStringLiteral("Later"));
    // The reference stays valid while the table grows.
    for (int id = 100; id < 140; ++id)
        icons->icon(id);
    EXPECT_EQ(red.text(), QStringLiteral("Red"));
}

TEST_F(ZrDatabaseIconsTest, ANewDataConnectionEmptiesTheTable)
{
    EXPECT_EQ(ZrDatabaseIcons::instance()->icon(1).text(), QStringLiteral("Red"));
    // The update comes after the record was kept, so "Changed" can appear at the end only if the
    // row is read afresh.
    other(QStringLiteral("update sys_icons set text = 'Changed' where id = 1;"));
    DisconnectDatabaseData();
    // The old table's statements are handed to the event loop; they must go cleanly.
    ZrBaseTest::waitFor([] { return false; }, 200);
    // Without a data connection: no SQL, the empty record.
    EXPECT_EQ(ZrDatabaseIcons::instance()->icon(1).id(), 0);
    EXPECT_EQ(ZrDatabaseIcons::instance()->systemIcon(287).id(), 0);
    connectData();
    EXPECT_EQ(ZrDatabaseIcons::instance()->icon(1).text(), QStringLiteral("Changed"));
}
