// Value objects to and from JSON: 10,000 objects of 12 properties of mixed types through the
// base's generic conversion (a member-backed class) and through ZrValueObjectJson, against the
// same objects built or read key by key by hand. Every run serialises or parses the whole
// document. Also File::Write of a 10 MB JSON text against a plain QFile write, and against one
// synced to disk as QSaveFile's commit does before its rename.
#include "File.h"
#include "ZrFactoryType.h"
#include "ZrValueObjectJson.h"
#include "ZrValueObjectMeta.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include <unistd.h>

namespace {

// Length of the shared vector and so of the JSON array. The times reported are for the whole set;
// one object's share is the time divided by this number.
constexpr int kObjectCount = 10000;

// A value object with its values in C++ members; a property's tag names its member.
class Record : public ZrValueObjectBase
{
public:
    // These values are the tags in registerType() and the cases of both switches below. A new
    // property needs an entry here, a row in the registration and a case in the getter and the
    // setter; without the cases it ends at their fallback returns.
    enum Member { Id, Name, Price, Active, Created, Code, Quantity, Weight, Archived, Note, Category, City };

    // Defined further down because it passes kRecordType, which is declared only after the class.
    Record();

    int id = 0;
    QString name;
    double price = 0;
    bool active = false;
    // Goes through a double when read from JSON. A double holds whole numbers exactly up to 2^53,
    // and the largest value made in records(), 1700009999000, is far below that.
    qint64 created = 0;
    QString code;
    int quantity = 0;
    double weight = 0;
    bool archived = false;
    // Without a value there is no note, which differs from an empty note. The getter reports that
    // as Null, and byHand() leaves the key out.
    std::optional<QString> note;
    int category = 0;
    QString city;

    // Finds the member by the property's tag, so the JSON names appear only in the registration
    // and in the by-hand functions.
    QJsonValue getMetaPropertyValue(const ZrValueObjectMetaProperty &property) const override
    {
        switch (property.tag) {
        case Id: return id;
        case Name: return name;
        case Price: return price;
        case Active: return active;
        case Created: return created;
        case Code: return code;
        case Quantity: return quantity;
        case Weight: return weight;
        case Archived: return archived;
        // An absent note gives Null, a known property without a value, as opposed to the Undefined
        // below. Both branches are spelled as QJsonValue because a QString and the enum value have
        // no common type.
        case Note: return note ? QJsonValue(*note) : QJsonValue(QJsonValue::Null);
        case Category: return category;
        case City: return city;
        }
        // Reached only for a tag outside the enum.
        return QJsonValue(QJsonValue::Undefined);
    }

    // Returns true only if the member changed. A value of the wrong JSON type is not refused: Qt's
    // conversions turn it into 0, false or an empty string, and that is stored.
    bool setMetaPropertyValue(const ZrValueObjectMetaProperty &property, const QJsonValue &value) override
    {
        switch (property.tag) {
        case Id: return assign(id, value.toInt());
        case Name: return assign(name, value.toString());
        case Price: return assign(price, value.toDouble());
        case Active: return assign(active, value.toBool());
        // A number such as 1700000000000 does not fit an int, so toInt() could not carry it. The
        // cast back to qint64 also gives assign() the member's exact type.
        case Created: return assign(created, qint64(value.toDouble()));
        case Code: return assign(code, value.toString());
        case Quantity: return assign(quantity, value.toInt());
        case Weight: return assign(weight, value.toDouble());
        case Archived: return assign(archived, value.toBool());
        // Only a string fills the note. Null, Undefined and the other JSON types clear it, while
        // an empty string is kept as a note.
        case Note: return assign(note, value.isString() ? std::optional<QString>(value.toString()) : std::nullopt);
        case Category: return assign(category, value.toInt());
        case City: return assign(city, value.toString());
        }
        return false;
    }

private:
    // T is deduced from both parameters, so the value must have exactly the member's type.
    // Compares before writing: storing 5 over 5 writes nothing and returns false, storing 6 over 5
    // returns true.
    template <typename T>
    static bool assign(T &member, const T &value)
    {
        if (member == value)
            return false;
        member = value;
        return true;
    }
};

// Joins the registration, the constructor of Record and the ZrValueObjectJson objects made in
// readJson_ours(); all of them must use the same number.
constexpr int kRecordType = 910000;

} // namespace

// The anonymous namespace is closed around this because an explicit specialisation has to stand in
// a namespace that encloses its template.
template <>
struct ZrValueObjectMetaDefinition<Record>
{
    static void registerType()
    {
        // Each row ties a JSON key to the tag that both switches of Record use. The second value
        // has the property's type, hence 0.0 and not 0 for price and weight; note, the one
        // property that can be absent, has {}. The keys must match those in byHand() and
        // readByHand(), or the two sides would no longer handle the same document.
        ZrFactoryType::instance().registerValueObject(
            kRecordType, ZrValueObjectMeta(kRecordType, {{u"id", 0, {}, Record::Id},
                                                         {u"name", "", {}, Record::Name},
                                                         {u"price", 0.0, {}, Record::Price},
                                                         {u"active", false, {}, Record::Active},
                                                         {u"created", 0, {}, Record::Created},
                                                         {u"code", "", {}, Record::Code},
                                                         {u"quantity", 0, {}, Record::Quantity},
                                                         {u"weight", 0.0, {}, Record::Weight},
                                                         {u"archived", false, {}, Record::Archived},
                                                         {u"note", {}, {}, Record::Note},
                                                         {u"category", 0, {}, Record::Category},
                                                         {u"city", "", {}, Record::City}}));
    }
};

namespace {

Record::Record()
    : ZrValueObjectBase(kRecordType)
{
}

// The records every benchmark starts from; registered before the first object is made.
const std::vector<Record> &records()
{
    // A function-local static: the lambda runs on the first call only, and later calls return the
    // same const vector, so no benchmark can alter the data of the next.
    static const std::vector<Record> all = [] {
        ZrValueObjectMetaDefinition<Record>::registerType();
        // UTF-8 bytes written as escapes, decoded by fromUtf8() below. A hex escape takes in every
        // hex digit that follows it, so a name with a letter from a to f right after the escape
        // would have to be split into two literals.
        static const char *const cities[] = {"Berlin", "Hamburg", "M\xc3\xbcnchen", "K\xc3\xb6ln", "Wien"};
        std::vector<Record> list(kObjectCount);
        for (int i = 0; i < kObjectCount; ++i) {
            Record &r = list[size_t(i)];
            r.id = i;
            r.name = QStringLiteral("Article %1").arg(i);
            // Record 3 gets 0.75 + 0.99 = 1.74, so most prices have a fraction to print and parse.
            r.price = 0.25 * i + 0.99;
            r.active = i % 2 == 0;
            r.created = 1700000000000 + qint64(i) * 1000;
            // Padded with zeros to six digits: record 3 gives A-000021. The largest number, 9999 *
            // 7 = 69993, still fits the width.
            r.code = QStringLiteral("A-%1").arg(i * 7, 6, 10, QLatin1Char('0'));
            r.quantity = i % 100;
            r.weight = 1.5 + i % 13;
            r.archived = i % 5 == 0;
            // Records 0, 3, 6 and so on stay without a note, 3334 of the 10,000, so the absent
            // case is part of every run.
            if (i % 3 != 0)
                r.note = QStringLiteral("Note for %1").arg(i);
            r.category = i % 17;
            r.city = QString::fromUtf8(cities[i % 5]);
        }
        return list;
    }();
    return all;
}

// The order of the inserts does not show in the text, since QJsonObject keeps its keys sorted.
// That lets writeJson_ours() compare its output with this one byte for byte.
QJsonObject byHand(const Record &r)
{
    QJsonObject object;
    object.insert(QLatin1String("id"), r.id);
    object.insert(QLatin1String("name"), r.name);
    object.insert(QLatin1String("price"), r.price);
    object.insert(QLatin1String("active"), r.active);
    object.insert(QLatin1String("created"), r.created);
    object.insert(QLatin1String("code"), r.code);
    object.insert(QLatin1String("quantity"), r.quantity);
    object.insert(QLatin1String("weight"), r.weight);
    object.insert(QLatin1String("archived"), r.archived);
    // No note means no key, not a null. The comparison in writeJson_ours() holds only if the value
    // object's toJson() leaves it out too.
    if (r.note)
        object.insert(QLatin1String("note"), *r.note);
    object.insert(QLatin1String("category"), r.category);
    object.insert(QLatin1String("city"), r.city);
    return object;
}

// Uses the same conversions as Record's setter but assigns without comparing first. A missing key
// yields Undefined, which the conversions turn into 0, false or an empty string.
void readByHand(const QJsonObject &object, Record &r)
{
    r.id = object.value(QLatin1String("id")).toInt();
    r.name = object.value(QLatin1String("name")).toString();
    r.price = object.value(QLatin1String("price")).toDouble();
    r.active = object.value(QLatin1String("active")).toBool();
    r.created = qint64(object.value(QLatin1String("created")).toDouble());
    r.code = object.value(QLatin1String("code")).toString();
    r.quantity = object.value(QLatin1String("quantity")).toInt();
    r.weight = object.value(QLatin1String("weight")).toDouble();
    r.archived = object.value(QLatin1String("archived")).toBool();
    // Looked up once, because both its type and its text are needed.
    const QJsonValue note = object.value(QLatin1String("note"));
    r.note = note.isString() ? std::optional<QString>(note.toString()) : std::nullopt;
    r.category = object.value(QLatin1String("category")).toInt();
    r.city = object.value(QLatin1String("city")).toString();
}

// Shared by both sides, so the cost of producing the text is the same in each pair.
QByteArray serialise(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Built with byHand(), so the input of the parse benchmarks does not depend on the conversion they
// measure.
const QByteArray &document()
{
    static const QByteArray text = [] {
        QJsonArray array;
        for (const Record &r : records())
            array.append(byHand(r));
        return serialise(array);
    }();
    return text;
}

// About 10 MB of JSON text.
const QByteArray &bigText()
{
    static const QByteArray text = [] {
        QByteArray bytes;
        // Appends whole documents until the size is reached, then left() cuts to exactly
        // 10,000,000 bytes. Several arrays in a row with a cut end are not valid JSON, so this
        // text is for writing only and cannot be parsed.
        while (bytes.size() < 10 * 1000 * 1000)
            bytes += document();
        return bytes.left(10 * 1000 * 1000);
    }();
    return text;
}

// Builds the shared data outside the timed loops.
void prepare()
{
    // Registers the type as well, which every use of kRecordType below relies on. Each of the
    // three calls does its work once per process and afterwards only returns a reference.
    records();
    document();
    bigText();
}

void writeMembers_ours(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        QJsonArray array;
        // Record has no toJson() of its own, so the base class's version runs and can reach the
        // members only through the virtual getter.
        for (const Record &r : records())
            array.append(r.toJson());
        benchmark::DoNotOptimize(serialise(array));
    }
}

void writeJson_ours(benchmark::State &state)
{
    prepare();
    std::vector<ZrValueObjectJson> objects;
    // The conversion from Record happens here, before the timing, so the loop measures toJson()
    // and the serialising alone.
    for (const Record &r : records())
        objects.emplace_back(r);
    // Checks once, untimed, that the result equals the by-hand document. After SkipWithError() the
    // timed loop below runs no iteration, so a differing result never yields a time.
    if (serialise([&] {
            QJsonArray array;
            for (const ZrValueObjectJson &object : objects)
                array.append(object.toJson());
            return array;
        }()) != document())
        state.SkipWithError("documents differ");
    for (auto _ : state) {
        QJsonArray array;
        for (const ZrValueObjectJson &object : objects)
            array.append(object.toJson());
        benchmark::DoNotOptimize(serialise(array));
    }
}

void write_reference(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        QJsonArray array;
        for (const Record &r : records())
            array.append(byHand(r));
        benchmark::DoNotOptimize(serialise(array));
    }
}

void readMembers_ours(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        // Parsing the text is part of the timing in all four read benchmarks, so it weighs equally
        // on both sides of a pair.
        const QJsonArray array = QJsonDocument::fromJson(document()).array();
        // New default objects in each iteration, so the setter compares with defaults and not with
        // the values of the previous round.
        std::vector<Record> read(size_t(array.size()));
        for (int i = 0; i < array.size(); ++i)
            read[size_t(i)].applyFromJson(array.at(i).toObject());
        benchmark::DoNotOptimize(read.data());
    }
}

// The JSON-backed object's by-hand counterpart: every key read into an object of its own.
void readJson_reference(benchmark::State &state)
{
    prepare();
    static const QLatin1String keys[] = {
        QLatin1String("id"),       QLatin1String("name"),   QLatin1String("price"),    QLatin1String("active"),
        QLatin1String("created"),  QLatin1String("code"),   QLatin1String("quantity"), QLatin1String("weight"),
        QLatin1String("archived"), QLatin1String("note"),   QLatin1String("category"), QLatin1String("city")};
    for (auto _ : state) {
        const QJsonArray array = QJsonDocument::fromJson(document()).array();
        std::vector<QJsonObject> read;
        read.reserve(size_t(array.size()));
        for (const QJsonValue &value : array) {
            const QJsonObject source = value.toObject();
            QJsonObject object;
            for (const QLatin1String &key : keys) {
                // Looks for the key instead of calling value(), so a missing note stays missing
                // and is not inserted as a null.
                const auto it = source.constFind(key);
                if (it != source.constEnd())
                    object.insert(key, it.value());
            }
            read.push_back(object);
        }
        benchmark::DoNotOptimize(read.data());
    }
}

void readJson_ours(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const QJsonArray array = QJsonDocument::fromJson(document()).array();
        std::vector<ZrValueObjectJson> read;
        read.reserve(size_t(array.size()));
        for (const QJsonValue &value : array) {
            // Starts from the type number alone, then fills the object in place. The type must be
            // registered by now, which prepare() has done through records().
            read.emplace_back(kRecordType);
            read.back().applyFromJson(value.toObject());
        }
        benchmark::DoNotOptimize(read.data());
    }
}

// Same steps as readMembers_ours(), with readByHand() in place of applyFromJson(), so the
// difference is the cost of the generic conversion.
void read_reference(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        const QJsonArray array = QJsonDocument::fromJson(document()).array();
        std::vector<Record> read(size_t(array.size()));
        for (int i = 0; i < array.size(); ++i)
            readByHand(array.at(i).toObject(), read[size_t(i)]);
        benchmark::DoNotOptimize(read.data());
    }
}

void fileWrite_ours(benchmark::State &state)
{
    prepare();
    QTemporaryDir folder;
    const QString path = folder.filePath("data.json");
    File::Write(path, bigText()); // the target exists, as for the reference's later rounds
    for (auto _ : state) {
        if (!File::Write(path, bigText()))
            state.SkipWithError("write failed");
    }
    // Adds the throughput in bytes per second to the report.
    state.SetBytesProcessed(int64_t(state.iterations()) * bigText().size());
}

void fileWrite_reference(benchmark::State &state)
{
    prepare();
    QTemporaryDir folder;
    const QString path = folder.filePath("data.json");
    for (auto _ : state) {
        // Made anew in each round, so opening, which empties the existing file, and closing in the
        // destructor are both timed.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bigText()) != bigText().size())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bigText().size());
}

// The same write made durable as QSaveFile's commit makes it: flushed and synced to disk.
void fileWriteSynced_reference(benchmark::State &state)
{
    prepare();
    QTemporaryDir folder;
    const QString path = folder.filePath("data.json");
    for (auto _ : state) {
        QFile file(path);
        // flush() has to come before fsync(): it hands QFile's own buffer to the system, and
        // fsync() only syncs what the system already has. A short write counts as a failure too.
        if (!file.open(QIODevice::WriteOnly) || file.write(bigText()) != bigText().size() || !file.flush()
            || ::fsync(file.handle()) != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bigText().size());
}

} // namespace

BENCHMARK(writeMembers_ours)->Name("ToJsonMembers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(write_reference)->Name("ToJsonMembers/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(writeJson_ours)->Name("ToJsonValueObjectJson/ours")->Unit(benchmark::kMillisecond);
// The same function as two lines above under a second name, so that each pair has its own
// reference in the report.
BENCHMARK(write_reference)->Name("ToJsonValueObjectJson/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(readMembers_ours)->Name("ApplyFromJsonMembers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(read_reference)->Name("ApplyFromJsonMembers/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(readJson_ours)->Name("ApplyFromJsonValueObjectJson/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(readJson_reference)->Name("ApplyFromJsonValueObjectJson/reference")->Unit(benchmark::kMillisecond);
// Measured in wall time, because waiting for the disk uses no CPU time; MinTime asks for at least
// two seconds of iterations.
BENCHMARK(fileWrite_ours)->Name("FileWrite/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(fileWrite_reference)->Name("FileWrite/reference")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(fileWrite_ours)->Name("FileWriteSynced/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(fileWriteSynced_reference)->Name("FileWriteSynced/reference")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
