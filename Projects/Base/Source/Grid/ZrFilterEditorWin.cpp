/*
 * Connects one filter with one editor inside a window. Values go from the filter to the editor in
 * loadFilter, on the first show and whenever the filter reports a change, and back in apply, for
 * the Apply and OK buttons. Filter and editor can be set in either order, since both directions do
 * nothing until both are there. Size and position are kept under a settings name if one was given.
 */
#include "ZrFilterEditorWin.h"

#include "ZrAbstractGridFilter.h"
#include "ZrFilterEditorWindow.h"
#include "ZrHBoxLayout.h"
#include "ZrSettings.h"
#include "ZrStatusBar.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrVBoxLayout.h"

ZrFilterEditorWin::ZrFilterEditorWin(QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_content(new ZrVBoxLayout)
    , m_titleBar(new ZrStatusBar(QString(), this))
    , m_save(new ZrToolBarButton(this))
    , m_apply(new ZrToolBarButton(this))
    , m_reset(new ZrToolBarButton(this))
{
    setWindowTitle(tr("Filter settings"));
    formLayout()->setSpacing(0);
    addLayout(m_content, 0);
    auto *titleRow = new ZrHBoxLayout;
    titleRow->setContentsMargins(7, 7, 7, 0);
    titleRow->addWidget(m_titleBar);
    m_content->addLayout(titleRow);

    m_save->setIcon(ZrStockIcon::action_save(16));
    m_apply->setIcon(ZrStockIcon::action_filter(16));
    m_reset->setIcon(ZrStockIcon::action_filter_remove(16));

    addStockToolButton(sbOk);
    addToolBarButton(m_save);
    addToolBarButton(m_apply);
    addToolBarButton(m_reset);
    addStockToolButton(sbCancel);
    m_save->hide();
    connect(m_save, &QAbstractButton::clicked, this, &ZrFilterEditorWin::save);
    connect(m_apply, &QAbstractButton::clicked, this, &ZrFilterEditorWin::apply);

    // Called from the constructor, so it runs this class's version even for a derived window.
    retranslateUi();
}

ZrFilterEditorWin::~ZrFilterEditorWin() = default;

void ZrFilterEditorWin::setFilter(ZrAbstractGridFilter *filter)
{
    // Both links to the old filter are cut; otherwise its changes would still reload the editor
    // and the Reset button would still empty it.
    if (m_filter) {
        disconnect(m_filter, &ZrAbstractGridFilter::changed, this, &ZrFilterEditorWin::loadFilter);
        disconnect(m_reset, &QAbstractButton::clicked, m_filter, &ZrAbstractGridFilter::reset);
    }
    // A plain pointer: set another filter or null before this one is destroyed while the window
    // lives on. The editor is not loaded here.
    m_filter = filter;
    if (m_filter) {
        connect(m_filter, &ZrAbstractGridFilter::changed, this, &ZrFilterEditorWin::loadFilter);
        // Reset acts on the filter at once, without Apply, so Cancel does not take it back. The
        // editor follows through the changed signal.
        connect(m_reset, &QAbstractButton::clicked, m_filter, &ZrAbstractGridFilter::reset);
    }
}

void ZrFilterEditorWin::setFilterEditor(ZrFilterEditorWindow *editor)
{
    if (m_editor) {
        disconnect(m_editor, &ZrFilterEditorWindow::titleChanged, this, &ZrFilterEditorWin::updateTitle);
        m_content->removeWidget(m_editor);
        delete m_editor;
    }
    m_editor = editor;
    if (m_editor) {
        m_content->addWidget(m_editor);
        // Read once here, because a title set before the connection was made has already been
        // signalled.
        m_titleBar->setText(m_editor->title());
        connect(m_editor, &ZrFilterEditorWindow::titleChanged, this, &ZrFilterEditorWin::updateTitle);
    }
}

void ZrFilterEditorWin::setApplyVisible(bool visible)
{
    m_apply->setVisible(visible);
}

void ZrFilterEditorWin::accept()
{
    // Saves before closing. Without an editor or a filter apply does nothing and the window still
    // closes.
    apply();
    ZrBaseWindow::accept();
}

void ZrFilterEditorWin::apply()
{
    if (!m_editor || !m_filter)
        return;
    // A changed signal in the middle of save would run loadFilter and overwrite inputs not saved
    // yet, so the whole save is bracketed as one batch.
    m_filter->beginChanges();
    m_editor->save(m_filter);
    m_filter->endChanges();
}

void ZrFilterEditorWin::loadFilter()
{
    if (m_editor && m_filter)
        m_editor->load(m_filter);
}

void ZrFilterEditorWin::save()
{
}

void ZrFilterEditorWin::updateTitle()
{
    if (m_editor)
        m_titleBar->setText(m_editor->title());
}

void ZrFilterEditorWin::retranslateUi()
{
    m_save->setText(tr("Save"));
    m_save->setToolTip(tr("Save the filter settings."));
    m_apply->setText(tr("Apply"));
    m_apply->setToolTip(tr("Apply the current filter settings to the list."));
    m_reset->setText(tr("Reset"));
    m_reset->setToolTip(tr("Resets all filter settings. So that there is no filter set."));
    ZrBaseWindow::retranslateUi();
    // Set after the base call, so that texts the base may give these buttons do not replace them.
    setStockToolTip(sbOk, tr("Close the window an apply the filter settings."));
    setStockToolTip(sbCancel, tr("Close the window."));
}

void ZrFilterEditorWin::firstShowEvent(QShowEvent *event)
{
    // The name has to be set before the first show for a stored geometry to be restored; an empty
    // name turns off both reading and writing.
    if (!m_geometrySetting.isEmpty()) {
        const QString geometry = ZrSettings::instance()->readString(m_geometrySetting);
        if (!geometry.isEmpty())
            loadGeometry(geometry);
    }
    ZrWindow::firstShowEvent(event);
    if (m_editor)
        m_editor->retranslateUi();
    // First fill of the editor; from here on loads come from the filter's changed signal.
    loadFilter();
}

void ZrFilterEditorWin::closeEvent(QCloseEvent *event)
{
    if (!m_geometrySetting.isEmpty())
        ZrSettings::write(m_geometrySetting, saveGeometry());
    ZrBaseWindow::closeEvent(event);
}
