/*
 * Builds a fixed-height header with the title above the subtitle on the left, the logo on the
 * right and, if wanted, a line below. The constructor nests three layouts, and only then sizes the
 * fonts through a style sheet that finds the two labels by object name. Later calls change texts
 * only; the arrangement and the choice of the line are fixed at construction.
 */
#include "ZrPageHeader.h"

#include "ZrFrame.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

#include <QIcon>
#include <QSpacerItem>

ZrPageHeader::ZrPageHeader(bool showLine, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrWidget(parent)
    , m_layout(new ZrVBoxLayout)
    , m_rowLayout(new ZrHBoxLayout)
    , m_textLayout(new ZrVBoxLayout)
    , m_title(new ZrLabel(title, this))
    , m_subTitle(new ZrLabel(subTitle, this))
    , m_logo(new ZrLabel(this))
    , m_line(new ZrFrame(this))
{
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The style sheet below selects the labels by these object names, so a name must be changed in
    // both places or the font size is lost.
    m_title->setObjectName(QStringLiteral("m_lTitle"));
    m_subTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_subTitle->setWordWrap(true);
    m_subTitle->setObjectName(QStringLiteral("m_lSubTitle"));
    m_textLayout->addWidget(m_title);
    m_textLayout->addWidget(m_subTitle);

    m_line->setVisible(showLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_line->setDpiAwareLineWidth(1);
    m_line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_line->setFrameShape(QFrame::HLine);

    // The SVG is rendered once at the adjusted size; 54 units of logo in a header of 65 leave 11
    // for the line and the spacing.
    m_logo->setPixmap(QIcon(QStringLiteral(":/bitmaps/zrologo.svg"))
                          .pixmap(ZrHighDpi::getDpiAdjustedSize(54, 54, this), QIcon::Normal, QIcon::Off));
    m_logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_logo->setOpenExternalLinks(true);

    m_rowLayout->addLayout(m_textLayout);
    m_rowLayout->addWidget(m_logo);
    m_rowLayout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, this));
    m_layout->addLayout(m_rowLayout);
    m_layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, this));
    // Without a line, an expanding spacer takes its place below the row. The hidden line frame
    // still exists as a child but is not in the layout.
    if (showLine)
        m_layout->addWidget(m_line);
    else
        m_layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    setLayout(m_layout);

    setStyleSheet(QStringLiteral("QLabel#m_lSubTitle { font-size: %1px; } QLabel#m_lTitle { font-style: bold; font-size: %2px; }")
                      .arg(ZrHighDpi::getDpiAdjustedFontSize(12, this))
                      .arg(ZrHighDpi::getDpiAdjustedFontSize(16, this)));
    setDpiAwareContentsMargins(0, 0, 0, 0);
    setDpiAwareFixedHeight(65);
}

ZrPageHeader::~ZrPageHeader() = default;

void ZrPageHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

void ZrPageHeader::setSubTitle(const QString &subTitle)
{
    m_subTitle->setText(subTitle);
}

// Title and subtitle come from the caller as finished texts, so a language change must also go
// through setTitle and setSubTitle; only the tooltip is renewed here.
void ZrPageHeader::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_logo->setToolTip(tr("Corvella Roradi") + QStringLiteral(" 7.4.0.9"));
}
