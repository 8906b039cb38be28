/*
 * Adds a delayed text signal and an error display to QPlainTextEdit. Each text change restarts a
 * one-shot timer; its timeout emits delayedEditFinished, which handleDelayedEvent turns into
 * textChangedDelayed with the current text. The timer exists only while delayed edit is on, so a
 * null m_delayTimer means off. A content error shows either through the palette's Base colour or
 * as a rectangle drawn in paintEvent.
 */
#include "ZrPlainTextEdit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

ZrPlainTextEdit::ZrPlainTextEdit(const QString &text, QWidget *parent)
    : QPlainTextEdit(text, parent)
{
    connectSignals();
}

ZrPlainTextEdit::ZrPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connectSignals();
}

ZrPlainTextEdit::~ZrPlainTextEdit() = default;

void ZrPlainTextEdit::connectSignals()
{
    connect(this, &QPlainTextEdit::textChanged, this, &ZrPlainTextEdit::textChangedEvent);
    connect(this, &ZrPlainTextEdit::delayedEditFinished, this, &ZrPlainTextEdit::handleDelayedEvent);
}

void ZrPlainTextEdit::setDelayedEdit(bool enabled, int milliseconds)
{
    if (enabled) {
        // An existing timer is reused, so its timeout stays connected once. Enabling again drops a
        // pending timeout; the next change counts with the new interval.
        if (!m_delayTimer) {
            m_delayTimer = new QTimer(this);
            connect(m_delayTimer, &QTimer::timeout, this, &ZrPlainTextEdit::delayedEditFinished);
        }
        m_delayTimer->stop();
        m_delayTimer->setInterval(milliseconds);
        m_delayTimer->setSingleShot(true);
        return;
    }
    if (m_delayTimer) {
        // deleteLater leaves the timer alive until the event loop runs, hence the disconnect and
        // stop first.
        disconnect(m_delayTimer, &QTimer::timeout, this, &ZrPlainTextEdit::delayedEditFinished);
        m_delayTimer->stop();
        m_delayTimer->deleteLater();
        m_delayTimer = nullptr;
    }
}

void ZrPlainTextEdit::textChangedEvent()
{
    if (m_delayTimer) {
        // With 500 ms, changes at 0, 300 and 600 ms give one timeout, at about 1100 ms.
        m_delayTimer->stop();
        m_delayTimer->start();
    }
}

void ZrPlainTextEdit::handleDelayedEvent()
{
    emit textChangedDelayed(toPlainText());
}

bool ZrPlainTextEdit::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return false;
    m_backgroundColor = color;
    if (color.isValid()) {
        QPalette own = palette();
        own.setBrush(QPalette::Base, QBrush(color));
        setPalette(own);
    } else {
        // Replaces the whole palette of the widget, not just its Base role.
        setPalette(QGuiApplication::palette());
    }
    viewport()->update();
    return true;
}

bool ZrPlainTextEdit::setContentError(bool error)
{
    if (error == m_contentError)
        return false;
    m_contentError = error;
    if (m_contentErrorColorMode == ErrorBackground)
        setBackgroundColor(error ? m_contentErrorColor : QColor());
    viewport()->update();
    return true;
}

bool ZrPlainTextEdit::getContentError() const
{
    return m_contentError;
}

bool ZrPlainTextEdit::setContentErrorColor(const QColor &color)
{
    if (color == m_contentErrorColor)
        return false;
    m_contentErrorColor = color;
    viewport()->update();
    return true;
}

bool ZrPlainTextEdit::setContentErrorColorMode(ZrContentErrorColorMode mode)
{
    if (mode == m_contentErrorColorMode)
        return false;
    m_contentErrorColorMode = mode;
    viewport()->update();
    return true;
}

void ZrPlainTextEdit::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that the frame lies on top of the text.
    QPlainTextEdit::paintEvent(event);
    if (!viewport() || !m_contentError || m_contentErrorColorMode != ErrorFrame)
        return;
    QPainter painter(viewport());
    QPen pen = painter.pen();
    pen.setBrush(QBrush(m_contentErrorColor));
    pen.setWidth(1);
    painter.setPen(pen);
    // A one-pixel pen draws one pixel past the rectangle's width and height: a 100 x 50 viewport
    // needs 99 x 49 to keep the right and bottom lines visible.
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}
