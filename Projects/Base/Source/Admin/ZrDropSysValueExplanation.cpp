/*
 * Builds the label area and the explanation text for windows that ask the user to check old
 * values. A window calls addLabel() once for the layout, then on each retranslation passes the
 * result of oldValueLines() to text() and puts that on the label.
 */
#include "ZrDropSysValueExplanation.h"

#include "ZrLabel.h"
#include "ZrVBoxLayout.h"
#include "ZrWindow.h"

#include <QCoreApplication>

namespace ZrDropSysValueExplanation {

ZrVBoxLayout *addLabel(ZrWindow *window, ZrLabel *label)
{
    window->useStandardToolBar();
    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(label);
    window->addLayout(layout);
    return layout;
}

QString text(const char *context, const QString &what, const QString &oldValues)
{
    // Both placeholders are filled in one call, so a "%1" or "%2" inside the old values stays as
    // it is. Empty oldValues simply bring the request up to the second line break.
    return QCoreApplication::translate(context, "The renewal of the software made it necessary to change the tables.\nIn the "
                     "last update, the %1 could not be transferred.\n%2Please adjust the default "
                     "value to.")
        .arg(what, oldValues);
}

QString oldValueLines(const char *context, const QList<ZrDropSysSpecification> &list,
                      const std::function<QString(ZrDropSysSpecificationTyp)> &nameOf)
{
    QString lines;
    for (const ZrDropSysSpecification &entry : list) {
        // With a typ named "business year" and the value 2019 this adds "Old value for business
        // year: 2019." and a line break.
        const QString name = nameOf(entry.getTyp());
        if (!name.isEmpty())
            lines += QCoreApplication::translate(context, "Old value for %1: %2.\n").arg(name, entry.getValue());
    }
    return lines;
}

} // namespace ZrDropSysValueExplanation
