/*
 * Turns the first show of a widget into one delayed signal: the show starts a single-shot timer,
 * and its timeout emits initializeRequired.
 */
#include "ZrWidgetInitializeDataExtension.h"

#include "ZrWidgetFirstShownExtension.h"

#include <QTimer>
#include <QWidget>

ZrWidgetInitializeDataExtension::ZrWidgetInitializeDataExtension(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    // Connected before an owner can connect, so the flag is already set when the owner's directly
    // connected slots run.
    connect(this, &ZrWidgetInitializeDataExtension::initializeRequired, this,
            &ZrWidgetInitializeDataExtension::noteInitialization, Qt::DirectConnection);
    auto *firstShown = new ZrWidgetFirstShownExtension(widget);
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(1);
    connect(firstShown, &ZrWidgetFirstShownExtension::firstShown, timer, QOverload<>::of(&QTimer::start));
    connect(timer, &QTimer::timeout, this, &ZrWidgetInitializeDataExtension::initializeRequired);
    // The timer is needed only once, as firstShown does not come again.
    connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
}

ZrWidgetInitializeDataExtension::~ZrWidgetInitializeDataExtension() = default;

bool ZrWidgetInitializeDataExtension::hadInitialization() const
{
    return m_hadInitialization;
}

void ZrWidgetInitializeDataExtension::noteInitialization()
{
    m_hadInitialization = true;
}
