#pragma once

#include "ZrBaseExport.h"
#include "ZrWindow.h"

#include <QSet>

class ZrCheckBox;
class ZrGroupGrid;
class ZrSqlDatabase;

// Picks users' own groups and groups by check boxes; "Show All" adds inactive groups. Run it
// modally and read selected when it was accepted.
class ZRBASE_EXPORT ZrGroupSelectionWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrGroupSelectionWin(ZrSqlDatabase &database, const QSet<int> &preselected, bool withUserGroups,
                        int excludeId);

    const QSet<int> &selected() const;
    ZrGroupGrid &grid() const { return *m_grid; }
    ZrCheckBox &showAllBox() const { return *m_showAll; }

public slots:
    void changeState(int aState);

protected:
    void retranslateUi() override;

private:
    ZrGroupGrid *m_grid = nullptr;
    ZrCheckBox *m_showAll = nullptr;
};
