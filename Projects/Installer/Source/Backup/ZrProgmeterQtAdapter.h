#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrProgMeter.h"

#include <QObject>
#include <QString>

#include <cstdint>

// Turns the calls of a progress meter into signals, emitted on the calling thread. Texts are
// decoded as Windows-1252, the 8-bit code page the meter's writers use. Keeps no state.
class CORVELLAINSTALLERLIB_EXPORT ZrProgmeterQtAdapter : public QObject, public ZrProgMeter
{
    Q_OBJECT

public:
    ZrProgmeterQtAdapter() = default;
    ~ZrProgmeterQtAdapter() override = default;

    void notify(const char *text) override;
    void setLimit(int limit) override;
    void start(const char *text, int startValue) override;
    void progMeter() override;

signals:
    void message(QString txt);
    void newLimit(int32_t limit);
    void reStart(QString message, int32_t startValue);
    void increase();
};
