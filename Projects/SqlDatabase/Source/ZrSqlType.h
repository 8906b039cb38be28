#pragma once

// The kind of an SQL value, column or parameter; numbered as the Firebird client layer's data
// types (array and unknown types are Null).
enum class ZrSqlType : int {
    Null = 0,
    Blob = 1,
    Date = 2,
    Time = 3,
    Timestamp = 4,
    String = 5,
    Smallint = 6,
    Integer = 7,
    Largeint = 8,
    Float = 9,
    Double = 10
};
