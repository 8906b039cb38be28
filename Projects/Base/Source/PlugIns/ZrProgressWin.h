#pragma once

#include "ZrBaseExport.h"

#include "ZrProgMeter.h"

#include <QWidget>

class ZrProgressBar;
class ZrTextEdit;

// A bar and a text log that the importers and exporters report to; the log can be saved.
class ZRBASE_EXPORT ZrProgressWin : public QWidget, public ZrProgMeter
{
    Q_OBJECT

public:
    explicit ZrProgressWin(QWidget *parent = nullptr);
    ~ZrProgressWin() override;

    // Texts are Windows-1252; notify and progMeter process pending events.
    void notify(const char *text) override;
    void setLimit(int limit) override;
    void start(const char *text, int value) override;
    void progMeter() override;

    void clear();
    bool saveAs();

private:
    bool saveFile(const QString &fileName);

    ZrTextEdit *m_log;
    ZrProgressBar *m_bar;
};
