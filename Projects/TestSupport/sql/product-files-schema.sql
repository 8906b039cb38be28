/* Schema of the product's files database: run by isql-fb on a new database of character set UTF8.
   One row per distinct content, found again by the MD5 text of the uncompressed bytes. */

CREATE SEQUENCE files_gen;
CREATE TABLE files (
    id INTEGER NOT NULL PRIMARY KEY,
    filename VARCHAR(1000),
    content BLOB SUB_TYPE 0,
    usercreated INTEGER,
    userlastchanged INTEGER,
    refcounter INTEGER,
    md5sum VARCHAR(32)
);
CREATE INDEX files_md5sum_idx ON files (md5sum);

COMMIT;
