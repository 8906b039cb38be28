/*
 * Turns a log4cpp-style properties text into live log4cpp categories and appenders, and resolves
 * the file names, event log sources and program filters that such a text can hold. Configuration
 * runs in two phases. First the text is parsed, the appenders are built and a plan is made for
 * each category, with nothing live touched. Then, under a mutex, the previous configuration's
 * appenders are detached and deleted and the plans are applied. The new appenders are remembered
 * in a process-wide list so that the next configuration can free them.
 */
#include "ZrLogConfiguration.h"

#include "ZrEventLogAppender.h"
#include "ZrLogFileAppender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <log4cpp/AbortAppender.hh>
#include <log4cpp/BasicLayout.hh>
#include <log4cpp/Category.hh>
#include <log4cpp/Configurator.hh>
#include <log4cpp/OstreamAppender.hh>
#include <log4cpp/PassThroughLayout.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/SimpleLayout.hh>

#include <ctime>
#include <iostream>
#include <limits.h>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

const std::string kPlaceholder = "%corvella%";
// A "process" property with exactly this text counts as no filter, just like a missing one.
const std::string kNoFilter = "foobar";

// Carriage returns count as blanks, so text with Windows line ends parses the same. A string of
// blanks gives an empty result; past that check a non-blank exists, so the second search cannot
// fail.
std::string trim(const std::string &s)
{
    const char *blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Empty parts between separators are kept, which lets ", A" give an empty first part followed by
// "A". An empty string gives no parts at all, so callers must check before using front().
std::vector<std::string> split(const std::string &s, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(s);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(trim(part));
    return parts;
}

// log4cpp's properties syntax: "key = value" lines, "#" starts a comment, "${name}" is
// replaced by the environment variable or an earlier property, the first definition of a
// key wins, and the prefix "log4cpp." or "log4j." is dropped from keys.
class Properties
{
public:
    // Values are expanded while reading, so the order of lines matters: a reference sees only
    // properties stored by earlier lines, already expanded. For example "log4j.rootCategory =
    // INFO, A" is stored as "rootCategory" with the value "INFO, A".
    explicit Properties(const std::string &text)
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // The cut comes before the split, so a "#" inside a value also ends it.
            const size_t hash = line.find('#');
            if (hash != std::string::npos)
                line.erase(hash);
            // Only the first "=" splits the line, so a value may itself contain "=".
            const size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            std::string key = trim(line.substr(0, eq));
            const std::string value = substitute(trim(line.substr(eq + 1)));
            const size_t dot = key.find('.');
            const std::string prefix = key.substr(0, dot);
            if (dot != std::string::npos && (prefix == "log4cpp" || prefix == "log4j"))
                key.erase(0, dot + 1);
            // emplace leaves an existing entry alone; this is what makes the first definition win.
            m_values.emplace(key, value);
        }
    }

    std::optional<std::string> get(const std::string &key) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The fallback is for a missing key only; a key present with an empty value returns the empty
    // string, unlike getInt, which falls back for both.
    std::string getString(const std::string &key, const std::string &fallback) const
    {
        return get(key).value_or(fallback);
    }
    // Text that std::stol rejects, or a number too large for long, surfaces as a ConfigureFailure
    // naming the property.
    long getInt(const std::string &key, long fallback) const
    {
        const auto v = get(key);
        if (!v || v->empty())
            return fallback;
        try {
            return std::stol(*v);
        } catch (const std::exception &) {
            throw log4cpp::ConfigureFailure("Invalid number '" + *v + "' for property '" + key + "'");
        }
    }
    // The comparison is exact: "True", "1" or an empty value all read as false.
    bool getBool(const std::string &key, bool fallback) const
    {
        const auto v = get(key);
        return v ? *v == "true" : fallback;
    }

    // Keys below the prefix, with the prefix removed.
    std::vector<std::string> keysBelow(const std::string &prefix) const
    {
        std::vector<std::string> keys;
        // The map is sorted, so keys sharing a prefix lie next to each other, and the walk can
        // stop at the first one that differs.
        for (auto it = m_values.lower_bound(prefix);
             it != m_values.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            keys.push_back(it->first.substr(prefix.size()));
        }
        return keys;
    }

private:
    // The environment is asked before the stored properties, and a name known to neither expands
    // to nothing. Inserted text is not scanned again. Properties are looked up by their stored
    // key, thus without a "log4cpp." or "log4j." prefix.
    std::string substitute(const std::string &value) const
    {
        std::string result;
        size_t pos = 0;
        for (;;) {
            const size_t open = value.find("${", pos);
            const size_t close = open == std::string::npos ? open : value.find('}', open + 2);
            // Reached when no "${" is left or one has no closing brace; the rest is then copied
            // literally.
            if (close == std::string::npos) {
                result += value.substr(pos);
                return result;
            }
            result += value.substr(pos, open - pos);
            const std::string name = value.substr(open + 2, close - open - 2);
            if (const char *env = std::getenv(name.c_str()))
                result += env;
            else if (const auto it = m_values.find(name); it != m_values.end())
                result += it->second;
            pos = close + 1;
        }
    }

    std::map<std::string, std::string> m_values;
};

// Rewraps log4cpp's invalid_argument so that a bad priority name is reported as a ConfigureFailure
// saying where it was used.
int priorityValue(const std::string &name, const std::string &what)
{
    try {
        return log4cpp::Priority::getPriorityValue(name);
    } catch (const std::invalid_argument &) {
        throw log4cpp::ConfigureFailure("Invalid priority '" + name + "' for " + what);
    }
}

std::unique_ptr<log4cpp::Layout> makeLayout(const Properties &properties, const std::string &appender)
{
    const std::string key = "appender." + appender + ".layout";
    const auto type = properties.get(key);
    if (!type)
        throw log4cpp::ConfigureFailure("Missing layout property for appender '" + appender + "'");
    if (*type == "BasicLayout")
        return std::make_unique<log4cpp::BasicLayout>();
    if (*type == "SimpleLayout")
        return std::make_unique<log4cpp::SimpleLayout>();
    if (*type == "PassThroughLayout")
        return std::make_unique<log4cpp::PassThroughLayout>();
    if (*type == "PatternLayout") {
        auto layout = std::make_unique<log4cpp::PatternLayout>();
        if (const auto pattern = properties.get(key + ".ConversionPattern"))
            layout->setConversionPattern(*pattern);
        return layout;
    }
    throw log4cpp::ConfigureFailure("Unknown layout type '" + *type + "' for appender '" + appender + "'");
}

// Builds one appender from "appender.<name>" and the settings below it. The unique_ptr owns the
// object throughout, so a bad layout or threshold that throws does not leak it.
std::unique_ptr<log4cpp::Appender> makeAppender(const Properties &properties, const std::string &name,
                                                const QString &baseDirectory)
{
    const std::string prefix = "appender." + name;
    const std::string type = properties.getString(prefix, "");
    std::unique_ptr<log4cpp::Appender> appender;

    if (type == "FileAppender" || type == "RollingFileAppender" || type == "DailyRollingFileAppender") {
        ZrLogFileAppender::Settings settings;
        settings.fileName = ZrLogConfiguration::expandLogFileNamePlaceholder(
            properties.getString(prefix + ".fileName", "foobar"), baseDirectory);
        settings.append = properties.getBool(prefix + ".append", true);
        if (type == "FileAppender") {
            const std::string filter = properties.getString(prefix + ".process", kNoFilter);
            if (filter != kNoFilter)
                settings.programFilter = filter;
        } else if (type == "RollingFileAppender") {
            settings.kind = ZrLogFileAppender::Kind::RollingFile;
            settings.maxFileSize = static_cast<size_t>(
                properties.getInt(prefix + ".maxFileSize", 10 * 1024 * 1024));
            settings.maxBackupIndex = static_cast<unsigned>(properties.getInt(prefix + ".maxBackupIndex", 1));
        } else {
            settings.kind = ZrLogFileAppender::Kind::DailyRollingFile;
            settings.maxDaysKeep = static_cast<unsigned>(properties.getInt(prefix + ".maxDaysKeep", 0));
        }
        appender = std::make_unique<ZrLogFileAppender>(name, std::move(settings));
    } else if (type == "ConsoleAppender") {
        appender = std::make_unique<log4cpp::OstreamAppender>(name, &std::cout);
    } else if (type == "NTEventLogAppender") {
        appender = std::make_unique<ZrEventLogAppender>(
            name, ZrLogConfiguration::expandEventLogSource(properties.getString(prefix + ".source", "foobar")));
    } else if (type == "AbortAppender") {
        appender = std::make_unique<log4cpp::AbortAppender>(name);
    } else {
        throw log4cpp::ConfigureFailure("Appender '" + name + "' has unknown type '" + type + "'");
    }

    // setLayout takes ownership of the raw pointer, hence the release(). Appenders that need a
    // layout must have one configured, since makeLayout throws when the property is missing.
    if (appender->requiresLayout())
        appender->setLayout(makeLayout(properties, name).release());
    const std::string threshold = properties.getString(prefix + ".threshold", "");
    if (!threshold.empty())
        appender->setThreshold(priorityValue(threshold, "threshold of appender '" + name + "'"));
    return appender;
}

// What one category will get, worked out before anything live changes. An empty additivity leaves
// the category's current setting alone. The appender pointers are borrowed from the map in
// configure().
struct CategoryPlan
{
    std::string name; // empty for the root category
    std::optional<int> priority;
    std::vector<log4cpp::Appender *> appenders;
    std::optional<bool> additivity;
};

// Appenders made by the configuration. They stay alive until the next configuration replaces
// them; log4cpp's categories only refer to them, and log4cpp deletes those left at exit.
std::mutex s_mutex;
// Access it with s_mutex held. The vector is allocated once and not destroyed at exit, so it does
// not depend on the order of static destruction.
std::vector<log4cpp::Appender *> &activeAppenders()
{
    static auto *appenders = new std::vector<log4cpp::Appender *>;
    return *appenders;
}

// deleteFileAppender() has to run while the object still exists, so it comes before the delete.
// The appender must already be detached from the categories.
void deleteAppender(log4cpp::Appender *appender)
{
    if (auto *file = dynamic_cast<ZrLogFileAppender *>(appender))
        file->deleteFileAppender();
    delete appender;
}

} // namespace

// An empty directory name or an absent log.properties leaves the current configuration as it is; a
// file that exists but cannot be opened throws. The absolute directory also becomes the base for
// relative log file names.
void ZrLogConfiguration::configureFromDirectory(const QString &directory)
{
    if (directory.isEmpty())
        return;
    const QString dir = QDir(directory).absolutePath();
    QFile file(QDir(dir).filePath(QStringLiteral("log.properties")));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw log4cpp::ConfigureFailure("File " + file.fileName().toStdString() + " does not exist");
    configure(file.readAll().toStdString(), dir);
}

// A ConfigureFailure raised while parsing, building appenders or planning leaves the previous
// configuration in force, because the live categories are changed only after the lock is taken.
void ZrLogConfiguration::configure(const std::string &text, const QString &baseDirectory)
{
    const Properties properties(text);

    std::map<std::string, std::unique_ptr<log4cpp::Appender>> appenders;
    // Keys with a further dot are settings, not appenders: "appender.A" and "appender.A.layout"
    // come back as "A" and "A.layout", and only "A" is built.
    for (const std::string &key : properties.keysBelow("appender.")) {
        if (key.find('.') == std::string::npos)
            appenders[key] = makeAppender(properties, key, baseDirectory);
    }

    std::vector<CategoryPlan> plans;
    std::vector<std::pair<std::string, std::string>> categories;
    if (const auto root = properties.get("rootCategory"))
        categories.emplace_back(std::string(), *root);
    // Category names may contain dots, so there is no filter here: "category.net.http" configures
    // "net.http". The lookup cannot come back empty, as the name was taken from the same map.
    for (const std::string &name : properties.keysBelow("category."))
        categories.emplace_back(name, *properties.get("category." + name));
    for (const auto &[name, value] : categories) {
        CategoryPlan plan;
        plan.name = name;
        const std::string display = name.empty() ? "rootCategory" : name;
        const std::vector<std::string> tokens = split(value, ',');
        // The first token is the priority and the others are appender names: "DEBUG, A, B" sets
        // DEBUG and attaches A and B, while ", A" attaches A without naming a priority.
        if (!tokens.empty() && !tokens.front().empty())
            plan.priority = priorityValue(tokens.front(), "category '" + display + "'");
        for (size_t i = 1; i < tokens.size(); ++i) {
            const auto it = appenders.find(tokens[i]);
            if (it == appenders.end())
                throw log4cpp::ConfigureFailure("Appender '" + tokens[i] + "' not found for category '" + display + "'");
            plan.appenders.push_back(it->second.get());
        }
        if (!name.empty()) {
            if (const auto additivity = properties.get("additivity." + name))
                plan.additivity = *additivity == "true";
        }
        plans.push_back(std::move(plan));
    }

    std::lock_guard<std::mutex> lock(s_mutex);
    auto &active = activeAppenders();
    // Detach the previous configuration's appenders from every category before freeing them;
    // log4cpp's lock on a category's appenders waits for calls that are writing.
    if (!active.empty()) {
        // getCurrentCategories() returns a new vector that the caller must free.
        std::unique_ptr<std::vector<log4cpp::Category *>> all(log4cpp::Category::getCurrentCategories());
        for (log4cpp::Category *category : *all) {
            for (log4cpp::Appender *appender : active)
                category->removeAppender(appender);
        }
        for (log4cpp::Appender *appender : active)
            deleteAppender(appender);
        active.clear();
    }
    for (const CategoryPlan &plan : plans) {
        log4cpp::Category &category = plan.name.empty() ? log4cpp::Category::getRoot()
                                                        : log4cpp::Category::getInstance(plan.name);
        // Without a priority, a named category is reset to NOTSET and inherits from its parent,
        // dropping any value from an earlier configuration. The root has no parent and log4cpp
        // refuses NOTSET for it, so it keeps its current priority.
        if (plan.priority)
            category.setPriority(*plan.priority);
        else if (!plan.name.empty())
            category.setPriority(log4cpp::Priority::NOTSET);
        category.removeAllAppenders();
        // Adding by reference leaves ownership with the active list; the pointer overload would
        // make the category delete the appender too, and one appender may serve several
        // categories.
        for (log4cpp::Appender *appender : plan.appenders)
            category.addAppender(*appender);
        if (plan.additivity)
            category.setAdditivity(*plan.additivity);
    }
    // Ownership moves from the local map to the active list, including appenders that no category
    // uses.
    for (auto &entry : appenders)
        active.push_back(entry.second.release());
}

std::string ZrLogConfiguration::programName()
{
    char path[PATH_MAX];
    // readlink does not terminate the string, so the length comes from its result; failure gives
    // an empty name.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? programNameFromPath(std::string(path, static_cast<size_t>(n))) : std::string();
}

// Cuts at the first dot of the last path component, so "/opt/x/tool.v2.bin" gives "tool". A
// forward slash is looked for only when the path has no backslash.
std::string ZrLogConfiguration::programNameFromPath(const std::string &executablePath)
{
    size_t start = executablePath.rfind('\\');
    if (start == std::string::npos)
        start = executablePath.rfind('/');
    std::string name = start == std::string::npos ? executablePath : executablePath.substr(start + 1);
    const size_t point = name.find('.');
    if (point != std::string::npos)
        name.erase(point);
    return name;
}

// The placeholder must be the whole name before the last dot: "%corvella%.log" becomes the local
// date, a space and then "tool-1234.log" for process 1234 of "tool", while "logs/%corvella%.log"
// is kept literally. Relative results are resolved against the base directory; absolute ones stay
// where they are.
std::string ZrLogConfiguration::expandLogFileNamePlaceholder(const std::string &configuredName,
                                                             const QString &baseDirectory)
{
    const size_t point = configuredName.rfind('.');
    const std::string base = configuredName.substr(0, point);
    const std::string extension = point == std::string::npos ? std::string() : configuredName.substr(point);

    std::string name = configuredName;
    if (base == kPlaceholder) {
        char date[16] = "";
        const std::time_t now = std::time(nullptr);
        std::tm local;
        if (localtime_r(&now, &local))
            std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        name = std::string(date) + " " + programName() + "-" + std::to_string(::getpid()) + extension;
    }
    const QString file = QFile::decodeName(name.c_str());
    return QFile::encodeName(QDir::cleanPath(QDir(baseDirectory).absoluteFilePath(file))).toStdString();
}

// Compares without regard to ASCII case. An asterisk is a wildcard only at the start or end of the
// pattern; elsewhere it is an ordinary character. An empty pattern matches every program.
bool ZrLogConfiguration::matchesProgramFilter(const std::string &pattern, const std::string &program)
{
    if (pattern.empty())
        return true;
    auto upper = [](std::string s) {
        for (char &c : s) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return s;
    };
    const std::string p = upper(pattern);
    const std::string name = upper(program);
    const bool leading = p.front() == '*';
    const bool trailing = p.back() == '*';
    if (p.size() >= 2 && leading && trailing)
        return name.find(p.substr(1, p.size() - 2)) != std::string::npos;
    // A lone "*" also lands here: its tail is empty, so it matches any name. With "*helper" and
    // "ZrHelper", the last 6 of 8 characters are compared.
    if (leading) {
        const std::string tail = p.substr(1);
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    }
    // "svc*" compares the first 3 characters, so "SvcHost" matches; a name shorter than the prefix
    // compares unequal.
    if (trailing)
        return name.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0;
    return name == p;
}

// Only a source that is exactly the placeholder is replaced; one that merely contains it is
// returned unchanged.
std::string ZrLogConfiguration::expandEventLogSource(const std::string &source)
{
    return source == kPlaceholder ? programName() : source;
}
