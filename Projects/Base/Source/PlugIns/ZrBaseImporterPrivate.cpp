/*
 * Supplies the defaults importers build on: an execute that does nothing and returns 0, an empty
 * reset, and progress calls that are skipped while no meter is set.
 */
#include "ZrBaseImporterPrivate.h"

#include "ZrProgMeter.h"

#include <QTextCodec>

ZrBaseImporterPrivate::ZrBaseImporterPrivate(IBPP::Database database) : m_database(std::move(database)) {}

ZrBaseImporterPrivate::~ZrBaseImporterPrivate()
{
    // The transaction goes before the database it runs on.
    m_transaction.clear();
    m_database.clear();
}

int ZrBaseImporterPrivate::execute(const QString &, ZrPluginAddonImporterBase::MessageMode)
{
    return 0;
}

void ZrBaseImporterPrivate::reset() {}

void ZrBaseImporterPrivate::showMessage(const QString &text)
{
    if (m_progMeter)
        m_progMeter->notify(ZrProgMeterText(text).constData());
}

void ZrBaseImporterPrivate::stepProgress()
{
    if (m_progMeter)
        m_progMeter->progMeter();
}

QByteArray ZrProgMeterText(const QString &text)
{
    // The codec is looked up once and kept; Latin-1 serves as fallback if Qt does not provide it.
    static const QTextCodec *codec = QTextCodec::codecForName("windows-1252");
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}
