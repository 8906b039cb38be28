/*
 * Shows the switches as a two-column tree, one row each, and stores a change as soon as a box is
 * ticked or cleared. CreateView gathers the switches and the user's permission, the constructor
 * turns them into rows, and m_settings links each row to its switch. From then on the tree drives
 * the writing: a change by hand or through activateAll raises itemChanged, and updateModelAndText
 * passes the new state to the switch. The search only hides rows and touches no setting.
 */
#include "ZrConfirmationAndFinalWindowsSettingsView.h"

#include "ZrApplication.h"
#include "ZrPresetLayouts.h"
#include "ZrSearchInput.h"
#include "ZrSettingsPermissions.h"
#include "ZrStandardActions.h"
#include "ZrToolButton.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Has to equal the context in the QT_TRANSLATE_NOOP entries below, because CreateView looks the
// prompts up with it at run time; under another context they would stay untranslated.
const char *const kContext = "ZrConfirmationAndFinalWindowsSettingsView";

// Setting names and prompts of the switches kept by name, in page order.
const char *const kSwitches[][2] = {
    {"system.confirmationAndFinalWindows.confirmClosingApplication",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView", "Confirmation when closing the application")},
    {"system.confirmationAndFinalWindows.confirmSavingIncomingPayments",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView", "Confirmation when saving incoming payments")},
    {"notifier.protocol.autoDeletePhoneLogMessage",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView", "Confirmation when saving guided telephone calls")},
    {"zrmailing.emailviewer.noChangesOnEmailAttachmentMessage",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView",
                       "Confirmation when opening file attachments in the e-mail viewer")},
    {"mdm.calbase.noChangesOnEmailTitleMessage",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView", "Confirmation when inserting in e-mail outbox/inbox")},
    {"system.confirmationAndFinalWindows.confirmSeveralCampaignsAfterSoftwareUpdate",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView",
                       "Confirmation for several campaigns after software update")},
    {"cad.catalogsymbol.setSymbolShowDialogOnDefaultElectroAssistant",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView",
                       "Confirmation for automatic switch to article dialog in the Electrical-Installation-Wizard")},
    {"cad.navigator.showDialogSaveDocumentOnReload",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView",
                       "Confirmation for saving the current drawing while reloading the navigator in Corvella CAD")},
    {"cad.navigator.showDialogSaveDocumentOnGenerate",
     QT_TRANSLATE_NOOP("ZrConfirmationAndFinalWindowsSettingsView",
                       "Confirmation for saving the current drawing while generating the index in Corvella CAD")},
};

} // namespace

ZrConfirmationAndFinalWindowsSettingsView::ZrConfirmationAndFinalWindowsSettingsView(
    const ZrConfirmationAndFinalWindowsSettingList &settings, bool editable, QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
    , m_search(new ZrSearchInput(this))
{
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Description"), tr("Show/Hide")});
    m_tree->setRootIsDecorated(false);
    for (const std::shared_ptr<ZrConfirmationAndFinalWindowsSetting> &setting : settings) {
        auto *item = new QTreeWidgetItem(m_tree);
        // Read once per row, so the text and the check mark show the same state.
        const bool activated = setting->isActivated();
        item->setText(0, setting->prompt());
        item->setText(1, checkedStateAsText(activated));
        if (editable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The tree draws a box only where a check state is set, so read-only rows show just
            // the text.
            item->setCheckState(1, activated ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
        // The row pointer is the key and is dereferenced later by activateAll and updateFilter, so
        // a row must not be deleted while the map still holds it.
        m_settings.insert(item, setting);
    }
    // Needs the rows in place, since the width is taken from their prompts.
    m_tree->resizeColumnToContents(0);

    auto *layout = new ZrEmbeddingVBoxLayout(this);
    auto *bar = new ZrEmbeddableWidgetHBoxLayout();
    bar->addWidget(m_search);
    if (editable) {
        m_checkAll = new ZrCheckAllAction(this);
        m_checkAll->setText(tr("Show all"));
        m_checkAll->setToolTip(tr("Show all windows"));
        bar->addWidget(ZrToolButton::CreateIconOnlyForToolbar(m_checkAll, this));
    }
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(m_tree);

    // After the rows exist: building the page writes nothing.
    connect(m_search, &ZrSearchInput::searchChanged, this, &ZrConfirmationAndFinalWindowsSettingsView::updateFilter);
    if (editable) {
        connect(m_checkAll, &QAction::triggered, this, &ZrConfirmationAndFinalWindowsSettingsView::activateAll);
        connect(m_tree, &QTreeWidget::itemChanged, this, &ZrConfirmationAndFinalWindowsSettingsView::updateModelAndText);
    }
}

ZrConfirmationAndFinalWindowsSettingsView::~ZrConfirmationAndFinalWindowsSettingsView() = default;

ZrConfirmationAndFinalWindowsSettingsView *ZrConfirmationAndFinalWindowsSettingsView::CreateView()
{
    ZrConfirmationAndFinalWindowsSettingList settings;
    // The table holds the source texts; they are translated here, each time a page is created, so
    // the page gets the language in use at that moment.
    for (const auto &entry : kSwitches)
        settings.append(std::make_shared<ZrConfirmationAndFinalWindowsParameterEngineSetting>(
            QCoreApplication::translate(kContext, entry[1]), QLatin1String(entry[0])));
    settings.append(std::make_shared<ZrFinalWindowOfDuplicateResolutionActivatedSetting>());
    // Editing needs more than ReadOnlyAccess; with less, the same rows appear without check boxes
    // and without the button that shows all.
    const int permission = GetFramePermissions(ZrFrameConfirmationAndFinalWindowsSettings, ZrGetUserId());
    // Created without a parent, so the caller has to take ownership.
    return new ZrConfirmationAndFinalWindowsSettingsView(settings, permission > ReadOnlyAccess, nullptr);
}

void ZrConfirmationAndFinalWindowsSettingsView::activateAll()
{
    // Rows hidden by the search are switched on too. A row that is already checked raises no
    // itemChanged, so only the switches that were off are written.
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
        it.key()->setCheckState(1, Qt::Checked);
}

void ZrConfirmationAndFinalWindowsSettingsView::updateFilter(const QString &text)
{
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
        it.key()->setHidden(true);
    // Searches the descriptions without regard to case. Hidden rows are found as well, so hiding
    // everything first loses no match.
    const QList<QTreeWidgetItem *> found = m_tree->findItems(text, Qt::MatchContains, 0);
    for (QTreeWidgetItem *item : found)
        item->setHidden(false);
}

void ZrConfirmationAndFinalWindowsSettingsView::updateModelAndText(QTreeWidgetItem *item, int column)
{
    // The check box and its Show/Hide text share column 1; a change in the description column
    // concerns no setting.
    if (column != 1)
        return;
    const auto setting = m_settings.value(item);
    if (!setting)
        return;
    const bool on = item->checkState(1) == Qt::Checked;
    setting->writeIsActivated(on);
    // The text change is no second check change.
    const QSignalBlocker blocker(m_tree);
    // Only the tree's own signals are blocked; the model behind it still reports the change, so
    // the row is repainted. Unblocked, the new text would raise itemChanged for column 1 and write
    // the setting a second time.
    item->setText(1, checkedStateAsText(on));
}

QString ZrConfirmationAndFinalWindowsSettingsView::checkedStateAsText(bool checked)
{
    return checked ? tr("Show") : tr("Hide");
}
