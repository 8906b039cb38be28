#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QColor>
#include <QPlainTextEdit>

class QTimer;

// The plain-text editor: a delayed text signal after a pause in typing, and a content error
// shown as a frame around the viewport or as a background.
class ZRCONTROLS_EXPORT ZrPlainTextEdit : public QPlainTextEdit, public ZrDpiAwareWidget<ZrPlainTextEdit>
{
    Q_OBJECT

public:
    enum ZrContentErrorColorMode { ErrorFrame = 0, ErrorBackground = 1 };
    Q_ENUM(ZrContentErrorColorMode)

    ZrPlainTextEdit(const QString &text, QWidget *parent);
    explicit ZrPlainTextEdit(QWidget *parent = nullptr);
    ~ZrPlainTextEdit() override;

    void setDelayedEdit(bool enabled, int milliseconds);
    // Each returns false when the value is unchanged.
    bool setBackgroundColor(const QColor &color);
    bool setContentError(bool error);
    bool getContentError() const;
    bool setContentErrorColor(const QColor &color);
    bool setContentErrorColorMode(ZrContentErrorColorMode mode);

signals:
    void delayedEditFinished();
    void textChangedDelayed(QString text);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void textChangedEvent();
    void handleDelayedEvent();

private:
    void connectSignals();

    QColor m_backgroundColor;
    bool m_contentError = false;
    QColor m_contentErrorColor = Qt::red;
    ZrContentErrorColorMode m_contentErrorColorMode = ErrorFrame;
    QTimer *m_delayTimer = nullptr;
};
