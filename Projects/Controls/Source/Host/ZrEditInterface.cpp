/*
 * Puts a line edit into the content widget of ZrWinBaseInterface and lets a host read and change
 * it through plain C types. Each accessor works inside ZrHostCall; ZrFromHostText converts
 * incoming text and QStringToLocal8Bit writes outgoing text. A key press travels through the
 * forwarder's slot to the host's key callback, and the answer comes back in the base's keyZeroed
 * flag.
 */
#include "ZrEditInterface.h"

#include "ZrTextHelpers.h"
#include "ZrWinWidget_p.h"

#include <QKeyEvent>

ZrEditInterface::LineEdit::LineEdit(ZrEditInterface *owner, QWidget *parent)
    : ZrLineEdit(parent)
    , m_owner(owner)
{
}

void ZrEditInterface::LineEdit::keyPressEvent(QKeyEvent *event)
{
    // The flag must speak for this key press alone; one left from an earlier press would get this
    // event ignored too.
    m_owner->clearKeyZeroed();
    ZrLineEdit::keyPressEvent(event);
    // The edit's own handling may accept the event again after the callback had it ignored, so the
    // flag decides last.
    if (m_owner->keyZeroed())
        event->ignore();
}

// m_content belongs to the base, so it is built before the edit and destroyed after it. The edit,
// held by value, thus leaves its parent before the parent deletes its children.
ZrEditInterface::ZrEditInterface()
    : m_lineEdit(this, &m_content)
{
    m_contentLayout.addWidget(&m_lineEdit);
    // The signatures are matched as text at run time, so a changed signal or slot fails here
    // without a compile error.
    QObject::connect(&m_lineEdit, SIGNAL(keyPressed(QKeyEvent *)), &m_forwarder,
                     SLOT(forwardKeyPressed(QKeyEvent *)));
}

ZrEditInterface::~ZrEditInterface() = default;

int ZrEditInterface::text(char *buffer, int size)
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::text",
                      [&] { return QStringToLocal8Bit(m_lineEdit.text(), buffer, size); });
}

void ZrEditInterface::setText(const char *text)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::setText", [&] { m_lineEdit.setText(ZrFromHostText(text)); });
}

int ZrEditInterface::styleSheet(char *buffer, int size)
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::styleSheet",
                      [&] { return QStringToLocal8Bit(m_lineEdit.styleSheet(), buffer, size); });
}

void ZrEditInterface::setStyleSheet(const char *styleSheet)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::setStyleSheet",
               [&] { m_lineEdit.setStyleSheet(ZrFromHostText(styleSheet)); });
}

int ZrEditInterface::inputMask(char *buffer, int size)
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::inputMask",
                      [&] { return QStringToLocal8Bit(m_lineEdit.inputMask(), buffer, size); });
}

void ZrEditInterface::setInputMask(const char *inputMask)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::setInputMask",
               [&] { m_lineEdit.setInputMask(ZrFromHostText(inputMask)); });
}

int ZrEditInterface::selectionStart()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::selectionStart",
                      [this] { return m_lineEdit.selectionStart(); });
}

int ZrEditInterface::selectedText(char *buffer, int size)
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::selectedText",
                      [&] { return QStringToLocal8Bit(m_lineEdit.selectedText(), buffer, size); });
}

int ZrEditInterface::maxLength()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::maxLength", [this] { return m_lineEdit.maxLength(); });
}

void ZrEditInterface::setMaxLength(int length)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterface::setMaxLength", [&] { m_lineEdit.setMaxLength(length); });
}
