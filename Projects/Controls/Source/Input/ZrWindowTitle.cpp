/*
 * Composes a window title from three stored parts and keeps widgets up to date with it. A setter
 * that really changes its part calls updateTitle, which emits titleChanged with the new text;
 * apply has connected that signal to the widget's setWindowTitle.
 */
#include "ZrWindowTitle.h"

#include <QWidget>

ZrWindowTitle::ZrWindowTitle(const QString &windowName, const QString &dataName, QObject *parent)
    : QObject(parent)
    , m_windowName(windowName)
    , m_dataName(dataName)
{
}

ZrWindowTitle::ZrWindowTitle(const QString &windowName, QObject *parent)
    : ZrWindowTitle(windowName, QString(), parent)
{
}

ZrWindowTitle::~ZrWindowTitle() = default;

QString ZrWindowTitle::asString() const
{
    QString title = m_windowName;
    // An empty data name drops the brackets too: "Projects" with changed data gives "Projects*".
    if (!m_dataName.isEmpty())
        title += QStringLiteral(" [%1]").arg(m_dataName);
    if (m_dataHasChanged)
        title += QLatin1Char('*');
    return title;
}

void ZrWindowTitle::apply(QWidget *widget)
{
    if (!widget)
        return;
    // Set directly, because the connection below delivers only later changes.
    widget->setWindowTitle(asString());
    connect(this, &ZrWindowTitle::titleChanged, widget, &QWidget::setWindowTitle, Qt::UniqueConnection);
}

const QString &ZrWindowTitle::windowName() const
{
    return m_windowName;
}

const QString &ZrWindowTitle::dataName() const
{
    return m_dataName;
}

bool ZrWindowTitle::getDataHasChanged() const
{
    return m_dataHasChanged;
}

void ZrWindowTitle::setWindowName(QString windowName)
{
    if (windowName == m_windowName)
        return;
    m_windowName = windowName;
    updateTitle();
}

void ZrWindowTitle::setDataName(QString dataName)
{
    if (dataName == m_dataName)
        return;
    m_dataName = dataName;
    updateTitle();
}

void ZrWindowTitle::setDataHasChanged(bool changed)
{
    if (changed == m_dataHasChanged)
        return;
    m_dataHasChanged = changed;
    updateTitle();
    // Sent after titleChanged, so listeners find connected titles already updated.
    emit dataChanged(changed);
}

void ZrWindowTitle::setDataHasChanged()
{
    setDataHasChanged(true);
}

void ZrWindowTitle::resetDataHasChanged()
{
    setDataHasChanged(false);
}

void ZrWindowTitle::updateTitle()
{
    // asString is virtual, so a subclass's own format reaches the widgets as well.
    emit titleChanged(asString());
}
