/*
 * Wraps the chooser widget in a dialog and hands banner and selection calls on to it. When the
 * widget reports acceptance, onAccepted() turns the selected position into the dialog result, and
 * ExecModal() reads that result to decide whether to return an item.
 */
#include "ZrAssistantChooserDialog.h"

#include "ZrAssistantChooserItem.h"
#include "ZrAssistantChooserWidget.h"
#include "ZrHighDpi.h"
#include "ZrVBoxLayout.h"

ZrAssistantChooserDialog::ZrAssistantChooserDialog(const std::vector<std::shared_ptr<ZrAssistantChooserItem>> &items,
                                                   QWidget *parent)
    : ZrDialog(parent, Qt::MSWindowsFixedSizeDialogHint)
    , m_widget(new ZrAssistantChooserWidget(items, this))
{
    hideCloseButton(true);
    // Focus given to the dialog goes on to the chooser, so the keyboard works there at once.
    setFocusProxy(m_widget);
    auto *layout = new ZrVBoxLayout(this);
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, this));
    const int margin = ZrHighDpi::getDpiAdjustedMargin(0, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_widget);
    connect(m_widget, &ZrAssistantChooserWidget::notifyAccepted, this, &ZrAssistantChooserDialog::onAccepted);
}

void ZrAssistantChooserDialog::setBanner(const QString &text)
{
    m_widget->setBanner(text);
}

bool ZrAssistantChooserDialog::setSelectedItem(const std::shared_ptr<ZrAssistantChooserItem> &item)
{
    return m_widget->setSelectedItem(item);
}

std::shared_ptr<ZrAssistantChooserItem> ZrAssistantChooserDialog::getSelectedItem() const
{
    return m_widget->getSelectedItem();
}

void ZrAssistantChooserDialog::onAccepted()
{
    // The shift by one keeps the first entry apart from a rejected dialog, whose result is 0:
    // position 0 gives 1, position 2 gives 3, and a position still at -1 gives 0 and counts as
    // rejected.
    int position = -1;
    m_widget->getSelectedItem(&position);
    done(position + 1);
}

std::shared_ptr<ZrAssistantChooserItem>
ZrAssistantChooserDialog::ExecModal(const QString &title, const QString &banner,
                                    const std::vector<std::shared_ptr<ZrAssistantChooserItem>> &items,
                                    const std::shared_ptr<ZrAssistantChooserItem> &preselected, QWidget *parent)
{
    if (items.empty())
        return nullptr;
    ZrAssistantChooserDialog dialog(items, parent);
    dialog.setWindowTitle(title);
    if (!banner.isEmpty())
        dialog.setBanner(banner);
    if (preselected)
        dialog.setSelectedItem(preselected);
    // The dialog is destroyed on return, but the shared pointer handed out keeps the item alive
    // for the caller.
    if (dialog.exec() > 0)
        return dialog.getSelectedItem();
    return nullptr;
}
