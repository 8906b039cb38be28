/*
 * Checks the about window from outside: each test builds a real window, looks up its tree view,
 * component model, labels and licence editor with findChild, and compares what they hold. The
 * component list is either the one the window loads by itself or XML written to a temporary folder
 * and passed to loadThirdPartyComponentsFromXML. From there the current row of the view decides
 * the licence text, while a double click on the view leads to QDesktopServices, where a recorder
 * catches the address. The last test doubles the DPI factor before it builds its second window and
 * compares sizes.
 */
#include "ZrAboutProgramThirdPartyComponentsModel.h"
#include "ZrAboutProgramWin.h"
#include "ZrControlsTestSupport.h"
#include "ZrLabel.h"
#include "ZrModelContract.h"
#include "ZrTextEdit.h"
#include "ZrTreeView.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using ZrAboutProgramWinTest = ZrWidgetTest;

// Receives the addresses QDesktopServices hands to the "http" scheme.
class AboutUrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival, because the test compares by position.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this through the meta-object by the name given to setUrlHandler, so
    // the slot's name and that string must change together.
    void open(const QUrl &url) { urls.append(url); }
};

// The window owns the view; the pointer is valid only while the window lives. findChild gives the
// first match or null.
ZrTreeView *aboutView(ZrAboutProgramWin &window)
{
    return window.findChild<ZrTreeView *>();
}

// Works because the model is a QObject below the window. Tests keep the pointer across several
// loads, so they also rely on the window refilling one model instead of creating a new one.
ZrAboutProgramThirdPartyComponentsModel *aboutModel(ZrAboutProgramWin &window)
{
    return window.findChild<ZrAboutProgramThirdPartyComponentsModel *>();
}

// Needs a ZrTextEdit below the window, since the result of findChild is dereferenced at once.
QString aboutLicense(ZrAboutProgramWin &window)
{
    return window.findChild<ZrTextEdit *>()->toPlainText();
}

// A snapshot of the texts at the time of the call. It has to be taken again after show(), which
// adds headings. Callers search the list and do not depend on its order.
QStringList aboutLabels(ZrAboutProgramWin &window)
{
    QStringList texts;
    for (const ZrLabel *label : window.findChildren<ZrLabel *>())
        texts.append(label->text());
    return texts;
}

void writeAboutFile(const QString &path, const QByteArray &bytes)
{
    // Opened without the Text flag, so the bytes reach the disk unchanged, and closed by the
    // destructor before the caller goes on to read it.
    QFile file(path);
    // ASSERT leaves only this helper, not the calling test, and compiles only in a function
    // returning void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(ZrAboutProgramWinTest, TitleVersionAndTheShippedListWithItsLicences)
{
    ZrAboutProgramWin window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("About Corvella Roradi"));
    const QStringList texts = aboutLabels(window);
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 7.4.9"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("All rights reserved.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Corvella Roradi")));

    ZrAboutProgramThirdPartyComponentsModel *model = aboutModel(window);
    // Held in a named local so that the result lives to the end of the test; declared after the
    // window, it is destroyed before it.
    const auto contract = ZrTest::expectModelContract(model);
    // Also keeps the loop below from passing on an empty list.
    ASSERT_GT(model->rowCount(), 5);
    for (int row = 0; row < model->rowCount(); ++row) {
        const ZrThirdPartyComponent &component = model->componentAt(row);
        EXPECT_FALSE(component.component.isEmpty()) << row;
        EXPECT_FALSE(component.componentVersion.isEmpty()) << row;
        EXPECT_TRUE(component.linkToLicense.startsWith(QStringLiteral(":/Licenses/"))) << row;
        EXPECT_TRUE(component.linkToLicense.endsWith(QStringLiteral("-license.txt"))) << row;
        // A path starting with ":/" is a Qt resource, so this proves that the licence text was
        // built into the program.
        EXPECT_TRUE(QFile::exists(component.linkToLicense)) << component.linkToLicense.toStdString();
    }
    // The first one is selected and its licence shown.
    EXPECT_EQ(aboutView(window)->currentIndex().row(), 0);
    EXPECT_FALSE(aboutLicense(window).isEmpty());
    EXPECT_EQ(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Link to website"));
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    // The columns run from 0 to 3, so 4 is the first section out of range and must give an invalid
    // variant.
    EXPECT_FALSE(model->headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(model->data(model->index(0, 3), Qt::ToolTipRole).toString(),
              QStringLiteral("Double click to open ") + model->componentAt(0).website);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGray));
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::EditRole).isValid());

    window.resize(900, 650);
    window.show();
    // Painting needs an exposed window; the test ends here if that takes longer than ten seconds.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    // The pane headings come with the first show.
    EXPECT_TRUE(aboutLabels(window).contains(QStringLiteral("ThirdParty License:")));
    grab(window, "Windows/ZrAboutProgramWin");
}

TEST_F(ZrAboutProgramWinTest, ListFilesTheirErrorsAndLicenceTexts)
{
    // Declared before the window, so the files are removed only after the window is gone.
    QTemporaryDir folder;
    const auto path = [&folder](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    // The single byte fc is not valid UTF-8, so the reader has to fall back to Latin-1; the next
    // file holds the same text as UTF-8. The hex escape ends at the r, which is no hex digit.
    writeAboutFile(path("latin1.txt"), QByteArray("Lizenz f\xfcr alle"));
    writeAboutFile(path("utf8.txt"), QByteArray("Lizenz f\xc3\xbcr alle"));
    writeAboutFile(path("empty.txt"), QByteArray());
    const QByteArray entry = "<ThirdPartyComponent Publisher=\"P\" Component=\"%1\" ComponentVersion=\"1.0\" "
                             "Website=\"example.org/a\" LinkToLicense=\"%2\"/>";
    const auto component = [&](const char *name, const QString &license) {
        // The two-argument arg() fills both places in one pass, so a percent sign in the path is
        // not substituted again.
        return QString::fromLatin1(entry).arg(QString::fromLatin1(name), license).toUtf8();
    };
    // Starts with the UTF-8 byte order mark; the list in the website test has neither mark nor XML
    // declaration.
    const QByteArray begin = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?><ZrLicenseDialog><ThirdPartyComponents>";
    const QByteArray end = "</ThirdPartyComponents></ZrLicenseDialog>";
    // none.txt is never written, and the bare entry has no licence attribute at all: two ways to
    // have no licence file.
    writeAboutFile(path("list.xml"), begin + component("utf8", path("utf8.txt")) + component("latin1", path("latin1.txt"))
                                + component("empty", path("empty.txt")) + component("missing", path("none.txt"))
                                + "<ThirdPartyComponent Component=\"bare\"/>" + end);
    // The third tag is not closed before the end tags begin, so the XML error comes after two
    // complete entries.
    writeAboutFile(path("broken.xml"), begin + component("first", path("utf8.txt")) + component("second", path("empty.txt"))
                                  + "<ThirdPartyComponent Component=\"third\"" + end);

    ZrAboutProgramWin window;
    ZrAboutProgramThirdPartyComponentsModel *model = aboutModel(window);
    ZrTreeView *view = aboutView(window);
    const auto contract = ZrTest::expectModelContract(model);

    // Twice: the rows are replaced, not appended.
    window.loadThirdPartyComponentsFromXML(path("list.xml"));
    window.loadThirdPartyComponentsFromXML(path("list.xml"));
    // Five also shows that the list loaded by the constructor is gone.
    ASSERT_EQ(model->rowCount(), 5);
    const struct
    {
        int row;
        QString license;
    } cases[] = {
        {0, QStringLiteral("Lizenz f\u00fcr alle")},
        {1, QStringLiteral("Lizenz f\u00fcr alle")},
        {2, QString()},
        {3, QStringLiteral("No license file available.")},
        {4, QStringLiteral("No license file available.")},
    };
    for (const auto &c : cases) {
        // The licence text is read straight after this call, so it must be updated synchronously.
        // Row 2 expects an empty text, so the previous row's licence must be cleared; an empty
        // file is not treated as a missing one.
        view->setCurrentIndex(model->index(c.row, 0));
        EXPECT_EQ(aboutLicense(window), c.license) << c.row;
    }
    // A missing attribute is an empty text.
    EXPECT_EQ(model->componentAt(4).component, QStringLiteral("bare"));
    EXPECT_TRUE(model->componentAt(4).publisher.isEmpty());
    EXPECT_TRUE(model->componentAt(4).website.isEmpty());

    // Malformed after two entries: both stay, the first is selected.
    window.loadThirdPartyComponentsFromXML(path("broken.xml"));
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->componentAt(1).component, QStringLiteral("second"));
    // The loop above left row 4 current, which this shorter list does not have, so row 0 can only
    // come from the load.
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(aboutLicense(window), QStringLiteral("Lizenz f\u00fcr alle"));

    // A missing list: empty, nothing selected, the licence view keeps its text.
    window.loadThirdPartyComponentsFromXML(path("absent.xml"));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_EQ(aboutLicense(window), QStringLiteral("Lizenz f\u00fcr alle"));
}

TEST_F(ZrAboutProgramWinTest, OnlyTheWebsiteColumnOpensItsAddressWithHttpWhenItHasNoScheme)
{
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.xml"));
    writeAboutFile(list, "<ZrLicenseDialog><ThirdPartyComponents>"
                "<ThirdPartyComponent Component=\"a\" Website=\"example.org/a\"/>"
                "<ThirdPartyComponent Component=\"b\" Website=\"http://example.org/b\"/>"
                "</ThirdPartyComponents></ZrLicenseDialog>");
    AboutUrlRecorder recorder;
    // The registration covers the whole process and only "http". An address passed on without a
    // scheme would not reach the recorder.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    ZrAboutProgramWin window;
    window.loadThirdPartyComponentsFromXML(list);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ZrTreeView *view = aboutView(window);
    ZrAboutProgramThirdPartyComponentsModel *model = aboutModel(window);
    // Emits the view's signal directly, so no mouse position or column width matters.
    const auto doubleClick = [&](int row, int column) { emit view->doubleClicked(model->index(row, column)); };
    for (int column = 0; column < 3; ++column)
        doubleClick(0, column);
    EXPECT_TRUE(recorder.urls.isEmpty());
    doubleClick(0, 3);
    doubleClick(1, 3);
    // Removed before the ASSERT below, which may leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("http://example.org/a")));
    EXPECT_EQ(recorder.urls[1], QUrl(QStringLiteral("http://example.org/b")));
}

TEST_F(ZrAboutProgramWinTest, SizesFollowTheDpiFactor)
{
    // The normal size must come first, because nothing in the loop undoes useDoubleDpi(). Doubling
    // gives 2 * 573 = 1146, 2 * 550 = 1100 and 2 * 36 = 72.
    const struct
    {
        bool doubled;
        QSize minimum;
        const char *fontSize;
    } cases[] = {{false, {573, 550}, "font-size: 36px;"}, {true, {1146, 1100}, "font-size: 72px;"}};
    for (const auto &c : cases) {
        if (c.doubled)
            useDoubleDpi();
        ZrAboutProgramWin window;
        EXPECT_EQ(window.minimumSize(), c.minimum) << c.doubled;
        const QStringList texts = aboutLabels(window);
        // The font size is looked for in the label's own text, as inline style, and exactly one
        // label may carry it.
        EXPECT_TRUE(texts.filter(QString::fromLatin1(c.fontSize)).size() == 1) << c.doubled;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        if (c.doubled)
            grab(window, "Windows/ZrAboutProgramWin-double");
    }
}

#include "ZrAboutProgramWinTest.moc"
