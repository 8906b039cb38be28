#pragma once

#include "ZrBaseExport.h"
#include "ZrWindow.h"

#include <QString>

class ZrAbstractGridFilter;
class ZrFilterEditorWindow;
class ZrStatusBar;
class ZrToolBarButton;
class ZrVBoxLayout;

// The "Filter settings" window: one editor under a title bar; Apply and OK save the editor's
// values into the filter in one change batch, Reset empties the filter.
class ZRBASE_EXPORT ZrFilterEditorWin : public ZrWindow
{
    Q_OBJECT

public:
    explicit ZrFilterEditorWin(QWidget *parent = nullptr);
    ~ZrFilterEditorWin() override;

    // The filter stays the caller's.
    void setFilter(ZrAbstractGridFilter *filter);
    // Takes the editor over and deletes the previous one; null only removes it.
    void setFilterEditor(ZrFilterEditorWindow *editor);
    ZrFilterEditorWindow *filterEditor() const { return m_editor; }
    void setApplyVisible(bool visible);
    void setGeometrySetting(const QString &name) { m_geometrySetting = name; }

public slots:
    void accept() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void retranslateUi() override;
    void firstShowEvent(QShowEvent *event) override;

private slots:
    void loadFilter();
    void save();
    void apply();
    void updateTitle();

private:
    ZrAbstractGridFilter *m_filter = nullptr;
    ZrVBoxLayout *m_content;
    ZrStatusBar *m_titleBar;
    ZrFilterEditorWindow *m_editor = nullptr;
    ZrToolBarButton *m_save;
    ZrToolBarButton *m_apply;
    ZrToolBarButton *m_reset;
    QString m_geometrySetting;
};
