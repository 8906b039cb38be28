#pragma once

#include "ZrControlsExport.h"

#include <QCompleter>
#include <QStringList>

class QAbstractItemModel;

// A completer whose popup list closes on Escape in any key event that reaches it (press,
// release or shortcut override), before the completer's own handling sees the key.
class ZRCONTROLS_EXPORT ZrCompleter : public QCompleter
{
public:
    explicit ZrCompleter(QObject *parent = nullptr);
    explicit ZrCompleter(QAbstractItemModel *model, QObject *parent = nullptr);
    explicit ZrCompleter(const QStringList &list, QObject *parent = nullptr);
    ~ZrCompleter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
