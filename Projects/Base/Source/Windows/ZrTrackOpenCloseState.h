#pragma once

#include "ZrBaseExport.h"

#include <QObject>

class QWidget;

// Follows whether a base window is open, through its notifyShow and notifyClose signals.
class ZRBASE_EXPORT ZrTrackOpenCloseState : public QObject
{
    Q_OBJECT

public:
    ZrTrackOpenCloseState(QWidget *window, QObject *parent);
    ~ZrTrackOpenCloseState() override;

    bool isOpen() const { return m_open; }

public slots:
    void setOpened();
    void setClosed();

private:
    bool m_open = false;
};
