/*
 * Builds one level of a nested dock layout and a matching miniature of it. The adding methods
 * record an entry in m_childEntries and put the widget into the splitter, while a frame or the
 * child's own preview goes into the preview's box layout with the same stretch. The counting
 * methods and the area lookup read the entries; the preview size reads the splitter's widgets.
 * Area entries have no widget, so positions in the two lists need not match.
 */
#include "ZrDockContainerSplitter.h"

#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrLayoutedDockContainerBuilder.h"
#include "ZrLayoutedTabWidgetBuilder.h"

#include <QBoxLayout>
#include <QFrame>

ZrDockContainerSplitter::ZrDockContainerSplitter(Qt::Orientation orientation)
    : QSplitter(orientation)
    , m_previewWidget(new QWidget)
{
    m_previewWidget->setContentsMargins(0, 0, 0, 0);
    // The box runs along the splitter's own axis, so the frames follow the direction of the real
    // children. addPlaceholder and addNode cast the preview's layout to QBoxLayout and rely on
    // this one being installed.
    auto *layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight
                                                                : QBoxLayout::TopToBottom,
                                  m_previewWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
}

// Inside a parent's preview this one is deleted by Qt's parent-child rule and the QPointer then
// reads null, so neither order of destruction deletes it twice.
ZrDockContainerSplitter::~ZrDockContainerSplitter()
{
    // A preview not taken into a parent's preview has no other owner.
    if (m_previewWidget && !m_previewWidget->parent())
        delete m_previewWidget.data();
}

void ZrDockContainerSplitter::addPlaceholder(ZrDockContainerPlaceholder *placeholder, int stretch)
{
    ChildEntry entry;
    entry.kind = ChildEntry::Placeholder;
    entry.placeholder = placeholder;
    m_childEntries << entry;
    addWidget(placeholder);
    // Only the stretch along the splitter's axis changes; the rest of the policy stays as the
    // placeholder had it.
    QSizePolicy policy = placeholder->sizePolicy();
    if (orientation() == Qt::Horizontal)
        policy.setHorizontalStretch(stretch);
    else
        policy.setVerticalStretch(stretch);
    placeholder->setSizePolicy(policy);
    auto *frame = new QFrame;
    frame->setLineWidth(1);
    frame->setFrameStyle(QFrame::Box);
    // Adding the frame to the layout makes the preview widget its parent, which deletes it.
    static_cast<QBoxLayout *>(m_previewWidget->layout())->addWidget(frame, stretch);
}

void ZrDockContainerSplitter::addHorizontalLayout(const ZrLayoutedDockContainerBuilder &builder,
                                                  int stretch)
{
    addNode(ChildEntry::HorizontalLayout, builder.splitter(), builder.preview(), stretch);
}

void ZrDockContainerSplitter::addVerticalLayout(const ZrLayoutedDockContainerBuilder &builder,
                                                int stretch)
{
    addNode(ChildEntry::VerticalLayout, builder.splitter(), builder.preview(), stretch);
}

void ZrDockContainerSplitter::addHorizontalTabLayout(const ZrLayoutedTabWidgetBuilder &builder,
                                                     int stretch)
{
    addNode(ChildEntry::TabLayout, builder.tabWidget(), builder.preview(), stretch);
}

// Shared tail of the three layout adders. The kind must match the real type of node, because it
// picks the static_cast. Only the pointer for that kind is set and the others stay null, so a
// reader of the entry has to check kind first.
void ZrDockContainerSplitter::addNode(ChildEntry::Kind kind, QWidget *node, QWidget *nodePreview,
                                      int stretch)
{
    ChildEntry entry;
    entry.kind = kind;
    if (kind == ChildEntry::TabLayout)
        entry.tabWidget = static_cast<ZrDockContainerTabWidget *>(node);
    else
        entry.splitter = static_cast<ZrDockContainerSplitter *>(node);
    m_childEntries << entry;
    addWidget(node);
    // The index comes from the splitter, since area entries in m_childEntries would shift a
    // position taken from there.
    setStretchFactor(indexOf(node), stretch);
    // Reparents the child's preview into this one, after which the child's destructor leaves it
    // alone.
    static_cast<QBoxLayout *>(m_previewWidget->layout())->addWidget(nodePreview, stretch);
}

// Records the area and moves nothing; getMainWindowArea gives it back later. Repeating a name adds
// a second entry that the lookup does not reach.
void ZrDockContainerSplitter::moveNamedWidgetToMainWindowArea(const QString &name,
                                                              Qt::DockWidgetArea area)
{
    ChildEntry entry;
    entry.kind = ChildEntry::MainWindowArea;
    entry.name = name;
    entry.area = area;
    m_childEntries << entry;
}

// Searches this level's entries, not those of nested splitters, and the first match wins. A name
// not recorded here gives NoDockWidgetArea.
Qt::DockWidgetArea ZrDockContainerSplitter::getMainWindowArea(const QString &name) const
{
    for (const ChildEntry &entry : m_childEntries) {
        if (entry.kind == ChildEntry::MainWindowArea && entry.name == name)
            return entry.area;
    }
    return Qt::NoDockWidgetArea;
}

// Counts places, not docks present: a placeholder counts even while empty, and a tab widget counts
// with its hidden tabs. Two placeholders plus a nested splitter holding a three-tab widget give 2
// + 3 = 5.
int ZrDockContainerSplitter::countDocksRecursive() const
{
    int count = 0;
    for (const ChildEntry &entry : m_childEntries) {
        switch (entry.kind) {
        case ChildEntry::Placeholder:
            ++count;
            break;
        case ChildEntry::MainWindowArea:
            break;
        case ChildEntry::VerticalLayout:
        case ChildEntry::HorizontalLayout:
            count += entry.splitter->countDocksRecursive();
            break;
        case ChildEntry::TabLayout:
            count += entry.tabWidget->count();
            break;
        }
    }
    return count;
}

int ZrDockContainerSplitter::countVisibleDocksRecursive() const
{
    int count = 0;
    for (const ChildEntry &entry : m_childEntries) {
        switch (entry.kind) {
        case ChildEntry::Placeholder:
            // An empty placeholder has no dock to ask, so hasDockWidget comes first. isVisible is
            // also false when an ancestor is hidden, whereas the tab branch counts visible tabs
            // even if the tab widget itself is hidden.
            if (entry.placeholder->hasDockWidget() && entry.placeholder->dockWidget()->isVisible())
                ++count;
            break;
        case ChildEntry::MainWindowArea:
            break;
        case ChildEntry::VerticalLayout:
        case ChildEntry::HorizontalLayout:
            count += entry.splitter->countVisibleDocksRecursive();
            break;
        case ChildEntry::TabLayout:
            count += entry.tabWidget->countVisibleDocksRecursive();
            break;
        }
    }
    return count;
}

const QList<ZrDockContainerSplitter::ChildEntry> &ZrDockContainerSplitter::childEntries() const
{
    return m_childEntries;
}

QWidget *ZrDockContainerSplitter::preview() const
{
    return m_previewWidget;
}

// Take a horizontal splitter with two placeholders and a nested vertical one of three: the nested
// need is (0, 3), so the width becomes 1 + 1 + 1 = 3 and the height max(0, 3) = 3. Placeholders
// add nothing across the axis, so two of them alone give (2, 0).
QSize ZrDockContainerSplitter::previewNeedSize() const
{
    QSize need(0, 0);
    const bool horizontal = orientation() == Qt::Horizontal;
    for (int i = 0; i < count(); ++i) {
        QWidget *child = widget(i);
        if (qobject_cast<ZrDockContainerPlaceholder *>(child)) {
            if (horizontal)
                need.rwidth() += 1;
            else
                need.rheight() += 1;
        } else if (auto *nested = qobject_cast<ZrDockContainerSplitter *>(child)) {
            const QSize nestedNeed = nested->previewNeedSize();
            if (horizontal) {
                need.rwidth() += 1;
                need.setHeight(qMax(need.height(), nestedNeed.height()));
            } else {
                need.rheight() += 1;
                need.setWidth(qMax(need.width(), nestedNeed.width()));
            }
        }
    }
    return need;
}

void ZrDockContainerSplitter::setup() { }
