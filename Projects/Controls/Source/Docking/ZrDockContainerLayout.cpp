/*
 * Wraps a root splitter or tab widget in a margin-free layout, builds a parallel preview widget,
 * and turns the arrangement into JSON and back. Saving and loading both walk the widget tree with
 * findChildren() and match entries by object name, so names must be set before either runs and
 * stay the same between them. The JSON has one member per named splitter and one "placeholder"
 * object with a "<name>_visible" flag per placeholder. Dock counts are passed on to whichever root
 * was given.
 */
#include "ZrDockContainerLayout.h"

#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrVBoxLayout.h"

#include <QDebug>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// Null, {} and [] count as empty. Strings, numbers and booleans do not; for splitter values they
// are judged by the bytes they decode to.
bool isEmptyValue(const json &value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

// The member of an object, null for anything else.
json memberOf(const json &value, const std::string &key)
{
    // The null result lets lookups be chained: with no entry for a splitter, asking that null for
    // "state" gives null again instead of throwing.
    if (value.is_object()) {
        const auto found = value.find(key);
        if (found != value.end())
            return *found;
    }
    return json();
}

// A stored splitter value: its JSON text read as Base64, other characters skipped.
QByteArray decodeSplitterValue(const json &value)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(value.dump()));
}

} // namespace

ZrDockContainerLayout::ZrDockContainerLayout(ZrDockContainerSplitter *rootSplitter)
    : m_rootSplitter(rootSplitter)
{
    // The root must not be null, as its preview is fetched at once.
    setRoot(rootSplitter, rootSplitter->preview());
}

ZrDockContainerLayout::ZrDockContainerLayout(ZrDockContainerTabWidget *rootTabWidget)
    : m_rootTabWidget(rootTabWidget)
{
    setRoot(rootTabWidget, rootTabWidget->preview());
}

ZrDockContainerLayout::~ZrDockContainerLayout()
{
    // The preview is created without a parent. If a widget that adopted it has already deleted it,
    // the QPointer is null and the delete does nothing.
    delete m_previewWidget.data();
}

void ZrDockContainerLayout::setRoot(QWidget *root, QWidget *rootPreview)
{
    auto *layout = new ZrVBoxLayout(this);
    layout->setDpiAwareContentsMargins(0, 0, 0, 0);
    // Makes the root a child of this widget, which is what lets findChildren() reach its splitters
    // and placeholders.
    layout->addWidget(root);

    m_previewWidget = new QWidget;
    auto *previewLayout = new ZrVBoxLayout(m_previewWidget);
    previewLayout->setDpiAwareContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(rootPreview);
}

QString ZrDockContainerLayout::name() const
{
    return m_displayName;
}

void ZrDockContainerLayout::setName(const QString &name)
{
    m_displayName = name;
}

ZrDockContainerSplitter *ZrDockContainerLayout::splitter() const
{
    return m_rootSplitter;
}

ZrDockContainerTabWidget *ZrDockContainerLayout::tabWidget() const
{
    return m_rootTabWidget;
}

QWidget *ZrDockContainerLayout::preview() const
{
    return m_previewWidget;
}

int ZrDockContainerLayout::countDocksRecursive() const
{
    if (m_rootSplitter)
        return m_rootSplitter->countDocksRecursive();
    // Counts every tab, hidden ones included; the visible count below leaves that choice to the
    // tab widget.
    if (m_rootTabWidget)
        return m_rootTabWidget->count();
    return 0;
}

int ZrDockContainerLayout::countVisibleDocksRecursive() const
{
    if (m_rootSplitter)
        return m_rootSplitter->countVisibleDocksRecursive();
    if (m_rootTabWidget)
        return m_rootTabWidget->countVisibleDocksRecursive();
    return 0;
}

void ZrDockContainerLayout::showEvent(QShowEvent *) { }

void ZrDockContainerLayout::hideEvent(QHideEvent *) { }

QString ZrDockContainerLayout::settings() const
{
    qDebug() << "ZrDockContainerLayout::settings" << objectName();
    return calculateSettings();
}

QString ZrDockContainerLayout::calculateSettings() const
{
    qDebug() << "ZrDockContainerLayout::calculateSettings" << objectName();
    if (objectName().isEmpty())
        return QString();
    json layout = json::object();
    for (ZrDockContainerSplitter *splitter : findChildren<ZrDockContainerSplitter *>()) {
        // Without a name there is no key to store the splitter under; loading skips the same ones.
        if (splitter->objectName().isEmpty())
            continue;
        json value = json::object();
        value["state"] = splitter->saveState().toBase64().toStdString();
        value["geometry"] = splitter->saveGeometry().toBase64().toStdString();
        qDebug() << "ZrDockContainerLayout::calculateSettings" << splitter->objectName()
                 << QString::fromStdString(value.dump());
        layout[splitter->objectName().toStdString()] = value;
    }
    json placeholders = json::object();
    for (ZrDockContainerPlaceholder *placeholder : findChildren<ZrDockContainerPlaceholder *>()) {
        qDebug() << "ZrDockContainerLayout::calculateSettings" << placeholder->objectName()
                 << placeholder->dockVisible() << placeholder->dockVisibleToParent();
        // Outside a tab widget, a recorded dock counts as visible only while its window is shown
        // too, so the moment of saving decides what is stored. Within a tab widget the tab's own
        // visibility counts, so a background tab is still saved as visible.
        placeholders[(placeholder->objectName() + QStringLiteral("_visible")).toStdString()]
            = placeholder->dockVisible();
    }
    // Written last, so a splitter named "placeholder" would lose its entry to this one; names of
    // the form "splitter_<n>" cannot clash.
    layout["placeholder"] = placeholders;
    return QString::fromStdString(layout.dump());
}

bool ZrDockContainerLayout::setSettings(const QString &text)
{
    qDebug() << "ZrDockContainerLayout::setSettings" << objectName();
    const json value = json::parse(text.toStdString());
    if (!value.is_object())
        return false;

    // Each splitter is restored as soon as its own entry passes the checks. A false result
    // therefore leaves the splitters before the failing one already changed, and no placeholder
    // touched.
    for (ZrDockContainerSplitter *splitter : findChildren<ZrDockContainerSplitter *>()) {
        if (splitter->objectName().isEmpty())
            continue;
        const json stored = memberOf(value, splitter->objectName().toStdString());
        const json state = memberOf(stored, "state");
        const json geometry = memberOf(stored, "geometry");
        if (isEmptyValue(state) || isEmptyValue(geometry))
            return false;
        const QByteArray stateBytes = decodeSplitterValue(state);
        const QByteArray geometryBytes = decodeSplitterValue(geometry);
        if (stateBytes.isEmpty() || geometryBytes.isEmpty())
            return false;
        splitter->restoreGeometry(geometryBytes);
        splitter->restoreState(stateBytes);
        qDebug() << "ZrDockContainerLayout::setSettings" << splitter->objectName()
                 << QString::fromStdString(stored.dump());
    }

    const json placeholders = memberOf(value, "placeholder");
    // Stored text without visibility flags still succeeds: the splitters are restored and the
    // docks keep their present visibility.
    if (isEmptyValue(placeholders))
        return true;
    for (auto it = placeholders.begin(); it != placeholders.end(); ++it) {
        qDebug() << "ZrDockContainerLayout::setSettings" << QString::fromStdString(it.key())
                 << it.value().get<bool>();
    }
    // Goes by the placeholders that exist, so stored flags for other names have no effect, while
    // each existing placeholder needs its own flag.
    for (ZrDockContainerPlaceholder *placeholder : findChildren<ZrDockContainerPlaceholder *>()) {
        const std::string key
            = (placeholder->objectName() + QStringLiteral("_visible")).toStdString();
        const bool visible = memberOf(placeholders, key).get<bool>();
        // Works with or without a recorded dock: without one the flag is only remembered, and the
        // next save writes it out again.
        placeholder->setDockVisible(visible);
        qDebug() << "ZrDockContainerLayout::setSettings" << QString::fromStdString(key) << visible
                 << placeholder->objectName() << placeholder->hasDockWidget()
                 << placeholder->dockVisible();
    }
    return true;
}
