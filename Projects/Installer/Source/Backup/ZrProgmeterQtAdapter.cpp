/*
 * Passes the meter's calls straight on as Qt signals, one per call, with any text converted to
 * QString first.
 */
#include "ZrProgmeterQtAdapter.h"

#include <QTextCodec>

namespace {

// A null pointer gives a null text.
QString decode(const char *text)
{
    if (!text)
        return QString();
    // Looked up at the first text and kept for later calls.
    static const QTextCodec *codec = QTextCodec::codecForName("windows-1252");
    return codec->toUnicode(text);
}

} // namespace

void ZrProgmeterQtAdapter::notify(const char *text)
{
    emit message(decode(text));
}

void ZrProgmeterQtAdapter::setLimit(int limit)
{
    emit newLimit(limit);
}

void ZrProgmeterQtAdapter::start(const char *text, int startValue)
{
    emit reStart(decode(text), startValue);
}

void ZrProgmeterQtAdapter::progMeter()
{
    emit increase();
}
