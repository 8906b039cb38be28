#pragma once

#include "ZrBaseExport.h"

#include <QSharedPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ZrItemViewToolbar;
class ZrShowFullscreenAction;

namespace ZrUserAndGroup {
class ZrGroup;
}

// Shows the users and groups that make up one right and lets the user add and remove them.
class ZRBASE_EXPORT ZrRightsView : public QWidget
{
    Q_OBJECT

public:
    explicit ZrRightsView(QWidget *parent = nullptr);
    ~ZrRightsView() override;

    // A null group is ignored; an internal group is shown as its members.
    void setGroup(const QSharedPointer<ZrUserAndGroup::ZrGroup> &group);
    void setGroupId(int id);
    // The right the shown groups make (an internal group may be created); 0 for none.
    int getGroup() const;
    std::optional<int> groupId() const;
    bool isChanged() const;
    bool containsCurrentUser() const;
    void setReadOnly(bool readOnly);
    void setOpenOptionsDelegate(const std::function<void()> &openOptions);
    void addShowFullScreenAction(ZrShowFullscreenAction *action);

signals:
    void changed();

public slots:
    void add();
    void remove();
    void removeAll();
    void openOptionsDialog();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    ZrItemViewToolbar *m_toolbar = nullptr;
};
