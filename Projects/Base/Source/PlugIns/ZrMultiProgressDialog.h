#pragma once

#include "ZrBaseExport.h"

#include "ZrWindow.h"

#include <QElapsedTimer>

class ZrLabel;
class ZrProgressBar;

// A primary and a secondary bar, each with a done-of-total counter, a description and the
// elapsed and remaining time. Cancel only reports the wish: the owner decides whether to stop.
class ZRBASE_EXPORT ZrMultiProgressDialog : public ZrWindow
{
    Q_OBJECT

public:
    // The modality is not applied.
    explicit ZrMultiProgressDialog(Qt::WindowModality modality = Qt::NonModal,
                                   QWidget *parent = nullptr);
    ~ZrMultiProgressDialog() override;

    void setDescription(const QString &description);
    void setDisableCancelButtonWhenClicked(bool disable);
    void setShowElapsedTime(bool show);
    void setShowRemainingTime(bool show);

    // "-" for 0 or less, else seconds, minutes:seconds or hours:minutes:seconds, unpadded.
    static QString formatMs(int milliseconds);

    void retranslateUi() override;

signals:
    void notifyAbortClicked();

public slots:
    void show();
    void hide();
    void setPrimaryProgressRange(int min, int max);
    void setPrimaryProgressValue(int value);
    void setPrimaryProgress(int aMin, int aMax, int aValue, QString aText = QString());
    void setSecondaryProgress(int aMin, int aMax, int aValue, QString aText = QString());
    void setPrimaryValue(int aValue);
    void setSecondaryValue(int aValue);
    void setPrimaryText(QString aText);
    void setSecondaryText(QString aText);
    void setRemainingTime(int aValue);
    void startTimer(bool aResetTimer = true);
    void stopTimer();
    int getElapsedTime() const;
    int getRemainingTime() const { return m_remainingMs; }
    QString getElapsedTimeAsString() const;
    QString getRemainingTimeAsString() const;
    void accept() override;
    void reject() override;

private:
    static void setProgress(ZrProgressBar *bar, ZrLabel *counter, int min, int max, int value,
                            const QString &text);

    ZrProgressBar *m_primaryBar;
    ZrProgressBar *m_secondaryBar;
    ZrLabel *m_description;
    ZrLabel *m_primaryCounter;
    ZrLabel *m_secondaryCounter;
    ZrLabel *m_elapsedTime;
    ZrLabel *m_remainingTime;
    QElapsedTimer m_timer;
    int m_accumulatedMs = 0;
    int m_remainingMs = 0;
    bool m_disableCancelWhenClicked = false;
};
