#pragma once

#include "ZrBaseExport.h"
#include "ZrConfirmationAndFinalWindowsSettings.h"
#include "ZrCustomParentForModalChilds.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class ZrCheckAllAction;
class ZrSearchInput;

using ZrConfirmationAndFinalWindowsSettingList = QList<std::shared_ptr<ZrConfirmationAndFinalWindowsSetting>>;

// The settings page of the confirmation and final windows: one row per switch with its state as
// "Show" or "Hide"; when editable a check box per row writes its switch at once.
class ZRBASE_EXPORT ZrConfirmationAndFinalWindowsSettingsView : public QWidget, public ZrCustomParentForModalChilds
{
    Q_OBJECT

public:
    ZrConfirmationAndFinalWindowsSettingsView(const ZrConfirmationAndFinalWindowsSettingList &settings, bool editable,
                                              QWidget *parent = nullptr);
    ~ZrConfirmationAndFinalWindowsSettingsView() override;

    // The ten switches of the suite; editable when the logged-in user may write settings
    // frame 103. SQL errors of the permission read throw ZrSqlException.
    static ZrConfirmationAndFinalWindowsSettingsView *CreateView();

    QTreeWidget *tree() const { return m_tree; }
    ZrSearchInput *searchInput() const { return m_search; }
    // Null on a read-only page.
    ZrCheckAllAction *checkAllAction() const { return m_checkAll; }

public slots:
    // Checks every row, hidden ones too; each writes its switch.
    void activateAll();
    // Shows the rows whose prompt contains the text, ignoring case; empty shows all.
    void updateFilter(const QString &text);
    void updateModelAndText(QTreeWidgetItem *item, int column);

private:
    static QString checkedStateAsText(bool checked);

    QTreeWidget *m_tree = nullptr;
    ZrSearchInput *m_search = nullptr;
    ZrCheckAllAction *m_checkAll = nullptr;
    QMap<QTreeWidgetItem *, std::shared_ptr<ZrConfirmationAndFinalWindowsSetting>> m_settings;
};
