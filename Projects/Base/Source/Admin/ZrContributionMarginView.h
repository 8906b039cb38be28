#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrCustomParentForModalChilds.h"
#include "ZrWidget.h"

#include <QList>
#include <QModelIndex>

class QAction;
class ZrContributionMarginModel;
class ZrGridManager;
class ZrTreeView;
class ZrVBoxLayout;

// Lists a copy of the contribution margins and edits one at a time in a window; the column
// layout is kept in the settings.
class ZRBASE_EXPORT ZrContributionMarginView : public ZrWidget, public ZrCustomParentForModalChilds
{
    Q_OBJECT

public:
    ZrContributionMarginView(QList<ZrAverageWage> margins, QWidget *parent);

    QList<ZrAverageWage> get() const { return m_margins; }
    void setReadOnly(bool readOnly);
    void setMarginLayout(int margin);

    void retranslateUi() override;

public slots:
    void openWindow(const QModelIndex &index);
    void callWindow();
    void saveSettings();

private:
    void createLayout();
    void init();
    void setColumnWidth();

    QList<ZrAverageWage> m_margins;
    ZrTreeView *m_tree;
    ZrContributionMarginModel *m_model;
    QAction *m_editAction;
    ZrVBoxLayout *m_layout;
    // Reads and writes the column state under its setting name.
    ZrGridManager *m_columnState;
    bool m_readOnly = false;
};
