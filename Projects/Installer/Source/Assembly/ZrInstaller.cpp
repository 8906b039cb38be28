/*
 * Runs the setup wizard: a stack of pages, an agenda of step labels beside it and a button row
 * below, for install, update, upgrade, uninstall and the workstation variants. The setup type
 * picks the page ids; addPage creates each page once, and m_pageList gives the order that the
 * stack and the agenda follow. Pages share the settings, the wizard texts and the log by pointer
 * and steer the window through signals of the settings. init must run after the constructor; it
 * also starts the checksum test of the setup data, whose result reaches the pages as a state in
 * the settings.
 */
#include "ZrInstaller.h"

#include "ZrAgenda.h"
#include "ZrBasePage.h"
#include "ZrChooseInstallation.h"
#include "ZrChooseLocationPage.h"
#include "ZrConfirmPage.h"
#include "ZrDatabaseUpdatePage.h"
#include "ZrDChooseType.h"
#include "ZrDInstallPage.h"
#include "ZrDll.h"
#include "ZrHBoxLayout.h"
#include "ZrFinishPage.h"
#include "ZrHelpBrowser.h"
#include "ZrHighDpi.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrInstallPage.h"
#include "ZrInstallTypePage.h"
#include "ZrLabel.h"
#include "ZrLicensePage.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrMessageBox.h"
#include "ZrPlaceholderPage.h"
#include "ZrPlugInInstallPage.h"
#include "ZrPlugInPage.h"
#include "ZrSetupDataCheck.h"
#include "ZrSetupDataLocation.h"
#include "ZrUpdaterBackupPage.h"
#include "ZrUpdaterInstallPage.h"
#include "ZrUpgradeInstallPage.h"
#include "ZrVBoxLayout.h"
#include "ZrWelcomePage.h"
#include "ZrWorkstationChooseInstallation.h"
#include "ZrWorkstationChooseShare.h"
#include "ZrWorkstationInstallPage.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>

#include <dlfcn.h>

#include <exception>
#include <stdexcept>

namespace {

const ZrLogger logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Function-local static, so it is constructed on first use and setPageFactoryForTests can run
// before any installer exists. One factory is shared by all installers of the process.
ZrInstaller::PageFactory &testPageFactory()
{
    static ZrInstaller::PageFactory factory;
    return factory;
}

// Every type of a row, or the row applies to all setup types but these.
struct PageText
{
    // The key into m_pageMap. An id may occur in several rows, such as 40 for update and for
    // upgrade, as long as their setup types do not overlap; otherwise the later row would
    // overwrite the texts of the earlier one.
    int pageId;
    QList<ZrSetupType> types;
    // Turns the meaning of types round: false means the row is for the listed types, true means it
    // is for all the others. An empty list with true, as for page 1, therefore applies to every
    // type.
    bool allBut;
    // Untranslated source text of the agenda label. Like title and subTitle it must not be null,
    // because retranslateUi dereferences the pointers to see whether a text is empty.
    const char *step;
    const char *title;
    const char *subTitle;
};

// Source texts for the agenda and the page headers, by page and setup type. QT_TRANSLATE_NOOP only
// marks them for lupdate and leaves them untranslated, so retranslateUi can translate them again
// after a language change; the context must stay "ZrInstaller" for tr to find them. Page 12 has no
// row, because retranslateUi sets its texts itself.
const QList<PageText> &pageTexts()
{
    static const QList<PageText> texts = {
        {1, {}, true, QT_TRANSLATE_NOOP("ZrInstaller", "Welcome"), "", ""},
        {2, {stUninstall, stWorkstationUninstall}, true, QT_TRANSLATE_NOOP("ZrInstaller", "License"),
         QT_TRANSLATE_NOOP("ZrInstaller", "License agreement"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please read the license terms before installing %1.")},
        {4, {stInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Setup type"), QT_TRANSLATE_NOOP("ZrInstaller", "Setup type"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose the setup type that is the best for your need.")},
        {7, {stInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Directories"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose install location"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose in which directory to install  %1.")},
        {8, {stInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Confirm"), QT_TRANSLATE_NOOP("ZrInstaller", "Confirm installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Setup has finished gathering information and is ready now to install %1.")},
        {9, {stInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Installation"), QT_TRANSLATE_NOOP("ZrInstaller", "Installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while %1 is being installed.")},
        {10, {stInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Plug-ins"), QT_TRANSLATE_NOOP("ZrInstaller", "Choose Plug-ins"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose Plug-ins to install.")},
        {11, {stInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Prepare Database"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Prepare Database"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while installing Plug-ins and preparing the database.")},
        {22, {stUninstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Type"), QT_TRANSLATE_NOOP("ZrInstaller", "Type"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose the remove type that best suits your needs")},
        {23, {stUninstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Uninstall"), QT_TRANSLATE_NOOP("ZrInstaller", "Uninstall"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while %1 is being removed.")},
        {30, {stWorkstationsInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Installation type"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Installation type"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please select the installation type.")},
        {31, {stWorkstationsInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Server share"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Server share"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please enter the Corvella Roradi share.")},
        {33, {stWorkstationsInstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while %1 workstation setup is being installed.")},
        {30, {stWorkstationUninstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Installation type"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Installation type"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please select the installation you want to remove.")},
        {23, {stWorkstationUninstall}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Uninstall"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Uninstall"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while %1 workstation is being removed.")},
        {40, {stUpdate}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Choise"), QT_TRANSLATE_NOOP("ZrInstaller", "Choise"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose the %1 installation you want to update.")},
        {41, {stUpdate, stUpgrade}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Database backup"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Database backup"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please start the backup and after finished the update installation of %1.")},
        {42, {stUpdate}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Update installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Update installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while %1 is being updated.")},
        {44, {stUpdate, stUpgrade}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Database update"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Database update"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while the database will be updated.")},
        {43, {stUpdate}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Database restore"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Database restore"),
         QT_TRANSLATE_NOOP("ZrInstaller", "An error was detected, please start the restoring of your databases.")},
        {40, {stUpgrade}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Choise"), QT_TRANSLATE_NOOP("ZrInstaller", "Choise"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Choose the %1 installation you want to upgrade.")},
        {50, {stUpgrade}, false, QT_TRANSLATE_NOOP("ZrInstaller", "Upgrade installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Upgrade installation"),
         QT_TRANSLATE_NOOP("ZrInstaller", "Please wait while %1 is being updated.")},
    };
    return texts;
}

// The arrow image and the opening bold tag put before the current step. The closing tag is not
// included; markCurrentStep appends it. That method also finds the old mark by searching for this
// exact text, so repeated calls must give the same string for the same widget.
QString currentStepMark(QWidget *reference)
{
    return QStringLiteral("<img src=':/bitmaps/dir_marker.svg' width='%1' height='%2'><b class='current'>&nbsp;")
        .arg(ZrHighDpi::getDpiAdjustedWidth(16, reference))
        .arg(ZrHighDpi::getDpiAdjustedHeight(16, reference));
}

// The core library this process runs, by its absolute path.
QString coreLibraryPath()
{
    // Asks the dynamic linker which loaded file contains ShowHelpExt. dladdr returns 0 when it
    // finds no match; that and a missing file name both give an empty path, which showHelpTopic
    // treats as a failure.
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void *>(&ShowHelpExt), &info) || !info.dli_fname)
        return QString();
    // The linker may report the path relative to the working directory, so it is made absolute
    // here.
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

} // namespace

// Creates the widgets but no pages, and leaves the layouts without a parent until init installs
// them. m_settings has to be declared before m_installLog in the class, since the log is built
// from its product version and members are initialised in declaration order. The agenda gets a
// pointer to m_wizardTexts, whose entries are filled by retranslateUi.
ZrInstaller::ZrInstaller(const ZrSetupType &setupType, QWidget *parent)
    : ZrWidget(parent)
    , m_settings(setupType)
    , m_installLog(m_settings.productVersion())
    , m_mainLayout(new ZrHBoxLayout)
    , m_agenda(new ZrAgenda(&m_wizardTexts[0], this))
    , m_pageColumn(new ZrVBoxLayout)
    , m_pageStack(new QStackedWidget(this))
    , m_buttonRow(new ZrHBoxLayout)
    , m_hashStateLabel(new ZrLabel(this))
    , m_hashProgress(new QProgressBar(this))
    , m_backButton(new QPushButton(this))
    , m_nextButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
    , m_hash(ZrCryptographicHash::Md5)
    , m_agendaSpacer(QStringLiteral("<img src=':/bitmaps/dummy.png' width='%1'>&nbsp;")
                         .arg(ZrHighDpi::getDpiAdjustedWidth(16, this)))
{
    m_settings.setApplicationName(QStringLiteral("Corvella Roradi"));

    setFixedSize(ZrHighDpi::getDpiAdjustedSize(700, 480, this));
    setObjectName(QStringLiteral("this"));
    // A style sheet that cannot be opened is not an error; the window then keeps the default look.
    QFile style(QStringLiteral(":/styles/install_wizard.css"));
    if (style.open(QIODevice::ReadOnly | QIODevice::Text))
        setStyleSheet(QString::fromUtf8(style.readAll()));

    m_backButton->hide();
    m_pageStack->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_agenda->setFixedWidth(ZrHighDpi::getDpiAdjustedWidth(185, this));
}

ZrInstaller::~ZrInstaller()
{
    // The pages keep pointers to the state and the log, which end before the window's children.
    delete m_pageStack;
    // The map owns the entries. m_pageList and m_history hold the same pointers, so deleting
    // through them as well would free entries twice.
    qDeleteAll(m_pageMap);
    // An init that stopped early never laid the window out.
    if (layout() != m_mainLayout) {
        // A layout with a parent is deleted by that parent. Only one that was never added to
        // another layout has to be deleted by hand.
        if (!m_buttonRow->parent())
            delete m_buttonRow;
        if (!m_pageColumn->parent())
            delete m_pageColumn;
        delete m_mainLayout;
    }
}

// Takes effect for pages created from now on; entries already in m_pageMap stay. When the factory
// returns null for an id, addPage builds the normal page.
void ZrInstaller::setPageFactoryForTests(PageFactory factory)
{
    testPageFactory() = std::move(factory);
}

// Searches the map by value, as an entry does not know its own id. Gives -1 for an entry that is
// not in the map, including null.
int ZrInstaller::pageId(const PageEntry *entry) const
{
    for (auto it = m_pageMap.cbegin(); it != m_pageMap.cend(); ++it) {
        if (it.value() == entry)
            return it.key();
    }
    return -1;
}

// Index in the stack, which is also the index in m_pageList; -1 while the stack is empty.
int ZrInstaller::currentIndex() const
{
    return m_pageStack->currentIndex();
}

// Adds the pages for the setup type, starts the data check, lays the window out and connects the
// signals. An undefined setup type returns false at once, without pages or layout. Missing setup
// data also returns false, but only after the window has been fully built and connected.
bool ZrInstaller::init()
{
    const ZrSetupType type = m_settings.setupType();
    if (type > stWorkstationUninstall) {
        QMessageBox::critical(this, tr("Error"), tr("Undefined setup type!"), QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }

    // The order of the ids is the order of the steps. Each list ends with page 12, because aborted
    // and closeEvent take the last page of the stack for the finish page.
    switch (type) {
    case stUninstall:
        addPages({1, 22, 23, 12});
        break;
    case stUpdate:
        addPages({1, 2, 40, 41, 42, 44, 43, 12});
        break;
    case stWorkstationsInstall:
        addPages({1, 2, 30, 31, 33, 12});
        break;
    case stWorkstationUninstall:
        addPages({1, 30, 23, 12});
        break;
    default: {
        // A first, short list: the steps after page 4 depend on the choice made there, and
        // resetSetupType replaces the list once that page reports it.
        addPages({1, 2});
        PageEntry *installType = addPage(4);
        // A page from the test factory may be of another class; the cast then gives null and no
        // connection is made.
        if (auto *page = qobject_cast<ZrInstallTypePage *>(installType->page))
            connect(page, &ZrInstallTypePage::switchSetupType, this, &ZrInstaller::resetSetupType);
        addPage(12);
        break;
    }
    }
    // The stack has to be filled before the texts are set, because retranslateUi marks the step at
    // the current stack index. The step labels are still empty at this point and get their text
    // from retranslateUi.
    updatePageStack();
    retranslateUi();

    // Connected before the hash starts: a small file can be done before init returns.
    connect(&m_hash, &ZrCryptographicHash::calcHashStarted, this, &ZrInstaller::initialCalcHash);
    connect(&m_hash, &ZrCryptographicHash::calcHashProgress, this, &ZrInstaller::hashProgress);
    connect(&m_hash, &ZrCryptographicHash::calcHashEnd, this, &ZrInstaller::finishHashChecking);
    connect(&m_hash, &ZrCryptographicHash::errorMessage, this, &ZrInstaller::hashErrorMessageAndAbort);

    bool result = true;
    // The result is kept rather than returned straight away, so the window is completed below even
    // when the check could not start.
    if (type == stInstall || type == stUpdate || type == stUpgrade)
        result = startSetupDataCheck();

    m_buttonRow->addSpacerItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    // The hash label and bar sit in the button row from the start but stay hidden until the debug
    // key combination shows them.
    invisibleDebugInfos();
    m_buttonRow->addWidget(m_hashStateLabel);
    m_buttonRow->addWidget(m_hashProgress);
    m_buttonRow->addWidget(m_backButton);
    m_buttonRow->addWidget(m_nextButton);
    m_buttonRow->addWidget(m_cancelButton);
    m_buttonRow->setMargin(ZrHighDpi::getDpiAdjustedMargin(8, this));
    m_pageColumn->addWidget(m_pageStack);
    m_pageColumn->addLayout(m_buttonRow);
    m_mainLayout->addWidget(m_agenda);
    m_mainLayout->addLayout(m_pageColumn);
    // Hands the whole layout tree to the window. From here on the destructor finds m_mainLayout
    // installed and leaves the layouts to Qt.
    setLayout(m_mainLayout);

    connect(m_cancelButton, &QPushButton::clicked, this, &ZrInstaller::cancel);
    connect(m_nextButton, &QPushButton::clicked, this, &ZrInstaller::nextPage);
    connect(m_backButton, &QPushButton::clicked, this, &ZrInstaller::backPage);
    // The pages do not know this window; they emit these signals through the shared settings to
    // enable or rename buttons, move on or abort.
    connect(&m_settings, &Setup::ZrSettings::changeNextEnable, this, &ZrInstaller::setNextEnabled);
    connect(&m_settings, &Setup::ZrSettings::changeCancelEnable, this, &ZrInstaller::setAbortEnbled);
    connect(&m_settings, &Setup::ZrSettings::changeBackEnable, this, &ZrInstaller::setBackEnabled);
    connect(&m_settings, &Setup::ZrSettings::renameNextButton, this, &ZrInstaller::setNextButtonTextTyp);
    connect(&m_settings, &Setup::ZrSettings::setConnectButtonToClose, this, &ZrInstaller::setConnectToCloseButton);
    connect(&m_settings, &Setup::ZrSettings::setCloseMenuEnabled, this, &ZrInstaller::setCloseMenueEnabled);
    connect(&m_settings, &Setup::ZrSettings::sNextPage, this, &ZrInstaller::nextPage);
    connect(&m_settings, &Setup::ZrSettings::abortInstall, this, &ZrInstaller::aborted);
    connect(this, &ZrInstaller::debugKeyKombiPressed, this, &ZrInstaller::showDebugInfos);
    connect(this, &ZrInstaller::releaseKeyKombiPressed, this, &ZrInstaller::invisibleDebugInfos);
    connect(&m_settings, &Setup::ZrSettings::triggerWriteLog, this, &ZrInstaller::writeLogFile);
    return result;
}

// Appends the page to m_pageList and creates it only if its id is not in m_pageMap yet. Page 12,
// for example, is made in init and used again by resetSetupType, so the same object and label
// serve both lists. The page is not in the stack or the agenda until updatePageStack runs.
ZrInstaller::PageEntry *ZrInstaller::addPage(int pageId)
{
    PageEntry *entry = m_pageMap.value(pageId);
    if (!entry) {
        // The welcome page and the finish page are shown without the header line.
        const bool showHeaderLine = pageId != 1 && pageId != 12;
        ZrBasePage *page = nullptr;
        const QString none;
        if (testPageFactory())
            page = testPageFactory()(pageId, showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, m_pageStack);
        // A page supplied by the test factory turns the switch value into 0, which creates
        // nothing. With id 9 and no such page the value stays 9 and ZrInstallPage is built.
        switch (page ? 0 : pageId) {
        case 0:
            break;
        case 1:
            page = new ZrWelcomePage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 2:
            page = new ZrLicensePage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 4:
            page = new ZrInstallTypePage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 7:
            page = new ZrChooseLocationPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                            m_pageStack);
            break;
        case 8:
            page = new ZrConfirmPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 40:
            page = new ZrChooseInstallation(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                            m_pageStack);
            break;
        // Both ids use the same class and differ in the mode: 41 makes the backup, 43 the restore.
        case 41:
        case 43:
            page = new ZrUpdaterBackupPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                           m_pageStack, pageId == 41 ? bmBackup : bmRestore);
            break;
        case 42:
            page = new ZrUpdaterInstallPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                            m_pageStack);
            break;
        case 44:
            page = new ZrDatabaseUpdatePage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                            m_pageStack);
            break;
        case 50:
            page = new ZrUpgradeInstallPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                            m_pageStack);
            break;
        case 33:
            page = new ZrWorkstationInstallPage(&m_settings, m_wizardTexts, &m_installLog, m_pageStack);
            break;
        case 22:
            page = new ZrDChooseType(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 23:
            page = new ZrDInstallPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 9:
            page = new ZrInstallPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 10:
            page = new ZrPlugInPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 11:
            page = new ZrPlugInInstallPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none,
                                           m_pageStack);
            break;
        case 12:
            page = new ZrFinishPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        case 30:
            page = new ZrWorkstationChooseInstallation(&m_settings, m_wizardTexts, &m_installLog, m_pageStack);
            break;
        case 31:
            page = new ZrWorkstationChooseShare(&m_settings, m_wizardTexts, &m_installLog, m_pageStack);
            break;
        // An id without a class of its own gets a placeholder, so the entry never holds a null
        // page and the navigation needs no check for it.
        default:
            page = new ZrPlaceholderPage(showHeaderLine, &m_settings, m_wizardTexts, &m_installLog, none, none, m_pageStack);
            break;
        }
        // The page is a child of the stack, the label a child of this window. The label stays
        // empty until retranslateUi finds a row for the page.
        entry = new PageEntry{page, new ZrLabel(QString(), this)};
        m_pageMap.insert(pageId, entry);
    }
    m_pageList.append(entry);
    return entry;
}

void ZrInstaller::addPages(std::initializer_list<int> pageIds)
{
    for (int pageId : pageIds)
        addPage(pageId);
}

// Brings the stack and the agenda in line with m_pageList. Navigation uses one index for both the
// list and the stack, so new pages must end up in list order: addWidget appends, and whatever
// stands behind the kept pages has to be removed beforehand, as resetSetupType does.
void ZrInstaller::updatePageStack()
{
    for (PageEntry *entry : qAsConst(m_pageList)) {
        if (m_pageStack->indexOf(entry->page) < 0)
            m_pageStack->addWidget(entry->page);
        // Runs for pages already in the stack too, so the agenda must be empty before a second
        // call.
        m_agenda->addStep(entry->stepLabel);
    }
    markCurrentStep(m_pageStack->currentIndex());
}

// Moves the arrow and the bold text to the step at index. A label normally reads spacer plus text;
// for the current step the spacer is swapped for the mark and a closing tag is added, and the
// first loop undoes exactly that. Calling it again for the same index is harmless, since the old
// mark is removed first.
void ZrInstaller::markCurrentStep(int index)
{
    const QString mark = currentStepMark(this);
    for (PageEntry *entry : qAsConst(m_pageList)) {
        QString text = entry->stepLabel->text();
        if (text.contains(mark)) {
            text.replace(mark, m_agendaSpacer);
            text.remove(QStringLiteral("</b>"));
            entry->stepLabel->setText(text);
        }
    }
    // With -1, the index of an empty stack, or an index past the list, the old mark is still
    // cleared and no new one is set.
    if (index < 0 || index >= m_pageList.size())
        return;
    ZrLabel *label = m_pageList.at(index)->stepLabel;
    QString text = label->text();
    text.replace(m_agendaSpacer, mark);
    text += QStringLiteral("</b>");
    label->setText(text);
}

void ZrInstaller::updateBackButton()
{
    m_backButton->setVisible(m_pageStack->currentIndex() != 0);
}

// Leaves the current page only if its saveSettings agrees, then shows the next page that reports
// itself active. Called by the Next button and by pages through sNextPage. On the last page it
// does nothing.
void ZrInstaller::nextPage()
{
    const int current = m_pageStack->currentIndex();
    if (current + 1 >= m_pageList.size())
        return;
    PageEntry *currentEntry = m_pageList.at(current);
    if (!currentEntry->page->saveSettings())
        return;
    // The first page is shown without a call of this method, so it is entered into the history
    // here; otherwise Back could not return to it.
    if (m_history.isEmpty())
        m_history.append(currentEntry);

    int next = current + 1;
    // Whether a page is active is asked now, after saveSettings, so the answer can depend on what
    // the user just chose. Skipped steps are greyed out in the agenda, and a step greyed earlier
    // is enabled again when its page becomes active.
    for (; next < m_pageList.size(); ++next) {
        PageEntry *entry = m_pageList.at(next);
        const bool active = entry->page->isPageActive(false);
        entry->stepLabel->setEnabled(active);
        if (active)
            break;
    }
    // When no later page is active the loop ends one past the list, and the last page is shown
    // regardless. In a list of 8 pages next would be 8 and becomes 7.
    if (next >= m_pageList.size())
        next = m_pageList.size() - 1;

    PageEntry *entry = m_pageList.at(next);
    m_pageStack->setCurrentIndex(next);
    markCurrentStep(next);
    entry->page->showPage();
    // A page already in the history keeps its place, so each page occurs there once and Back does
    // not show it twice.
    if (!m_history.contains(entry))
        m_history.append(entry);
    updateBackButton();
}

// Goes back along the pages really shown, not along m_pageList, so skipped pages are passed over.
// With a history of 1, 2, 40 it shows page 2 and leaves 1, 2. The settings of the page being left
// are not saved.
void ZrInstaller::backPage()
{
    if (m_history.size() < 2)
        return;
    m_pageStack->setCurrentWidget(m_history.at(m_history.size() - 2)->page);
    m_history.removeLast();
    markCurrentStep(m_pageStack->currentIndex());
    // The cast relies on the stack holding nothing but pages; updatePageStack is where they are
    // added.
    static_cast<ZrBasePage *>(m_pageStack->currentWidget())->showPage();
    updateBackButton();
}

// Lets the visited pages undo or stop their work, in the order they were first shown, and then
// jumps to the finish page. An abort on the first page finds an empty history and goes straight
// there.
void ZrInstaller::aborted()
{
    for (PageEntry *entry : qAsConst(m_history))
        entry->page->abortPage();
    const int last = m_pageStack->count() - 1;
    if (last < 0 || last >= m_pageList.size())
        return;
    ZrBasePage *finish = m_pageList.at(last)->page;
    m_pageStack->setCurrentWidget(finish);
    updateBackButton();
    // Must come before showPage. The normal way to the finish page, through nextPage, leaves this
    // index alone, so it is what sets an abort apart.
    finish->setCurrentIndex(1);
    finish->showPage();
    markCurrentStep(m_pageStack->currentIndex());
}

// Clears the success flag first, so that closeEvent neither opens the help nor starts the program.
// On a page before the last one, close leads to the question there instead of closing the window.
void ZrInstaller::cancel()
{
    m_settings.setFinishedSuccessfully(false);
    close();
}

// Closes the window only from the last page; on an earlier one it asks and at most switches to the
// finish page, where a further close ends the program. Without pages, after init refused the setup
// type, both sides of the comparison are -1 and the window closes without a question.
void ZrInstaller::closeEvent(QCloseEvent *event)
{
    // Spontaneous events come from the window system, such as the close button of the title bar. A
    // close called by this class is not spontaneous and gets through.
    if (m_closeRefused && event->spontaneous()) {
        event->ignore();
        return;
    }

    // Folder the installed program is started from: the program path for a server setup, the
    // server share for a workstation. The other types leave it empty, and they are kept out of the
    // start below.
    QString product;
    switch (m_settings.setupType()) {
    case stInstall:
    case stUpdate:
    case stUpgrade:
        product = m_settings.programPath();
        break;
    case stWorkstationsInstall:
        product = m_settings.serverShare();
        break;
    default:
        break;
    }

    if (m_pageStack->currentIndex() != m_pageStack->count() - 1) {
        const QString name = m_settings.applicationName();
        const auto answer = QMessageBox::question(this, tr("%1 Setup").arg(name),
                                                  tr("Are you sure you want to abort the %1 Setup?").arg(name),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer == QMessageBox::Yes)
            aborted();
        // Ignored after Yes as well: aborted has only switched to the finish page, and the user
        // should still see it.
        event->ignore();
        return;
    }

    if (m_settings.finishedSuccessfully()) {
        const ZrSetupType type = m_settings.setupType();
        if (type == stUpgrade)
            showHelpTopic(QStringLiteral("news74"));
        else if (type == stInstall)
            showHelpTopic(QStringLiteral("controloverview"));
        if (m_settings.startProductOnFinish()) {
            // With a program path of /opt/roradi this starts /opt/roradi/CorvellaRoradi.
            if (type == stWorkstationsInstall || type == stInstall || type == stUpdate || type == stUpgrade)
                startProgram(QDir::fromNativeSeparators(product) + QStringLiteral("/CorvellaRoradi"));
        }
    }
    ZrWidget::closeEvent(event);
    event->accept();
}

// Opens a help topic by calling ShowHelpExt in the core library, looked up by name at run time.
// Each failure is thrown to the handlers below and logged at debug level, so trouble with the help
// cannot keep the window from closing.
void ZrInstaller::showHelpTopic(const QString &topic)
{
    try {
        // Both byte arrays are named variables because the call gets bare pointers into them,
        // which must stay valid until it returns.
        const QByteArray programPath = m_settings.programPath().toLocal8Bit();
        const QByteArray context = topic.toLocal8Bit();
        const QString library = coreLibraryPath();
        if (library.isEmpty())
            throw std::invalid_argument("dll");
        auto handle = ZrLoadDll(QFile::encodeName(library).constData());
        if (!handle)
            throw std::invalid_argument("dll");
        // The signature is not checked against the library; it has to match the exported function
        // exactly and be changed together with it.
        auto showHelp = ZrLoadDllFunction<bool(const char *, int, bool, const char *)>(handle, "ShowHelpExt");
        if (!showHelp)
            throw std::invalid_argument("functionName: ShowHelpExt");
        showHelp(context.constData(), 2, false, programPath.constData());
    } catch (const std::exception &exception) {
        ZR_LOG(logger, ZrLogger::Debug, "ZrInstaller::showHelpTopic", QStringLiteral("help not shown: %1"),
               QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        ZR_LOG(logger, ZrLogger::Debug, "ZrInstaller::showHelpTopic", QStringLiteral("help not shown"));
    }
}

// Starts the program detached, so it goes on running after the installer ends, with its own folder
// as working directory. A failed start is logged and not shown to the user.
void ZrInstaller::startProgram(const QString &path)
{
    const QFileInfo program(path);
    if (!QProcess::startDetached(program.absoluteFilePath(), QStringList(), program.absolutePath()))
        ZR_LOG(logger, ZrLogger::Warning, "ZrInstaller::startProgram", QStringLiteral("cannot start \"%1\""), path);
}

// Rebuilds the steps behind page 4 for the chosen type. The type is set first, because
// retranslateUi selects the texts by it. It may be called repeatedly, for instance when the user
// goes back and chooses differently: pages already created are taken from the map.
void ZrInstaller::resetSetupType(ZrSetupType type)
{
    m_settings.setSetupType(type);
    m_pageList.clear();
    // These three pages must exist already, as the default case of init makes sure; for a missing
    // id the map would give a null entry.
    for (int pageId : {1, 2, 4})
        m_pageList.append(m_pageMap.value(pageId));
    if (type == stUpgrade)
        addPages({40, 41, 50, 44, 12});
    else
        addPages({7, 8, 9, 10, 11, 12});

    // Takes the pages behind the current one out of the stack, so updatePageStack can append them
    // in the new order. After init the stack holds 1, 2, 4, 12; with page 4 current, 12 is removed
    // and comes back behind 7 to 11. removeWidget does not delete a page, which remains a child of
    // the stack and can be used again.
    const int current = m_pageStack->currentIndex();
    while (m_pageStack->count() > current + 1)
        m_pageStack->removeWidget(m_pageStack->widget(current + 1));
    // updatePageStack adds a step for each page of the list, so the old steps would otherwise
    // appear twice.
    m_agenda->clearSteps();
    updatePageStack();
    retranslateUi();
}

// Sets all texts for the current language and setup type. It can run at any time after the pages
// are in place, as it writes each text anew instead of changing the old one. The shared texts and
// the titles come first, the pages' own retranslateUi last, so that they can read the new values.
void ZrInstaller::retranslateUi()
{
    const int current = m_pageStack->currentIndex();
    updateNextButtonText();
    m_backButton->setText(QStringLiteral("< ") + tr("&Back"));
    m_cancelButton->setText(tr("&Cancel"));
    m_hashStateLabel->setText(tr("Calc hash state") + QLatin1Char(':'));

    const ZrSetupType type = m_settings.setupType();
    QString kind = tr("Setup");
    if (type == stUninstall || type == stWorkstationUninstall)
        kind = tr("Uninstaller");
    else if (type == stUpdate || type == stWorkstationUpdate)
        kind = tr("Updater");
    setWindowTitle(m_settings.applicationName() + QLatin1Char(' ') + kind);

    // The pages and the agenda hold a pointer to this array and read it by index. The position of
    // a text is therefore fixed: a new text belongs at the end, and the array must be large enough
    // for it.
    m_wizardTexts[0] = tr("Website from %1").arg(QString::fromUtf8(ZrMaker::Name));
    m_wizardTexts[1] = tr("Custom");
    m_wizardTexts[2] = tr("Test");
    m_wizardTexts[3] = tr("Complete");
    m_wizardTexts[4] = tr("Program");
    m_wizardTexts[5] = tr("Program data");
    m_wizardTexts[6] = tr("Database");
    m_wizardTexts[7] = tr("Firebird SQL Server");
    m_wizardTexts[8] = tr("Name");
    m_wizardTexts[9] = tr("Company");
    m_wizardTexts[10] = tr("Customer number");
    m_wizardTexts[11] = tr("Directories");
    m_wizardTexts[12] = tr("Creating");
    m_wizardTexts[13] = tr("File size error.\nfile name: %1\nsection name: %2");
    m_wizardTexts[14] = tr("Invalid link type.\nlink type: %1\nsection name: %4");
    m_wizardTexts[15] = tr("Invalid file name.\nfile name: %1\nsection name: %2");
    m_wizardTexts[16] = tr("File can't be created.\nfile name: %1\nsection name: %2");
    m_wizardTexts[17] = tr("Error writing to file.\nfile name: %1\nsection name: %2");
    m_wizardTexts[18] = tr("Invalid crc.\nsection name: %1\nPlease request a new version.");
    m_wizardTexts[19] = tr("Installation");
    m_wizardTexts[20] = tr("Update");
    m_wizardTexts[21] = tr("Upgrade");
    m_wizardTexts[22] = tr("uninstall");
    m_wizardTexts[23] = tr("workstation setup");
    m_wizardTexts[24] = tr("workstation deinstallation");
    m_wizardTexts[25] = tr("workstation");
    m_wizardTexts[26] = tr("setup");

    const QString name = m_settings.applicationName();
    // Inserts the product name only where the translation has a place for it. QString::arg prints
    // a warning when there is none, as with "Choose Plug-ins to install."
    auto fill = [&name](const char *text) {
        const QString translated = tr(text);
        return translated.contains(QLatin1String("%1")) ? translated.arg(name) : translated;
    };
    for (const PageText &row : pageTexts()) {
        // Skips rows for other setup types. For stUninstall the license row, allBut with
        // stUninstall listed, gives true == true and is skipped; for stInstall it gives false ==
        // true and is used. A row listing only stInstall gives false == false for an upgrade and
        // is skipped.
        if (row.types.contains(type) == row.allBut)
            continue;
        PageEntry *entry = m_pageMap.value(row.pageId);
        // The table covers pages that this run may not have created.
        if (!entry)
            continue;
        entry->stepLabel->setText(m_agendaSpacer + tr(row.step));
        entry->page->setTitle(*row.title ? tr(row.title) : QString());
        entry->page->setSubTitle(*row.subTitle ? fill(row.subTitle) : QString());
    }
    // The finish page looks the same in the agenda for each setup type and has no header texts.
    // The second argument of tr lets translators tell this "Finish" from other uses of the word.
    if (PageEntry *finish = m_pageMap.value(12)) {
        finish->stepLabel->setText(m_agendaSpacer + tr("Finish", "Agenda title"));
        finish->page->setTitle(QString());
        finish->page->setSubTitle(QString());
    }

    // Setting the labels above has wiped the arrow and the bold text, so the current step is
    // marked again.
    markCurrentStep(current);
    m_agenda->retranslateUi();
    for (PageEntry *entry : qAsConst(m_pageList))
        entry->page->retranslateUi();
}

// Derives the caption from the stored type, so a language change keeps the meaning a page gave the
// button. A type not listed leaves the button without text.
void ZrInstaller::updateNextButtonText()
{
    switch (m_nextButtonTyp) {
    case nbNext:
        m_nextButton->setText(tr("&Next") + QStringLiteral(" >"));
        break;
    case nbInstall:
        m_nextButton->setText(tr("&Install"));
        break;
    case nbFinish:
        m_nextButton->setText(tr("&Finish"));
        break;
    case nbSave:
        m_nextButton->setText(tr("&Save"));
        break;
    case nbUpdate:
        m_nextButton->setText(tr("&Update"));
        break;
    case nbBackup:
        m_nextButton->setText(tr("&Backup"));
        break;
    case nbRestore:
        m_nextButton->setText(tr("&Restore"));
        break;
    case nbConvert:
        m_nextButton->setText(tr("Con&vert"));
        break;
    default:
        m_nextButton->setText(QString());
        break;
    }
}

// Stores the type as well as showing it, because retranslateUi rebuilds the caption from it.
void ZrInstaller::setNextButtonTextTyp(NextButtonTyp typ)
{
    m_nextButtonTyp = typ;
    updateNextButtonText();
}

void ZrInstaller::setNextEnabled(bool enabled)
{
    m_nextButton->setEnabled(enabled);
}

void ZrInstaller::setAbortEnbled(bool enabled)
{
    m_cancelButton->setEnabled(enabled);
}

void ZrInstaller::setBackEnabled(bool enabled)
{
    m_backButton->setEnabled(enabled);
}

// Makes the Next button close the window. The old connection has to go, or a click would run
// nextPage as well; nothing in this class connects it again.
void ZrInstaller::setConnectToCloseButton()
{
    disconnect(m_nextButton, &QPushButton::clicked, this, &ZrInstaller::nextPage);
    connect(m_nextButton, &QPushButton::clicked, this, &ZrInstaller::close);
}

void ZrInstaller::setCloseMenueEnabled(bool enabled)
{
    m_closeRefused = enabled;
}

// Writes the collected installation log to the given place through the registry writer. A failure
// is shown to the user and otherwise has no effect here.
void ZrInstaller::writeLogFile(QString aPath)
{
    ZrInstallLogRegistryWriter writer;
    if (!writer.write(aPath, m_installLog))
        ZrCritical(this, QString(), tr("Could not write installation information."), Zr::Ok, Zr::Ok);
}

void ZrInstaller::keyPressEvent(QKeyEvent *event)
{
    // Compares for equality, so exactly Ctrl, Shift and Alt must be held; a further modifier makes
    // the keys go to the base class. D shows the hash display, R hides it.
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
        if (event->key() == Qt::Key_D) {
            emit debugKeyKombiPressed();
            return;
        }
        if (event->key() == Qt::Key_R) {
            emit releaseKeyKombiPressed();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ZrInstaller::showDebugInfos()
{
    m_hashStateLabel->show();
    m_hashProgress->show();
}

void ZrInstaller::invisibleDebugInfos()
{
    m_hashStateLabel->hide();
    m_hashProgress->hide();
}

// Starts hashing the setup data file in the background and returns at once; finishHashChecking
// delivers the verdict. Returns false, with the reason reported, when a needed file is missing,
// and then no hash is started.
bool ZrInstaller::startSetupDataCheck()
{
    const QString missing = ZrSetupDataCheck::missingFileMessage();
    if (!missing.isEmpty()) {
        hashErrorMessageAndAbort(missing);
        return false;
    }
    // Set before the hash starts. A small file can be finished immediately, and setting it
    // afterwards would overwrite the final state with 1.
    m_settings.setSetupDataCheckState(1);
    m_hash.hashFileAsync(setupDataFilePath(QStringLiteral(".dat")), 4096);
    return true;
}

// Sets the end of the bar's scale, on which the values given to hashProgress are then shown.
void ZrInstaller::initialCalcHash(int aSize)
{
    m_hashProgress->setMaximum(aSize);
}

void ZrInstaller::hashProgress(int value)
{
    m_hashProgress->setValue(value);
}

// Turns the end of the hash run into the final check state: 2 when the sum matches the checksum
// file, 3 in all other cases. The state changes before a message is reported on each of these
// ways.
void ZrInstaller::finishHashChecking(bool aSuccessfull)
{
    // The calculation itself failed, so there is no sum to compare. Texts for such errors arrive
    // through the errorMessage signal, which init connects to hashErrorMessageAndAbort.
    if (!aSuccessfull) {
        m_settings.setSetupDataCheckState(3);
        return;
    }
    QString message;
    const ZrSetupDataCheck::Verdict verdict = ZrSetupDataCheck::compareWithChecksumFile(m_hash.resultAsHex(), &message);
    if (verdict == ZrSetupDataCheck::ChecksumFileUnreadable) {
        // The state is final before the box waits for the user: process pages poll it meanwhile.
        m_settings.setSetupDataCheckState(3);
        hashErrorMessageAndAbort(message);
        return;
    }
    m_hashProgress->setAlignment(Qt::AlignHCenter);
    // Fills the bar, even if the last progress value was below the maximum.
    m_hashProgress->setValue(m_hashProgress->maximum());
    if (verdict == ZrSetupDataCheck::Valid) {
        m_hashProgress->setFormat(tr("Valid!"));
        m_settings.setSetupDataCheckState(2);
        return;
    }
    m_hashProgress->setFormat(tr("Checksum error!"));
    m_hashProgress->setStyleSheet(QStringLiteral("color:red;"));
    m_settings.setSetupDataCheckState(3);
    hashErrorMessageAndAbort(message);
}

// Adds the hotline sentence and passes the text to the settings as an error message. This method
// does not change the page or the check state itself; its callers set the state where one is
// needed.
void ZrInstaller::hashErrorMessageAndAbort(QString aErrorMessage)
{
    m_settings.addMessage(ZrSetupDataCheck::withHotlineSentence(aErrorMessage), elError, this, false);
}
