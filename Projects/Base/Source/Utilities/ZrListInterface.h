#pragma once

#include "ZrBaseExport.h"

#include "ZrString.h"

#include <QVariant>
#include <QVector>

class QWidget;
class ZrSqlDatabase;

// A list for hosts outside Qt, called through its virtual table with the object as first
// argument; created and deleted only inside the library.
template <typename T>
class ZrListInterface
{
public:
    ZrListInterface() = default;
    ZrListInterface(const ZrListInterface &) = default;
    ZrListInterface &operator=(const ZrListInterface &) = default;

    virtual int count() const { return m_data.size(); }
    // Null outside 0 to count() - 1; otherwise the element, unshared first so it may be changed.
    virtual T *at(int index)
    {
        if (index < 0 || index >= m_data.size())
            return nullptr;
        return &m_data[index];
    }
    virtual void append(T value) { m_data.append(std::move(value)); }
    // Pointer elements are not deleted.
    virtual void clear()
    {
        m_data.detach();
        m_data.resize(0);
    }
    virtual ~ZrListInterface() = default;

    const QVector<T> &getData() const { return m_data; }

private:
    QVector<T> m_data;
};

extern template class ZRBASE_EXPORT ZrListInterface<int>;
extern template class ZRBASE_EXPORT ZrListInterface<ZrString>;
extern template class ZRBASE_EXPORT ZrListInterface<ZrString *>;

class ZRBASE_EXPORT ZrIntListInterface : public ZrListInterface<int>
{
public:
    ZrIntListInterface() = default;
    ZrIntListInterface(const ZrIntListInterface &) = default;
    ZrIntListInterface(ZrIntListInterface &&) = default;
    ZrIntListInterface &operator=(const ZrIntListInterface &) = default;
    ZrIntListInterface &operator=(ZrIntListInterface &&) = default;
    ~ZrIntListInterface() override;
};

// A list of string pointers; it deletes no string.
class ZRBASE_EXPORT ZrStringListInterface : public ZrListInterface<ZrString *>
{
public:
    ZrStringListInterface() = default;
    ZrStringListInterface(const ZrStringListInterface &) = default;
    ZrStringListInterface(ZrStringListInterface &&) = default;
    ZrStringListInterface &operator=(const ZrStringListInterface &) = default;
    ZrStringListInterface &operator=(ZrStringListInterface &&) = default;
    ~ZrStringListInterface() override;
};

extern "C" {
ZRBASE_EXPORT ZrIntListInterface *ZrIntListInterfaceCreate();
ZRBASE_EXPORT void ZrIntListInterfaceDelete(ZrListInterface<int> *list);
// A list of string values.
ZRBASE_EXPORT ZrListInterface<ZrString> *ZrStringListInterfaceCreate();
ZRBASE_EXPORT void ZrStringListInterfaceDelete(ZrListInterface<ZrString> *list);
}

// Writes the translated titles and descriptions of the start center's default widgets; SQL
// errors are dropped and nothing is committed then. Only the database is used.
ZRBASE_EXPORT void TranslateStartCenter(ZrSqlDatabase &database, QWidget *parent, const QVector<QVariant> &arguments);
