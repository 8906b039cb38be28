#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QString>

#include <vector>

class QSortFilterProxyModel;
class QStandardItemModel;
class ZrSearchInput;
class ZrTreeView;

// A searchable table of predefined expressions (name, description, pattern) from which the
// user takes one. Keeps its window's geometry and its header's state in the window data store.
class ZRCONTROLS_EXPORT ZrRegularExpressionPicker : public ZrWidget
{
    Q_OBJECT

public:
    struct ZrEntry {
        QString name;
        QString description;
        QString pattern;
    };

    explicit ZrRegularExpressionPicker(QWidget *parent = nullptr);
    ~ZrRegularExpressionPicker() override;

    static std::vector<ZrEntry> GetDefaultEntries();

    const std::vector<ZrEntry> &getEntries() const;
    bool setEntries(const std::vector<ZrEntry> &entries);

    // Empty when no row is selected.
    QString getSelectedPattern() const;
    bool hasSelectedPattern() const;

signals:
    void notifyEntryActivated();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuildModel();

    ZrSearchInput *m_searchInput = nullptr;
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    ZrTreeView *m_view = nullptr;
    std::vector<ZrEntry> m_entries;
    bool m_shownOnce = false;
};
