// The e-mail and reference-or-e-mail validators, which match with partial matching, against a
// plain match of the same patterns, on 4 KiB inputs made to provoke backtracking: long labels,
// many dots, no "@".
#include "ZrBtOrEmailValidator.h"
#include "ZrBtValidator.h"
#include "ZrEmailValidator.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QString>

namespace {

// The registrations run from the first to the last of these values, so one added at the end also
// needs the four DenseRange calls changed.
enum Input { LongLabels, ManyDots, NoAt, ManyLabelsAfterAt };

// Each input has exactly 4,096 characters, for example 2 + 4,094 for the long label and 2 + 2 *
// 2,047 for the labels after the "@".
QString hostile(int kind)
{
    switch (kind) {
    case LongLabels:
        return "a@" + QString("b").repeated(4094);
    case ManyDots:
        return QString("a.").repeated(2048);
    case NoAt:
        return QString("a").repeated(4096);
    default:
        return "a@" + QString("b.").repeated(2047);
    }
}

void EmailOurs(benchmark::State &state)
{
    const ZrEmailValidator validator;
    const QString input = hostile(int(state.range(0)));
    for (auto _ : state) {
        // validate() takes the text and position by non-const reference, so each pass gets its
        // own; the string's data is shared until someone writes to it.
        QString copy = input;
        int pos = 0;
        benchmark::DoNotOptimize(validator.validate(copy, pos));
    }
}

void EmailReference(benchmark::State &state)
{
    QRegularExpression expression(ZrEmailValidator::GetRegularExpressionPattern(),
                                  QRegularExpression::CaseInsensitiveOption);
    // Compiles the pattern now, so the first timed match does not pay for it.
    expression.optimize();
    const QString input = hostile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(expression.match(input).hasMatch());
}

void BtOrEmailOurs(benchmark::State &state)
{
    const ZrBtOrEmailValidator validator;
    const QString input = hostile(int(state.range(0)));
    for (auto _ : state) {
        QString copy = input;
        int pos = 0;
        benchmark::DoNotOptimize(validator.validate(copy, pos));
    }
}

// The list's work without partial matching: split, then each part against both patterns.
void BtOrEmailReference(benchmark::State &state)
{
    QRegularExpression references(ZrBtValidator::GetRegularExpressionPatternMultiple(),
                                  QRegularExpression::CaseInsensitiveOption);
    QRegularExpression address(ZrEmailValidator::GetRegularExpressionPattern(),
                               QRegularExpression::CaseInsensitiveOption);
    references.optimize();
    address.optimize();
    const QString input = hostile(int(state.range(0)));
    for (auto _ : state) {
        bool all = true;
        // None of the inputs has a semicolon, so the split gives one part of 4,096 characters. The
        // address pattern is tried only where the reference pattern did not match.
        for (const QString &part : input.split(';', Qt::SkipEmptyParts))
            all = all && (references.match(part).hasMatch() || address.match(part).hasMatch());
        benchmark::DoNotOptimize(all);
    }
}

} // namespace

// Four runs, one for each input, with the enumerator's value as the argument.
BENCHMARK(EmailOurs)->Name("EmailValidator/ours")->DenseRange(LongLabels, ManyLabelsAfterAt);
BENCHMARK(EmailReference)->Name("EmailValidator/reference")->DenseRange(LongLabels, ManyLabelsAfterAt);
BENCHMARK(BtOrEmailOurs)->Name("BtOrEmailValidator/ours")->DenseRange(LongLabels, ManyLabelsAfterAt);
BENCHMARK(BtOrEmailReference)->Name("BtOrEmailValidator/reference")->DenseRange(LongLabels, ManyLabelsAfterAt);
