/*
 * Extends QLineEdit with an error mark, a delayed change signal, selection on focus and an icon.
 * Each text change runs textChangedEvent, which validates at once and, with delayed edit on,
 * restarts a timer; its timeout passes through delayedEditFinished and handleDelayedEvent to
 * textChangedDelayed. The validation result is held in m_contentError and shown as a background
 * colour or as a border drawn in paintEvent, depending on m_validateColorMode.
 */
#include "ZrLineEdit.h"

#include "ZrHighDpi.h"
#include "ZrValidator.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

ZrLineEdit::ZrLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connectSignals();
}

ZrLineEdit::ZrLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    // The base class has already set the initial text, so that text is neither validated nor
    // announced by these connections.
    connectSignals();
}

ZrLineEdit::~ZrLineEdit() = default;

void ZrLineEdit::connectSignals()
{
    connect(this, &QLineEdit::textChanged, this, &ZrLineEdit::textChangedEvent);
    connect(this, &ZrLineEdit::delayedEditFinished, this, &ZrLineEdit::handleDelayedEvent);
}

bool ZrLineEdit::contentError() const
{
    return m_contentError;
}

bool ZrLineEdit::isContentValid() const
{
    return !m_contentError;
}

unsigned int ZrLineEdit::contentErrorPosition() const
{
    return static_cast<unsigned int>(m_contentErrorPosition);
}

void ZrLineEdit::setContentErrorPosition(int position)
{
    m_contentErrorPosition = position;
}

void ZrLineEdit::setContentError(bool error)
{
    m_contentError = error;
    // An invalid colour makes setBackgroundColor return to the application palette. In Border mode
    // the repaint is enough, as paintEvent reads the flag.
    if (m_validateColorMode == Background)
        setBackgroundColor(error ? m_errorColor : QColor());
    update();
}

void ZrLineEdit::setContentHasError()
{
    setContentError(true);
}

void ZrLineEdit::setContentHasNoError()
{
    setContentError(false);
}

void ZrLineEdit::setValidatorAndValidate(const QValidator *validator)
{
    // QLineEdit does not report on the text already present, hence the check that follows. With
    // null that check returns early and the last error state stays.
    setValidator(validator);
    autoValidateInput();
}

void ZrLineEdit::validate()
{
    autoValidateInput();
}

void ZrLineEdit::autoValidateInput()
{
    const QValidator *current = validator();
    if (!current)
        return;
    // Copies, because validate may change its arguments and the edit itself must stay as typed.
    QString input = text();
    int pos = cursorPosition();
    // A ZrValidator also reports where the error is; other validators give only a state.
    if (auto *own = qobject_cast<const ZrValidator *>(current)) {
        QString message;
        int errorPosition = 0;
        if (own->validate(input, pos, &message, &errorPosition) == QValidator::Acceptable) {
            setContentError(false);
            m_contentErrorPosition = 0;
        } else {
            setContentError(true);
            m_contentErrorPosition = errorPosition;
        }
        return;
    }
    // Intermediate counts as an error too, so a half-typed value stays marked until it is
    // acceptable.
    setContentError(current->validate(input, pos) != QValidator::Acceptable);
}

void ZrLineEdit::textChangedEvent(const QString &)
{
    autoValidateInput();
    if (m_delayedEdit) {
        if (m_delayTimer.isActive())
            m_delayTimer.stop();
        // Each change starts the wait anew: with 500 ms, changes at 0, 200 and 400 ms give one
        // signal at about 900 ms.
        m_delayTimer.start();
    }
}

void ZrLineEdit::handleDelayedEvent()
{
    // The text is read now, so listeners get the latest one.
    emit textChangedDelayed(text());
}

void ZrLineEdit::setDelayedEdit(bool enabled, int intervalMs)
{
    m_delayedEdit = enabled;
    if (!enabled) {
        // Drops a signal that is still waiting; ZrFileOrDirectoryEdit::setPathC relies on this.
        m_delayTimer.stop();
        disconnect(&m_delayTimer, &QTimer::timeout, this, &ZrLineEdit::delayedEditFinished);
        return;
    }
    m_delayTimer.setInterval(intervalMs);
    m_delayTimer.setSingleShot(true);
    // Turning it on again keeps the one connection.
    connect(&m_delayTimer, &QTimer::timeout, this, &ZrLineEdit::delayedEditFinished, Qt::UniqueConnection);
}

bool ZrLineEdit::delayedEdit() const
{
    return m_delayedEdit;
}

void ZrLineEdit::setTriggerInterval(int ms)
{
    // If the timer is running, its wait begins again with the new length.
    m_delayTimer.setInterval(ms);
}

int ZrLineEdit::triggerInterval() const
{
    return m_delayTimer.interval();
}

void ZrLineEdit::setSelectAllOnFocus(Qt::FocusReason reason, bool on)
{
    if (on)
        m_selectAllOnFocus.insert(reason);
    else
        m_selectAllOnFocus.remove(reason);
}

bool ZrLineEdit::getSelectAllOnFocus(Qt::FocusReason reason) const
{
    return m_selectAllOnFocus.contains(reason);
}

void ZrLineEdit::resetSelectAllOnFocus()
{
    m_selectAllOnFocus.clear();
}

void ZrLineEdit::setIcon(const ZrIcon &icon)
{
    m_icon = icon;
}

const ZrIcon &ZrLineEdit::getIcon() const
{
    return m_icon;
}

void ZrLineEdit::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    if (color.isValid()) {
        QPalette own = palette();
        own.setBrush(QPalette::Base, QBrush(color));
        setPalette(own);
    } else {
        // Takes the whole application palette, not only its base brush.
        setPalette(QGuiApplication::palette());
    }
    update();
}

void ZrLineEdit::setBorderColorRed(const QColor &color)
{
    // Both colour modes use this colour. In Background mode it shows from the next
    // setContentError(true) on.
    m_errorColor = color;
    update();
}

void ZrLineEdit::setValidatorColorMode(ValidateColorMode mode)
{
    m_validateColorMode = mode;
    update();
}

void ZrLineEdit::setReadAndCopyOnly(bool on)
{
    setBackgroundColor(on ? QColor(Qt::transparent) : QColor());
    setReadOnly(on);
}

void ZrLineEdit::setMinimumTextColumns(int columns)
{
    m_minimumTextColumns = columns;
    updateGeometry();
}

int ZrLineEdit::getMinimumTextColumns() const
{
    return m_minimumTextColumns;
}

void ZrLineEdit::setWidthForCharacters(int n)
{
    // Fewer than 3 characters count as 3: before the DPI adjustment, 2 gives 42 and 5 gives 70.
    setFixedWidth(ZrHighDpi::getDpiAdjustedWidth(qMax(n, 3) * 14));
}

QSize ZrLineEdit::sizeHint() const
{
    // A negative count means that no minimum is set, and Qt's own hint applies.
    if (m_minimumTextColumns < 0)
        return QLineEdit::sizeHint();
    // Style and font must be final before the text is measured.
    ensurePolished();
    const QFontMetrics metrics(font());
    const QMargins text = textMargins();
    const QMargins contents = contentsMargins();
    // Without margins, a font height of 16 gives 18 here, and 10 columns of an "x" 7 wide give a
    // width of 74. The style then adds its frame.
    const int h = qMax(metrics.height(), 14) + text.top() + text.bottom() + contents.top() + contents.bottom() + 2;
    const int w = metrics.horizontalAdvance(QLatin1Char('x')) * m_minimumTextColumns + text.left() + text.right()
        + contents.left() + contents.right() + 4;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                     QSize(w, h).expandedTo(QApplication::globalStrut()), this);
}

int ZrLineEdit::GetDefaultHeight()
{
    // Measured once, at the first call, which needs a running QApplication; later font or style
    // changes do not alter it.
    static const int height = [] {
        ZrLineEdit edit;
        return edit.sizeHint().height();
    }();
    return height;
}

void ZrLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Listeners see the key before the edit acts on it.
    emit keyPressed(event);
    // A masked text never reaches the clipboard.
    if (echoMode() != QLineEdit::Normal && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        // Accepted, so the key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ZrLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Qt::NoFocusReason in the set stands for every reason.
    if (m_selectAllOnFocus.contains(event->reason()) || m_selectAllOnFocus.contains(Qt::NoFocusReason))
        selectAll();
    emit gainedFocus();
}

void ZrLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit lostFocus();
}

void ZrLineEdit::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so that border and icon lie on top.
    QLineEdit::paintEvent(event);
    const bool border = m_contentError && m_validateColorMode == Border;
    if (!border && m_icon.isNull())
        return;
    QPainter painter(this);
    if (border) {
        QPen pen = painter.pen();
        pen.setBrush(QBrush(m_errorColor));
        pen.setWidth(1);
        painter.setPen(pen);
        // An outline reaches one pixel beyond the size of its rectangle, so without the -1 the
        // right and bottom lines would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!m_icon.isNull()) {
        const int m = ZrHighDpi::getDpiAdjustedMargin(2);
        // With a margin m of 2, a height of 24 leaves a square of 24 - 2 * 4 = 16 pixels. An edit
        // too low for the margins shows no icon.
        const int side = height() - 2 * (m + 2);
        if (side > 0) {
            const QPixmap pixmap = m_icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off);
            // The pixmap can be smaller than asked for, so its real width sets the right
            // alignment.
            painter.drawPixmap(width() - (m + 2) - pixmap.width(), m + 2, pixmap);
        }
    }
}
