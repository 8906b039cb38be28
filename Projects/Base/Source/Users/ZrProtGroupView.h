/*
 * Declares a tree view that hands its chosen groups in and out as one ZrProtGroup value and also
 * offers marking or unmarking everything at once.
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrTreeView.h"

#include <memory>

class QMenu;
class ZrProtGroup;
class ZrProtGroupModel;
class ZrSqlDatabase;

// The protocol groups as a check-box tree with a context menu of marking functions.
class ZRBASE_EXPORT ZrProtGroupView : public ZrTreeView
{
    Q_OBJECT

public:
    ZrProtGroupView(ZrSqlDatabase &database, QWidget *parent = nullptr);
    // Must be defined where QMenu is a complete type, because the unique_ptr members delete their
    // menus there.
    ~ZrProtGroupView() override;

    void retranslateUi();
    const ZrProtGroup &selections() const;
    void setSelection(const ZrProtGroup &selection);
    ZrProtGroupModel *protGroupModel() const { return m_model; }

public slots:
    void setAll();
    void unsetAll();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ZrProtGroupModel *m_model;
    std::unique_ptr<QMenu> m_contextMenu;
    std::unique_ptr<QMenu> m_markMenu;
};
