/*
 * Supplies the explanation shown above the editors for values an update could not transfer: the
 * label's place in the window, the wording and the lines naming old values.
 */
#include "ZrDropSysSpecificationExplanation.h"

#include "ZrLabel.h"
#include "ZrVBoxLayout.h"
#include "ZrWindow.h"

#include <QCoreApplication>

namespace ZrDropSysSpecificationExplanation {

namespace {

QString translate(const char *text)
{
    return QCoreApplication::translate("ZrDropSysSpecificationExplanation", text);
}

} // namespace

ZrVBoxLayout *addLabel(ZrWindow *window, ZrLabel *label)
{
    window->useStandardToolBar();
    auto *layout = new ZrVBoxLayout();
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(label);
    window->addLayout(layout);
    // Returned so that the caller can add more below the label.
    return layout;
}

QString text(const QString &what, const QString &oldValues)
{
    return translate("The renewal of the software made it necessary to change the tables.\nIn the "
                     "last update, the %1 could not be transferred.\n%2Please adjust the default "
                     "value to.")
        .arg(what, oldValues);
}

QString oldValueLines(const QList<ZrDropSysSpecification> &list,
                      const std::function<QString(ZrDropSysSpecificationTyp)> &nameOf)
{
    QString lines;
    for (const ZrDropSysSpecification &entry : list) {
        const QString name = nameOf(entry.getTyp());
        // An empty name from nameOf leaves that entry out.
        if (!name.isEmpty())
            lines += translate("Old value for %1: %2.\n").arg(name, entry.getValue());
    }
    return lines;
}

} // namespace ZrDropSysSpecificationExplanation
