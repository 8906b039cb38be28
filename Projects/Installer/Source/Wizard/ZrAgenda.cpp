/*
 * Lays out the column of step labels with a web link below it. The labels come from outside:
 * addStep() appends one above a stretchable spacer, and clearSteps() hands them back so that
 * another list can be built. The spacer is one object reused across these calls; the step layout
 * owns it while it is inside, the agenda while it is out.
 */
#include "ZrAgenda.h"

#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrVBoxLayout.h"

#include <QDesktopServices>
#include <QSpacerItem>
#include <QUrl>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

} // namespace

ZrAgenda::ZrAgenda(const QString *toolTipText, QWidget *parent)
    : ZrWidget(parent)
    , m_toolTipText(toolTipText)
    , m_layout(new ZrVBoxLayout)
    , m_stepLayout(new ZrVBoxLayout)
    , m_stepSpacer(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(450, this), QSizePolicy::Preferred,
                                   QSizePolicy::Preferred))
    , m_link(new ZrLabel(this))
{
    const int fontSize = ZrHighDpi::getDpiAdjustedFontSize(28, this);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrAgenda::ZrAgenda", QStringLiteral("getDpiAdjustedFontSize(28) = %1"), fontSize);

    const QUrl site(QString::fromLatin1(ZrMaker::WebSite));
    m_link->setText(QStringLiteral("<a href=\"%1\" style=\"text-decoration:none; font-size:%2px; font-family:'Futura Hv BT';\">"
                                   "<span style=\"color:#EA661E;\">%3</span><br/><span style=\"color:#898A8C;\">%4</span></a>")
                        .arg(site.toString(QUrl::FullyEncoded))
                        .arg(fontSize)
                        .arg(QString::fromLatin1(ZrMaker::Name).toHtmlEscaped(), site.host().toHtmlEscaped()));
    // The label opens the address itself on a click, without going through openWebsite().
    m_link->setOpenExternalLinks(true);

    m_stepLayout->addItem(m_stepSpacer);
    m_stepLayout->setMargin(ZrHighDpi::getDpiAdjustedMargin(0, this));
    m_stepLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(8, this));

    const int spacerWidth = ZrHighDpi::getDpiAdjustedWidth(20, this);
    const int spacerHeight = ZrHighDpi::getDpiAdjustedHeight(40, this);
    m_layout->addItem(new QSpacerItem(spacerWidth, spacerHeight, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_layout->addLayout(m_stepLayout);
    m_layout->addItem(new QSpacerItem(spacerWidth, spacerHeight, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_layout->addWidget(m_link);
    m_layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, this));
    setLayout(m_layout);
    setDpiAwareMaximumHeight(450);
}

ZrAgenda::~ZrAgenda()
{
    // The spacer may be out of the layout between clearSteps and addStep.
    if (m_stepLayout->indexOf(m_stepSpacer) < 0)
        delete m_stepSpacer;
}

void ZrAgenda::addStep(QWidget *stepLabel)
{
    if (!stepLabel || m_stepLayout->indexOf(stepLabel) >= 0)
        return;
    // Taking the spacer out first and adding it again last keeps it below the new label. After
    // clearSteps() it is already out, and removeItem() then changes nothing.
    m_stepLayout->removeItem(m_stepSpacer);
    m_stepLayout->addWidget(stepLabel);
    m_stepLayout->addItem(m_stepSpacer);
}

void ZrAgenda::clearSteps()
{
    // The spacer has to leave before the loop, which deletes the layout items it takes and would
    // leave m_stepSpacer dangling.
    m_stepLayout->removeItem(m_stepSpacer);
    for (int i = m_stepLayout->count() - 1; i >= 0; --i) {
        QLayoutItem *item = m_stepLayout->takeAt(i);
        // Deleting a layout item does not delete its widget; the new parent keeps the label from
        // being destroyed with the agenda.
        if (QWidget *widget = item->widget())
            widget->setParent(parentWidget());
        delete item;
    }
}

void ZrAgenda::retranslateUi()
{
    ZrWidget::retranslateUi();
    // Read through the pointer on each call, so a changed text is picked up; null leaves the
    // tooltip as it was.
    if (m_toolTipText)
        m_link->setToolTip(*m_toolTipText);
}

void ZrAgenda::openWebsite()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(ZrMaker::WebSite)));
}
