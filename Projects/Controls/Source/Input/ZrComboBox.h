#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QComboBox>
#include <QVariant>

// The combo box: a red error border, a Return signal, the current item's data, and defaulting
// and sorting helpers.
class ZRCONTROLS_EXPORT ZrComboBox : public QComboBox, public ZrDpiAwareWidget<ZrComboBox>
{
    Q_OBJECT

public:
    explicit ZrComboBox(QWidget *parent = nullptr);
    ~ZrComboBox() override;

    void setContentError(bool error);
    bool contentError() const;
    bool isContentValid() const;

    // Invalid when no item is current.
    QVariant currentItemData(int role) const;
    // index when it lies in [0, count), else defaultIndex when it does, else 0.
    void setCurrentIndexDefault(int index, int defaultIndex);
    // Both drop icons and item data.
    void sortItemByText();
    void sortItemByIntText();

signals:
    void returnPressed();

public slots:
    void setContentHasError();
    void setContentHasNoError();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_contentError = false;
};
