/*
 * Puts a caption, a path field and a browse button in one row and keeps the path nowhere but in
 * the field. path(), setPath() and the directory dialog work on that field's text. When the field
 * signals that a delayed edit is finished, emitEditingFinished() passes its current text on as
 * pathChangeFinished.
 */
#include "ZrPathSelectionWidget.h"

#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrPushButton.h"

#include <QDir>
#include <QFontMetricsF>

#include <cmath>

ZrPathSelectionWidget::ZrPathSelectionWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
    , m_layout(new ZrHBoxLayout(this))
    , m_caption(new ZrLabel(this))
    , m_edit(new ZrLineEdit(this))
    , m_browseButton(new ZrPushButton(QStringLiteral("..."), this))
{
    const int margin = ZrHighDpi::getDpiAdjustedMargin(0, m_layout);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_caption->setBuddy(m_edit);
    m_edit->setDelayedEdit(true, 500);
    m_browseButton->setFixedWidth(ZrHighDpi::getDpiAdjustedWidth(25, m_browseButton));
    m_layout->addWidget(m_caption);
    m_layout->addWidget(m_edit);
    m_layout->addWidget(m_browseButton);
    connect(m_edit, &ZrLineEdit::delayedEditFinished, this, &ZrPathSelectionWidget::emitEditingFinished);
    connect(m_browseButton, &ZrPushButton::clicked, this, &ZrPathSelectionWidget::choosePath);
}

ZrPathSelectionWidget::~ZrPathSelectionWidget() = default;

ZrString ZrPathSelectionWidget::path() const
{
    return m_edit->text();
}

void ZrPathSelectionWidget::setPath(const ZrString &path)
{
    m_edit->setText(path);
    // Shows the start of a path too long for the field instead of its end.
    m_edit->setCursorPosition(0);
}

void ZrPathSelectionWidget::setLabelText(const ZrString &text)
{
    m_caption->setText(text);
}

int ZrPathSelectionWidget::labelWidth() const
{
    // The caption wraps its words: measure in the font its style gives it, rounded up, so the
    // widest caption still fits on one line.
    m_caption->ensurePolished();
    // A measured width of 80.2 gives 81 from rounding up and 82 with the spare pixel.
    return int(std::ceil(QFontMetricsF(m_caption->font()).horizontalAdvance(m_caption->text()))) + 1;
}

// The width is fixed, so a caller can pass the largest labelWidth() of several rows to line up
// their fields.
void ZrPathSelectionWidget::setLabelWidth(int width)
{
    m_caption->setFixedWidth(width);
}

// Closes both ways in which the user can change the path, typing and browsing; setPath() still
// works.
void ZrPathSelectionWidget::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_browseButton->setEnabled(!readOnly);
    m_edit->setStyleSheet(readOnly ? QStringLiteral("background-color:#F1F1F1;") : QString());
}

void ZrPathSelectionWidget::setStyleSheet(const ZrString &styleSheet)
{
    ZrWidget::setStyleSheet(styleSheet);
}

void ZrPathSelectionWidget::emitEditingFinished()
{
    emit pathChangeFinished(m_edit->text());
}

void ZrPathSelectionWidget::choosePath()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(this, tr("Choose directory"), m_edit->text(), m_dialogOptions);
    // The dialog returns an empty string when it is cancelled, and the old path then stays. Qt
    // hands out forward slashes, so on Windows C:/Data is shown as C:\Data.
    if (!chosen.isEmpty())
        m_edit->setText(QDir::toNativeSeparators(chosen));
}
