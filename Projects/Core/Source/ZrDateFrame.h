#pragma once

#include <QDate>

// A range of whole days, both ends included. Two null dates mean that there is no frame.
struct ZrDateFrame
{
    QDate first;
    QDate last;
};
