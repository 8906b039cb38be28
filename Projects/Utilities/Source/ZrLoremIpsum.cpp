/*
 * Produces filler text by drawing words at random from a fixed list and joining them with blanks.
 * Each draw is independent, so words can repeat, even side by side, and capitalised entries such
 * as "Lorem" or "Duis" can turn up anywhere; no punctuation is added. The list is filled during
 * static initialisation, so Generate must not be called with a positive count before that is done.
 */
#include "ZrLoremIpsum.h"

#include <QStringList>

#include <cstdlib>

namespace {

// Each word of the passage once, in the order of first appearance, case kept.
const QStringList s_words = {
    QStringLiteral("Lorem"),         QStringLiteral("ipsum"),       QStringLiteral("dolor"),
    QStringLiteral("sit"),           QStringLiteral("amet"),        QStringLiteral("consectetur"),
    QStringLiteral("adipiscing"),    QStringLiteral("elit"),        QStringLiteral("sed"),
    QStringLiteral("do"),            QStringLiteral("eiusmod"),     QStringLiteral("tempor"),
    QStringLiteral("incididunt"),    QStringLiteral("ut"),          QStringLiteral("labore"),
    QStringLiteral("et"),            QStringLiteral("dolore"),      QStringLiteral("magna"),
    QStringLiteral("aliqua"),        QStringLiteral("Ut"),          QStringLiteral("enim"),
    QStringLiteral("ad"),            QStringLiteral("minim"),       QStringLiteral("veniam"),
    QStringLiteral("quis"),          QStringLiteral("nostrud"),     QStringLiteral("exercitation"),
    QStringLiteral("ullamco"),       QStringLiteral("laboris"),     QStringLiteral("nisi"),
    QStringLiteral("aliquip"),       QStringLiteral("ex"),          QStringLiteral("ea"),
    QStringLiteral("commodo"),       QStringLiteral("consequat"),   QStringLiteral("Duis"),
    QStringLiteral("aute"),          QStringLiteral("irure"),       QStringLiteral("in"),
    QStringLiteral("reprehenderit"), QStringLiteral("voluptate"),   QStringLiteral("velit"),
    QStringLiteral("esse"),          QStringLiteral("cillum"),      QStringLiteral("eu"),
    QStringLiteral("fugiat"),        QStringLiteral("nulla"),       QStringLiteral("pariatur"),
    QStringLiteral("Excepteur"),     QStringLiteral("sint"),        QStringLiteral("occaecat"),
    QStringLiteral("cupidatat"),     QStringLiteral("non"),         QStringLiteral("proident"),
    QStringLiteral("sunt"),          QStringLiteral("culpa"),       QStringLiteral("qui"),
    QStringLiteral("officia"),       QStringLiteral("deserunt"),    QStringLiteral("mollit"),
    QStringLiteral("anim"),          QStringLiteral("id"),          QStringLiteral("est"),
    QStringLiteral("laborum"),
};

} // namespace

QString ZrLoremIpsum::Generate(int wordCount)
{
    // Also keeps a negative count away from reserve below.
    if (wordCount <= 0)
        return QString();
    QStringList words;
    words.reserve(wordCount);
    // The remainder maps rand() to a valid index: with 64 entries, 130 gives index 2, "dolor". The
    // rand() sequence is shared by the whole process, so an srand() or other rand() calls
    // elsewhere change which words come out.
    for (int i = 0; i < wordCount; ++i)
        words.append(s_words.at(std::rand() % s_words.size()));
    return words.join(QLatin1Char(' '));
}
