#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

class ZrClearSearchAction;
class ZrHBoxLayout;
class ZrLabel;
class ZrLineEdit;
class ZrToolbarButton;

// The search field above the suite's lists: a caption, a line edit that reports the text once
// the user pauses, and a button that clears the filter.
class ZRCONTROLS_EXPORT ZrSearchInput : public ZrWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit ZrSearchInput(QWidget *parent = nullptr);
    ~ZrSearchInput() override;

    QString text() const;
    void setText(const QString &text);
    ZrLineEdit *lineEdit() const;

    // Up and Down typed into the field go to the target; each call adds another forwarder.
    void forwardUpDownKeyPressesTo(QWidget *target);

    void retranslateUi() override;

signals:
    void searchChanged(const QString &search);
    void searchCleared();

public slots:
    void clearSearch();
    void selectSearch();
    void setReadAndCopyOnly(bool enabled);

private:
    ZrLabel *m_caption;
    ZrLineEdit *m_lineEdit;
    ZrClearSearchAction *m_clearAction;
    ZrToolbarButton *m_clearButton;
    ZrHBoxLayout *m_layout;
};
