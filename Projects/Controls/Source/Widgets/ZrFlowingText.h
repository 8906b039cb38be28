/*
 * The text is read as HTML, so a literal less-than sign or ampersand in it has to be escaped.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QLabel>
#include <QString>

// A word-wrapping rich-text label.
class ZRCONTROLS_EXPORT ZrFlowingText : public QLabel
{
public:
    ZrFlowingText(const QString &text, QWidget *parent);
    explicit ZrFlowingText(QWidget *parent = nullptr);
    ~ZrFlowingText() override;
};
