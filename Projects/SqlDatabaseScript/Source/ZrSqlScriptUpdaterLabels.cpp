/*
 * Provides three QLabel variants whose constructors set the look once: a bold font, a bold caption
 * through a style sheet, and word wrapping.
 */
#include "ZrSqlScriptUpdaterLabels.h"

#include "ZrHighDpi.h"

namespace {

// Changes a copy of the label's current font and sets it back, so that family and size stay as
// they are.
void makeBold(QLabel &label)
{
    QFont font = label.font();
    font.setWeight(75);
    label.setFont(font);
}

// The pixel size is worked out once, at construction; setting another style sheet on the label
// later replaces it.
void makeCaption(QLabel &label)
{
    label.setStyleSheet(QStringLiteral("font-size: %1px; font-weight: bold;")
                            .arg(ZrHighDpi::getDpiAdjustedHeight(14, &label)));
}

} // namespace

ZrBoldLabel::ZrBoldLabel(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    makeBold(*this);
}

ZrBoldLabel::ZrBoldLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    makeBold(*this);
}

ZrBoldLabel::~ZrBoldLabel() = default;

ZrCaptionLabel::ZrCaptionLabel(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    makeCaption(*this);
}

ZrCaptionLabel::ZrCaptionLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    makeCaption(*this);
}

ZrCaptionLabel::~ZrCaptionLabel() = default;

ZrHtmlLabel::ZrHtmlLabel(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    setWordWrap(true);
}

ZrHtmlLabel::ZrHtmlLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setWordWrap(true);
}

ZrHtmlLabel::~ZrHtmlLabel() = default;
