/*
 * Collects the parts of a form row and lays them out in one go in build(). The with-calls only
 * record parts, apart from the message line, which is created and connected at once. Copies share
 * the widgets by pointer but not the list of parts, so build() belongs on the result of the last
 * call: after b.withLabel(t).withWidget(w), b itself has the caption but not w.
 */
#include "ZrClassicalFormRowBuilder.h"

#include "ZrClassicalFormErrorLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZrClassicalFormRowBuilder::ZrClassicalFormRowBuilder(QGridLayout *grid, QWidget *parent)
    : m_parent(parent)
    , m_grid(grid)
{
}

ZrClassicalFormRowBuilder ZrClassicalFormRowBuilder::withLabel(const QString &text, Qt::Alignment alignment)
{
    m_caption = text;
    m_captionAlignment = alignment;
    return *this;
}

ZrClassicalFormRowBuilder ZrClassicalFormRowBuilder::withButtonInsteadOfLabel(QPushButton *button)
{
    m_captionButton = button;
    return *this;
}

ZrClassicalFormRowBuilder ZrClassicalFormRowBuilder::withWidget(QWidget *widget, int stretch)
{
    m_items.append({widget, stretch});
    return *this;
}

ZrClassicalFormRowBuilder ZrClassicalFormRowBuilder::withLayout(QLayout *layout, int stretch)
{
    m_items.append({layout, stretch});
    return *this;
}

ZrClassicalFormRowBuilder ZrClassicalFormRowBuilder::withError(QObject *sender, const char *signal)
{
    // Errors and warnings of a row share one message line, so the latest signal replaces the text
    // and an empty one hides it. The signal is given as a string, so a mismatch shows up only at
    // run time.
    QObject::connect(sender, signal, messageLine(), SLOT(setError(QString)));
    return *this;
}

ZrClassicalFormRowBuilder ZrClassicalFormRowBuilder::withWarning(QObject *sender, const char *signal)
{
    QObject::connect(sender, signal, messageLine(), SLOT(setWarning(QString)));
    return *this;
}

ZrClassicalFormErrorLabel *ZrClassicalFormRowBuilder::messageLine()
{
    // Created on first use, so that build() can tell from the null pointer that the row needs no
    // message line.
    if (!m_messageLine)
        m_messageLine = new ZrClassicalFormErrorLabel(m_parent);
    return m_messageLine;
}

QAction *ZrClassicalFormRowBuilder::build()
{
    auto *action = new QAction(m_parent);
    // A new QGridLayout already counts one row, so the first form row lands in row 1 and row 0
    // stays empty.
    const int row = m_grid->rowCount();

    QString text;
    // A button wins over a caption if both were set.
    if (m_captionButton) {
        QObject::connect(action, &QAction::toggled, m_captionButton, &QWidget::setVisible);
        m_grid->addWidget(m_captionButton, row, 0, Qt::AlignVCenter);
        text = m_captionButton->text();
    } else {
        auto *label = new QLabel(m_caption, m_parent);
        label->setAlignment(m_captionAlignment);
        QObject::connect(action, &QAction::toggled, label, &QWidget::setVisible);
        m_grid->addWidget(label, row, 0, Qt::AlignVCenter);
        text = m_caption;
    }

    auto *fields = new QHBoxLayout;
    for (const Item &item : qAsConst(m_items)) {
        if (auto *widget = qobject_cast<QWidget *>(item.object)) {
            fields->addWidget(widget, item.stretch, Qt::AlignVCenter);
            QObject::connect(action, &QAction::toggled, widget, &QWidget::setVisible);
        } else if (auto *layout = qobject_cast<QLayout *>(item.object)) {
            fields->addLayout(layout, item.stretch);
        }
    }

    QLayout *secondColumn = fields;
    if (m_messageLine) {
        // The container lets the action hide inputs and message line together. The message line
        // isn't connected itself: toggling the action on would show it even with no text.
        auto *container = new QWidget(m_parent);
        auto *containerLayout = new QVBoxLayout(container);
        containerLayout->setContentsMargins(0, 0, 0, 0);
        containerLayout->addLayout(fields);
        containerLayout->addWidget(m_messageLine);
        QObject::connect(action, &QAction::toggled, container, &QWidget::setVisible);
        auto *outer = new QHBoxLayout;
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(container);
        secondColumn = outer;
    }
    m_grid->addLayout(secondColumn, row, 1, Qt::AlignVCenter);

    // The action's text drops one trailing colon: "Name:" becomes "Name".
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    action->setText(text);
    action->setCheckable(true);
    // Emits toggled(true), which shows the connected widgets. It must come after they are in the
    // grid, or inputs without a parent would open as windows of their own.
    action->setChecked(true);
    return action;
}
