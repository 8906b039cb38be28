/*
 * Checks a header view that offers a column menu, saves and loads its column layout as XML text
 * and scales widths with the DPI. The fixture puts four columns of 100 pixels under a tree view;
 * the cases then change the header through menu actions, direct section calls or XML, and compare
 * section state, captions and signal counts. Signal spies are created after the preparing steps,
 * so that these do not add to the counts. The separate menu extension is tested on a plain
 * QHeaderView, because it needs nothing of the special header.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHeaderView.h"
#include "ZrHeaderViewContextMenuExtension.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <stdexcept>

namespace {

class HeaderViewTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        model.setColumnCount(4);
        for (int c = 0; c < 4; ++c)
            model.setHeaderData(c, Qt::Horizontal, QString("Column %1").arg(c));
        // A second caption under its own role: the menu is expected to show it for column 1
        // instead of the display text "Column 1".
        model.setHeaderData(1, Qt::Horizontal, "Menu caption 1", Qt::UserRole + 2);
        header->setSortIndicator(0, Qt::AscendingOrder);
        view.setHeader(header);
        view.setModel(&model);
        // A stretched last section would fill the rest of the 600 pixels, so column 3 could not
        // keep the 100 set below.
        header->setStretchLastSection(false);
        view.resize(600, 200);
        // Sections exist only once the model is set, so the widths have to come after setModel().
        for (int c = 0; c < 4; ++c)
            header->resizeSection(c, 100);
    }

    // Finds the entry by the column number in its data, since the position shifts with the factory
    // entry and with disabled sections. An action without data reads as 0 through toInt(), so the
    // checkable test keeps a separator from passing for column 0. The result is null when the
    // column has no entry; callers use it unchecked.
    QAction *entry(QMenu *menu, int column)
    {
        for (QAction *action : menu->actions())
            if (action->isCheckable() && action->data().toInt() == column)
                return action;
        return nullptr;
    }

    // Separators become "--", so one list comparison covers order, grouping and captions.
    QStringList captions(QMenu *menu)
    {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QString("--") : action->text());
        return texts;
    }

    // Declared before the view, so it is destroyed after it.
    QStandardItemModel model;
    QTreeView view;
    // setHeader() makes it a child of the view, which deletes it; the fixture must not.
    ZrHeaderView *header = new ZrHeaderView(Qt::Horizontal);
};

} // namespace

TEST_F(HeaderViewTest, MenuCaptionsDisabledSectionsAndFactoryEntry)
{
    // A disabled section gets no entry at all, so column 2 is missing from both lists below.
    header->setSectionDisabled(2, true);
    QMenu *menu = header->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(captions(menu), QStringList({"--", "Column 0", "Menu caption 1", "Column 3"}));
    EXPECT_EQ(header->contextMenu(), menu) << "built once";

    header->saveColumnDefaults();
    // The rebuild refills the same QMenu object, so the pointer fetched earlier stays usable and
    // shows the new first entry.
    header->rebuildContextMenu();
    EXPECT_EQ(captions(menu), QStringList({"&Restore factory settings", "--", "Column 0", "Menu caption 1", "Column 3"}));

    // With column hiding switched off there is still a menu object, but it has no actions.
    ZrHeaderView locked(Qt::Horizontal);
    locked.setModel(&model);
    locked.setCanHideColumns(false);
    EXPECT_TRUE(locked.contextMenu()->actions().isEmpty());
}

TEST_F(HeaderViewTest, TheLastVisibleColumnStays)
{
    // The qualified call runs the base class version directly. It leaves columns 0 to 2 visible,
    // and it comes before the spies so that it is not counted.
    header->QHeaderView::setSectionHidden(3, true);
    QMenu *menu = header->contextMenu();
    QSignalSpy modified(header, &ZrHeaderView::modified);
    QSignalSpy hidden(header, &ZrHeaderView::hidden);

    entry(menu, 0)->trigger();
    entry(menu, 1)->trigger();
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_EQ(hidden.count(), 2);
    // The signal carries the logical index and the new hidden state.
    EXPECT_EQ(hidden.last(), QVariantList({1, true}));

    // Column 2 is now the only visible one. Triggering unchecks its entry first, so the header has
    // to refuse the hiding and also set the check mark again. No hidden signal follows, but
    // modified still rises from 2 to 3.
    entry(menu, 2)->trigger();
    EXPECT_FALSE(header->isSectionHidden(2));
    EXPECT_TRUE(entry(menu, 2)->isChecked());
    EXPECT_EQ(hidden.count(), 2);
    EXPECT_EQ(modified.count(), 3) << "one per toggle, refused or not, none from the resizes";
}

TEST_F(HeaderViewTest, WidthsComeBackWhenShown)
{
    QMenu *menu = header->contextMenu();
    header->resizeSection(0, 140);
    // The first trigger hides the column, the second shows it. A hidden section reports size 0, so
    // the 140 has to be remembered elsewhere.
    entry(menu, 0)->trigger();
    entry(menu, 0)->trigger();
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_EQ(header->sectionSize(0), 140);

    // A section loaded as hidden must keep its stored width of 90 for the moment it is shown, and
    // its existing menu entry must lose the check mark.
    header->loadColumnState("<headerInfo><sections>"
                            "<section logicalIndex=\"1\" position=\"1\" width=\"90\" visible=\"false\"/>"
                            "</sections></headerInfo>",
                            false);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(entry(menu, 1)->isChecked());
    entry(menu, 1)->trigger();
    EXPECT_EQ(header->sectionSize(1), 90);

    // A width of 0 is possible only while the minimum is 0. Hidden and shown again under a minimum
    // of 30, the section must come back with 30 instead of staying invisible at 0.
    header->setMinimumSectionSize(0);
    header->resizeSection(2, 0);
    header->setMinimumSectionSize(30);
    header->setSectionHidden(2, true);
    header->setSectionHidden(2, false);
    EXPECT_EQ(header->sectionSize(2), 30);
}

TEST_F(HeaderViewTest, LoadAppliesByPositionAndSetsTheSortIndicatorOnce)
{
    QSignalSpy modified(header, &ZrHeaderView::modified);
    // The entries are not in position order, and sections 0 and 3 both claim position 1. Section 1
    // goes to position 0, and section 3, listed after section 0, takes position 1.
    const QString xml = "<headerInfo><sections>"
                        "<section logicalIndex=\"0\" position=\"1\" width=\"50\" visible=\"true\"/>"
                        "<section logicalIndex=\"3\" position=\"1\" width=\"70\" visible=\"true\"/>"
                        "<section logicalIndex=\"1\" position=\"0\" width=\"60\" visible=\"true\"/>"
                        "</sections><sortInfo section=\"3\" order=\"asc\"/></headerInfo>";
    header->loadColumnState(xml, false);
    EXPECT_EQ(header->sortIndicatorSection(), 0) << "sortInfo ignored without the flag";
    EXPECT_EQ(header->logicalIndex(0), 1);
    EXPECT_EQ(header->logicalIndex(1), 3) << "the later entry for a position wins";
    EXPECT_EQ(header->sectionSize(3), 70);
    // Section 0 lost its position to section 3, so neither the 50 from the text nor its former 100
    // applies; it falls to the minimum.
    EXPECT_EQ(header->sectionSize(0), header->minimumSectionSize());

    const int before = modified.count();
    header->loadColumnState(xml, true);
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    const int afterFirst = modified.count();
    header->loadColumnState(xml, true);
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    // The sort change is one of the signals of the first load; the second load has none for it.
    qRegisterMetaType<Qt::SortOrder>();
    // Created after two loads with the flag, when the indicator already stands at section 3
    // ascending, so this spy sees only a load that changes nothing.
    QSignalSpy sorted(header, &QHeaderView::sortIndicatorChanged);
    ASSERT_TRUE(sorted.isValid());
    header->loadColumnState(xml, true);
    EXPECT_EQ(sorted.count(), 0);
    EXPECT_GT(afterFirst, before);
}

TEST_F(HeaderViewTest, ACorruptTextLeavesHeaderAndSignals)
{
    // Order, width and visibility all differ from the fixture's start, so a load that reset or
    // half applied any of them would show in the saved text.
    header->moveSection(0, 3);
    header->resizeSection(1, 123);
    header->QHeaderView::setSectionHidden(2, true);
    const QString before = header->saveColumnState();
    QSignalSpy modified(header, &ZrHeaderView::modified);
    QSignalSpy resized(header, &QHeaderView::sectionResized);
    // This text stops before its closing tags; the next one is well-formed but has a logical index
    // of -2. Both must be rejected before the first section is touched, as the zero signal counts
    // below demand.
    EXPECT_THROW(header->loadColumnState("<headerInfo><sections><section logicalIndex=\"0\" width=\"5\"/>", true),
                 std::runtime_error);
    EXPECT_THROW(header->loadColumnState("<h><s><section logicalIndex=\"-2\"/></s></h>", true), std::runtime_error);
    EXPECT_EQ(header->saveColumnState().toStdString(), before.toStdString());
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(resized.count(), 0);
}

TEST_F(HeaderViewTest, SaveAndLoadRoundTripWithFactorySettings)
{
    header->moveSection(3, 0);
    header->resizeSection(2, 77);
    header->saveColumnDefaults();
    const QString defaults = header->columnDefaults();

    header->moveSection(0, 3);
    header->resizeSection(2, 150);
    header->setSortIndicator(1, Qt::DescendingOrder);
    // This overwrites the stored defaults with the changed layout, so the final comparison can
    // hold only if setColumnDefault() puts the first text back.
    header->saveColumnDefaults();
    header->setColumnDefault(defaults);
    header->rebuildContextMenu();
    QMenu *menu = header->contextMenu();
    // The factory entry comes first in the rebuilt menu. Restoring has to undo the move and bring
    // section 2 from 150 back to 77.
    menu->actions().first()->trigger();
    EXPECT_EQ(header->saveColumnState().toStdString(), defaults.toStdString());
}

TEST_F(HeaderViewTest, OutsideMenuIsShownAndMayBeDeletedByItsOwner)
{
    view.show();
    auto *outside = new QMenu;
    outside->addAction("Only entry");
    header->setContextMenu(outside);
    EXPECT_EQ(header->contextMenu(), outside);

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), header->mapToGlobal(QPoint(5, 5)));
    // Context menu events of a scroll area arrive at its viewport. sendEvent() returns while the
    // menu is still open, so the header must show it without blocking.
    QCoreApplication::sendEvent(header->viewport(), &request);
    EXPECT_TRUE(outside->isVisible());
    // The header adds no entries of its own to a menu it was given.
    EXPECT_EQ(outside->actions().size(), 1);
    outside->hide();

    // Deleted by its owner: neither shown nor deleted again; the header builds its own.
    delete outside;
    QCoreApplication::sendEvent(header->viewport(), &request);
    QMenu *own = header->contextMenu();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isVisible());
    own->hide();
}

TEST_F(HeaderViewTest, MinimumSectionSizeIsSixteenPlusMargins)
{
    ZrHeaderView fresh(Qt::Horizontal);
    EXPECT_EQ(fresh.minimumSectionSize(), 16 + 2 * fresh.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &fresh));
    EXPECT_EQ(fresh.textElideMode(), Qt::ElideRight);
    fresh.setModel(&model);
    fresh.setDpiAwareDefaultSectionSize(80);
    EXPECT_EQ(fresh.defaultSectionSize(), 80);
    // At normal scale the 80 above stayed 80; from here on a DPI-aware 80 means 160 pixels.
    useDoubleDpi();
    fresh.resizeSectionDpiAware(1, 80);
    EXPECT_EQ(fresh.sectionSize(1), 160);
}

TEST_F(HeaderViewTest, ExtensionMenuTogglesColumnsAndOffersFactorySettings)
{
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(&model);
    plain.resize(400, 30);
    plain.show();
    ZrHeaderViewContextMenuExtension extension(&plain);
    QSignalSpy defaults(&extension, &ZrHeaderViewContextMenuExtension::applyDefaultActivated);
    QSignalSpy shown(&extension, &ZrHeaderViewContextMenuExtension::columnShown);

    QStringList texts;
    // Picks a menu entry as a user would. The menu runs its own event loop inside the emit, so the
    // timer has to be armed first and fires once the popup is open. Column 0 is action 2, behind
    // the factory entry and the separator; -1 stands for the factory entry at 0.
    auto pick = [&](int column) {
        QTimer::singleShot(0, [&, column] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            texts.clear();
            for (QAction *action : menu->actions())
                texts << (action->isSeparator() ? QString("--") : action->text());
            menu->actions().at(column < 0 ? 0 : column + 2)->trigger();
            // trigger() does not close the popup; without this the menu's loop would go on and the
            // emit would not return.
            menu->close();
        });
        emit plain.customContextMenuRequested(QPoint(3, 3));
    };
    pick(0);
    EXPECT_EQ(texts, QStringList({"&Restore factory settings", "--", "Column 0", "Column 1", "Column 2", "Column 3"}));
    EXPECT_TRUE(plain.isSectionHidden(0));
    pick(0);
    EXPECT_FALSE(plain.isSectionHidden(0));
    // One signal for hiding and one for showing again.
    EXPECT_EQ(shown.count(), 2);
    pick(-1);
    EXPECT_EQ(defaults.count(), 1);
}

TEST_F(HeaderViewTest, Screenshot)
{
    view.show();
    // A hidden column and a visible sort arrow put both states into the picture.
    header->QHeaderView::setSectionHidden(2, true);
    header->setSortIndicatorShown(true);
    grab(view, "ZrHeaderView");
}
