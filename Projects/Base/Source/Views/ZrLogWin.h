#pragma once

#include "ZrBaseExport.h"

#include <QWidget>

class ZrTextEdit;

// A plain log window: each message's text, indented by a number of blanks. log may be called on
// any thread; off the window's thread it is queued to it.
class ZRBASE_EXPORT ZrLogWin : public QWidget
{
    Q_OBJECT

public:
    explicit ZrLogWin(QWidget *parent = nullptr);
    ~ZrLogWin() override;

    void log(QtMsgType type, const QString &message);
    void setSpacing(int count);

    ZrTextEdit *textEdit() const { return m_edit; }

private:
    void append(const QString &message);

    ZrTextEdit *m_edit;
    QString m_prefix;
};

// The process's one log window for hosts: created and shown, deleted, and its indentation set.
extern "C" {
ZRBASE_EXPORT void CreateLogger();
ZRBASE_EXPORT void DestroyLogger();
ZRBASE_EXPORT void LoggerSetSpacing(int count);
}

// The global log window, null when there is none.
ZRBASE_EXPORT ZrLogWin *GlobalLogWin();
