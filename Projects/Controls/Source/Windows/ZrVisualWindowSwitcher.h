#pragma once

#include "ZrControlsExport.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrWindowSwitcher.h"

#include <QModelIndex>

#include <memory>

class ZrFrame;
class ZrTableView;
class ZrWindowManager;
class ZrWindowManagerWindowListModelItem;

// The visible window switcher: a frameless popup in the middle of the screen that lists the
// open windows, either in one column (view 0) or as main windows (view 1) beside the docks and
// tabs of the selected main window (view 2). The keyboard filter drives it through the slots;
// releasing brings the selected window to the front. Every hiding of the popup reports
// switcherStopped, so a release reports it twice. GUI thread only.
class ZRCONTROLS_EXPORT ZrVisualWindowSwitcher : public ZrWindowSwitcher
{
    Q_OBJECT
public:
    ZrVisualWindowSwitcher(QObject *parent, const std::shared_ptr<ZrWindowManager> &windowManager);
    // Deletes the popup as well.
    ~ZrVisualWindowSwitcher() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void startSwitcher(ZrWindowSwitcher::Direction direction) override;
    void releaseSwitcher() override;
    void cancelSwitcher() override;
    void nextWindow() override;
    void previousWindow() override;
    void handleKeyLeftPressed() override;
    void handleKeyRightPressed() override;

private slots:
    void windowSelected(const QModelIndex &index);
    void toggleMode();
    bool isTwoColumnModeAktiv();
    void setTwoColumnModeAktiv(bool on);

private:
    int activeViewId() const;
    ZrTableView *getListView(int id) const;
    ZrTableView *getActiveListView() const;
    QModelIndex currentActiveViewIndex() const;
    ZrWindowManagerWindowListModelItem *currentActiveViewItem() const;
    QModelIndex docksAndTabsCurrentIndex() const;
    ZrWindowManagerWindowListModelItem *docksAndTabsCurrentItem() const;
    bool hasDocksOrTabs() const;
    QModelIndex getNextEnabledRowIndex(const QModelIndex &start) const;
    QModelIndex getPreviousEnabledRowIndex(const QModelIndex &start) const;
    // The first enabled row from start in the step's direction (1 down, -1 up), wrapping around
    // and ending before start; start itself when there is none.
    QModelIndex enabledRowIndex(const QModelIndex &start, int step) const;
    int getOneColumnMaxTitleLength() const;
    int getDockWindowsMaxTitleLength() const;
    // The widest title of the list view's rows in its font: every row's display text, or only
    // the titles of the dock windows.
    int widestListTitle(bool docksOnly) const;
    void calculateAndSetSwitcherWindowGeometry();
    void setActiveView(int id);
    void setCurrentIndexAtAllInOnListView(unsigned int handleId);
    void setCurrentIndexAtTwoColumnView(const std::shared_ptr<ZrGlobalWindowHandle> &handle);
    int windowCount() const;

    std::shared_ptr<ZrWindowManager> m_windowManager;
    ZrFrame *m_popup = nullptr;
    ZrTableView *m_listView = nullptr;
    ZrTableView *m_docksAndTabsView = nullptr;
    ZrTableView *m_mainWindowsView = nullptr;
    int m_activeViewId = 0;
    int m_minimumWidth = 0;
    // The role under which the models answer a row's item: the list view's model's filter role.
    int m_filterRole = 0;
};
