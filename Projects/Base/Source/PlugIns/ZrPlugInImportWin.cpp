/*
 * Shows the plug-ins of a folder in a checkable tree and hands the checked ones to the caller. The
 * constructor builds the view and its context menus; init adds the model later, so the methods
 * that use the model allow for its absence. plugInList takes its file names from plugInInfoList,
 * so both agree in content and order.
 */
#include "ZrPlugInImportWin.h"

#include "ZrAction.h"
#include "ZrHBoxLayout.h"
#include "ZrPlugInInfo.h"
#include "ZrPlugInModel.h"
#include "ZrTreeView.h"

#include <QMenu>

ZrPlugInImportWin::ZrPlugInImportWin()
    : m_view(new ZrTreeView(this))
    , m_contextMenu(new QMenu(this))
    , m_markMenu(new QMenu(m_contextMenu))
{
    auto *layout = new ZrHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            &ZrPlugInImportWin::showContextMenu);

    m_markMenu->addSeparator();
    m_markMenu->addAction(m_view->addContextFunction(ZrTreeView::CheckAll));
    m_markMenu->addAction(m_view->addContextFunction(ZrTreeView::CheckNone));
    m_markMenu->addSeparator();
    m_markMenu->addAction(m_view->addContextFunction(ZrTreeView::MarkAllOfSameLevel));
    m_markMenu->addAction(m_view->addContextFunction(ZrTreeView::UnmarkAllOfSameLevel));
    m_markMenu->addSeparator();
    m_markMenu->addAction(m_view->addContextFunction(ZrTreeView::MarkCurrentAndChildren));
    m_markMenu->addAction(m_view->addContextFunction(ZrTreeView::UnmarkCurrentAndChildren));

    m_contextMenu->addSeparator();
    m_contextMenu->addMenu(m_markMenu);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_view->addContextFunction(ZrTreeView::ExpandAll));
    m_contextMenu->addAction(m_view->addContextFunction(ZrTreeView::CollapseAll));
    retranslateUi();
}

ZrPlugInImportWin::~ZrPlugInImportWin() = default;

void ZrPlugInImportWin::init(const QString &directory)
{
    if (m_model)
        return;
    m_model = new ZrPlugInModel(directory, this);
    m_view->setModel(m_model);
    // A view does not take ownership of its model or delegate, so the window is made the parent of
    // both and destroys them with itself.
    m_delegate = new ZrPlugInTreeDelegate(this);
    m_view->setItemDelegateForColumn(1, m_delegate);
    m_view->setUniformRowHeights(false);
    // Must follow setModel, because it expands the items present at this moment.
    m_view->expandAll();
    // Uses the width at the time of the call: 400 pixels give column 0 a width of 370.
    m_view->setColumnWidth(0, width() - 30);
}

QList<ZrPlugInInfo *> ZrPlugInImportWin::plugInInfoList()
{
    QList<ZrPlugInInfo *> infos;
    if (m_model)
        m_model->collect(infos, true);
    return infos;
}

QStringList ZrPlugInImportWin::plugInList()
{
    QStringList files;
    for (const ZrPlugInInfo *info : plugInInfoList())
        files.append(info->file());
    return files;
}

void ZrPlugInImportWin::retranslateUi()
{
    // The constructor calls this before init has created a model.
    if (m_model)
        m_model->retranslateUi();
    m_markMenu->setTitle(tr("Mark"));
}

void ZrPlugInImportWin::showContextMenu(const QPoint &pos)
{
    // A scroll area reports the request in the coordinates of its viewport.
    m_contextMenu->popup(m_view->viewport()->mapToGlobal(pos));
}
