#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QString>
#include <QTextEdit>

class ZRCONTROLS_EXPORT ZrTextEdit : public QTextEdit, public ZrDpiAwareWidget<ZrTextEdit>
{
public:
    explicit ZrTextEdit(const QString &text, QWidget *parent = nullptr);
    explicit ZrTextEdit(QWidget *parent = nullptr);
    ~ZrTextEdit() override;

    void appendNewline();
    // Adds plain text at the end, keeping the user's cursor and selection.
    void appendNoNewline(const QString &text);
};
