/*
 * Checks the four columns that show who created and last changed a row's item, and when. Each
 * column gets a callable that turns the row item into a whole record or into a single value; the
 * tests build a list model from these columns and read its cells, headers and hidden flags. A
 * second test installs a recording translator while the columns are constructed, to pin down which
 * caption is looked up in which context and at what moment.
 */
#include "ZrModernGridsTestSupport.h"
#include "ZrObservableTestList.h"

#include "ZrModernGridsDateAndUserSpecs.h"
#include "ZrModernGridsItemViewColumnDefaults.h"
#include "ZrObservableListModelBuilder.h"
#include "ZrUserWithAliasAndName.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QTranslator>
#include <QTreeView>

using namespace ZrModernGrids;

namespace {

using User = std::optional<std::shared_ptr<const ZrUserWithAliasAndName>>;

// Answers every caption in the four bookkeeping contexts, and records what it was asked.
class RecordingTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded nothing counts as empty. This one answers from code, so it
    // reports otherwise.
    bool isEmpty() const override { return false; }
    // A null string means "no translation here", and Qt then falls back to other translators or
    // the source text. In a matching context "User created" becomes "T:User created", so a
    // translated caption is easy to tell from an untranslated one.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        asked.append(QString("%1/%2").arg(context, sourceText));
        return QString(context).endsWith("ColumnTranslation") ? QString("T:") + sourceText : QString();
    }
    // Mutable because translate() is const in QTranslator and still has to record its calls.
    mutable QStringList asked;
};

// The two moments differ in every date and time part except the year, so a column that shows the
// wrong one fails the comparison.
const QDateTime kCreated(QDate(2026, 1, 2), QTime(3, 4, 5));
const QDateTime kChanged(QDate(2026, 6, 7), QTime(8, 9, 10));

// Row items are keys into this table of bookkeeping records.
ZrCreateAndUpdateMetaData metaDataOf(const QVariant &item)
{
    // Wraps the user in the optional; a default constructed User() stands for no user at all. An
    // empty alias is a different case: that user exists and is shown by name only.
    const auto user = [](const QString &alias, const QString &name) -> User {
        return std::make_shared<const ZrUserWithAliasAndName>(1, alias, name);
    };
    switch (item.toInt()) {
    case 1:
        return ZrCreateAndUpdateMetaData(kCreated, kChanged, user("ab", "Anna Berg"), user("", "Carl Dahl"));
    // Key 2 ends up here: a record with a change date but neither a creation date nor users.
    default:
        return ZrCreateAndUpdateMetaData(QDateTime(), kChanged, User(), User());
    }
}

} // namespace

TEST_F(ZrModernGridsTest, DateAndUserColumnsShowTheBookkeepingRecord)
{
    // One counter is shared by the three callables below, so a single comparison later shows
    // whether any of them ran.
    int calls = 0;
    const MetaDataFunction counted = [&calls](const QVariant &item) {
        ++calls;
        return metaDataOf(item);
    };
    const DateFunction changed = [&calls](const QVariant &item) {
        ++calls;
        return metaDataOf(item).lastChangeDate;
    };
    const UserFunction creator = [&calls](const QVariant &item) {
        ++calls;
        return metaDataOf(item).userCreated;
    };
    ZrObservableTestList<QVariant> list({1, 2, QVariant()});
    QObject owner;
    // Columns 0 and 3 get the whole record and pick their part themselves, while columns 1 and 2
    // get a callable for just their value. Both ways of supplying data are thus covered in one
    // model.
    QAbstractItemModel *model
        = ZrObservableListModelBuilder::AModelFor(list.proxy(), &owner)
              .withColumns(QList<std::shared_ptr<Model>>({CreationDate(counted), std::make_shared<Decorator::LastChangeDate>(changed),
                                                          std::make_shared<Decorator::UserCreated>(creator),
                                                          UserLastChanged(counted)}))
              .build();
    const auto contract = ZrTest::expectModelContract(model);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal), QVariant("Creation date"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal), QVariant("Last change date"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal), QVariant("User created"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal), QVariant("User last changed"));

    // Row 0 holds key 1 and row 1 holds key 2. A user with an alias appears as "Anna Berg (ab)",
    // one without as "Carl Dahl", with no empty brackets. A missing date stays a null QDateTime,
    // while a missing user gives an invalid value.
    struct Case
    {
        int row;
        int column;
        QVariant value;
    } cases[] = {
        {0, 0, kCreated},
        {0, 1, kChanged},
        {0, 2, "Anna Berg (ab)"},
        {0, 3, "Carl Dahl"},
        {1, 0, QDateTime()},
        {1, 2, QVariant()},
        {1, 3, QVariant()},
    };
    for (const Case &c : cases) {
        const QVariant value = model->index(c.row, c.column).data();
        EXPECT_EQ(value, c.value) << c.row << "/" << c.column;
        // Compared separately because a null date and an invalid value both look empty, yet they
        // are different results for a cell.
        EXPECT_EQ(value.userType(), c.value.userType()) << c.row << "/" << c.column;
    }
    EXPECT_EQ(model->index(1, 0).data().userType(), int(QMetaType::QDateTime)); // also when null

    // A row without item: empty cells, no callable asked.
    const int before = calls;
    for (int column = 0; column < 4; ++column)
        EXPECT_FALSE(model->index(2, column).data().isValid()) << column;
    // The callables must not be handed the empty item, so the count has to stand still while the
    // four cells are read.
    EXPECT_EQ(calls, before);

    // The column defaults of a real view hide all four.
    QTreeView view;
    // The model has to be set first: the header has no sections to hide until the view knows its
    // columns.
    view.setModel(model);
    ItemViewColumnDefaults(model, 100).applyTo(&view);
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(view.header()->isSectionHidden(column)) << column;
    // The hidden flag comes from the model's header data and can be read without a view.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, ColumnHiddenRole), QVariant(true));
}

TEST_F(ZrModernGridsTest, DateAndUserCaptionsAreTranslatedInTheirOwnContexts)
{
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    translator.asked.clear(); // what the application itself asked on installing
    // Only the captions matter in this test, so the callables return empty values.
    const DateFunction date = [](const QVariant &) { return QDateTime(); };
    const UserFunction user = [](const QVariant &) { return User(); };
    // The columns must be constructed while the translator is installed, because that is when the
    // captions are looked up.
    const std::shared_ptr<Model> specs[] = {
        std::make_shared<Decorator::CreationDate>(date), std::make_shared<Decorator::LastChangeDate>(date),
        std::make_shared<Decorator::UserCreated>(user), std::make_shared<Decorator::UserLastChanged>(user)};
    QCoreApplication::removeTranslator(&translator);

    // Full equality also proves that each caption is asked for once and in the order of
    // construction.
    EXPECT_EQ(translator.asked, QStringList({"ZrCreationDateColumnTranslation/Creation date",
                                             "ZrLastChangeDateColumnTranslation/Last change date",
                                             "ZrUserCreatedColumnTranslation/User created",
                                             "ZrUserLastChangedColumnTranslation/User last changed"}));
    ZrObservableTestList<QVariant> list({1});
    QObject owner;
    QAbstractItemModel *model = ZrObservableListModelBuilder::AModelFor(list.proxy(), &owner)
                                    .withColumns(QList<std::shared_ptr<Model>>({specs[0], specs[3]}))
                                    .build();
    // Translated once, at construction: removing the translator changes nothing.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal), QVariant("T:Creation date"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal), QVariant("T:User last changed"));
}
