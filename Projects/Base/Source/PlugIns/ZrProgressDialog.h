#pragma once

#include "ZrBaseExport.h"

#include "ZrWindow.h"

class ZrLabel;
class ZrProgressBar;

// A small window-modal waiting dialog with one text and one bar. Closing it only records the
// wish to cancel: the window stays until its owner hides or deletes it.
class ZRBASE_EXPORT ZrProgressDialog : public ZrWindow
{
    Q_OBJECT

public:
    explicit ZrProgressDialog(QWidget *parent = nullptr, bool withToolBar = true);
    ~ZrProgressDialog() override;

    void setTitle(const QString &title);
    void setText(const QString &text);
    QString text() const;
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    int minimum() const;
    int maximum() const;
    int value() const;
    // Processes pending events once after setting the value.
    void setValue(int value);
    void setValueNoProcessEvents(int value);
    bool wasCanceled() const { return m_canceled; }

signals:
    void cancelClicked();

public slots:
    void setProgressRange(int min, int max);
    void setProgressValue(int value);

protected:
    void closeEvent(QCloseEvent *event) override;
    void firstShowEvent(QShowEvent *event) override;

private:
    bool m_canceled = false;
    ZrLabel *m_label;
    ZrProgressBar *m_bar;
};
