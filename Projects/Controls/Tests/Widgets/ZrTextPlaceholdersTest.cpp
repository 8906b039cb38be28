/*
 * Checks text placeholders written as "[%id]" in plain text and shown in a QTextDocument as single
 * object characters with a display name. A translator turns plain text into the document and reads
 * it back, following edits made by typing or inserting. A drawing object paints and measures the
 * tags, and separate widgets show the same tags for clicking. The fixture's document is shared by
 * all of these and outlives the local objects of each test.
 */
#include "ZrControlsTestSupport.h"
#include "ZrTextPlaceholderComponentsBuilder.h"
#include "ZrTextPlaceholderDrawingInterface.h"
#include "ZrTextPlaceholderDrawingInterfaceBuilder.h"
#include "ZrTextPlaceholderPlainTextTranslator.h"
#include "ZrTextPlaceholderWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

class PlaceholderTest : public ZrWidgetTest
{
protected:
    // The display names of the placeholder objects in document order.
    QStringList tagNames() const
    {
        QStringList names;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.objectType() == ZrTextPlaceholderDrawingInterface::ObjectType) {
                    // Neighbouring characters of equal format share one fragment.
                    // "[%number][%number]" is a single fragment of length 2 and must still give
                    // two names.
                    for (int i = 0; i < it.fragment().length(); ++i)
                        names << format.property(ZrTextPlaceholderDrawingInterface::DisplayNameProperty).toString();
                }
            }
        }
        return names;
    }

    // Neither the translators nor a QTextEdit given this document through setDocument() owns it.
    QTextDocument document;
};

} // namespace

TEST_F(PlaceholderTest, PlainTextToDocumentAndBack)
{
    ZrTextPlaceholderPlainTextTranslator translator(&document, nullptr);
    translator.withIdAndName("customer", "Customer").withIdAndName("number", "Invoice number");
    QSignalSpy changed(&translator, &ZrTextPlaceholderPlainTextTranslator::plainTextChanged);

    // Each case is written into the document, checked there by text and names, and then read back.
    struct Case {
        const char *plain;
        const char *documentText; // U+FFFC written as '#'
        QStringList tags;
    };
    // The cases cover a known id shown by its name, an empty id, an unknown id shown as itself,
    // "[%not-one]" which stays ordinary text, two equal placeholders side by side, and a line
    // break.
    const Case cases[] = {
        {"Dear [%customer], see [%] and [%nameless].", "Dear #, see # and #.", {"Customer", "", "nameless"}},
        {"[%not-one] stays [%number][%number]\nnext line", "[%not-one] stays ##\nnext line",
         {"Invoice number", "Invoice number"}},
        {"no placeholder", "no placeholder", {}},
    };
    for (const Case &c : cases) {
        translator.setPlainText(QString::fromUtf8(c.plain));
        EXPECT_EQ(document.toPlainText().replace(QChar::ObjectReplacementCharacter, '#'), QString(c.documentText))
            << c.plain;
        EXPECT_EQ(tagNames(), c.tags) << c.plain;
        EXPECT_EQ(translator.plainText(), QString::fromUtf8(c.plain));
        // The same text must be available through Qt's property system.
        EXPECT_EQ(translator.property("plainText").toString(), QString::fromUtf8(c.plain));
    }
    // Setting the text from code is not reported. The signal is for changes made in the document.
    EXPECT_EQ(changed.count(), 0);

    // Translating the document back gives the same text.
    translator.setPlainText("Dear [%customer], see [%].");
    // This translator was given no names and no text, so the ids can come only from the formats in
    // the document.
    ZrTextPlaceholderPlainTextTranslator second(&document, nullptr);
    EXPECT_EQ(second.plainText(), "Dear [%customer], see [%].");
}

TEST_F(PlaceholderTest, TypingAndInsertingFollowInThePlainText)
{
    ZrTextPlaceholderPlainTextTranslator translator(&document, nullptr);
    translator.withIdAndName("customer", "Customer");
    translator.setPlainText("Hello [%customer]");
    QSignalSpy changed(&translator, &ZrTextPlaceholderPlainTextTranslator::plainTextChanged);
    translator.setPlainText("Hello [%customer]");
    EXPECT_EQ(changed.count(), 0);

    QTextEdit edit;
    edit.setDocument(&document);
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, "!");
    // One key gives one signal, and it carries the whole plain text rather than the typed part.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), "Hello [%customer]!");

    // Goes in after the typed "!". No name was registered for this id, so the tag shows the id
    // itself.
    translator.insertTextPlaceholder("city");
    EXPECT_EQ(translator.plainText(), "Hello [%customer]![%city]");
    EXPECT_EQ(tagNames(), QStringList({"Customer", "city"}));

    // An image is no placeholder.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat image;
    image.setName("logo.png");
    cursor.insertImage(image);
    // An image uses the same object character as a placeholder but has another object type, so it
    // stays a bare U+FFFC in the plain text.
    EXPECT_EQ(translator.plainText(), QString("Hello [%customer]![%city]") + QChar(QChar::ObjectReplacementCharacter));
}

TEST_F(PlaceholderTest, ReadingBackAfterTheDocumentIsClearedAndRefilled)
{
    // Covers two equal neighbours, a placeholder inside a line, an empty line and a placeholder at
    // the start of a line.
    const QString text = "A [%one][%one]\nB [%two] C\n\n[%three]x";
    ZrTextPlaceholderPlainTextTranslator writer(&document, nullptr);
    writer.setPlainText(text);
    ZrTextPlaceholderPlainTextTranslator reader(&document, nullptr);
    // This read matters for what follows: it gives the reader the chance to remember formats of
    // the old document.
    EXPECT_EQ(reader.plainText(), text);
    int firstPlaceholderFormat = -1;
    // Looks through the first block only, which holds "A [%one][%one]".
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().objectType() == ZrTextPlaceholderDrawingInterface::ObjectType) {
            firstPlaceholderFormat = it.fragment().charFormatIndex();
            break;
        }
    }

    // A cleared document numbers its formats anew: an image may now have a placeholder's number.
    document.clear();
    QTextCursor cursor(&document);
    QTextImageFormat image;
    image.setName("logo.png");
    cursor.insertImage(image);
    cursor.insertText("x");
    // Confirms the premise: the image really has the number the placeholder had. Without that the
    // next check would prove nothing.
    EXPECT_EQ(document.begin().begin().fragment().charFormatIndex(), firstPlaceholderFormat);
    // A reader that still went by the old number would give "[%one]x" here.
    EXPECT_EQ(reader.plainText(), QString(QChar(QChar::ObjectReplacementCharacter)) + "x");
}

TEST_F(PlaceholderTest, DrawingAndPreviewSizes)
{
    // Owned by the document through withParent(). build() also registers it with the layout as the
    // handler for placeholder objects.
    ZrTextPlaceholderDrawingInterface *drawing = ZrTextPlaceholderDrawingInterfaceBuilder::ATextPlaceholder()
                                                     .withParent(&document)
                                                     .withSignColor(QColor(0, 90, 160))
                                                     .withSignShape(ZrTextPlaceholderDrawingInterface::AngularShapedSign())
                                                     .build(document.documentLayout());
    EXPECT_EQ(drawing->parent(), &document);
    EXPECT_EQ(document.documentLayout()->handlerForObject(ZrTextPlaceholderDrawingInterface::ObjectType), drawing);

    ZrTextPlaceholderWidget widget("customer", "Customer", drawing, nullptr);
    const int nameWidth = QFontMetrics(QFont()).horizontalAdvance("Customer");
    // The widget is 2 pixels larger each way than the tag in the text. With the same font and a
    // name 60 pixels wide, the widget is 85 by 18 and the tag 83 by 16.
    EXPECT_EQ(widget.size(), QSize(nameWidth + 25, 18));
    QTextCharFormat format;
    format.setProperty(ZrTextPlaceholderDrawingInterface::DisplayNameProperty, "Customer");
    // The name is taken from the format, so measuring works without a tag in the document.
    EXPECT_EQ(drawing->intrinsicSize(&document, 0, format),
              QSizeF(QFontMetrics(document.defaultFont()).horizontalAdvance("Customer") + 23, 16));

    QSignalSpy selected(&widget, &ZrTextPlaceholderWidget::wasSelected);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // The right button selects as well, and the signal carries the id, not the display name.
    QTest::mouseClick(&widget, Qt::RightButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().toString(), "customer");

    const QImage image = grab(widget, "ZrTextPlaceholderWidget");
    // The sign colour fills the tag, the grey edge closes it at the right.
    EXPECT_EQ(image.pixelColor(11, 3), QColor(0, 90, 160));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(Qt::lightGray));
    useDoubleDpi();
    grab(widget, "ZrTextPlaceholderWidget-dpi2");
}

TEST_F(PlaceholderTest, WithoutShapeTheTagIsDrawnAngular)
{
    // No sign shape is given, so the drawing has to manage without one.
    ZrTextPlaceholderDrawingInterface *drawing =
        ZrTextPlaceholderDrawingInterfaceBuilder::ATextPlaceholder().withParent(&document).withSignColor(Qt::darkGreen).build(
            document.documentLayout());
    ZrTextPlaceholderComponentsBuilder builder;
    builder.withDocument(&document).withTextObjectInterface(drawing).withIdAndName("b", "Second").withIdAndName("a", "First");
    ZrTextPlaceholderPlainTextTranslator *translator = builder.buildTranslator(&document);
    translator->setPlainText("Text [%a] and [%b]");

    QTextEdit edit;
    // The edit paints the document through its layout, which calls the registered drawing for each
    // tag.
    edit.setDocument(&document);
    edit.resize(300, 80);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    const QImage image = grab(edit, "ZrTextPlaceholders-document");
    EXPECT_FALSE(image.isNull());

    QList<ZrTextPlaceholderWidget *> widgets = builder.buildWidgets(translator);
    ASSERT_EQ(widgets.size(), 2);
    // The widgets come without a parent, so the test deletes them at the end.
    EXPECT_EQ(widgets[0]->parent(), nullptr);
    // The widgets are ordered a, b although b was registered first: the second one inserts "[%b]"
    // and the first one "[%a]".
    QTest::mouseClick(widgets[1], Qt::LeftButton);
    EXPECT_EQ(translator->plainText(), "Text [%a] and [%b][%b]");
    QTest::mouseClick(widgets[0], Qt::LeftButton);
    EXPECT_EQ(translator->plainText(), "Text [%a] and [%b][%b][%a]");
    qDeleteAll(widgets);
}
