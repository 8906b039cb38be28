#pragma once

#include "ZrBaseExport.h"
#include "ZrSqlVariantList.h"
#include "ZrWidget.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class QAction;
class QSpacerItem;
class ZrComboBox;
class ZrGridColumn;
class ZrHBoxLayout;
class ZrLabel;
class ZrLineEdit;
class ZrSqlGrid;
class ZrSqlGridBarPrivate;
class ZrToolButton;

// The bar above an SQL grid: a delayed search over one chosen column or all searchable ones, the
// owner's tool buttons and the sort mode button. The search text reaches the grid's id statement
// only as parameters.
class ZRBASE_EXPORT ZrSqlGridBar : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrSqlGridBar(QWidget *parent = nullptr);
    ~ZrSqlGridBar() override;

    void retranslateUi() override;
    void setSqlGrid(ZrSqlGrid *grid);
    void addButton(ZrToolButton *button);
    QList<ZrToolButton *> buttons() const;
    // The buttons leave the layout and are hidden; the sort button comes back while allowed.
    void clearButtons();
    // Without search the edit is emptied without starting a search.
    void clearFilter(bool search);
    int itemCount() const;
    void setCurrentIndex(int index);
    void setComboBoxVisible(bool visible);
    void setEverythingEnabled(bool enabled);
    void setLineEditFocused();
    void setLineEditVisible(bool visible);
    void setLineEditStretched();
    void setSearchAlwaysFreeSearch(bool on);
    void setSearchBlobSubtypeText(bool on);

    ZrSqlGridBarPrivate *d_func() { return d; }

signals:
    void buttonAdded(ZrToolButton *aButton);
    void buttonsCleared();
    void searchTextChanged(const QString &aText);

private:
    ZrSqlGridBarPrivate *d;
    QSpacerItem *m_spacer;
};

class ZrSqlGridBarPrivate : public QObject
{
    Q_OBJECT

public:
    explicit ZrSqlGridBarPrivate(ZrSqlGridBar *bar);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void connectGrid();
    void disconnectGrid();
    // The search condition of the text over the chosen columns, its values added to parameters.
    QString searchCondition(const QString &text, ZrSqlVariantList &parameters) const;
    void addCondition(const ZrGridColumn &column, const QString &text, bool single, QStringList &conditions,
                      ZrSqlVariantList &parameters) const;

    ZrSqlGridBar *m_bar;
    ZrLabel *m_label;
    ZrLineEdit *m_edit;
    ZrToolButton *m_clearButton;
    ZrComboBox *m_columns;
    ZrHBoxLayout *m_buttonsLayout;
    QPointer<ZrSqlGrid> m_grid;
    ZrToolButton *m_sortButton;
    QAction *m_sortAction;
    bool m_searchBlobSubtypeText = false;
    bool m_searchAlwaysFreeSearch = false;
    QList<QMetaObject::Connection> m_gridConnections;

public slots:
    void fillColumnsBox();
    void clearFillColumnsBox();
    void search();
    void handleAllowingSortMode(bool aAllowed);
    void handleEnablingSortMode(bool aEnabled);
};
