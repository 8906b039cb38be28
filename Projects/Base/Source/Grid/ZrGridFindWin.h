#pragma once

#include "ZrBaseExport.h"

#include "ZrBaseWindow.h"
#include "ZrGridBuffer.h"
#include "ZrWidget.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QAction;
class QActionGroup;
class QMenu;
class QSpacerItem;
class ZrAction;
class ZrComboBox;
class ZrHBoxLayout;
class ZrLabel;
class ZrLineEdit;
class ZrToolButton;

// The bar above a grid: search field, options and filter combo boxes, filter and row-limit
// buttons, the row count and help. It searches nothing itself; it turns input into signals and
// can hold them back (each delivered once, queued) while the grid loads.
class ZRBASE_EXPORT ZrGridFindWin : public ZrWidget
{
    Q_OBJECT

public:
    enum FindButtons { ClearButton = 0, FilterButton = 1, FilterResetButton = 2, RowLimitButton = 3, HelpButton = 4 };
    Q_ENUM(FindButtons)

    explicit ZrGridFindWin(QWidget *parent = nullptr);
    ~ZrGridFindWin() override;

    ZrLineEdit &edit();
    QString searchText() const;
    void setSearchText(const QString &text);
    bool isSearchTextEmpty() const;

    void addOption(const QString &text, const QVariant &data);
    void clearOptions();
    // QVariant(-1) when no item is current.
    QVariant optionData() const;
    // The first item with exactly this data; unknown data changes nothing.
    void selectOption(const QVariant &data);

    void setOptionsVisible(bool visible);
    void setFilterVisible(bool visible);
    void setFindBarVisible(bool visible);
    void setChangingRowLimitEnabled(bool enabled);
    void setHelpAction(QAction *action);
    void setShowRowsSetting(const QString &name);
    QString showRowSettings() const;
    void setWithholdSignals(bool on);

    ZrToolButton &filterButton();
    ZrToolButton &filterResetButton();
    // The layout's tool button whose default action is action, or null.
    ZrToolButton *actionButton(QAction *action) const;
    // Out of the layout, still a child of the bar; null for an unknown key.
    ZrToolButton *takeButton(ZrGridFindWin::FindButtons button);

    void addWidget(QWidget *widget);
    void insertWidget(int index, QWidget *widget);
    void insertWidget(QAction *after, QWidget *widget);
    void insertWidget(QWidget *after, QWidget *widget);
    void insertWidgetBefore(QAction *before, QWidget *widget);
    void insertWidgetBefore(QWidget *before, QWidget *widget);
    int indexOfWidget(QWidget *widget) const;
    ZrAction *addStockWidget(ZrBaseWindow::ZrStockButton kind);

    // next() and previous() drive the buddy's selectNext() and selectPrevious().
    void setBuddy(QObject *buddy);

    void retranslateUi() override;

signals:
    void rowLimitChanged(ZrGridBuffer::RowLimit aValue);
    void returnPressed();
    void changed();
    void filterClicked();
    void resetFilterClicked();
    void previous();
    void next();
    void notifyRowLimitChangedInternal(ZrGridBuffer::RowLimit aValue);
    void notifyReturnPressedInternal();
    void notifyChangedInternal();
    void notifyFilterClickedInternal();
    void notifyResetFilterClickedInternal();
    void notifyPreviousInternal();
    void notifyNextInternal();

public slots:
    void clearSearch();
    void setFilteringEnabled(bool aEnabled);
    void updateAmountOfRows(int aCount);

protected:
    void firstShowEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onRowLimitChangedInternal(ZrGridBuffer::RowLimit aValue);
    void onReturnPressedInternal();
    void onChangedInternal();
    void onFilterClickedInternal();
    void onResetFilterClickedInternal();
    void onPreviousInternal();
    void onNextInternal();
    void changeRowLimit(QAction *aAction);
    void showRowsClicked(bool bShow);

private:
    void raise(bool &pending, void (ZrGridFindWin::*signal)());

    ZrHBoxLayout *m_layout;
    QSpacerItem *m_spacer;
    ZrLabel *m_searchLabel;
    ZrLineEdit *m_searchEdit;
    ZrComboBox *m_options;
    ZrComboBox *m_filter;
    ZrToolButton *m_clearButton;
    ZrToolButton *m_filterButton;
    ZrToolButton *m_filterResetButton;
    ZrToolButton *m_rowLimitButton;
    ZrAction *m_showRowsAction;
    QMenu *m_rowLimitMenu;
    QActionGroup *m_rowLimitGroup;
    ZrAction *m_setRowLimitAction;
    ZrAction *m_noRowLimitAction;
    ZrToolButton *m_helpButton;
    ZrLabel *m_rowsLabel;
    int m_insertPosition = 0;
    QString m_showRowsSetting;
    bool m_withholding = false;
    QVector<QWidget *> m_alwaysEnabled;
    QVector<QWidget *> m_withheldDisabled;
    bool m_pendingRowLimit = false;
    ZrGridBuffer::RowLimit m_pendingRowLimitValue = ZrGridBuffer::NoRowLimit;
    bool m_pendingReturnPressed = false;
    bool m_pendingChanged = false;
    bool m_pendingFilterClicked = false;
    bool m_pendingResetFilterClicked = false;
    bool m_pendingPrevious = false;
    bool m_pendingNext = false;
};
