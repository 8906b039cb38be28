/*
 * Passes a source model through while timing its display fetches and writing the time into the
 * cell text. Both the display and the background role go through measure, which runs the fetch,
 * updates the lowest, largest and average figures and emits their signals. The figures are mutable
 * because data is const.
 */
#include "ZrPerformanceItemModel.h"

#include "ZrModernGridsIdentityProxyModel.h"

#include <QColor>
#include <QElapsedTimer>

namespace {

constexpr int kMaximumRows = 10;
const QString kDisplayFormat = QStringLiteral("%2 (%1ms)");
const QString kTimeFormat = QStringLiteral("%1 ms");

double milliseconds(double nanoseconds)
{
    return nanoseconds / 1000000.0;
}

QString timeText(double nanoseconds)
{
    return kTimeFormat.arg(milliseconds(nanoseconds), 0, 'g');
}

} // namespace

ZrPerformanceItemModel::ZrPerformanceItemModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    setObjectName(ZrModernGrids::readableTypeName(typeid(ZrPerformanceItemModel)));
}

ZrPerformanceItemModel::~ZrPerformanceItemModel() = default;

int ZrPerformanceItemModel::rowCount(const QModelIndex &parent) const
{
    return qMin(QIdentityProxyModel::rowCount(parent), kMaximumRows);
}

QVariant ZrPerformanceItemModel::data(const QModelIndex &index, int role) const
{
    // Nothing to time for an index that names no cell.
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole) {
        QString text;
        const qulonglong time = measure(index, &text);
        // The time goes in first, so that a %1 inside the cell text is not taken for a
        // placeholder; 2500000 ns and "abc" give "abc (2.5ms)".
        return kDisplayFormat.arg(milliseconds(double(time)), 0, 'g').arg(text);
    }
    if (role == Qt::BackgroundRole) {
        QString text;
        const qulonglong time = measure(index, &text);
        // measure has already counted this time into the average: an average of 300 over two
        // fetches and a new time of 600 give 400, so red.
        return QColor(averageTime > double(time) ? Qt::green : Qt::red);
    }
    return QIdentityProxyModel::data(index, role);
}

qulonglong ZrPerformanceItemModel::measure(const QModelIndex &index, QString *text) const
{
    QElapsedTimer timer;
    timer.start();
    const QVariant value = QIdentityProxyModel::data(index, Qt::DisplayRole);
    // Read before toString, so that the conversion is not timed.
    const qulonglong time = qulonglong(timer.nsecsElapsed());
    *text = value.toString();

    if (time < lowestTime) {
        lowestTime = time;
        emit lowestDisplayDataTimeChanged(time);
        emit lowestDisplayDataTimeChanged(timeText(double(time)));
    }
    if (time > largestTime) {
        largestTime = time;
        emit largestDisplayDataTimeChanged(time);
        emit largestDisplayDataTimeChanged(timeText(double(time)));
    }
    averageTime = (double(measureCount) * averageTime + double(time)) / double(measureCount + 1);
    ++measureCount;
    emit averageDisplayDataTimeChanged(averageTime);
    // The text drops fractions of a nanosecond; the number above keeps them.
    emit averageDisplayDataTimeChanged(timeText(double(qulonglong(averageTime))));
    return time;
}
