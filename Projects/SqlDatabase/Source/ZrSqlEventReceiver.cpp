#include "ZrSqlEventReceiver.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

void ZrSqlEventReceiver::ibppEventHandler(IBPP::Events /*aEvents*/, const std::string &aName,
                                          int aCount)
{
    // The owner lives on another thread than the worker, so the signal is queued to it.
    QMetaObject::invokeMethod(m_owner, "eventRaised", Qt::AutoConnection,
                              Q_ARG(QString, QString::fromLatin1(aName.data(), int(aName.size()))),
                              Q_ARG(int, aCount));
}
