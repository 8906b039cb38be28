/*
 * Shows an HTML page from the Qt resources in a web view that fills a dialog of fixed size. The
 * injected script catches clicks and calls one of two bound functions: one accepts the dialog, the
 * other passes on the address of a link, which may then be opened outside. Keys that reach the
 * dialog itself can accept or reject it as well.
 */
#include "ZrGreetingDialog.h"

#include "ZrControlHelpers.h"
#include "ZrCoreApplication.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLogger.h"
#include "ZrPlatformWebView.h"
#include "ZrTranslationManager.h"

#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QKeyEvent>
#include <QLocale>
#include <QUrl>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Host name and scheme go both to the resource interceptor and into the address of the page; the
// two uses must agree for the page to be found.
const QString kVirtualHostName = QStringLiteral("greeting.corvella.local");
// Both function names are also spelled out in kClickScript, so a new name has to be changed there
// too.
const QString kAcceptFunction = QStringLiteral("zrGreetingAccept");
const QString kNavigateFunction = QStringLiteral("zrGreetingNavigate");
const QString kScheme = QStringLiteral("https");
const QString kResourceRoot = QStringLiteral(":/");

// Runs in the capture phase, before the page's own handlers: a click outside a link or on the
// Start link accepts, a link with an address goes to the navigate call, the rest goes on.
const QString kClickScript = QStringLiteral(R"JS(
document.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0)
        return;
    var target = event.target;
    if (target && target.nodeType !== 1)
        target = target.parentElement;
    var link = target && target.closest ? target.closest("a") : null;
    var cancel = function () {
        event.preventDefault();
        event.stopImmediatePropagation();
    };
    if (!link) {
        cancel();
        window.zrGreetingAccept();
        return;
    }
    if (link.id === "zrGreetingAccept" || link.getAttribute("href") === "/ok") {
        cancel();
        window.zrGreetingAccept();
        return;
    }
    var address = link.href;
    if (address && String(address).length > 0) {
        cancel();
        window.zrGreetingNavigate(String(address));
    }
}, true);
)JS");

// Prefers the locale of the translation manager, so that the page follows the language of the
// application; without an application or a manager Qt's default locale decides.
QLocale applicationLocale()
{
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        if (const auto &manager = application->getTranslationManager())
            return manager->getLocale();
    }
    return QLocale();
}

} // namespace

ZrGreetingDialog::ZrGreetingDialog(QWidget *parent, Qt::WindowFlags flags)
    : ZrDialog(parent, flags)
    , m_layout(new ZrHBoxLayout(this))
    , m_webView(new ZrPlatformWebView(false, nullptr))
{
    m_webView->setShowInitializationStatusMessage(false);
    // The interceptor, the script and both functions are set up before navigate, so that the first
    // page loaded already has them.
    m_webView->addQtResourceInterceptor(kVirtualHostName, kResourceRoot, kScheme);
    m_webView->addInitScript(kClickScript);
    // The callbacks capture this, so they must not run once the dialog is gone.
    m_webView->bind(kAcceptFunction, [this](const std::string &arguments) { acceptFromScript(arguments); });
    m_webView->bind(kNavigateFunction, [this](const std::string &arguments) { navigateFromScript(arguments); });

    setFixedSize(ZrHighDpi::getDpiAdjustedSize(900, 500, this));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/ZrTest.ico")));
    setWindowTitle(tr("Corvella Roradi"));

    m_webView->navigate(ZrPlatformWebView::GetHostedResourceUrl(kVirtualHostName, PagePath(applicationLocale()), kScheme));

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The web view was created without a parent; the layout makes it a child of the dialog, which
    // then deletes it.
    m_layout->addWidget(m_webView);
    setLayout(m_layout);
    setFocusProxy(m_webView);
}

ZrGreetingDialog::~ZrGreetingDialog() = default;

// Only the language counts, not the country: Austrian German gets the German page, French the
// English one.
QString ZrGreetingDialog::PagePath(const QLocale &locale)
{
    return locale.language() == QLocale::German ? QStringLiteral("/html/ZrGreetingDialog_de.html")
                                                : QStringLiteral("/html/ZrGreetingDialog_en.html");
}

void ZrGreetingDialog::acceptFromScript(const std::string &arguments)
{
    Q_UNUSED(arguments);
    accept();
}

void ZrGreetingDialog::navigateFromScript(const std::string &arguments)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(arguments), &error);
    // The arguments arrive as the text of a JSON array. Anything else is logged and dropped, and
    // so is an empty array, which has no first element to read.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrGreetingDialog::navigateFromScript",
               QStringLiteral("Ignored: the arguments are no array with a first element"));
        return;
    }
    const QJsonValue first = document.array().first();
    // toString would turn a number or null into empty text, so other types are sorted out here,
    // where the log can name the reason.
    if (!first.isString()) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrGreetingDialog::navigateFromScript",
               QStringLiteral("Ignored: the first argument is no text"));
        return;
    }
    const QUrl url(first.toString(), QUrl::TolerantMode);
    // The script has already cancelled the click, so an address turned down here has no effect and
    // the greeting page stays.
    if (url.isValid() && !url.isEmpty() && GetUrlShouldBeOpenedExternally(url))
        OpenUrlExternally(url);
}

void ZrGreetingDialog::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Enter on the keypad carries KeypadModifier and would fail a test for no modifiers alone.
    // Ctrl+Return is not plain and goes on to QDialog.
    const bool plain = modifiers == Qt::NoModifier
                       || (event->key() == Qt::Key_Enter && modifiers == Qt::KeypadModifier);
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return;
        default:
            break;
        }
    }
    // Names QDialog and not the direct base class, so its handler is the one that runs for all
    // other keys.
    QDialog::keyPressEvent(event);
}
