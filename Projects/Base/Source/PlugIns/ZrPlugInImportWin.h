#pragma once

#include "ZrBaseExport.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QMenu;
class ZrPlugInInfo;
class ZrPlugInModel;
class ZrPlugInTreeDelegate;
class ZrTreeView;

// The plug-in files below a folder as a tree with a check box per file; the checked ones are
// what the caller imports.
class ZRBASE_EXPORT ZrPlugInImportWin : public QWidget
{
    Q_OBJECT

public:
    ZrPlugInImportWin();
    ~ZrPlugInImportWin() override;

    // Only the first call has an effect.
    void init(const QString &directory);
    // The checked infos in tree order; they belong to the window. Empty before init.
    QList<ZrPlugInInfo *> plugInInfoList();
    QStringList plugInList();
    void retranslateUi();

private slots:
    void showContextMenu(const QPoint &pos);

private:
    ZrTreeView *m_view;
    QMenu *m_contextMenu;
    QMenu *m_markMenu;
    ZrPlugInModel *m_model = nullptr;
    ZrPlugInTreeDelegate *m_delegate = nullptr;
};
