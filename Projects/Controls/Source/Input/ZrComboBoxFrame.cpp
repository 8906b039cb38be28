/*
 * Puts a combo box with its own line edit into a widget frame and forwards item, selection and
 * error calls to it. The combo box is built by makeComboBox before the frame's constructor body
 * runs, and is found again by casting the framed widget. Whether the user may type is decided by
 * the read-only state of the inner edit, not by QComboBox's own editable flag. Changes of index
 * and text are relayed as signals of the frame.
 */
#include "ZrComboBoxFrame.h"

#include "ZrComboBox.h"
#include "ZrHighDpi.h"
#include "ZrLineEdit.h"

namespace {

ZrComboBox *makeComboBox()
{
    auto *edit = new ZrLineEdit;
    // Until setEditable(true) the user can pick an item but not type one.
    edit->setReadAndCopyOnly(true);
    auto *combo = new ZrComboBox;
    // The combo box takes ownership of the edit.
    combo->setLineEdit(edit);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    combo->setFrame(false);
    // Style sheet widths are plain pixels, so the drop-down width of 16 is adjusted for the screen
    // before it replaces %1.
    combo->setStyleSheet(
        QStringLiteral("QComboBox { border: none; } QComboBox::drop-down { subcontrol-origin: padding; "
                       "subcontrol-position: top right; width: %1px; border: none; border-left: 1px solid "
                       "#E2E2E2; } QComboBox::drop-down:hover { background: #E8E8E8; } "
                       "QComboBox::drop-down:pressed { background: #D0D0D0; } QComboBox::down-arrow { image: "
                       "url(:/Icons/combobox-arrow-down.svg); }")
            .arg(ZrHighDpi::getDpiAdjustedWidth(16)));
    return combo;
}

} // namespace

ZrComboBoxFrame::ZrComboBoxFrame(QWidget *parent)
    : ZrWidgetFrame(makeComboBox(), parent)
{
    ZrComboBox *combo = getComboBox();
    // Focus given to the frame lands in the combo box, so keys reach it at once.
    setFocusProxy(combo);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZrComboBoxFrame::currentIndexChanged);
    connect(combo, &QComboBox::currentTextChanged, this, &ZrComboBoxFrame::currentTextChanged);
}

ZrComboBoxFrame::~ZrComboBoxFrame() = default;

ZrComboBox *ZrComboBoxFrame::getComboBox() const
{
    // Null if the framed widget is of another type; the forwarding methods rely on it being a
    // ZrComboBox.
    return qobject_cast<ZrComboBox *>(getWidget());
}

ZrLineEdit *ZrComboBoxFrame::getLineEdit() const
{
    ZrComboBox *combo = getComboBox();
    // Null without a combo box, and also when its edit is not a ZrLineEdit.
    return combo ? qobject_cast<ZrLineEdit *>(combo->lineEdit()) : nullptr;
}

void ZrComboBoxFrame::addItem(const QIcon &icon, const QString &text, const QVariant &userData)
{
    getComboBox()->addItem(icon, text, userData);
}

void ZrComboBoxFrame::addItem(const QString &text, const QVariant &userData)
{
    // The empty icon sends both overloads through the same call.
    getComboBox()->addItem(QIcon(), text, userData);
}

void ZrComboBoxFrame::addItems(const QStringList &texts)
{
    getComboBox()->addItems(texts);
}

void ZrComboBoxFrame::insertItem(int index, const QIcon &icon, const QString &text, const QVariant &userData)
{
    getComboBox()->insertItem(index, icon, text, userData);
}

void ZrComboBoxFrame::insertItem(int index, const QString &text, const QVariant &userData)
{
    getComboBox()->insertItem(index, text, userData);
}

void ZrComboBoxFrame::clear()
{
    getComboBox()->clear();
}

int ZrComboBoxFrame::count() const
{
    return getComboBox()->count();
}

QVariant ZrComboBoxFrame::currentData(int role) const
{
    return getComboBox()->currentData(role);
}

int ZrComboBoxFrame::currentIndex() const
{
    return getComboBox()->currentIndex();
}

QString ZrComboBoxFrame::currentText() const
{
    return getComboBox()->currentText();
}

int ZrComboBoxFrame::findData(const QVariant &data, int role, Qt::MatchFlags flags) const
{
    return getComboBox()->findData(data, role, flags);
}

int ZrComboBoxFrame::findText(const QString &text, Qt::MatchFlags flags) const
{
    return getComboBox()->findText(text, flags);
}

void ZrComboBoxFrame::setCurrentIndex(int index)
{
    getComboBox()->setCurrentIndex(index);
}

void ZrComboBoxFrame::setCurrentText(const QString &text)
{
    getComboBox()->setCurrentText(text);
}

void ZrComboBoxFrame::setContentError(bool error)
{
    getComboBox()->setContentError(error);
}

bool ZrComboBoxFrame::isContentValid() const
{
    return getComboBox()->isContentValid();
}

bool ZrComboBoxFrame::isEditable() const
{
    ZrLineEdit *edit = getLineEdit();
    // A combo box with a line edit counts as editable for Qt even if that edit is read-only, so
    // the edit itself is asked.
    return edit && !edit->isReadOnly();
}

void ZrComboBoxFrame::setEditable(bool editable)
{
    // The edit stays in place either way; only its read-only state and background change.
    if (ZrLineEdit *edit = getLineEdit())
        edit->setReadAndCopyOnly(!editable);
}
