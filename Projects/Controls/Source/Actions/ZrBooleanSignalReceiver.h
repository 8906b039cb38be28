#pragma once

#include <QObject>

class QAction;

// Keeps the last value of a bool signal for one action and asks for that action's re-evaluation
// when the value changes. Owned by a std::shared_ptr inside a condition, never by a Qt parent.
class ZrBooleanSignalReceiver : public QObject
{
    Q_OBJECT

public:
    explicit ZrBooleanSignalReceiver(QAction *action);

    bool value() const { return m_value; }

signals:
    void updateRequired(QAction *action);

public slots:
    void setValue(bool value);

private:
    QAction *m_action = nullptr;
    bool m_value = false;
};
