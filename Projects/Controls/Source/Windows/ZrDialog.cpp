/*
 * Extends QDialog with retranslation at each show and a signal that follows the normal close
 * handling.
 */
#include "ZrDialog.h"

#include "ZrWidget.h"
#include "ZrWidgetDebugInformationExtension.h"

#include <QCloseEvent>

ZrDialog::ZrDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    new ZrWidgetDebugInformationExtension(this);
}

ZrDialog::~ZrDialog() = default;

void ZrDialog::retranslateUi()
{
    const QList<ZrWidget *> widgets = findChildren<ZrWidget *>(QString(), Qt::FindChildrenRecursively);
    for (ZrWidget *widget : widgets) {
        // Deeper widgets are skipped here; only direct children are called.
        if (widget->parentWidget() == this)
            widget->retranslateUi();
    }
}

void ZrDialog::showCloseButton(bool show)
{
    // Qt hides a visible window when its flags change, so it must be shown again afterwards.
    setWindowFlags(show ? windowFlags() | Qt::WindowContextHelpButtonHint
                        : windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void ZrDialog::hideCloseButton(bool hide)
{
    showCloseButton(!hide);
}

void ZrDialog::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // Emitted last, so receivers see whether QDialog accepted the event.
    emit closeRequested(event);
}

void ZrDialog::showEvent(QShowEvent *event)
{
    retranslateUi();
    QDialog::showEvent(event);
}
