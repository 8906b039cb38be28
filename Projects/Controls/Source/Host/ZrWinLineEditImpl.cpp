/*
 * Offers a plain Qt line edit to a host through two C entries and a virtual interface.
 * ZrWinLineEditCreate builds the object through its class record, the host reads and writes the
 * text, and ZrWinLineEditDelete ends it; each of these calls runs inside ZrHostCall.
 */
#include "ZrWinLineEditImpl.h"

#include "ZrClassInfo.h"
#include "ZrString.h"
#include "ZrWinWidget_p.h"

#include <QLineEdit>

namespace {

ZrObject *makeLineEdit()
{
    // The cast fixes the path by which the object becomes a ZrObject; ZrWinLineEditCreate casts
    // back down the same path.
    return static_cast<ZrIWinLineEdit *>(new ZrWinLineEditImpl);
}

ZrClassInfo s_lineEditDesc("ZrWinLineEditImpl", &makeLineEdit);

} // namespace

ZrWinLineEditImpl::ZrWinLineEditImpl()
    : ZrWin32WidgetHost(new QLineEdit)
{
}

ZrWinLineEditImpl::~ZrWinLineEditImpl() = default;












void ZrWinLineEditImpl::getText(ZrString &text)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWinLineEditImpl::getText", [&] {
        QLineEdit *edit = lineEdit();
        // Without a line edit the caller's string is emptied rather than left with its old
        // content.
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
