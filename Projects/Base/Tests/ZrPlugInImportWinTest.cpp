#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrAction.h"
#include "ZrPlugInImportWin.h"
#include "ZrPlugInImporter.h"
#include "ZrPlugInInfo.h"
#include "ZrProgressWin.h"
#include "ZrTextEdit.h"
#include "ZrTreeView.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

namespace {

using ZrBaseTest::screenshot;

// A plug-in of materials with the given numbers and string-table entries.
void writePlugIn(const QString &path, const QStringList &numbers, const QJsonArray &strings,
                 const QJsonObject &extra = QJsonObject())
{
    QJsonArray records;
    int id = 0;
    for (const QString &number : numbers)
        records.append(QJsonArray{0, QJsonArray{++id, number}});
    QJsonObject document{{"version", "060400"},
                         {"key", "Muster"},
                         {"tables",
                          QJsonArray{QJsonObject{{"name", "MD_MATERIAL"},
                                                 {"keys", ""},
                                                 {"fields",
                                                  QJsonArray{QJsonArray{"ID", 496, 4, ""},
                                                             QJsonArray{"NUMBER", 452, 50, ""}}}}}},
                         {"records", records},
                         {"strings", strings}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        document.insert(it.key(), it.value());
    QString error;
    ASSERT_TRUE(ZrPlugInTest::encodeFile(path, QJsonDocument(document), &error))
        << qPrintable(error);
}

QStringList texts(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QStringList result;
    for (int row = 0; row < model->rowCount(parent); ++row)
        result.append(model->index(row, 0, parent).data().toString());
    return result;
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

class ZrPlugInImportWindow : public ZrPlugInTest::DatabaseTest
{
protected:
    QString relative(const QStringList &paths)
    {
        QStringList result;
        for (const QString &path : paths)
            result.append(QDir(m_dir.path()).relativeFilePath(path));
        return result.join(QLatin1Char(' '));
    }
};

} // namespace

// The installer's road: list a folder, choose plug-ins through the view's marking functions,
// import the chosen ones with a progress window.
TEST_F(ZrPlugInImportWindow, ListsTheFolderAndImportsTheCheckedPlugIns)
{
    ZrBaseTest::application();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    const QString wood = QStringLiteral("Bauteile>Holz");
    writePlugIn(m_dir.filePath(QStringLiteral("Fenster.pli")), {"IW-F1", "IW-F2"},
                {QJsonArray{"NAME", "Fenster"}, QJsonArray{"GROUP", wood},
                 QJsonArray{"DESCRIPTION", "Holzfenster"}});
    writePlugIn(m_dir.filePath(QStringLiteral("sub/Türen.pli")), {"IW-T1"},
                {QJsonArray{"GROUP", wood}, QJsonArray{"DESCRIPTION", "Innentüren"}});
    writePlugIn(m_dir.filePath(QStringLiteral("basis.pli")), {"IW-B1"},
                {QJsonArray{"NAME", "Grunddaten"}, QJsonArray{"SWITCHABLE", "FALSE"}});
    writePlugIn(m_dir.filePath(QStringLiteral("kaputt.pli")), {"IW-K1"}, {},
                {{"magic", "ZRPLUGIX"}});
    writePlugIn(m_dir.filePath(QStringLiteral("notes.txt")), {"IW-N1"}, {});

    ZrPlugInImportWin window;
    EXPECT_TRUE(window.plugInList().isEmpty());
    EXPECT_TRUE(window.plugInInfoList().isEmpty());
    window.resize(420, 240);
    window.show();
    window.init(m_dir.path());
    QTemporaryDir other;
    window.init(other.path());

    auto *view = window.findChild<ZrTreeView *>();
    ASSERT_TRUE(view);
    const QAbstractItemModel *model = view->model();
    ASSERT_TRUE(model);
    EXPECT_EQ(texts(model), (QStringList{"Sonstige", "Bauteile"}));
    const QModelIndex bauteile = model->index(1, 0);
    const QModelIndex holz = model->index(0, 0, bauteile);
    EXPECT_EQ(texts(model, holz), (QStringList{"Fenster", "Türen"}));
    EXPECT_TRUE(view->isExpanded(bauteile));
    EXPECT_TRUE(view->isExpanded(holz));
    EXPECT_EQ(relative(window.plugInList()), QStringLiteral("basis.pli Fenster.pli sub/Türen.pli"));
    QCoreApplication::processEvents();
    screenshot(window, "ZrPlugInImportWin");

    // The context menu: the "Mark" submenu, then expand and collapse.
    QMetaObject::invokeMethod(&window, "showContextMenu", Q_ARG(QPoint, QPoint(10, 10)));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    auto function
        = [&](ZrTreeView::ContextFunctions f) { return view->addContextFunction(f)->text(); };
    EXPECT_EQ(actionTexts(menu),
              (QStringList{"-", "Mark", "-", function(ZrTreeView::ExpandAll),
                           function(ZrTreeView::CollapseAll)}));
    ASSERT_TRUE(menu->actions().at(1)->menu());
    EXPECT_EQ(actionTexts(menu->actions().at(1)->menu()),
              (QStringList{"-", function(ZrTreeView::CheckAll), function(ZrTreeView::CheckNone),
                           "-", function(ZrTreeView::MarkAllOfSameLevel),
                           function(ZrTreeView::UnmarkAllOfSameLevel), "-",
                           function(ZrTreeView::MarkCurrentAndChildren),
                           function(ZrTreeView::UnmarkCurrentAndChildren)}));
    screenshot(*menu, "ZrPlugInImportWinMenu");
    menu->close();

    // Marking reaches files only; the plug-in that cannot be switched off stays checked.
    auto trigger = [&](ZrTreeView::ContextFunctions f, const QModelIndex &current) {
        view->setCurrentIndex(current);
        view->addContextFunction(f)->trigger();
        return relative(window.plugInList());
    };
    EXPECT_EQ(trigger(ZrTreeView::CheckNone, QModelIndex()), QStringLiteral("basis.pli"));
    EXPECT_EQ(trigger(ZrTreeView::MarkCurrentAndChildren, model->index(1, 0, holz)),
              QStringLiteral("basis.pli sub/Türen.pli"));
    EXPECT_EQ(trigger(ZrTreeView::UnmarkCurrentAndChildren, bauteile), QStringLiteral("basis.pli"));
    EXPECT_EQ(trigger(ZrTreeView::MarkAllOfSameLevel, model->index(0, 0, holz)),
              QStringLiteral("basis.pli Fenster.pli sub/Türen.pli"));
    EXPECT_EQ(trigger(ZrTreeView::UnmarkAllOfSameLevel, model->index(0, 0)),
              QStringLiteral("basis.pli Fenster.pli sub/Türen.pli"));
    EXPECT_EQ(model->index(0, 0, holz).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(bauteile.data(Qt::CheckStateRole).isValid());
    // A click on a file's check box.
    const QModelIndex fenster = model->index(0, 0, holz);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(fenster);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box
        = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(fenster.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(relative(window.plugInList()), QStringLiteral("basis.pli sub/Türen.pli"));

    // The chosen infos point into the window; a successful import marks them installed.
    QList<ZrPlugInInfo *> infos = window.plugInInfoList();
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos.at(1)->name(), QStringLiteral("Türen"));
    ZrProgressWin progress;
    progress.resize(650, 200);
    progress.show();
    ZrPlugInTest::BoxCatcher catcher;
    ZrPlugInImporter importer(m_database, true);
    importer.setProgMeter(&progress);
    EXPECT_EQ(importer.execute(infos, ZrPluginAddonImporterBase::MessageModeDefault), 2)
        << qPrintable(catcher.texts.join(QLatin1Char('|')));
    EXPECT_TRUE(catcher.texts.isEmpty());
    EXPECT_EQ(infos.size(), 2);
    EXPECT_TRUE(infos.at(0)->installed());
    EXPECT_TRUE(infos.at(1)->installed());
    EXPECT_TRUE(window.plugInList().isEmpty());

    EXPECT_EQ(
        rows(QStringLiteral(
            "select number from md_material where number starting with 'IW-' order by number;")),
        QStringLiteral("IW-B1 IW-T1"));
    const QString log = progress.findChild<ZrTextEdit *>()->toPlainText();
    EXPECT_TRUE(log.contains(m_dir.filePath(QStringLiteral("sub/Türen.pli")))) << qPrintable(log);
    EXPECT_TRUE(log.contains(m_dir.filePath(QStringLiteral("basis.pli")))) << qPrintable(log);
    QCoreApplication::processEvents();
    screenshot(progress, "ZrPlugInImportProgress");
}
