// The flow layout and the code editor against what Qt does for the same work: placing 1,000
// buttons with automatic spacing (the style asked per item) against a QHBoxLayout of the same
// buttons; a cursor move in a 100,000-line document whose search term has more than 2,000 matches
// (the line highlights with the search matches) against a loop of QTextDocument::find that
// collects the first 2,000 matches into a plain QPlainTextEdit, and counting them against the
// same loop without the selections.
#include "ZrCodeEditor.h"
#include "ZrFlowLayout.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "ZrControlsEditorsBenchmark";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends: destroyed at exit, after the graphics context's thread storage,
    // it crashed below the ratios.
    static QApplication &app = *new QApplication(argc, argv);
    return app;
}

template <class Layout>
void placeButtons(benchmark::State &state, Layout *layout, QWidget &host)
{
    for (int i = 0; i < 1000; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("B%1").arg(i), &host));
    int width = 800;
    for (auto _ : state) {
        // Alternate widths, so that no geometry is left as it was.
        width = width == 800 ? 801 : 800;
        layout->setGeometry(QRect(0, 0, width, 20000));
        benchmark::DoNotOptimize(layout->itemAt(999)->geometry());
    }
}

void FlowOurs(benchmark::State &state)
{
    application();
    QWidget host;
    placeButtons(state, new ZrFlowLayout(&host, -1, -1, -1), host);
}

void FlowReference(benchmark::State &state)
{
    application();
    QWidget host;
    placeButtons(state, new QHBoxLayout(&host), host);
}

QString manyLines()
{
    QString text;
    for (int line = 0; line < 100000; ++line)
        text += QStringLiteral("value = match(%1);\n").arg(line);
    return text;
}

void CursorMoveOurs(benchmark::State &state)
{
    application();
    ZrCodeEditor editor;
    editor.setPlainText(manyLines());
    editor.setSearchHighlight(QStringLiteral("match"), {});
    QTextCursor cursor(editor.document());
    int line = 0;
    for (auto _ : state) {
        line = (line + 1) % 100;
        cursor.setPosition(editor.document()->findBlockByNumber(line).position());
        editor.setTextCursor(cursor);
    }
}

void CountOurs(benchmark::State &state)
{
    application();
    QTextDocument document(manyLines());
    for (auto _ : state)
        benchmark::DoNotOptimize(ZrCodeEditor::CountMatches(document, QStringLiteral("match"), {}));
}

void CountReference(benchmark::State &state)
{
    application();
    QTextDocument document(manyLines());
    for (auto _ : state) {
        int count = 0;
        for (QTextCursor match = document.find(QStringLiteral("match"), 0); !match.isNull() && count < 2000;
             match = document.find(QStringLiteral("match"), match))
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

void CursorMoveReference(benchmark::State &state)
{
    application();
    QPlainTextEdit editor;
    editor.setPlainText(manyLines());
    QTextCursor cursor(editor.document());
    int line = 0;
    for (auto _ : state) {
        line = (line + 1) % 100;
        cursor.setPosition(editor.document()->findBlockByNumber(line).position());
        editor.setTextCursor(cursor);
        QList<QTextEdit::ExtraSelection> selections;
        QTextCursor match = editor.document()->find(QStringLiteral("match"), 0);
        while (!match.isNull() && selections.size() < 2000) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = match;
            selection.format.setBackground(QColor(255, 200, 120));
            selections.append(selection);
            match = editor.document()->find(QStringLiteral("match"), match);
        }
        editor.setExtraSelections(selections);
    }
}

} // namespace

BENCHMARK(FlowOurs)->Name("FlowLayout1000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FlowReference)->Name("FlowLayout1000/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(CursorMoveOurs)->Name("EditorCursorMove100k/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(CursorMoveReference)->Name("EditorCursorMove100k/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(CountOurs)->Name("EditorCountMatches100k/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(CountReference)->Name("EditorCountMatches100k/reference")->Unit(benchmark::kMillisecond);
