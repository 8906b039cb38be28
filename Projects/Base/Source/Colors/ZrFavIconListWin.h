#pragma once

#include "ZrBaseExport.h"
#include "ZrHBoxLayout.h"
#include "ZrListInterface.h"
#include "ZrTreeView.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

#include <QList>

class ZrFavIconListModel;
class ZrSqlDatabase;
class ZrToolBarButton;

// Picks an icon for a record: "Remove Icon", the user's last used icons or any icon. Every icon
// taken from an accepted window is recorded as the user's favourite, so that it leads the list the
// next time.
class ZRBASE_EXPORT ZrFavIconListWin : public ZrWindow
{
    Q_OBJECT

public:
    ZrFavIconListWin(int userId, ZrSqlDatabase &database, QWidget *parent);
    ~ZrFavIconListWin() override;

    // The user roles of the selected rows (-1 for "Remove Icon"); icon ids above 0 are recorded
    // as favourites in one transaction. SQL errors throw ZrSqlException.
    QList<int> selectedIds();
    ZrTreeView &view() { return m_view; }
    ZrFavIconListModel *model() const { return m_model; }

    // Runs the window modally, centred on the parent's window; empty unless accepted.
    static QList<int> getIcons(int userId, ZrSqlDatabase &database, QWidget *parent);

protected:
    void retranslateUi() override;
    void firstShowEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void validateIndex(const QModelIndex &index);
    void validateReturnPress();

private:
    ZrSqlDatabase *m_database;
    int m_userId;
    ZrToolBarButton *m_ok = nullptr;
    ZrToolBarButton *m_cancel = nullptr;
    ZrHBoxLayout m_layout;
    ZrTreeView m_view;
    // Owned: deleted with the window.
    ZrFavIconListModel *m_model = nullptr;
};

extern "C" {
// The favourite-icon picker for the logged-in user on the application's data database, modal
// over a host's window (a window of this process, else none); the picked ids are appended to the
// list in order, nothing when cancelled. Without a list or a data connection nothing is shown.
ZRBASE_EXPORT void ShowSelectIcons(HWND parent, ZrListInterface<int> *list);
}
