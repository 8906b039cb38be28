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

/* Tables of the entity mapper's tests: users, colours with two references to users, the
   colours' notes (a one-to-many child) and a table whose two ids come from two sequences. */
CREATE TABLE ent_users (
    id INTEGER NOT NULL PRIMARY KEY,
    u_us VARCHAR(20) CHARACTER SET UTF8,
    name VARCHAR(60) CHARACTER SET UTF8
);

CREATE TABLE ent_colors (
    systemId INTEGER NOT NULL PRIMARY KEY,
    id_color INTEGER,
    creationdate TIMESTAMP,
    lastchangedate TIMESTAMP,
    usercreated INTEGER REFERENCES ent_users (id),
    userlastchanged INTEGER REFERENCES ent_users (id)
);

CREATE SEQUENCE ent_colors_gen;

CREATE TABLE ent_color_notes (
    id INTEGER NOT NULL PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES ent_colors (systemId) ON DELETE CASCADE,
    note VARCHAR(60) CHARACTER SET UTF8
);

CREATE TABLE ent_pairs (
    id_a INTEGER NOT NULL,
    id_b INTEGER NOT NULL,
    label VARCHAR(40) CHARACTER SET UTF8,
    PRIMARY KEY (id_a, id_b)
);

CREATE SEQUENCE ent_pairs_a_gen;
CREATE SEQUENCE ent_pairs_b_gen;
ALTER SEQUENCE ent_pairs_b_gen RESTART WITH 1000;

/* Tables of the POCO layer's tests: one primary key, two, and none. */
CREATE TABLE items (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(60) CHARACTER SET UTF8,
    price DOUBLE PRECISION
);

CREATE TABLE links (
    id_a INTEGER NOT NULL,
    id_b INTEGER NOT NULL,
    note VARCHAR(60) CHARACTER SET UTF8,
    PRIMARY KEY (id_a, id_b)
);

CREATE TABLE events (
    stamp TIMESTAMP,
    message VARCHAR(60) CHARACTER SET UTF8
);

CREATE SEQUENCE gen_items_id;
CREATE SEQUENCE gen_links_id;

COMMIT;
