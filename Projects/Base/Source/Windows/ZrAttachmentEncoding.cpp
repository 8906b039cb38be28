/*
 * Shows an information text above a group of three radio buttons and passes their states in and
 * out unchanged. The constructor builds the group box and the buttons without texts, which
 * retranslateUi supplies then and at every later call. A change of width can alter the minimum
 * height, so resizeEvent works it out anew each time.
 */
#include "ZrAttachmentEncoding.h"

#include "ZrGroupBox.h"
#include "ZrInfoAreaWidget.h"
#include "ZrRadioButton.h"
#include "ZrVBoxLayout.h"

#include <QResizeEvent>

ZrAttachmentEncoding::ZrAttachmentEncoding(QWidget *parent)
    : ZrWidget(parent)
    , m_infoArea(new ZrInfoAreaWidget(*this,
                                      tr("MIME Standard RFC 1806 says, that encoded filenames are "
                                         "not official supported yet.<br> In some clients "
                                         "they are supported, but they don't need to be supported. "
                                         "That's why you can choose between replacing "
                                         "umlauts, encoding or sending as it is here."),
                                      false))
    , m_groupBox(new ZrGroupBox(nullptr))
    , m_replaceUmlauts(new ZrRadioButton(nullptr))
    , m_encode(new ZrRadioButton(nullptr))
    , m_none(new ZrRadioButton(nullptr))
{
    // The buttons are created without a parent and become children of the group box when it takes
    // this layout.
    auto *groupLayout = new ZrVBoxLayout();
    groupLayout->addWidget(m_replaceUmlauts);
    groupLayout->addWidget(m_encode);
    groupLayout->addWidget(m_none);
    m_groupBox->setLayout(groupLayout);

    auto *layout = new ZrVBoxLayout();
    layout->addWidget(m_infoArea);
    // The stretch of 1 gives the group box the spare height, while AlignTop keeps it at its own
    // height at the top of it.
    layout->addWidget(m_groupBox, 1, Qt::AlignTop);
    setLayout(layout);
    // Called last because it needs the group box and the buttons. From a constructor this runs the
    // version of this class, not an override further down.
    retranslateUi();
}

bool ZrAttachmentEncoding::isReplaceUmlautsChecked() const
{
    return m_replaceUmlauts->isChecked();
}

bool ZrAttachmentEncoding::isEncodedChecked() const
{
    return m_encode->isChecked();
}

bool ZrAttachmentEncoding::isNoneChecked() const
{
    return m_none->isChecked();
}

void ZrAttachmentEncoding::setReplaceUmlautsChecked(bool checked)
{
    m_replaceUmlauts->setChecked(checked);
}

void ZrAttachmentEncoding::setIsEncodedChecked(bool checked)
{
    m_encode->setChecked(checked);
}

void ZrAttachmentEncoding::setNoneChecked(bool checked)
{
    m_none->setChecked(checked);
}

void ZrAttachmentEncoding::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_groupBox->setTitle(tr("Settings for filenames in E-Mail attachments"));
    m_replaceUmlauts->setText(tr("Replace Umlauts"));
    m_encode->setText(tr("Encode to UTF-8"));
    m_none->setText(tr("Do nothing."));
}

void ZrAttachmentEncoding::resizeEvent(QResizeEvent *event)
{
    ZrWidget::resizeEvent(event);
    // The information text wraps, and a layout's minimum size ignores that: keep the height that
    // all of its lines need at this width.
    setMinimumHeight(layout()->minimumHeightForWidth(width()));
}
