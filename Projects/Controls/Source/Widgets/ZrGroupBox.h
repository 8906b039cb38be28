/*
 * Adds a collapsing mode and a translation hook to QGroupBox; the mode is off until
 * setExpandOnChecking turns it on.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QGroupBox>
#include <QString>

// With expand-on-checking its content shows only while it is checked.
class ZRCONTROLS_EXPORT ZrGroupBox : public QGroupBox, public ZrDpiAwareWidget<ZrGroupBox>
{
    Q_OBJECT

public:
    ZrGroupBox(const QString &title, QWidget *parent);
    explicit ZrGroupBox(QWidget *parent = nullptr);
    ~ZrGroupBox() override;
    virtual void retranslateUi();

    void setExpandOnChecking(bool on);
    bool isExpandOnChecking() const;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    // Connected to toggled in every box, but does nothing unless expand-on-checking is on.
    void checkStateChanged(bool aState);

private:
    bool m_expandOnChecking = false;
};
