#pragma once

#include <QLabel>

// A heading of a form, styled like a page heading; internal to the form.
class ZrFormHeading : public QLabel
{
public:
    explicit ZrFormHeading(const QString &text);
};
