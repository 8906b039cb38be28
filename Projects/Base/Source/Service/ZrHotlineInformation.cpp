/*
 * Shows contact data, the version and, in the standard view, the two databases, inside a modal
 * window that can also open the database statistic. ShowHotlineDialog reads the connection
 * settings, packs them into ZrDatabaseInformation and lets the window choose one of two views by
 * the edition flag. Captions are created without text and filled by retranslateUi, which each view
 * calls at the end of its constructor. The window forwards its own retranslateUi to the view.
 */
#include "ZrHotlineInformation.h"

#include "ZrCoreApplication.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrDatabaseStatistic.h"
#include "ZrLogger.h"
#include "ZrMailToUrl.h"
#include "ZrServiceContacts.h"
#include "ZrServiceRequestBody.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrWinWidget.h"

#include <QAction>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

QString mailAnchor(const QString &address, const QString &url)
{
    // Both values go in with a single arg call, which replaces the markers in one pass. Chained
    // calls would search the inserted text again and could take an escape such as %20 in the
    // encoded link for a marker. Escaping turns a "&" between link parameters into "&amp;", as an
    // HTML attribute requires.
    return QStringLiteral("<a href=\"%2\">%1</a>").arg(address.toHtmlEscaped(), url.toHtmlEscaped());
}

// Rich text makes the anchor clickable, and with external links enabled Qt passes a click to the
// desktop's handler, so no slot is connected for it.
QLabel *linkLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

ZrHotlineInformationView::ZrHotlineInformationView(const ZrVersion &version, const ZrDatabaseInformation &databases,
                                                   QWidget *parent)
    : ZrWidget(parent)
    , m_version(version)
    , m_databases(databases)
    , m_serviceGroup(new QGroupBox(this))
    , m_infoGroup(new QGroupBox(this))
    , m_databasesGroup(new QGroupBox(this))
    , m_phoneCaption(new QLabel(this))
    , m_faxCaption(new QLabel(this))
    , m_emailCaption(new QLabel(this))
    , m_versionCaption(new QLabel(this))
    , m_dataCaption(new QLabel(this))
    , m_filesCaption(new QLabel(this))
    , m_email(linkLabel(this))
    , m_data(new QLineEdit(this))
    , m_files(new QLineEdit(this))
{
    auto *service = new QFormLayout(m_serviceGroup);
    service->addRow(m_phoneCaption, new QLabel(ZrServiceContacts::supportPhoneNumber(), this));
    service->addRow(m_faxCaption, new QLabel(ZrServiceContacts::supportFaxNumber(), this));
    service->addRow(m_emailCaption, m_email);

    auto *info = new QFormLayout(m_infoGroup);
    info->addRow(m_versionCaption, new QLabel(m_version.readable(), this));

    // Read-only line edits, unlike plain labels, let the user select and copy the connection text
    // by default.
    m_data->setReadOnly(true);
    m_data->setText(m_databases.getDataDatabase());
    m_files->setReadOnly(true);
    m_files->setText(m_databases.getFilesDatabase());
    const QFontMetrics metrics(m_data->font());
    const int widest = std::max(metrics.horizontalAdvance(m_databases.getDataDatabase()),
                                metrics.horizontalAdvance(m_databases.getFilesDatabase()));
    // Both fields get the width of the longer text plus a tenth, so neither is cut off and they
    // line up. The integer arithmetic rounds down: 205 pixels give 2255 / 10 = 225.
    m_data->setMinimumWidth(widest * 11 / 10);
    m_files->setMinimumWidth(widest * 11 / 10);
    auto *databasesLayout = new QFormLayout(m_databasesGroup);
    databasesLayout->addRow(m_dataCaption, m_data);
    databasesLayout->addRow(m_filesCaption, m_files);

    auto *row = new QHBoxLayout;
    row->addWidget(m_serviceGroup);
    row->addWidget(m_infoGroup);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(7);
    layout->addLayout(row);
    layout->addWidget(m_databasesGroup);
    // Takes up the spare height, so the groups stay together at the top when the window grows.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    setLayout(layout);

    // The captions, group titles and mail link are still empty here. All widgets must exist before
    // this call, because it writes to each of them without a check.
    retranslateUi();
}

ZrHotlineInformationView::~ZrHotlineInformationView() = default;

void ZrHotlineInformationView::retranslateUi()
{
    m_phoneCaption->setText(tr("Phone:"));
    m_faxCaption->setText(tr("Fax:"));
    m_emailCaption->setText(tr("E-Mail:"));
    m_versionCaption->setText(tr("Version:"));
    m_dataCaption->setText(tr("Data:"));
    m_filesCaption->setText(tr("Files:"));
    m_serviceGroup->setTitle(tr("Service"));
    m_infoGroup->setTitle(tr("Info"));
    m_databasesGroup->setTitle(tr("Databases"));
    const QString address = ZrServiceContacts::supportEmailAddress();
    // The link is rebuilt along with the captions because the body text contains a translated
    // label. A link set once in the constructor would keep the old language.
    const ZrServiceRequestBody body(m_version);
    m_email->setText(mailAnchor(address, ZrMailToUrl(address, QString(), body.bodyText()).toString(QUrl::FullyEncoded)));
    ZrWidget::retranslateUi();
}

ZrHotlineInformationViewOxmere::ZrHotlineInformationViewOxmere(const ZrVersion &version,
                                                               const ZrDatabaseInformation &databases, QWidget *parent)
    : ZrWidget(parent)
    , m_version(version)
    , m_databases(databases)
    , m_infoGroup(new QGroupBox(this))
{
    // Adds a row and remembers its label with the untranslated text, so that retranslateUi can
    // translate it again later. Only the pointer is stored, so the text must live as long as the
    // view; the string literals passed below do. QT_TR_NOOP marks them for the translation tools
    // without translating them here.
    const auto caption = [this](QFormLayout *form, const char *text, QWidget *value) {
        auto *label = new QLabel(this);
        m_captions.append({label, text});
        form->addRow(label, value);
    };
    const auto plain = [this](const QString &text) { return new QLabel(text, this); };
    const auto mail = [this](const QString &address) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        // DecodedMode takes the address literally, so a percent sign in it is not read as the
        // start of an escape. Unlike the link of the standard view, this one carries no body text.
        url.setPath(address, QUrl::DecodedMode);
        QLabel *label = linkLabel(this);
        label->setText(mailAnchor(address, QString::fromUtf8(url.toString(QUrl::FullyEncoded).toUtf8())));
        return label;
    };

    auto *info = new QFormLayout(m_infoGroup);
    caption(info, QT_TR_NOOP("Version:"), plain(m_version.readable()));

    // The position in m_contactGroups is also the index passed to customerProductGroup, here and
    // in retranslateUi. Adding or reordering groups has to keep the two in step.
    for (int i = 0; i < 3; ++i) {
        m_contactGroups.append(new QGroupBox(this));
        new QFormLayout(m_contactGroups.last());
    }
    // The cast holds because the loop above gave each group a QFormLayout, so this may be used
    // only after that loop.
    const auto form = [this](int group) { return static_cast<QFormLayout *>(m_contactGroups.at(group)->layout()); };
    const ZrServiceContacts::ProductGroupContact first = ZrServiceContacts::customerProductGroup(0);
    caption(form(0), QT_TR_NOOP("Phone:"), plain(first.phone));
    caption(form(0), QT_TR_NOOP("Fax:"), plain(first.fax));
    const ZrServiceContacts::ProductGroupContact second = ZrServiceContacts::customerProductGroup(1);
    caption(form(1), QT_TR_NOOP("Phone::"), plain(second.phone));
    caption(form(1), QT_TR_NOOP("Fax:"), plain(second.fax));
    caption(form(1), QT_TR_NOOP("E-Mail:"), mail(second.email));
    caption(form(1), QT_TR_NOOP("E-Mail:"), mail(second.secondEmail));
    const ZrServiceContacts::ProductGroupContact third = ZrServiceContacts::customerProductGroup(2);
    caption(form(2), QT_TR_NOOP("Phone::"), plain(third.phone));
    caption(form(2), QT_TR_NOOP("E-Mail:"), mail(third.email));

    auto *layout = new QFormLayout;
    layout->setSpacing(7);
    // The form layout serves as a grid of two columns: group 0 stands beside group 2, and group 1
    // beside the version.
    layout->addRow(m_contactGroups.at(0), m_contactGroups.at(2));
    layout->addRow(m_contactGroups.at(1), m_infoGroup);
    setLayout(layout);

    retranslateUi();
}

ZrHotlineInformationViewOxmere::~ZrHotlineInformationViewOxmere() = default;

void ZrHotlineInformationViewOxmere::retranslateUi()
{
    for (const Caption &caption : qAsConst(m_captions))
        caption.label->setText(tr(caption.text));
    // Group titles come straight from the contact data and are not translated, unlike the
    // captions.
    for (int i = 0; i < m_contactGroups.size(); ++i)
        m_contactGroups.at(i)->setTitle(ZrServiceContacts::customerProductGroup(i).name);
    m_infoGroup->setTitle(tr("Info"));
    ZrWidget::retranslateUi();
}

ZrHotlineInformationModalView::ZrHotlineInformationModalView(bool customerEdition, const ZrVersion &version,
                                                             const ZrDatabaseInformation &databases, QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_view(nullptr)
    , m_statistic(new QAction(ZrStockIcon::settings(16), QString(), this))
{
    connect(m_statistic, &QAction::triggered, this, &ZrHotlineInformationModalView::openDatabaseStatistic);
    // Both views derive from ZrWidget, so the rest of the window works through m_view without
    // knowing the edition.
    if (customerEdition)
        m_view = new ZrHotlineInformationViewOxmere(version, databases, this);
    else
        m_view = new ZrHotlineInformationView(version, databases, this);
    auto *button = new ZrToolBarButton;
    button->setDefaultAction(m_statistic);
    button->setAutoRaise(true);
    addStockToolButton(sbClose);
    insertToolBarButton(1, button);
    addWidget(m_view);
}

ZrHotlineInformationModalView::~ZrHotlineInformationModalView() = default;

void ZrHotlineInformationModalView::retranslateUi()
{
    m_statistic->setText(tr("DB-Statistic"));
    m_statistic->setToolTip(tr("Opens the Database-Statistic"));
    setWindowTitle(tr("Hotline-Information"));
    // The view's captions are its own, so they change language only if the call is passed on.
    m_view->retranslateUi();
    ZrWindow::retranslateUi();
}

// Gathers the statistic before the window is shown, so the window appears once processing has
// finished or has thrown. Either way it opens with the same size, modal over this one.
void ZrHotlineInformationModalView::openDatabaseStatistic()
{
    ZrDatabaseStatistic window(this);
    try {
        window.processStatistic();
    } catch (const std::exception &e) {
        // A slot lets nothing through: the window shows what it could read.
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrHotlineInformationModalView::openDatabaseStatistic",
               QStringLiteral("Error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    window.resize(490, 330);
    window.execModal(this, ZrBaseWindow::wpParentCenter);
}

void ShowHotlineDialog(bool customerEdition, QWidget *parent)
{
    QString data;
    QString files;
    // Without an application object both texts stay empty, and the window still opens with the
    // contact data and empty database fields.
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        ZrDatabaseEnvironment environment(application->environment(), QString(), QString());
        data = environment.dataConnectionSettings().hostPortAndDatabase();
        files = environment.filesConnectionSettings().hostPortAndDatabase();
    }
    auto window = std::make_unique<ZrHotlineInformationModalView>(customerEdition, ZrVersion(7, 4, 0, 9),
                                                                  ZrDatabaseInformation(data, files));
    // The window is built without a parent and gets it only for the modal run. The unique_ptr then
    // frees it when this function returns.
    window->execModal(parent, ZrBaseWindow::wpScreenCenter);
}

void ZrShowHotlineDialog(HWND window)
{
    // Keeps the native window's wrapper alive until the dialog has returned, since the dialog uses
    // it as parent.
    std::unique_ptr<ZrWinWidget> host(new ZrWinWidget(window));
    ShowHotlineDialog(false, host.get());
}
