#pragma once

#include "ZrControlsExport.h"

#include <QLabel>

// A bold heading over a paragraph of a heading-separated page, with a gap above.
class ZRCONTROLS_EXPORT ZrPageHeading : public QLabel
{
public:
    ZrPageHeading(const QString &text, QWidget *parent = nullptr);
};
