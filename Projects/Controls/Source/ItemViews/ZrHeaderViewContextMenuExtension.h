#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QHeaderView;

// A column menu for any header, with a factory-settings entry that only signals.
class ZRCONTROLS_EXPORT ZrHeaderViewContextMenuExtension : public QObject
{
    Q_OBJECT

public:
    ZrHeaderViewContextMenuExtension(QHeaderView *header, QObject *parent = nullptr);
    ~ZrHeaderViewContextMenuExtension() override;

signals:
    void applyDefaultActivated();
    void columnShown(int section);

private slots:
    void showContextMenu(QPoint point);
    void toggleColumnVisibilityByAction(bool visible);

private:
    QPointer<QHeaderView> m_header;
};
