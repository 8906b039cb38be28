/*
 * Estimates how much room the backups need on each volume and asks the user whether to go on when
 * some volume falls short. The items are first summed up per volume in a map, then each volume
 * becomes a row of text with its verdict. The rows are shown only when at least one volume is
 * short; otherwise they are thrown away unseen.
 */
#include "ZrBackupFreeSpace.h"

#include "ZrCommandWindow.h"
#include "ZrFormLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrOS.h"
#include "ZrSvgWidget.h"
#include "ZrVBoxLayout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Shares the translation context of the backup page, so these texts must be translated under that
// class's name.
QString tr(const char *text)
{
    return QCoreApplication::translate("ZrUpdaterBackupPage", text);
}

struct Volume
{
    QString path;
    quint64 total = 0;
    quint64 largest = 0;
};

// SI units count in thousands and two decimals are kept: 1500000 bytes give 1.50 MB in an English
// locale.
QString formatSize(quint64 bytes)
{
    return QLocale().formattedDataSize(qint64(bytes), 2, QLocale::DataSizeSIFormat);
}

} // namespace

int checkBackupFreeSpace(QWidget *parent, const QList<ZrBackupSpaceItem> &items)
{
    // Keyed by the case-folded path: paths differing in case only are one volume.
    QMap<QString, Volume> volumes;
    for (const ZrBackupSpaceItem &item : items) {
        const QFileInfo database(item.database);
        // Clamped before the cast, as a negative size would turn into a huge unsigned number.
        const quint64 size = database.exists() ? quint64(std::max<qint64>(database.size(), 0)) : 0;
        const QString volumePath = ZrOS::ZrGetVolumePathName(item.backupFile);
        Volume &volume = volumes[volumePath.toCaseFolded()];
        // A null path marks a volume met for the first time; the spelling of its first item is the
        // one shown.
        if (volume.path.isNull())
            volume.path = volumePath.isNull() ? QStringLiteral("") : volumePath;
        volume.total += size;
        volume.largest = std::max(volume.largest, size);
    }

    // Rows are built before it is known whether the warning shows; the widget owns them.
    auto description = std::make_unique<QWidget>();
    auto *column = new ZrVBoxLayout(description.get());
    column->setContentsMargins(QMargins() + ZrHighDpi::getDpiAdjustedMargin(0));
    column->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7));
    // Unwrapped, the labels ask for their whole width and the window grows to show them.
    auto *headline =
        new ZrLabel(tr("<b>The storage space available for the backup will probably not be sufficient.</b>"), description.get());
    headline->setWordWrap(false);
    column->addWidget(headline);
    auto *form = new ZrFormLayout;
    form->setContentsMargins(QMargins() + ZrHighDpi::getDpiAdjustedMargin(0));
    form->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7));
    column->addLayout(form);
    bool anyShort = false;
    for (const Volume &volume : qAsConst(volumes)) {
        // Databases of 4 GB and 1 GB bound for one volume give a total of 5 and a largest of 4, so
        // 9 GB are needed.
        const quint64 needed = volume.total + volume.largest;
        std::optional<quint64> free;
        if (!volume.path.isEmpty()) {
            if (const auto space = ZrOS::ZrGetDiskFreeSpace(volume.path))
                free = space->freeBytesAvailable;
        }
        const bool isShort = !free || *free < needed;
        anyShort = anyShort || isShort;

        const QString iconFile = isShort ? QStringLiteral(":/pastel/exclamation.svg") : QStringLiteral(":/pastel/tick.svg");
        auto *icon = new ZrSvgWidget(iconFile, description.get());
        icon->setObjectName(iconFile);
        icon->setFixedSize(ZrHighDpi::getDpiAdjustedSize(12, 12));
        const QString freeText = free ? formatSize(*free) : tr("unknown");
        // Both values go into one arg call, so a percent sign in the path cannot be taken for a
        // placeholder.
        QString text = tr("On drive <b>%1</b> approximately <b>%2</b> are expected to be needed.<br>")
                           .arg(volume.path, formatSize(needed));
        text += isShort ? tr("But only <font color=\"red\"><b>%1</b></font> are available.").arg(freeText)
                        : tr("<font color=\"green\"><b>%1</b></font> are available.").arg(freeText);
        auto *label = new ZrLabel(text, description.get());
        label->setWordWrap(false);
        form->addRow(icon, label);
    }
    // The same 1 as for Continue, so the caller needs no separate case; the rows go with the
    // unique_ptr.
    if (!anyShort)
        return 1;

    description->setMinimumSize(description->sizeHint());
    // The window takes its minimum width; room for the unwrapped rows beside the window's icon.
    const int width = std::max(ZrHighDpi::getDpiAdjustedWidth(640),
                               description->sizeHint().width() + ZrHighDpi::getDpiAdjustedWidth(80));
    ZrCommandWindow window;
    // release() leaves description null, so its size hint had to be read into width before this
    // call.
    window.setDescriptionWidget(description.release());
    window.setWindowTitle(tr("Storage warning"));
    window.setMinimumWidth(width);
    window.setIcon(QIcon(QStringLiteral(":/pastel/error.svg")).pixmap(ZrHighDpi::getDpiAdjustedSize(32, 32)));
    window.addButton(tr("Continue"), ZrIcon(QIcon(QStringLiteral(":/pastel/error-go.svg"))), QString(), true);
    window.addButton(tr("Cancel"), ZrIcon(QIcon(QStringLiteral(":/pastel/cross.svg"))), QString(), true);
    return window.execute(parent, ZrBaseWindow::wpParentCenter);
}
