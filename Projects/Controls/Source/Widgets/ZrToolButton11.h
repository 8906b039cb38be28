/*
 * Declares a tool button that holds at most one callback, for use without a connect by the caller.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrToolButton.h"

#include <functional>


// Runs a stored callback when clicked.
class ZRCONTROLS_EXPORT ZrToolButton11 : public ZrToolButton
{
    Q_OBJECT

public:
    explicit ZrToolButton11(QWidget *parent = nullptr);
    ~ZrToolButton11() override;
    void onClicked(const std::function<void()> &callback);

private slots:
    void slotClicked();

private:
    // Empty until onClicked is called; clicks then do nothing.
    std::function<void()> m_callback;
};
