/*
 * Writes window rectangles and states as XML elements and reads them back through the stream
 * operators. A read searches forward from the reader's position for the element it needs, so
 * values have to be read in the order in which they were written. If the search fails, the target
 * keeps its value and the reader carries a custom error. Stored numbers are also checked for being
 * brought into range.
 */
#include "ZrSettingsXmlReader.h"
#include "ZrSettingsXmlWriter.h"

#include <gtest/gtest.h>

#include <QRect>

TEST(ZrSettingsXml, WrittenElementsReadBack)
{
    struct Case {
        QRect rect;
        Qt::WindowStates state;
        const char *xml;
    };
    // The state is stored as the number of its flags: maximized is 2, and minimized (1) with
    // active (8) gives 9.
    const Case cases[] = {
        {QRect(-8, -8, 1936, 1056), Qt::WindowMaximized,
         R"(<Dock><QRect x="-8" y="-8" width="1936" height="1056"/><WindowState state="2"/></Dock>)"},
        {QRect(10, 20, 300, 200), Qt::WindowMinimized | Qt::WindowActive,
         R"(<Dock><QRect x="10" y="20" width="300" height="200"/><WindowState state="9"/></Dock>)"},
    };
    for (const Case &c : cases) {
        QString xml;
        ZrSettingsXmlWriter writer(&xml);
        writer.writeStartElement("Dock");
        writer << c.rect << c.state;
        writer.writeEndElement();
        EXPECT_EQ(xml, QString(c.xml));

        ZrSettingsXmlReader reader(xml);
        // Starts with values that differ from the expected ones, so a rectangle that was never
        // read is noticed.
        QRect rect(1, 2, 3, 4);
        Qt::WindowState state = Qt::WindowNoState;
        reader >> rect >> state;
        EXPECT_FALSE(reader.hasError()) << c.xml << reader.errorString().toStdString();
        EXPECT_EQ(rect, c.rect) << c.xml;
        // The variable has the type of a single flag but may hold a combination such as 9, so both
        // sides are compared as numbers.
        EXPECT_EQ(int(state), int(c.state)) << c.xml;
    }
}

TEST(ZrSettingsXml, ReadingCases)
{
    struct Case {
        const char *name;
        const char *xml;
        // With 2 the reader has passed the start of the document and stands on the QRect itself,
        // which the search must not skip.
        int advance; // tokens read before the first >>
        QRect first;
        QRect second;
        const char *error;
    };
    const QRect kept(1, 2, 3, 4);
    // A missing or non-numeric attribute reads as 0 and is no error, while a missing element
    // leaves the rectangle at its start value. In the last case the broken markup lies behind the
    // first element, so only the second read fails, and it reports the missing tag.
    const Case cases[] = {
        {"standing on the element", R"(<QRect x="5" y="6" width="7" height="8"/>)", 2, QRect(5, 6, 7, 8), kept,
         "tag 'QRect' not found!"},
        {"only a window state", R"(<Dock><WindowState state="2"/></Dock>)", 0, kept, kept, "tag 'QRect' not found!"},
        {"no height", R"(<Dock><QRect x="5" y="6" width="7"/></Dock>)", 0, QRect(5, 6, 7, 0), kept,
         "tag 'QRect' not found!"},
        {"non-numeric width", R"(<Dock><QRect x="5" y="6" width="wide" height="8"/></Dock>)", 0, QRect(5, 6, 0, 8),
         kept, "tag 'QRect' not found!"},
        {"two in a row", R"(<Dock>text<QRect x="1" y="1" width="2" height="2"/><Other/><QRect x="3" y="3" width="4" height="4"/></Dock>)",
         0, QRect(1, 1, 2, 2), QRect(3, 3, 4, 4), ""},
        {"lower-case name passed over", R"(<Dock><qrect x="5" y="6" width="7" height="8"/></Dock>)", 0, kept, kept,
         "tag 'QRect' not found!"},
        {"not well-formed after the element", R"(<Dock><QRect x="5" y="6" width="7" height="8"/><</Dock>)", 0,
         QRect(5, 6, 7, 8), kept, "tag 'QRect' not found!"},
    };
    for (const Case &c : cases) {
        ZrSettingsXmlReader reader(QString::fromUtf8(c.xml));
        for (int i = 0; i < c.advance; ++i)
            reader.readNext();
        QRect first = kept, second = kept;
        reader >> first;
        EXPECT_EQ(first, c.first) << c.name;
        reader >> second;
        EXPECT_EQ(second, c.second) << c.name;
        EXPECT_EQ(reader.errorString().toStdString(), c.error) << c.name;
        if (*c.error) {
            EXPECT_EQ(reader.error(), QXmlStreamReader::CustomError) << c.name;
        }
    }
}

TEST(ZrSettingsXml, ReaderStandsBehindTheElementAndAnEndedReaderFailsAgain)
{
    ZrSettingsXmlReader reader(R"(<Dock><QRect x="1" y="1" width="2" height="2"/><Name>main</Name></Dock>)");
    QRect rect;
    reader >> rect;
    // The first read has gone past the end of QRect to the next start element. A following read
    // therefore has to accept the element it already stands on.
    EXPECT_TRUE(reader.isStartElement());
    EXPECT_EQ(reader.name(), QStringLiteral("Name"));

    Qt::WindowState state = Qt::WindowFullScreen;
    reader >> state;
    EXPECT_EQ(state, Qt::WindowFullScreen);
    EXPECT_EQ(reader.errorString(), "tag 'WindowState' not found!");
    // The failed search for the state has used up the document. A further read fails at once and
    // replaces the message with its own.
    reader >> rect;
    EXPECT_EQ(reader.errorString(), "tag 'QRect' not found!");
}

// Stored values are outside input: extreme numbers give a rectangle within a widget's limits whose
// edges do not overflow, and a state keeps only the flags a window state has.
TEST(ZrSettingsXml, ExtremeValuesAreBounded)
{
    ZrSettingsXmlReader reader(R"(<Dock><QRect x="2147483647" y="-2147483648" width="2147483647" )"
                               R"(height="-5"/><WindowState state="-1"/></Dock>)");
    QRect rect;
    reader >> rect;
    // The position is held between -16777215 and 16777215 and the size between 0 and 16777215, so
    // the right edge is 16777215 + 16777215 - 1 = 33554429, which fits an int.
    EXPECT_EQ(rect, QRect(16777215, -16777215, 16777215, 0));
    EXPECT_GE(rect.right(), rect.left() - 1);
    Qt::WindowState state = Qt::WindowNoState;
    reader >> state;
    // -1 has every bit set, and the four known flags leave 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(int(state), int(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowActive));
}
