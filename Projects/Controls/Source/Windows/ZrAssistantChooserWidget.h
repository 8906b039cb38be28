#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QKeyEvent;
class QWheelEvent;
class ZrAssistantChooserAction;
class ZrAssistantChooserItem;
class ZrLabel;
class ZrLineEdit;
class ZrTextEdit;

// A row of large buttons, one per item, with the current entry's title and description below.
// A first click, arrow key, Tab or wheel step selects; a second click, Return, Enter or a digit
// key accepts.
class ZRCONTROLS_EXPORT ZrAssistantChooserWidget : public ZrWidget
{
    Q_OBJECT

public:
    ZrAssistantChooserWidget(const std::vector<std::shared_ptr<ZrAssistantChooserItem>> &items,
                             QWidget *parent = nullptr);

    void setBanner(const QString &text);
    // False when no entry holds the item or it is already the current one.
    bool setSelectedItem(const std::shared_ptr<ZrAssistantChooserItem> &item);
    // Null and index -1 while there is no current entry.
    std::shared_ptr<ZrAssistantChooserItem> getSelectedItem(int *index = nullptr) const;

signals:
    void notifyAccepted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void trigger(QAction *action);

private:
    bool setCheckedAction(QAction *action);
    bool setCheckedByIndex(int index);
    QAction *getActionByIndex(int index) const;
    QAction *getActionByItem(const std::shared_ptr<ZrAssistantChooserItem> &item) const;
    int getActionIndexByAction(QAction *action) const;
    int getActionIndexByItem(const std::shared_ptr<ZrAssistantChooserItem> &item) const;
    bool handleKeyEvent(QKeyEvent *event);
    bool handleWheelEvent(QWheelEvent *event);

    ZrLabel *m_banner = nullptr;
    ZrLineEdit *m_title = nullptr;
    ZrTextEdit *m_description = nullptr;
    QActionGroup *m_group = nullptr;
    QAction *m_current = nullptr;
};
