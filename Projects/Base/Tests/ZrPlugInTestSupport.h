#pragma once

// The plug-in tests' second implementation of the file format: ZrPlugInPeer.py, run by python3.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace ZrPlugInTest {

// Runs the peer with the arguments and standard input; its standard output, or the error
// output with ok false.
QByteArray peer(const QStringList &arguments, const QByteArray &input = QByteArray(), bool *ok = nullptr);

// The peer's decoding of a file (null document when the peer failed; the reason in error).
QJsonDocument decodeFile(const QString &path, QString *error = nullptr);

// Writes a file from a document through the peer.
bool encodeFile(const QString &path, const QJsonDocument &document, QString *error = nullptr);

QByteArray readAll(const QString &path);

// Closes every message box that appears and keeps its text.
class BoxCatcher
{
public:
    BoxCatcher();
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace ZrPlugInTest
