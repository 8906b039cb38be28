#pragma once

#include "ZrControlsExport.h"

#include <QMovie>
#include <QString>

// The animation of a file; the format is detected from the content.
class ZRCONTROLS_EXPORT ZrMovie : public QMovie
{
    Q_OBJECT

public:
    explicit ZrMovie(const QString &fileName);
    ~ZrMovie() override;
};
