/*
 * Lays out a toolbar for an item view from left to right: start buttons, search fields, a center
 * QToolBar, then end buttons against the far edge. The search methods share createSearch(), which
 * turns typing into the toolbar's searchTermChanged and filterChanged signals. With addSearch()
 * and addSearchWithTargets() the filtering is left to whoever listens, whereas addInMemorySearch()
 * also drives a given proxy model directly. The item view passed in must exist when the toolbar is
 * built, because signals are connected to it at once.
 */
#include "ZrItemViewToolbar.h"

#include "ZrHBoxLayout.h"
#include "ZrHeaderSelectionComboBox.h"
#include "ZrHighDpi.h"
#include "ZrItemView.h"
#include "ZrModernGridsObservableSortFilterProxyModelExtension.h"
#include "ZrSearchInput.h"
#include "ZrToolbarButton.h"
#include "ZrUpDownKeyPressForwarder.h"

#include <QComboBox>
#include <QSortFilterProxyModel>
#include <QToolBar>

struct ZrItemViewToolbar::Private
{
    ZrItemView *itemView = nullptr;
    ZrHBoxLayout *startArea = nullptr;
    ZrHBoxLayout *searchArea = nullptr;
    QToolBar *centerToolbar = nullptr;
    ZrHBoxLayout *endArea = nullptr;
};

namespace {

// The layout has no parent yet; addLayout() in the constructor hands it to the toolbar's main
// layout.
ZrHBoxLayout *newArea()
{
    auto *area = new ZrHBoxLayout;
    area->setMargin(ZrHighDpi::getDpiAdjustedMargin(0, area));
    area->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, area));
    return area;
}

} // namespace

ZrItemViewToolbar::ZrItemViewToolbar(ZrItemView *itemView, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->itemView = itemView;
    // Filtering can hide the selected row, so the view is asked to select its first row if nothing
    // is selected any more.
    connect(this, &ZrItemViewToolbar::filterChanged, itemView, &ZrItemView::selectFirstIfNoneSelected);
    d->startArea = newArea();
    d->searchArea = newArea();
    d->endArea = newArea();
    d->centerToolbar = new QToolBar(this);
    d->centerToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->centerToolbar->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(25, this));
    // The first arg() fills the spacing and the second the button width: scaled values of 7 and 23
    // give "spacing: 7px" and "max-width: 23px".
    d->centerToolbar->setStyleSheet(QString("QToolBar { border: 0px; spacing: %1px } QToolButton { max-width: %2px; }")
                                        .arg(ZrHighDpi::getDpiAdjustedSpacing(7, this))
                                        .arg(ZrHighDpi::getDpiAdjustedSpacing(23, this)));
    auto *layout = new ZrHBoxLayout(this);
    layout->setMargin(ZrHighDpi::getDpiAdjustedMargin(0, layout));
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, layout));
    layout->addLayout(d->startArea);
    layout->addLayout(d->searchArea);
    layout->addWidget(d->centerToolbar);
    // Takes up the spare width, which pushes the end area to the far side.
    layout->addStretch();
    layout->addLayout(d->endArea);
}

ZrItemViewToolbar::~ZrItemViewToolbar() = default;

void ZrItemViewToolbar::addActionAtStart(QAction *action)
{
    d->startArea->addWidget(new ZrToolbarButton(action, this));
}

void ZrItemViewToolbar::addActionAtEnd(QAction *action)
{
    d->endArea->addWidget(new ZrToolbarButton(action, this));
}

void ZrItemViewToolbar::addActionAtCenter(QAction *action)
{
    // QToolBar creates the button itself here, so the icon-only style set in the constructor
    // applies, unlike the ZrToolbarButton objects at both ends.
    d->centerToolbar->addAction(action);
}

void ZrItemViewToolbar::addWidgetAtCenter(QWidget *widget)
{
    d->centerToolbar->addWidget(widget);
}

ZrSearchInput *ZrItemViewToolbar::createSearch()
{
    auto *search = new ZrSearchInput(this);
    new ZrUpDownKeyPressForwarder(search, d->itemView);
    // Qt calls direct connections in the order they were made, so searchTermChanged goes out
    // before filterChanged, and the view looks for a missing selection after listeners have had
    // the new term.
    connect(search, &ZrSearchInput::searchChanged, this, &ZrItemViewToolbar::searchTermChanged);
    connect(search, &ZrSearchInput::searchChanged, this, &ZrItemViewToolbar::filterChanged);
    // Giving focus to the toolbar puts it in the search field; if several searches are added, the
    // last one created gets it.
    setFocusProxy(search);
    return search;
}

ZrSearchInput *ZrItemViewToolbar::addSearch()
{
    ZrSearchInput *search = createSearch();
    d->searchArea->addWidget(search);
    return search;
}

void ZrItemViewToolbar::addSearchWithTargets(QAbstractItemModel *targets)
{
    ZrSearchInput *search = createSearch();
    auto *comboBox = new QComboBox(this);
    comboBox->setModel(targets);
    // Connected after setModel(), so the entry the combo box selects by itself at that point is
    // not reported as a change of target.
    connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ZrItemViewToolbar::targetSelectionIndexToModelIndex);
    d->searchArea->addWidget(search);
    d->searchArea->addWidget(comboBox);
}

void ZrItemViewToolbar::targetSelectionIndexToModelIndex(int index)
{
    // Relies on sender(), so it works only as a slot triggered by a combo box; a direct call finds
    // none and returns.
    auto *comboBox = qobject_cast<QComboBox *>(sender());
    if (!comboBox)
        return;
    // The combo box position is used as a row in column 0 of its model, so choosing the third
    // entry emits the index of row 2.
    emit searchTargetChanged(comboBox->model()->index(index, 0));
}

void ZrItemViewToolbar::addInMemorySearch(QSortFilterProxyModel *proxy, std::optional<int> targetRole)
{
    ZrSearchInput *search = createSearch();
    auto *comboBox = new ZrHeaderSelectionComboBox(this);
    if (targetRole)
        comboBox->setSource(*targetRole, proxy);
    else
        comboBox->setSource(proxy);
    // When the view gets another model, the column chooser is given that model, while the filter
    // below stays on the proxy passed in.
    connect(d->itemView, &ZrItemView::modelChanged, comboBox,
            qOverload<QAbstractItemModel *>(&ZrHeaderSelectionComboBox::setSource));
    auto *extension = new ZrModernGrids::ObservableSortFilterProxyModelExtension(proxy, proxy);
    connect(extension, &ZrModernGrids::ObservableSortFilterProxyModelExtension::filterActiveChanged, this,
            &ZrItemViewToolbar::filterActivated);
    // Text and column reach the proxy separately: typing sets the fixed string, and the combo box
    // sets which column it is matched against.
    connect(search, &ZrSearchInput::searchChanged, extension,
            &ZrModernGrids::ObservableSortFilterProxyModelExtension::setFilterFixedString);
    connect(comboBox, &ZrHeaderSelectionComboBox::keyColumnChanged, extension,
            &ZrModernGrids::ObservableSortFilterProxyModelExtension::setFilterKeyColumn);
    d->searchArea->addWidget(search);
    d->searchArea->addWidget(comboBox);
}

void ZrItemViewToolbar::focusSearch()
{
    // Takes the first search field in the area and skips the combo boxes beside it; without a
    // search field nothing happens.
    for (int i = 0; i < d->searchArea->count(); ++i) {
        if (auto *search = qobject_cast<ZrSearchInput *>(d->searchArea->itemAt(i)->widget())) {
            search->selectSearch();
            return;
        }
    }
}
