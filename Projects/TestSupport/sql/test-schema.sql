/* Schema of the test databases: run by isql-fb on a new database of character set UTF8. */

CREATE TABLE db_version (
    vermajor INTEGER NOT NULL,
    verminor INTEGER NOT NULL,
    verbuild INTEGER NOT NULL
);

/* One column of every type the SQL layer reads and writes. */
CREATE TABLE all_types (
    id INTEGER NOT NULL PRIMARY KEY,
    c_smallint SMALLINT,
    c_integer INTEGER,
    c_bigint BIGINT,
    c_float FLOAT,
    c_double DOUBLE PRECISION,
    c_numeric NUMERIC(15,2),
    c_date DATE,
    c_time TIME,
    c_timestamp TIMESTAMP,
    c_char CHAR(10) CHARACTER SET UTF8,
    c_varchar_utf8 VARCHAR(100) CHARACTER SET UTF8,
    c_varchar_win1252 VARCHAR(100) CHARACTER SET WIN1252,
    c_varchar_octets VARCHAR(64) CHARACTER SET OCTETS,
    c_blob_binary BLOB SUB_TYPE 0,
    c_blob_text BLOB SUB_TYPE 1 CHARACTER SET UTF8,
    c_boolean BOOLEAN
);

CREATE SEQUENCE gen_all_types_id;

/* An executable procedure with output parameters. */
SET TERM ^ ;
CREATE PROCEDURE test_sum (a INTEGER, b INTEGER)
    RETURNS (total INTEGER, label VARCHAR(20) CHARACTER SET UTF8)
AS
BEGIN
    total = a + b;
    label = 'sum';
END^
SET TERM ; ^

COMMIT;
