#pragma once

#include "ZrControlsExport.h"

#include <QObject>

// An event filter that turns one key with exactly one modifier combination into a signal and
// consumes that key press.
class ZRCONTROLS_EXPORT ZrKeySequenceFilter : public QObject
{
    Q_OBJECT

public:
    ZrKeySequenceFilter(int key, Qt::KeyboardModifier modifier, QObject *parent);
    ~ZrKeySequenceFilter() override;

signals:
    void keySequenceFiltered(int aKeys, Qt::KeyboardModifier aModifier);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_key;
    Qt::KeyboardModifier m_modifier;
};
