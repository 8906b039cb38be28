#pragma once

#include "ZrBaseExport.h"

#include "ZrWindow.h"

#include <QSharedPointer>

#include <functional>

// A window around one widget whose accept and reject can be vetoed by handlers.
class ZRBASE_EXPORT ZrWindowExt : public ZrWindow
{
    Q_OBJECT

public:
    // A handler that never vetoes.
    static const std::function<bool()> StdHandler;

    explicit ZrWindowExt(QWidget *parent = nullptr, Qt::WindowFlags flags = {}, bool hasToolBar = true);
    ~ZrWindowExt() override;

    void setAcceptHandler(std::function<bool()> handler) { m_acceptHandler = std::move(handler); }
    void setRejectHandler(std::function<bool()> handler) { m_rejectHandler = std::move(handler); }
    void setWidget(QWidget *widget);

    static QSharedPointer<ZrWindowExt> factory(QWidget *widget, std::function<bool()> acceptHandler,
                                               std::function<bool()> rejectHandler);
    // With the standard tool bar.
    static QSharedPointer<ZrWindowExt> factorySelection(QWidget *widget, std::function<bool()> acceptHandler,
                                                        std::function<bool()> rejectHandler);
    // With the standard tool bar and a 7-pixel margin around the widget.
    static QSharedPointer<ZrWindowExt> factorySelectionMargin(QWidget *widget, std::function<bool()> acceptHandler,
                                                              std::function<bool()> rejectHandler);

public slots:
    void accept() override;
    void reject() override;

private:
    std::function<bool()> m_acceptHandler;
    std::function<bool()> m_rejectHandler;
};
