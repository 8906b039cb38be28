/*
 * Builds a window that offers several commands and turns the click on one into a number. Callers
 * add texts, widgets and buttons first and then call execute, which creates the check box, settles
 * which description is visible, sizes the window and blocks in execModal. A click reaches
 * executeTask, which records the button's number in m_chosen and m_clicked and accepts, so that
 * execute can return it. m_buttons keeps the order of adding, on which the numbers and the index
 * getters rest, while m_nextRow and m_nextColumn hold the next free grid cell.
 */
#include "ZrCommandWindow.h"

#include "ZrCheckBox.h"
#include "ZrCommandLinkButton.h"
#include "ZrGridLayout.h"
#include "ZrGroupBox.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrStockIcon.h"
#include "ZrVBoxLayout.h"

ZrCommandWindow::ZrCommandWindow(QWidget *parent)
    : ZrBaseWindow(parent, Qt::Dialog, false, true)
{
    m_iconLabel = new ZrLabel(this);
    const ZrIcon question = ZrStockIcon::info_question(32);
    m_iconLabel->setPixmap(question.pixmap(question.actualSize(ZrHighDpi::getDpiAdjustedSize(32, 32, this))));

    m_captionLabel = new ZrLabel(this);
    m_captionLabel->setMargin(ZrHighDpi::getDpiAdjustedMargin(7, this));
    m_captionLabel->setWordWrap(true);
    m_captionLabel->setStyleSheet(QStringLiteral("color: #003399; font-weight: bold; font-size: %1px;")
                                      .arg(ZrHighDpi::getDpiAdjustedHeight(14)));

    m_descriptionLabel = new ZrLabel(this);
    m_descriptionLabel->setMargin(ZrHighDpi::getDpiAdjustedMargin(7, this));
    m_descriptionLabel->setWordWrap(true);

    auto makeColumn = [this]() {
        auto *layout = new ZrVBoxLayout();
        layout->setContentsMargins(QMargins());
        layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
        return layout;
    };
    m_statusLayout = makeColumn();
    m_detailsLayout = makeColumn();
    m_optionLayout = makeColumn();
    m_buttonGrid = new ZrGridLayout();
    m_buttonGrid->setContentsMargins(QMargins());
    m_buttonGrid->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    m_buttonGrid->setColumnStretch(0, 1);

    m_detailsGroupBox = new ZrGroupBox(tr("show details"), this);
    m_detailsGroupBox->setExpandOnChecking(true);
    m_detailsGroupBox->setFlat(true);
    m_detailsGroupBox->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(m_detailsGroupBox->contentsMargins(), this));
    m_detailsGroupBox->setLayout(m_detailsLayout);
    // An empty details area stays out of sight until addDetailsWidget puts something in it.
    m_detailsGroupBox->hide();

    m_contentColumn = makeColumn();
    m_contentColumn->addWidget(m_captionLabel);
    m_contentColumn->addWidget(m_descriptionLabel);
    m_contentColumn->addLayout(m_statusLayout);
    m_contentColumn->addWidget(m_detailsGroupBox);
    m_contentColumn->addLayout(m_buttonGrid);
    m_contentColumn->addLayout(m_optionLayout);
    // Spare height goes below the last area, so the areas above stay together at the top.
    m_contentColumn->addStretch(1);

    m_mainRow = new ZrHBoxLayout();
    m_mainRow->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 7, 7, 7, this));
    m_mainRow->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    m_mainRow->addWidget(m_iconLabel, 0, Qt::AlignTop);
    m_mainRow->addLayout(m_contentColumn, 1);
    addLayout(m_mainRow);

    setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(400, this));
    setIsInfoWin(true);
    connect(m_descriptionLabel, &QLabel::linkActivated, this, &ZrCommandWindow::onLinkActivated);
}

ZrCommandWindow::~ZrCommandWindow() = default;

// Creates the button without placing it; callers pass the result to placeButton. Appending to
// m_buttons fixes the number that execute returns for it, so the list must keep the order of
// adding.
ZrCommandLinkButton *ZrCommandWindow::createButton(const QString &text, const QIcon &icon, const QString &description,
                                                   bool enabled)
{
    auto *button = new ZrCommandLinkButton(text, this);
    button->setDescription(description);
    button->setEnabled(enabled);
    button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    if (!icon.isNull())
        button->setIcon(icon);
    m_buttons.append(button);
    connect(button, &QAbstractButton::clicked, this, &ZrCommandWindow::executeTask);
    return button;
}

// Puts the button into the next free cell and moves the position on. With two columns, a normal
// button takes row 0, column 0; a whole-row button after it leaves column 1 empty, spans both
// columns of row 1, and the next button starts at row 2, column 0.
void ZrCommandWindow::placeButton(ZrCommandLinkButton *button, bool wholeRow)
{
    if (wholeRow && m_nextColumn > 0) {
        ++m_nextRow;
        m_nextColumn = 0;
    }
    const int span = wholeRow ? m_buttonColumns : 1;
    m_buttonGrid->addWidget(button, m_nextRow, m_nextColumn, 1, span);
    m_nextColumn += span;
    if (m_nextColumn >= m_buttonColumns) {
        ++m_nextRow;
        m_nextColumn = 0;
    }
}

void ZrCommandWindow::addButton(const QString &text, const ZrIcon &icon, const QString &description, bool enabled)
{
    placeButton(createButton(text, icon, description, enabled), false);
}

// A stock button is numbered like the others: a click on Cancel also accepts the window and
// returns that button's number, not -1.
void ZrCommandWindow::addStockButton(ZrBaseWindow::ZrStockButton button, const QString &description)
{
    QString text;
    QIcon icon;
    if (button == sbOk) {
        text = tr("OK");
        icon = ZrStockIcon::action_ok(16);
    } else if (button == sbCancel) {
        text = tr("Cancel");
        icon = ZrStockIcon::action_cancel(16);
    }
    placeButton(createButton(text, icon, description, true), true);
}

// Affects only buttons placed afterwards; those already in the grid keep their cells and spans.
// Call it before adding buttons.
void ZrCommandWindow::setButtonColumns(int columns)
{
    m_buttonColumns = columns < 2 ? 1 : columns;
    for (int column = 0; column < m_buttonColumns; ++column)
        m_buttonGrid->setColumnStretch(column, 1);
}

int ZrCommandWindow::buttonCount() const
{
    return m_buttons.size();
}

// The index counts from the first button added, opposite to the result of execute: of three
// buttons, index 0 is the one that execute reports as 2.
QString ZrCommandWindow::buttonText(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index)->text() : QString();
}

QString ZrCommandWindow::buttonDescription(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index)->description() : QString();
}

void ZrCommandWindow::setCaption(const QString &caption)
{
    m_captionLabel->setText(caption);
}

QString ZrCommandWindow::caption() const
{
    return m_captionLabel->text();
}

void ZrCommandWindow::setDescription(const QString &text, bool richText)
{
    // As plain text, tags appear literally, so a description with links needs richText for
    // onLinkActivated to be reached.
    m_descriptionLabel->setTextFormat(richText ? Qt::RichText : Qt::PlainText);
    m_descriptionLabel->setText(text);
}

QString ZrCommandWindow::description() const
{
    return m_descriptionLabel->text();
}

// Takes over the widget: the one it replaces is taken out of the column and deleted later, from
// the event loop. The QPointer turns null by itself if the widget is destroyed elsewhere, and
// execute then falls back to the label.
void ZrCommandWindow::setDescriptionWidget(QWidget *widget)
{
    if (m_descriptionWidget) {
        m_contentColumn->removeWidget(m_descriptionWidget);
        m_descriptionWidget->deleteLater();
    }
    m_descriptionWidget = widget;
    // The label stays in the column, only hidden by execute, so its index marks the place for the
    // widget.
    if (widget)
        m_contentColumn->insertWidget(m_contentColumn->indexOf(m_descriptionLabel), widget);
}

void ZrCommandWindow::setIcon(const QPixmap &pixmap)
{
    m_iconLabel->setPixmap(pixmap);
}

const QPixmap *ZrCommandWindow::icon() const
{
    // The label's own pixmap, as the pointer form still hands it out.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return m_iconLabel->pixmap();
    QT_WARNING_POP
}

void ZrCommandWindow::setLinkActivatedCallback(const std::function<void(const QString &)> &callback)
{
    m_linkCallback = callback;
}

// Only stores the values; execute builds the check box from them, so a call while the window is
// running does not change the visible box.
void ZrCommandWindow::setOption(const QString &text, bool checked)
{
    m_optionText = text;
    m_optionChecked = checked;
}

QString ZrCommandWindow::option() const
{
    return m_optionText;
}

// After execute this is the state in which the user left the check box, even when the window was
// rejected.
bool ZrCommandWindow::optionChecked() const
{
    return m_optionChecked;
}

void ZrCommandWindow::fitToContent()
{
    // The invalid size is raised to the window's minimum, so the window can also shrink before
    // adjustSize fits it to the content.
    resize(QSize());
    adjustSize();
}

void ZrCommandWindow::addDetailsWidget(QWidget *widget)
{
    m_detailsLayout->addWidget(widget);
    // The unique connection keeps a second details widget from causing a second resize at each
    // toggle.
    connect(m_detailsGroupBox, &QGroupBox::toggled, this, &ZrCommandWindow::fitToContent, Qt::UniqueConnection);
    // A widget added while the group is collapsed must start hidden, or it would show below an
    // unchecked title.
    widget->setVisible(m_detailsGroupBox->isChecked());
    m_detailsGroupBox->show();
    fitToContent();
}

void ZrCommandWindow::addStatusWidget(QWidget *widget)
{
    m_statusLayout->addWidget(widget);
}

int ZrCommandWindow::execute(QWidget *parent, ZrBaseWindow::WindowPosition position)
{
    ZrCheckBox *checkBox = nullptr;
    if (!m_optionText.isEmpty()) {
        checkBox = new ZrCheckBox(m_optionText, this);
        checkBox->setChecked(m_optionChecked);
        m_optionLayout->addWidget(checkBox);
    }
    m_captionLabel->setVisible(!m_captionLabel->text().isEmpty());
    if (m_descriptionWidget) {
        m_descriptionLabel->hide();
        m_descriptionWidget->show();
    } else {
        m_descriptionLabel->setVisible(!m_descriptionLabel->text().isEmpty());
    }
    m_optionLayout->addStretch(1);
    // The wrapped description needs the height that its text takes at the window's width.
    fitToContent();
    // Cleared for each run, so that a click from an earlier run cannot count when this one is
    // accepted in another way.
    m_clicked = false;
    const bool accepted = execModal(parent, position);
    if (checkBox)
        m_optionChecked = checkBox->isChecked();
    // Both conditions are needed: acceptance without a click has no button to report, and a click
    // whose acceptance was vetoed may be followed by a rejection.
    return accepted && m_clicked ? m_chosen : -1;
}

void ZrCommandWindow::executeTask()
{
    // A sender that is not one of the command buttons gives index -1 and rejects the window.
    const int index = m_buttons.indexOf(qobject_cast<ZrCommandLinkButton *>(sender()));
    if (index < 0) {
        reject();
        return;
    }
    // Counts from the last button: with three buttons, the first gives 3 - 1 - 0 = 2 and the last
    // 3 - 1 - 2 = 0.
    m_chosen = m_buttons.size() - 1 - index;
    m_clicked = true;
    accept();
}

void ZrCommandWindow::onLinkActivated(QString link)
{
    if (m_linkCallback)
        m_linkCallback(link);
}
