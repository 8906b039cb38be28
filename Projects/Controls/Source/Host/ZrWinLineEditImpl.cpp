#include "ZrWinLineEditImpl.h"

#include "ZrClassInfo.h"
#include "ZrString.h"
#include "ZrWinWidget_p.h"

#include <QLineEdit>

namespace {

ZrObject *makeLineEdit()
{
    return static_cast<ZrIWinLineEdit *>(new ZrWinLineEditImpl);
}

ZrClassInfo s_lineEditDesc("ZrWinLineEditImpl", &makeLineEdit);

} // namespace

ZrWinLineEditImpl::ZrWinLineEditImpl()
    : ZrWin32Widget(new QLineEdit)
{
}

ZrWinLineEditImpl::~ZrWinLineEditImpl() = default;

void ZrWinLineEditImpl::deleteObject()
{
    delete this;
}

void ZrWinLineEditImpl::setParentWindow(HWND window)
{
    ZrWin32Widget::setParentWindow(window);
}

void ZrWinLineEditImpl::resize(int width, int height)
{
    ZrWin32Widget::resize(width, height);
}

void ZrWinLineEditImpl::show()
{
    ZrWin32Widget::show();
}

void ZrWinLineEditImpl::setFocus(int set, int reason)
{
    ZrWin32Widget::setFocus(set, reason);
}

int ZrWinLineEditImpl::hasFocus()
{
    return ZrWin32Widget::hasFocus();
}

void ZrWinLineEditImpl::move(int x, int y)
{
    ZrWin32Widget::move(x, y);
}

void ZrWinLineEditImpl::paintWinWidget()
{
    ZrWin32Widget::paintWinWidget();
}

int ZrWinLineEditImpl::isVisible()
{
    return ZrWin32Widget::isVisible();
}

void ZrWinLineEditImpl::setVisible(int visible)
{
    ZrWin32Widget::setVisible(visible);
}

void ZrWinLineEditImpl::setParentIsTab(int isTab)
{
    ZrWin32Widget::setParentIsTab(isTab);
}

void ZrWinLineEditImpl::getText(ZrString &text)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinLineEditImpl::getText", [&] {
        QLineEdit *edit = lineEdit();
        text = edit ? edit->text() : QString();
    });
}

void ZrWinLineEditImpl::setText(const ZrString &text)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinLineEditImpl::setText", [&] {
        if (QLineEdit *edit = lineEdit())
            edit->setText(text);
    });
}

QLineEdit *ZrWinLineEditImpl::lineEdit() const
{
    return qobject_cast<QLineEdit *>(widget());
}

ZrIWinLineEdit *ZrWinLineEditCreate()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWinLineEditCreate", []() -> ZrIWinLineEdit * {
        if (!ZrHostCanMakeWidgets(ZrWinWidgetLogger(), "ZrWinLineEditCreate"))
            return nullptr;
        return static_cast<ZrIWinLineEdit *>(s_lineEditDesc.create());
    });
}

void ZrWinLineEditDelete(ZrIWinLineEdit *edit)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinLineEditDelete", [edit] {
        if (edit)
            edit->deleteObject();
    });
}
