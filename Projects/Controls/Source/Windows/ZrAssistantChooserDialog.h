#pragma once

#include "ZrControlsExport.h"
#include "ZrDialog.h"

#include <memory>
#include <vector>

class ZrAssistantChooserItem;
class ZrAssistantChooserWidget;

// The assistant chooser as a modal dialog; its result is the 1-based position of the accepted
// entry.
class ZRCONTROLS_EXPORT ZrAssistantChooserDialog : public ZrDialog
{
    Q_OBJECT

public:
    ZrAssistantChooserDialog(const std::vector<std::shared_ptr<ZrAssistantChooserItem>> &items,
                             QWidget *parent = nullptr);

    void setBanner(const QString &text);
    bool setSelectedItem(const std::shared_ptr<ZrAssistantChooserItem> &item);
    std::shared_ptr<ZrAssistantChooserItem> getSelectedItem() const;

    // The accepted item; null when the items are empty (nothing is shown) or the dialog is
    // rejected.
    static std::shared_ptr<ZrAssistantChooserItem>
    ExecModal(const QString &title, const QString &banner,
              const std::vector<std::shared_ptr<ZrAssistantChooserItem>> &items,
              const std::shared_ptr<ZrAssistantChooserItem> &preselected, QWidget *parent = nullptr);

private:
    void onAccepted();

    ZrAssistantChooserWidget *m_widget = nullptr;
};
