// Helpers of the controls against what Qt does for the same work: the sort-number proxy against
// a QSortFilterProxyModel comparing the same ints, the table delegate against the plain styled
// delegate over the same cells, and the placeholder translation after one keystroke against
// QTextDocument::toPlainText of the same document.
#include "ZrSortIdBasedSortFilterProxyModel.h"
#include "ZrStyledTableDelegate.h"
#include "ZrTextPlaceholderPlainTextTranslator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kSortIdRole = Qt::UserRole + 1;

QApplication &application()
{
    static int argc = 1;
    static char name[] = "ZrControlsWidgetsBenchmark";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends: destroyed at exit, after the graphics context's thread storage,
    // it crashed below the ratios.
    static QApplication &app = *new QApplication(argc, argv);
    return app;
}

class IntLessThanProxy : public QSortFilterProxyModel
{
protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return left.data(kSortIdRole).toInt() < right.data(kSortIdRole).toInt();
    }
};

QStandardItemModel &sortRows()
{
    static QStandardItemModel *model = [] {
        auto *rows = new QStandardItemModel;
        QRandomGenerator random(42);
        for (int row = 0; row < 100000; ++row) {
            auto *item = new QStandardItem;
            item->setData(int(random.bounded(1, 1000000)), kSortIdRole);
            rows->appendRow(item);
        }
        return rows;
    }();
    return *model;
}

template <class Proxy>
void sortOnce(benchmark::State &state, Proxy &proxy)
{
    proxy.setSourceModel(&sortRows());
    for (auto _ : state) {
        proxy.sort(-1);
        proxy.sort(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}

void SortOurs(benchmark::State &state)
{
    application();
    ZrSortIdBasedSortFilterProxyModel proxy(kSortIdRole, QLocale::c(), nullptr);
    sortOnce(state, proxy);
}

void SortReference(benchmark::State &state)
{
    application();
    IntLessThanProxy proxy;
    sortOnce(state, proxy);
}

void paintCells(benchmark::State &state, bool ours)
{
    application();
    QStandardItemModel model(50, 10);
    for (int row = 0; row < 50; ++row) {
        for (int column = 0; column < 10; ++column)
            model.setItem(row, column, new QStandardItem(QString("Cell %1/%2").arg(row).arg(column)));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 1200);
    ZrStyledTableDelegate table(&view);
    table.setHoveredRow(model.index(3, 0));
    QStyledItemDelegate plain;
    QStyledItemDelegate &delegate = ours ? static_cast<QStyledItemDelegate &>(table) : plain;
    QImage image(1000, 1200, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    for (auto _ : state) {
        QPainter painter(&image);
        for (int row = 0; row < 50; ++row) {
            for (int column = 0; column < 10; ++column) {
                option.rect = QRect(column * 100, row * 22, 100, 22);
                option.state = QStyle::State_Enabled | (row == 3 ? QStyle::State_Selected : QStyle::State_None);
                delegate.paint(&painter, option, model.index(row, column));
            }
        }
    }
}

void PaintOurs(benchmark::State &state)
{
    paintCells(state, true);
}

void PaintReference(benchmark::State &state)
{
    paintCells(state, false);
}

// About 100 KB of text with 2,000 placeholders.
QString placeholderText()
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QString("Line %1 of the letter to [%customer%2], with some more words.\n").arg(i).arg(i % 7);
    return text;
}

// Types one character in the middle of document per iteration and reads the text back through
// plainText; the character is taken away again outside the timing.
template <class Read>
void typeOneCharacter(benchmark::State &state, QTextDocument &document, Read plainText)
{
    QTextCursor cursor(&document);
    cursor.setPosition(document.characterCount() / 2);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        benchmark::DoNotOptimize(plainText().size());
        state.PauseTiming();
        cursor.deletePreviousChar();
        state.ResumeTiming();
    }
}

void KeystrokeOurs(benchmark::State &state)
{
    application();
    QTextDocument document;
    ZrTextPlaceholderPlainTextTranslator translator(&document, nullptr);
    translator.setPlainText(placeholderText());
    // One keystroke: the document changes, the translation follows.
    typeOneCharacter(state, document, [&translator] { return translator.plainText(); });
}

void KeystrokeReference(benchmark::State &state)
{
    application();
    QTextDocument document;
    {
        // The same document, with no translation bound to it afterwards.
        ZrTextPlaceholderPlainTextTranslator translator(&document, nullptr);
        translator.setPlainText(placeholderText());
    }
    typeOneCharacter(state, document, [&document] { return document.toPlainText(); });
}

} // namespace

BENCHMARK(SortOurs)->Name("SortIdProxy100k/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SortReference)->Name("SortIdProxy100k/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(PaintOurs)->Name("TableDelegate50x10/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PaintReference)->Name("TableDelegate50x10/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeOurs)->Name("PlaceholderKeystroke/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeReference)->Name("PlaceholderKeystroke/reference")->Unit(benchmark::kMicrosecond);
