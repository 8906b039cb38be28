/*
 * Opens the movie without a parent, so its creator has to delete it.
 */
#include "ZrMovie.h"

ZrMovie::ZrMovie(const QString &fileName)
    : QMovie(fileName, QByteArray(), nullptr)
{
}

ZrMovie::~ZrMovie() = default;
