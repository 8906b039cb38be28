#pragma once

#include "ZrBaseExport.h"

#include <QObject>

class ZrCoreApplication;

// Turns Ctrl+Shift with A, B, C, D, E, H, L, O, P, S, T or F3, pressed anywhere in the program,
// into the URL "erp://acc/Global/<key code>" for the roradi program's application object.
class ZRBASE_EXPORT ZrApplicationGlobalShortcutDecorator : public QObject
{
    Q_OBJECT

public:
    // Child and event filter of the application.
    explicit ZrApplicationGlobalShortcutDecorator(ZrCoreApplication *application);
    ~ZrApplicationGlobalShortcutDecorator() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZrCoreApplication *m_application;
};
