/*
 * Turns a combo box into a list of ticks whose summary appears in a read-only line edit. Choosing
 * an item runs activate, which flips its check state in the model and has updateCheckedItems
 * rebuild the text, tooltip and m_multipleChecked. The model holds the ticks; the summary is
 * derived from them. Event filters on the box, its line edit and the popup window decide when the
 * popup opens and when hidePopup may close it.
 */
#include "ZrCheckableComboBox.h"

#include "ZrLineEdit.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

ZrCheckableComboBox::ZrCheckableComboBox(QWidget *parent)
    : ZrComboBox(parent)
{
    auto *edit = new ZrLineEdit(this);
    // The text is a summary of the ticks, so typing into it would have no meaning.
    edit->setReadOnly(true);
    setLineEdit(edit);
    // Finishing an edit must not select an item by its text.
    disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    edit->installEventFilter(this);
    // The filter sits on the popup's window, not on the view, to tell presses on the window itself
    // from presses on items.
    view()->window()->installEventFilter(this);
    installEventFilter(this);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ZrCheckableComboBox::activate);
}

ZrCheckableComboBox::~ZrCheckableComboBox() = default;

void ZrCheckableComboBox::setDefaultText(const QString &text)
{
    m_defaultText = text;
    updateCheckedItems();
}

void ZrCheckableComboBox::activate(int index)
{
    const QModelIndex item = model()->index(index, modelColumn(), rootModelIndex());
    const QVariant state = item.data(Qt::CheckStateRole);
    // An item without a check state cannot be ticked and stays as it is.
    if (!state.isValid())
        return;
    // Any state other than unchecked, partially checked included, becomes unchecked.
    model()->setData(item, state.toInt() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    updateCheckedItems();
}

QList<QModelIndex> ZrCheckableComboBox::markedItems() const
{
    if (!model())
        return {};
    const QModelIndex start = model()->index(0, modelColumn(), rootModelIndex());
    if (!start.isValid())
        return {};
    // A limit of -1 returns all matches. Without the recursive flag only rows directly under the
    // root index are searched.
    const QModelIndexList hits = model()->match(start, Qt::CheckStateRole, int(Qt::Checked), -1, Qt::MatchExactly);
    return hits;
}

void ZrCheckableComboBox::updateCheckedItems()
{
    QStringList texts;
    const QList<QModelIndex> marked = markedItems();
    for (const QModelIndex &index : marked)
        texts.append(index.data(Qt::DisplayRole).toString());
    // With "A" and "C" ticked the text is "A, C" and m_multipleChecked is true; with only "A" it
    // is "A" and false.
    const QString display = texts.isEmpty() ? m_defaultText : texts.join(QStringLiteral(", "));
    m_multipleChecked = marked.size() > 1;
    setEditText(display);
    setToolTip(display);
}

void ZrCheckableComboBox::showPopup()
{
    m_popupShown = true;
    ZrComboBox::showPopup();
}

void ZrCheckableComboBox::hidePopup()
{
    // Qt also asks for this after an item is chosen; refusing then is what keeps the popup open
    // for further ticks. Only a press that reached the popup window itself lets the call through.
    if (!m_popupPressed)
        return;
    m_popupShown = false;
    ZrComboBox::hidePopup();
}

bool ZrCheckableComboBox::eventFilter(QObject *object, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_popupPressed = false;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Calls the base class directly, because the override would refuse while
            // m_popupPressed is false. Return and Enter end here; Escape is passed on.
            QComboBox::hidePopup();
            if (key != Qt::Key_Escape)
                return true;
        }
        Q_FALLTHROUGH();
    }
    case QEvent::MouseButtonPress:
        if (object == lineEdit()) {
            if (!m_popupShown)
                showPopup();
        } else {
            m_popupPressed = object == view()->window();
        }
        break;
    default:
        break;
    }
    return ZrComboBox::eventFilter(object, event);
}

void ZrCheckableComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if ((m_multipleChecked && !option.currentIcon.isNull()) || option.currentText == m_defaultText) {
        // Here the line edit shows the text and no label is drawn. A box of 200 by 30 gives it 172
        // by 24 at (5, 3), leaving room for the arrow on the right.
        lineEdit()->move(5, 3);
        lineEdit()->resize(option.rect.width() - 28, option.rect.height() - 6);
        return;
    }
    if (m_multipleChecked)
        option.currentIcon = QIcon();
    // The icon follows the first ticked item in model order, as the current item may just have
    // been unticked.
    const QList<QModelIndex> marked = markedItems();
    if (!marked.isEmpty())
        option.currentIcon = qvariant_cast<QIcon>(marked.first().data(Qt::DecorationRole));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
