/*
 * Joins a line edit frame and a select action into one path input. The frame's text is the only
 * copy of the path. Typing reaches pathChanged through the frame's delayed signal, while setPath
 * and the dialog go through setPathC, which silences that route and emits the signal itself. The
 * mode is fixed at construction and decides the action, the default caption, the dialog and the
 * kind of validator.
 */
#include "ZrFileOrDirectoryEdit.h"

#include "ZrFileOrDirectoryValidator.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLineEdit.h"
#include "ZrLineEditFrame.h"
#include "ZrStandardActions.h"

#include <QFileDialog>

ZrFileOrDirectoryEdit::ZrFileOrDirectoryEdit(ZrMode mode, QWidget *parent)
    : ZrWidget(parent)
    , m_mode(mode)
{
    if (mode == Directory)
        m_selectAction = new ZrSelectDirAction(this);
    else
        m_selectAction = new ZrSelectFileAction(this);
    m_frame = new ZrLineEditFrame(this);
    m_frame->setFatStyle(false);
    m_frame->addActionButton(m_selectAction, false);
    auto *layout = new ZrHBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(0, this));
    layout->addWidget(m_frame);
    connect(m_frame, &ZrLineEditFrame::textChangedDelayed, this, &ZrFileOrDirectoryEdit::pathChanged);
    connect(m_selectAction, &QAction::triggered, this, &ZrFileOrDirectoryEdit::choosePath);
}

ZrFileOrDirectoryEdit::~ZrFileOrDirectoryEdit() = default;

ZrFileOrDirectoryEdit::ZrMode ZrFileOrDirectoryEdit::mode() const
{
    return m_mode;
}

QString ZrFileOrDirectoryEdit::caption() const
{
    if (!m_caption.isEmpty())
        return m_caption;
    // Translated at each call and not stored, so setting an empty caption brings the default back.
    return m_mode == Directory ? tr("Choose directory path") : tr("Choose file path");
}

bool ZrFileOrDirectoryEdit::setCaption(const QString &caption)
{
    // The result tells whether anything changed.
    if (caption == m_caption)
        return false;
    m_caption = caption;
    return true;
}

QString ZrFileOrDirectoryEdit::filter() const
{
    return m_filter;
}

bool ZrFileOrDirectoryEdit::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return false;
    m_filter = filter;
    return true;
}

QString ZrFileOrDirectoryEdit::path() const
{
    return m_frame->text();
}

bool ZrFileOrDirectoryEdit::setPath(const QString &path)
{
    return setPathC(path, true);
}

bool ZrFileOrDirectoryEdit::setPathC(const QString &path, bool emitSignal)
{
    // An unchanged path ends here without a signal, so a slot of pathChanged may set the same path
    // again without a loop.
    if (path == m_frame->text())
        return false;
    // The earlier state is put back afterwards, so a frame the caller had already blocked stays
    // blocked.
    const bool blocked = m_frame->blockSignals(true);
    m_frame->setText(path);
    m_frame->blockSignals(blocked);
    // The edit validated the new path; its pending delayed signal would announce it again.
    ZrLineEdit *edit = m_frame->getLineEdit();
    // Switching off stops the running timer and switching on does not start it. The interval is
    // passed again because switching on sets it.
    if (edit->delayedEdit()) {
        const int interval = edit->triggerInterval();
        edit->setDelayedEdit(false, interval);
        edit->setDelayedEdit(true, interval);
    }
    if (emitSignal)
        emit pathChanged();
    return true;
}

bool ZrFileOrDirectoryEdit::validating() const
{
    // The validator itself is the flag; no separate one is kept.
    return m_frame->validator() != nullptr;
}

bool ZrFileOrDirectoryEdit::setValidating(bool on)
{
    if (validating() == on)
        return false;
    if (!on) {
        // Fetched before the frame lets go of it, as it could not be reached for deletion
        // afterwards.
        const QValidator *old = m_frame->validator();
        m_frame->setValidatorAndValidate(nullptr);
        // A ZrLineEdit without a validator skips the check and keeps its last error mark, so the
        // mark is cleared here.
        m_frame->setContentError(false);
        const_cast<QValidator *>(old)->deleteLater();
        return true;
    }
    if (m_mode == SaveFile)
        return false;
    const auto kind = m_mode == OpenFile ? ZrFileOrDirectoryValidator::File : ZrFileOrDirectoryValidator::Directory;
    // The frame is the parent, so a validator still in use is deleted along with it.
    m_frame->setValidatorAndValidate(new ZrFileOrDirectoryValidator(kind, m_frame));
    return true;
}

void ZrFileOrDirectoryEdit::choosePath()
{
    QString chosen;
    switch (m_mode) {
    case OpenFile:
        chosen = QFileDialog::getOpenFileName(this, caption(), path(), m_filter);
        break;
    case SaveFile:
        chosen = QFileDialog::getSaveFileName(this, caption(), path(), m_filter);
        break;
    case Directory:
        chosen = QFileDialog::getExistingDirectory(this, caption(), path(), QFileDialog::ShowDirsOnly);
        break;
    }
    // A cancelled dialog returns an empty string, and the old path stays.
    if (!chosen.isEmpty())
        setPath(chosen);
}
