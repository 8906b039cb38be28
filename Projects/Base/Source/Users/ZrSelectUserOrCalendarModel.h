#pragma once

#include "ZrAbstractItemModel.h"
#include "ZrBaseExport.h"

#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class ZrSqlDatabase;
class ZrSqlStatement;
class ZrSqlTransaction;
class ZrUserOrCalendarGroup;

// What the picker lists.
enum ZrUserOrCalendar : int {
    ZrPickUsers = 0,
    ZrPickCalendars = 1,
};

// What stands behind an index of the picker model.
enum ZrBaseType : int {
    ZrBaseTypeEntry = 0,
    ZrBaseTypeGroup = 1,
    ZrBaseTypeNone = 2,
};

class ZRBASE_EXPORT ZrGroupEntryBase
{
public:
    explicit ZrGroupEntryBase(int kind = ZrBaseTypeEntry) : m_kind(kind) {}
    ZrGroupEntryBase(const ZrGroupEntryBase &) = default;
    ZrGroupEntryBase &operator=(const ZrGroupEntryBase &) = default;
    virtual ~ZrGroupEntryBase();

    int kind() const { return m_kind; }

private:
    int m_kind;
};

// A user or a calendar of the picker. The group is not owned and only valid inside its model.
class ZRBASE_EXPORT ZrUserOrCalendarBase : public ZrGroupEntryBase
{
public:
    ZrUserOrCalendarBase(int id, const QString &name, const QString &sign, ZrUserOrCalendarGroup *group,
                         ZrUserOrCalendar type);
    ~ZrUserOrCalendarBase() override;

    // The user id; for a calendar its owner's (0 for a global calendar).
    int id() const { return m_id; }
    QString name() const { return m_name; }
    QString sign() const { return m_sign; }
    ZrUserOrCalendarGroup *group() const { return m_group; }
    void setGroup(ZrUserOrCalendarGroup *group) { m_group = group; }
    ZrUserOrCalendar type() const { return m_type; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    // What marks are kept by: the user id of a user, the calendar id of a calendar.
    virtual int key() const;
    virtual ZrUserOrCalendarBase *clone() const = 0;

private:
    int m_id;
    QString m_name;
    QString m_sign;
    ZrUserOrCalendarGroup *m_group;
    ZrUserOrCalendar m_type;
    bool m_checked = false;
};

// A user as the picker hands it out (not the user record ZrUserAndGroup::ZrUser).
class ZRBASE_EXPORT ZrUser : public ZrUserOrCalendarBase
{
public:
    ZrUser();
    ZrUser(int id, const QString &name, const QString &sign, ZrUserOrCalendarGroup *group = nullptr);

    // Type and check mark are not compared.
    bool operator==(const ZrUser &other) const;
    bool operator!=(const ZrUser &other) const { return !(*this == other); }

    ZrUserOrCalendarBase *clone() const override;

    // One read-only transaction, one query per id; ids without a row are skipped.
    static QList<ZrUser> fromDatabase(ZrSqlDatabase &database, const QSet<int> &ids);
};

class ZRBASE_EXPORT ZrCalendar : public ZrUserOrCalendarBase
{
public:
    ZrCalendar();
    ZrCalendar(int calendarId, int userId, const QString &name, const QString &sign,
               ZrUserOrCalendarGroup *group = nullptr);

    int calendarId() const { return m_calendarId; }
    int key() const override;
    ZrUserOrCalendarBase *clone() const override;

    static QList<ZrCalendar> fromDatabase(ZrSqlDatabase &database, const QSet<int> &ids);

private:
    int m_calendarId = 0;
};

// A named group of picker entries; it owns them, and a copy owns copies of them.
class ZRBASE_EXPORT ZrUserOrCalendarGroup : public ZrGroupEntryBase
{
public:
    explicit ZrUserOrCalendarGroup(const QString &name);
    ZrUserOrCalendarGroup(const ZrUserOrCalendarGroup &other);
    ZrUserOrCalendarGroup &operator=(const ZrUserOrCalendarGroup &other);
    ~ZrUserOrCalendarGroup() override;

    QString name() const { return m_name; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }

    // Takes the entry and makes this its group.
    void append(ZrUserOrCalendarBase *entry);
    // Null out of range.
    ZrUserOrCalendarBase *at(unsigned position) const;
    int count() const { return m_entries.count(); }
    // -1 for null or an entry of another group.
    int index(const ZrUserOrCalendarBase *entry) const;

private:
    void copyEntries(const ZrUserOrCalendarGroup &other);

    QString m_name;
    QIcon m_icon;
    QList<ZrUserOrCalendarBase *> m_entries;
};

// Users of sys_users or calendars of cal_calendars filtered by a search text: users as a flat
// list, calendars under the groups "Global" and "Users". Check marks are kept by key across
// loads. One read-only transaction and statement serve every load.
class ZRBASE_EXPORT ZrSelectUserOrCalendarModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    ZrSelectUserOrCalendarModel(ZrSqlDatabase *database, ZrUserOrCalendar mode, QObject *parent = nullptr);
    ~ZrSelectUserOrCalendarModel() override;

    ZrUserOrCalendar mode() const { return m_mode; }
    Q_INVOKABLE ZrBaseType dataType(const QModelIndex &aIndex) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    using ZrAbstractItemModel::data;
    QVariant data(const QModelIndex &index, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool multiSelection() const { return m_multiSelection; }
    // False when unchanged; otherwise unchecks the entry at the current index.
    bool setMultiSelection(bool multiSelection, const QModelIndex &current);
    bool showAll() const { return m_showAll; }
    // True when it changed; the caller reloads.
    bool setShowAll(bool showAll);
    void toggleMark(const QModelIndex &index);
    void setAllMarks(bool checked);
    // Checks the loaded entries among them; clears no mark.
    void markUsers(const QList<ZrUser> &users);
    void markCalendars(const QList<ZrCalendar> &calendars);
    // Every checked entry, groups in order, then rows.
    QList<ZrUserOrCalendarBase *> markedEntries() const;

signals:
    void expandAll();

public slots:
    void load(const QString &aFilter = QString());
    void selectionChanged(const QModelIndex &aNext, const QModelIndex &aPrev);

private:
    ZrUserOrCalendarBase *entryOf(const QModelIndex &index) const;
    QModelIndex indexOf(ZrUserOrCalendarBase *entry) const;
    void rememberMarks();
    void clearGroups();
    QList<ZrUserOrCalendarGroup *> loadUsers(const QString &filter);
    QList<ZrUserOrCalendarGroup *> loadCalendars(const QString &filter);
    void markKeys(const QSet<int> &keys);

    ZrUserOrCalendar m_mode;
    QList<ZrUserOrCalendarGroup *> m_groups;
    bool m_multiSelection = false;
    bool m_showAll = false;
    ZrSqlDatabase *m_database;
    std::unique_ptr<ZrSqlTransaction> m_transaction;
    std::unique_ptr<ZrSqlStatement> m_statement;
    QList<int> m_markedIds;
};
