#pragma once

#include "ZrBaseExport.h"

#include "ZrMessageSink.h"

#include <QWidget>

class QTextBrowser;
class QUrl;

// The application's log view: a message sink that writes each message as a line with the time,
// a link to the source line, the coloured level and the text. Messages of other threads are
// handed to the widget's thread. Remove it from the sink manager before deleting it.
class ZRBASE_EXPORT ZrLogWidget : public QWidget, public ZrMessageSink
{
    Q_OBJECT

public:
    explicit ZrLogWidget(QWidget *parent = nullptr);
    ~ZrLogWidget() override;

    void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) override;

    QTextBrowser *browser() const { return m_browser; }

    // The HTML label of a level; empty for a type outside debug to info.
    static QString levelLabel(int type);
    // The program and arguments that open a link, or an empty program for the desktop's handler.
    static QStringList editorCommand(const QUrl &link);

private:
    void writeLine(int type, const QString &file, int line, const QString &message);
    void openLink(const QUrl &link);

    QTextBrowser *m_browser;
};
