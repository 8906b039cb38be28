#pragma once

#include "ZrControlsExport.h"
#include "ZrLineEdit.h"
#include "ZrWinBaseInterface.h"

// A single-line edit for a host not built on Qt. Texts cross as NUL-terminated bytes in the
// local 8-bit encoding (UTF-8 here) both ways. A getter with a null buffer or a size of 0 or
// less returns the bytes needed plus 1; otherwise it copies at most size - 1 bytes and a NUL
// and returns 0.
class ZRCONTROLS_EXPORT ZrEditInterface : public ZrWinBaseInterface
{
public:
    ZrEditInterface();
    ~ZrEditInterface() override;

    virtual int text(char *buffer, int size);
    virtual void setText(const char *text);
    virtual int styleSheet(char *buffer, int size);
    virtual void setStyleSheet(const char *styleSheet);
    virtual int inputMask(char *buffer, int size);
    virtual void setInputMask(const char *inputMask);
    virtual int selectionStart();
    virtual int selectedText(char *buffer, int size);
    virtual int maxLength();
    virtual void setMaxLength(int length);

private:
    // The line edit: a key the host zeroed stays ignored after the edit has processed it.
    class LineEdit : public ZrLineEdit
    {
    public:
        LineEdit(ZrEditInterface *owner, QWidget *parent);

    protected:
        void keyPressEvent(QKeyEvent *event) override;

    private:
        ZrEditInterface *m_owner;
    };

    LineEdit m_lineEdit;
};
