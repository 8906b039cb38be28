#pragma once

#include "Ibpp.h"

#include <ibase.h>

#include <memory>
#include <string>
#include <vector>

namespace IBPP {

// The values of one row of columns or parameters: an XSQLDA with its data buffers, and the
// typed access to them. Numbers count from 1.
class RowData
{
public:
    // kind names the numbers in messages: "Column" or "Parameter".
    explicit RowData(const char *kind);

    // Room for count descriptions, for the client library to describe into.
    void reset(int count);
    XSQLDA *sqlda() { return reinterpret_cast<XSQLDA *>(m_sqlda.data()); }
    // After describing: buffers for every value. Input rows send strings as VARCHAR.
    void allocate(bool input);
    std::unique_ptr<RowData> clone() const;

    int count() const;
    int describedType(int number) const; // SQL_* without the null flag
    SDT type(int number) const;
    int subtype(int number) const;
    int size(int number) const;
    int scale(int number) const;
    std::string name(int number) const;
    std::string alias(int number) const;
    std::string table(int number) const;
    int numberOf(const std::string &name) const;

    bool isNull(int number) const;
    void setNull(int number);
    bool allSet(int &firstUnset) const;
    void forgetValues();

    bool get(int number, bool &value) const;
    bool get(int number, std::string &value) const;
    bool get(int number, int16_t &value) const;
    bool get(int number, int32_t &value) const;
    bool get(int number, int64_t &value) const;
    bool get(int number, float &value) const;
    bool get(int number, double &value) const;
    bool get(int number, Timestamp &value) const;
    bool get(int number, Date &value) const;
    bool get(int number, Time &value) const;
    bool getBlobId(int number, ISC_QUAD &id) const;

    void set(int number, bool value);
    void set(int number, const void *bytes, int length);
    void set(int number, int64_t value);
    void set(int number, double value, bool isFloat);
    void set(int number, const Timestamp &value);
    void set(int number, const Date &value);
    void set(int number, const Time &value);
    void setBlobId(int number, const ISC_QUAD &id);

private:
    XSQLVAR &var(int number) const;
    [[noreturn]] void incompatible(int number, const char *what) const;
    bool readInteger(int number, int64_t &value) const;
    void written(int number);

    const char *m_kind;
    std::vector<int64_t> m_sqlda;     // XSQLDA storage, 8-byte aligned
    std::vector<int64_t> m_buffer;    // data and indicators, 8-byte aligned
    std::vector<size_t> m_dataOffset; // bytes into m_buffer
    std::vector<size_t> m_indicatorOffset;
    std::vector<short> m_type;        // described type, null flag removed
    std::vector<short> m_length;      // described length
    std::vector<bool> m_set;
};

} // namespace IBPP
