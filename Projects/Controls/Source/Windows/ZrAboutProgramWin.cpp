/*
 * Builds the about window in its constructor and fills it from the application version, fixed
 * texts and an XML list of components. The XML entries go into m_model, which feeds the component
 * view; a change of the current row leads through onThirdPartyComponentSelectChanged() to the
 * licence file named by that entry, whose text lands in the licence box. A double click on the web
 * site column opens the address instead. The view needs its model before header and selection are
 * set up, and the signals are connected before the list is loaded.
 */
#include "ZrAboutProgramWin.h"

#include "ZrAboutProgramThirdPartyComponentsModel.h"
#include "ZrCoreApplication.h"
#include "ZrHBoxLayout.h"
#include "ZrHeaderView.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrSplitter.h"
#include "ZrTextEdit.h"
#include "ZrTreeView.h"
#include "ZrVBoxLayout.h"
#include "ZrVersion.h"

#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QSpacerItem>
#include <QTextCodec>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const char s_bannerFormat[] = "<span style=\"text-decoration: none; font-size: %1px; font-family: 'Futura Hv BT';\">%2";

const char s_trademarks[] = "Corvella is a registered trademark of Corvella Software GmbH. "
                            "All other brand and product names are trademarks of their respective companies.";

const char s_firm[] = "Corvella Software GmbH";

// Stacks a heading over its content. The result has no parent yet; the layout makes both widgets
// its children, and the splitter it is added to takes over the whole pane.
QWidget *pane(QWidget *first, QWidget *second)
{
    auto *widget = new QWidget;
    auto *layout = new ZrVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(5, widget));
    layout->addWidget(first);
    layout->addWidget(second);
    return widget;
}

} // namespace

ZrAboutProgramWin::ZrAboutProgramWin(QWidget *parent, Qt::WindowFlags flags)
    : ZrBaseWindow(parent, flags, true, true)
{
    m_model = new ZrAboutProgramThirdPartyComponentsModel(this);
    auto *content = new ZrVBoxLayout;

    addStockToolButton(sbClose, SLOT(accept()));
    // Without an application object the help button keeps its default state; only these two
    // program types turn it off.
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        const ZrAppType type = application->applicationType();
        if (type == ZrAppType::HelpBrowser || type == ZrAppType::ERechnungToolkit)
            showHelpButton(false);
    }
    setRejectOnEscape(true);

    m_banner = new ZrLabel;
    m_banner->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_banner->setWordWrap(false);

    m_components = new ZrTreeView;
    m_components->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Has to come before the header calls below, since the header gets its four sections from the
    // model, and before the connect to selectionModel(), since setModel() installs a new selection
    // model.
    m_components->setModel(m_model);
    ZrHeaderView *header = m_components->headerView();
    header->resizeSection(0, ZrHighDpi::getDpiAdjustedWidth(150, this));
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->resizeSection(2, ZrHighDpi::getDpiAdjustedWidth(150, this));
    // The two stretched columns share the width left over by name and version, which follow their
    // contents.
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->resizeSection(3, ZrHighDpi::getDpiAdjustedWidth(150, this));
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // Lets the view measure one row and reuse its height for the others, which holds as long as no
    // row needs more lines than the rest.
    m_components->setUniformRowHeights(true);
    m_components->setRootIsDecorated(false);
    m_components->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    m_license = new ZrTextEdit;
    m_license->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_license->setReadOnly(true);
    m_license->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    // Adding a single number to empty margins sets all four sides to it.
    content->setContentsMargins(QMargins() + ZrHighDpi::getDpiAdjustedMargin(7, this));
    content->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(5, this));
    content->addWidget(m_banner);

    auto *information = new ZrHBoxLayout;
    auto *labels = new ZrVBoxLayout;
    m_productName = new ZrLabel;
    m_version = new ZrLabel;
    m_copyright = new ZrLabel;
    m_rights = new ZrLabel;
    labels->addWidget(m_productName);
    labels->addWidget(m_version);
    labels->addWidget(m_copyright);
    labels->addWidget(m_rights);
    information->addLayout(labels);
    content->addLayout(information);
    content->addItem(new QSpacerItem(0, ZrHighDpi::getDpiAdjustedVerticalSpacing(7, this), QSizePolicy::Minimum,
                                     QSizePolicy::Minimum));

    auto *splitter = new ZrSplitter(Qt::Vertical);
    m_componentHeading = new ZrLabel;
    m_licenseHeading = new ZrLabel;
    splitter->addWidget(pane(m_componentHeading, m_components));
    splitter->addWidget(pane(m_licenseHeading, m_license));
    content->addWidget(splitter);

    m_trademarks = new ZrLabel;
    content->addWidget(m_trademarks);

    formLayout()->addLayout(content);
    setMinimumSize(ZrHighDpi::getDpiAdjustedSize(573, 550, this));

    // The slot takes no arguments and asks the view for its current row, so the two indexes sent
    // with the signal are dropped.
    connect(m_components->selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), this,
            SLOT(onThirdPartyComponentSelectChanged()));
    connect(m_components, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(onThirdPartyComponentDoubleClicked(QModelIndex)));

    // Comes after the labels have gone into the form layout: unhiding a label that has no parent
    // would open it as a window of its own.
    setHiddenAllRightsReservedInformation(false);
    setHiddenTrademarksAndMoreInformation(false, QString::fromLatin1(s_trademarks));

    loadProductInformation();
    setProductName(QStringLiteral("Corvella Roradi"));
    // Two spans are opened here and three closed; the third closing tag belongs to the span in
    // s_bannerFormat.
    setBannerText(QStringLiteral(
        "<span style='color: #898A8C'><span style='color: #EA661E'>Corvella</span> Roradi</span></span>"));
    // Runs after the connects above, so that a current row set while loading already brings up its
    // licence text.
    loadThirdPartyComponentsFromXML(QStringLiteral(":/ThirdPartyComponents.txt"));
}

ZrAboutProgramWin::~ZrAboutProgramWin() = default;

void ZrAboutProgramWin::setBannerText(const QString &text)
{
    // The first arg() fills in the font size, 36 design pixels scaled to the screen, the second
    // the text. In this order a percent sign in the text cannot be mistaken for a placeholder.
    m_banner->setText(
        QString::fromLatin1(s_bannerFormat).arg(ZrHighDpi::getDpiAdjustedHeight(36, this)).arg(text));
}

void ZrAboutProgramWin::setProductName(const QString &name)
{
    m_productName->setText(name);
    setWindowTitle(tr("About %1").arg(name));
}

void ZrAboutProgramWin::setHiddenAllRightsReservedInformation(bool hidden)
{
    m_rights->setHidden(hidden);
}

void ZrAboutProgramWin::setHiddenTrademarksAndMoreInformation(bool hidden, const QString &text)
{
    // The text is stored even when the label is hidden.
    m_trademarks->setHidden(hidden);
    m_trademarks->setText(text);
}

void ZrAboutProgramWin::loadThirdPartyComponentsFromXML(const QString &path)
{
    // Emptied before the file is opened, so entries of an earlier file never remain after a failed
    // load.
    m_model->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    // atEnd() turns true at the end of the document and also after a parse error, so malformed
    // input ends the loop too.
    while (!reader.atEnd()) {
        reader.readNext();
        // Matches the element at any depth, so the names of the enclosing elements do not matter.
        // An attribute that is absent gives an empty string and the entry is still added.
        if (reader.isStartElement() && reader.name() == QLatin1String("ThirdPartyComponent")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            ZrThirdPartyComponent component;
            component.publisher = attributes.value(QLatin1String("Publisher")).toString();
            component.component = attributes.value(QLatin1String("Component")).toString();
            component.componentVersion = attributes.value(QLatin1String("ComponentVersion")).toString();
            component.website = attributes.value(QLatin1String("Website")).toString();
            component.linkToLicense = attributes.value(QLatin1String("LinkToLicense")).toString();
            m_model->addComponent(component);
        }
    }
    file.close();
    m_components->selectFirst();
}

void ZrAboutProgramWin::retranslateUi()
{
    // The two headings get their text only here, not in the constructor; the base class then
    // handles its own texts.
    m_componentHeading->setText(tr("ThirdParty Component:"));
    m_licenseHeading->setText(tr("ThirdParty License:"));
    ZrBaseWindow::retranslateUi();
}

void ZrAboutProgramWin::onThirdPartyComponentSelectChanged()
{
    // Without a current index, as after the model was cleared, the row is -1 and the licence box
    // keeps its last text.
    const int row = m_components->currentIndex().row();
    if (row >= 0 && row < m_model->rowCount())
        m_license->setText(loadLicenseTextFromFile(m_model->componentAt(row).linkToLicense));
}

void ZrAboutProgramWin::onThirdPartyComponentDoubleClicked(const QModelIndex &item)
{
    // Only the web site column reacts; double clicks on name, version or publisher do nothing.
    if (!m_model || item.column() != 3 || item.row() < 0 || item.row() >= m_model->rowCount())
        return;
    const QString website = m_model->componentAt(item.row()).website;
    QUrl url(website, QUrl::TolerantMode);
    // Without scheme the host was read as a path: setting the scheme alone gives "http:host/path".
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + website, QUrl::TolerantMode);
    QDesktopServices::openUrl(url);
}

void ZrAboutProgramWin::loadProductInformation()
{
    m_version->setText(tr("Version %1").arg(ZrVersion::APPLICATION().readable()));
    // The year comes from the system clock when the window is built, not from the build date.
    m_copyright->setText(QChar(0x00A9) + QLatin1Char(' ') + QString::number(QDate::currentDate().year())
                         + QLatin1Char(' ') + QString::fromLatin1(s_firm));
    m_rights->setText(tr("All rights reserved."));
}

QString ZrAboutProgramWin::loadLicenseTextFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("No license file available.");
    const QByteArray bytes = file.readAll();
    // The state counts the bytes that are not valid UTF-8. If there are any, the whole file is
    // read as Latin-1 instead, which maps each byte to one character and cannot fail: a lone byte
    // 0xFC makes the count 1 and then reads as a u with two dots.
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars > 0 ? QString::fromLatin1(bytes) : text;
}
