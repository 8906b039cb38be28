/* Schema of the product's data database as the application base uses it: run by isql-fb on a new
   database of character set UTF8. */

/* Computers and running program sessions. */
CREATE SEQUENCE sys_workstations_gen;
CREATE TABLE sys_workstations (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(100),
    hostid VARCHAR(200),
    lastlogin TIMESTAMP
);

CREATE SEQUENCE sys_logins_gen;
CREATE TABLE sys_logins (
    id INTEGER NOT NULL PRIMARY KEY,
    id_user INTEGER,
    inet_add VARCHAR(50),
    port INTEGER,
    id_workstation INTEGER,
    logintime TIMESTAMP,
    program VARCHAR(255),
    token VARCHAR(38),
    token_expiretime TIMESTAMP
);

SET TERM ^ ;
CREATE PROCEDURE post_db_event (event_name VARCHAR(127))
AS
BEGIN
    POST_EVENT :event_name;
END^
SET TERM ; ^

/* Settings: one definition per name, one value per setting and id of its context. */
CREATE SEQUENCE sys_setting_names_gen;
CREATE TABLE sys_setting_names (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(250) NOT NULL UNIQUE,
    type VARCHAR(1),
    location VARCHAR(1),
    default_int INTEGER,
    default_string VARCHAR(4000),
    default_double DOUBLE PRECISION,
    default_bool VARCHAR(10),
    description VARCHAR(1000),
    creationdate TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    lastchangedate TIMESTAMP,
    usercreated INTEGER,
    userlastchanged INTEGER
);

CREATE SEQUENCE sys_setting_groups_gen;
CREATE TABLE sys_setting_groups (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(250),
    location VARCHAR(1),
    creationdate TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    lastchangedate TIMESTAMP,
    usercreated INTEGER,
    userlastchanged INTEGER
);

CREATE SEQUENCE sys_setting_values_gen;
CREATE TABLE sys_setting_values (
    id INTEGER NOT NULL PRIMARY KEY,
    id_setting_name INTEGER NOT NULL REFERENCES sys_setting_names(id) ON DELETE CASCADE,
    id_location INTEGER NOT NULL,
    id_group INTEGER,
    value_int INTEGER,
    value_string VARCHAR(8000),
    value_double DOUBLE PRECISION,
    value_bool VARCHAR(10),
    value_binary BLOB SUB_TYPE 0,
    isactive VARCHAR(1) DEFAULT 'T',
    creationdate TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    lastchangedate TIMESTAMP,
    usercreated INTEGER,
    userlastchanged INTEGER,
    UNIQUE (id_setting_name, id_location)
);

CREATE TABLE sys_setting_changes (
    name VARCHAR(250),
    location VARCHAR(1),
    id_location INTEGER,
    creationdate TIMESTAMP
);
CREATE INDEX sys_setting_changes_idx ON sys_setting_changes (location, id_location, creationdate);

SET TERM ^ ;

/* The id of the setting's own context among the four given ones (global: 0); null when unset. */
CREATE PROCEDURE sys_setting_context_id (location VARCHAR(1), id_user INTEGER, id_workstation INTEGER,
                                         id_project INTEGER, id_video INTEGER)
    RETURNS (id_location INTEGER)
AS
BEGIN
    id_location = CASE location WHEN 'G' THEN 0 WHEN 'U' THEN id_user WHEN 'W' THEN id_workstation
                                WHEN 'P' THEN id_project WHEN 'V' THEN id_video ELSE NULL END;
    SUSPEND;
END^

CREATE PROCEDURE sys_setting_read (name VARCHAR(250), id_user INTEGER, id_workstation INTEGER,
                                   id_project INTEGER, id_video INTEGER)
    RETURNS (id INTEGER, value_int INTEGER, value_string VARCHAR(8000), value_double DOUBLE PRECISION,
             value_bool VARCHAR(10), value_binary BLOB SUB_TYPE 0)
AS
DECLARE VARIABLE id_name INTEGER;
DECLARE VARIABLE location VARCHAR(1);
DECLARE VARIABLE id_location INTEGER;
BEGIN
    SELECT n.id, n.location FROM sys_setting_names n WHERE n.name = :name INTO :id_name, :location;
    SELECT c.id_location FROM sys_setting_context_id(:location, :id_user, :id_workstation, :id_project, :id_video) c
        INTO :id_location;
    IF (id_name IS NOT NULL AND id_location IS NOT NULL) THEN
        SELECT v.id, v.value_int, v.value_string, v.value_double, v.value_bool, v.value_binary
            FROM sys_setting_values v WHERE v.id_setting_name = :id_name AND v.id_location = :id_location
            INTO :id, :value_int, :value_string, :value_double, :value_bool, :value_binary;
END^

CREATE PROCEDURE sys_setting_write_all (name VARCHAR(250), id_user INTEGER, id_workstation INTEGER,
                                        id_project INTEGER, id_video INTEGER, value_int INTEGER,
                                        value_string VARCHAR(8000), value_double DOUBLE PRECISION,
                                        value_bool VARCHAR(10), value_binary BLOB SUB_TYPE 0)
AS
DECLARE VARIABLE id_name INTEGER;
DECLARE VARIABLE location VARCHAR(1);
DECLARE VARIABLE id_location INTEGER;
BEGIN
    SELECT n.id, n.location FROM sys_setting_names n WHERE n.name = :name INTO :id_name, :location;
    SELECT c.id_location FROM sys_setting_context_id(:location, :id_user, :id_workstation, :id_project, :id_video) c
        INTO :id_location;
    IF (id_name IS NULL OR id_location IS NULL) THEN
        EXIT;
    UPDATE sys_setting_values v SET v.value_int = :value_int, v.value_string = :value_string,
            v.value_double = :value_double, v.value_bool = :value_bool, v.value_binary = :value_binary,
            v.lastchangedate = CURRENT_TIMESTAMP
        WHERE v.id_setting_name = :id_name AND v.id_location = :id_location;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO sys_setting_values (id, id_setting_name, id_location, value_int, value_string, value_double,
                                        value_bool, value_binary)
            VALUES (NEXT VALUE FOR sys_setting_values_gen, :id_name, :id_location, :value_int, :value_string,
                    :value_double, :value_bool, :value_binary);
END^

CREATE PROCEDURE sys_setting_clear (name VARCHAR(250), id_user INTEGER, id_workstation INTEGER,
                                    id_project INTEGER, id_video INTEGER)
AS
DECLARE VARIABLE id_name INTEGER;
DECLARE VARIABLE location VARCHAR(1);
DECLARE VARIABLE id_location INTEGER;
BEGIN
    SELECT n.id, n.location FROM sys_setting_names n WHERE n.name = :name INTO :id_name, :location;
    SELECT c.id_location FROM sys_setting_context_id(:location, :id_user, :id_workstation, :id_project, :id_video) c
        INTO :id_location;
    DELETE FROM sys_setting_values v WHERE v.id_setting_name = :id_name AND v.id_location = :id_location;
END^

CREATE PROCEDURE sys_setting_add_if_not_exists (name VARCHAR(250), default_int INTEGER,
                                                default_string VARCHAR(4000), default_double DOUBLE PRECISION,
                                                default_bool VARCHAR(10), type VARCHAR(1), location VARCHAR(1),
                                                description VARCHAR(1000))
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM sys_setting_names n WHERE n.name = :name)) THEN
        INSERT INTO sys_setting_names (id, name, type, location, default_int, default_string, default_double,
                                       default_bool, description)
            VALUES (NEXT VALUE FOR sys_setting_names_gen, :name, :type, :location, :default_int, :default_string,
                    :default_double, :default_bool, :description);
END^

/* Copies the values of one context id to another: those of the group, or all for group 0. */
CREATE PROCEDURE sys_setting_copy_group (id_group INTEGER, location VARCHAR(1), id_source INTEGER,
                                         id_target INTEGER)
AS
DECLARE VARIABLE id_name INTEGER;
DECLARE VARIABLE v_int INTEGER;
DECLARE VARIABLE v_string VARCHAR(8000);
DECLARE VARIABLE v_double DOUBLE PRECISION;
DECLARE VARIABLE v_bool VARCHAR(10);
DECLARE VARIABLE v_binary BLOB SUB_TYPE 0;
DECLARE VARIABLE v_group INTEGER;
BEGIN
    FOR SELECT v.id_setting_name, v.value_int, v.value_string, v.value_double, v.value_bool, v.value_binary,
               v.id_group
        FROM sys_setting_values v JOIN sys_setting_names n ON n.id = v.id_setting_name
        WHERE n.location = :location AND v.id_location = :id_source
          AND (:id_group = 0 OR v.id_group = :id_group)
        INTO :id_name, :v_int, :v_string, :v_double, :v_bool, :v_binary, :v_group
    DO
    BEGIN
        UPDATE sys_setting_values v SET v.value_int = :v_int, v.value_string = :v_string,
                v.value_double = :v_double, v.value_bool = :v_bool, v.value_binary = :v_binary,
                v.lastchangedate = CURRENT_TIMESTAMP
            WHERE v.id_setting_name = :id_name AND v.id_location = :id_target;
        IF (ROW_COUNT = 0) THEN
            INSERT INTO sys_setting_values (id, id_setting_name, id_location, id_group, value_int, value_string,
                                            value_double, value_bool, value_binary)
                VALUES (NEXT VALUE FOR sys_setting_values_gen, :id_name, :id_target, :v_group, :v_int, :v_string,
                        :v_double, :v_bool, :v_binary);
    END
END^

/* Every change of a value leaves a change row and posts the event of its context. */
CREATE TRIGGER sys_setting_values_changed FOR sys_setting_values
    AFTER INSERT OR UPDATE OR DELETE
AS
DECLARE VARIABLE name VARCHAR(250);
DECLARE VARIABLE location VARCHAR(1);
DECLARE VARIABLE id_name INTEGER;
DECLARE VARIABLE id_location INTEGER;
BEGIN
    IF (DELETING) THEN
    BEGIN
        id_name = OLD.id_setting_name;
        id_location = OLD.id_location;
    END
    ELSE
    BEGIN
        id_name = NEW.id_setting_name;
        id_location = NEW.id_location;
    END
    SELECT n.name, n.location FROM sys_setting_names n WHERE n.id = :id_name INTO :name, :location;
    INSERT INTO sys_setting_changes (name, location, id_location, creationdate)
        VALUES (:name, :location, :id_location, CAST('NOW' AS TIMESTAMP));
    POST_EVENT 'setting_changed_' || location || '_' || id_location;
END^

SET TERM ; ^

/* Projects, as far as the settings' project context and the first start need them. The
   directory is rebuilt at first start from its template (%1/%E/%e AppData, %2 number, %3 label,
   %4 name). */
CREATE TABLE pj_project (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(250),
    projectpath VARCHAR(1000),
    isdeleted VARCHAR(1),
    number VARCHAR(8),
    label VARCHAR(40),
    projectname VARCHAR(80),
    projectpathformat VARCHAR(255)
);

/* The company's business year and the day and month it changes on (one row, id 1). */
CREATE TABLE CS_BUSINESSYEAR (
    id INTEGER NOT NULL PRIMARY KEY,
    value_year INTEGER,
    value_month INTEGER,
    value_day INTEGER,
    userlastchanged INTEGER
);
INSERT INTO CS_BUSINESSYEAR (id, value_year, value_month, value_day, userlastchanged) VALUES (1, 2000, 1, 1, 0);

/* Document filters of the CAD module; emptied before its filter plug-in is imported again. */
CREATE SEQUENCE cad_doc_filter_gen;
CREATE TABLE cad_doc_filter (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(100),
    filtertext VARCHAR(255)
);

/* Recently used data per user; a change posts "recent_data_changed_<user>_<group>". */
CREATE TABLE sys_recent_data (
    id_user INTEGER NOT NULL,
    id_group INTEGER NOT NULL,
    id_data INTEGER NOT NULL,
    extra INTEGER,
    changedate TIMESTAMP,
    PRIMARY KEY (id_user, id_group, id_data)
);

SET TERM ^ ;
CREATE PROCEDURE recent_data_add (id_user INTEGER, id_group INTEGER, id_data INTEGER, extra INTEGER)
AS
BEGIN
    UPDATE OR INSERT INTO sys_recent_data (id_user, id_group, id_data, extra, changedate)
        VALUES (:id_user, :id_group, :id_data, :extra, CURRENT_TIMESTAMP)
        MATCHING (id_user, id_group, id_data);
    POST_EVENT 'recent_data_changed_' || id_user || '_' || id_group;
END^

CREATE PROCEDURE recent_data_delete (id_group INTEGER, id_data INTEGER)
AS
DECLARE VARIABLE id_user INTEGER;
BEGIN
    FOR SELECT r.id_user FROM sys_recent_data r WHERE r.id_group = :id_group AND r.id_data = :id_data
        INTO :id_user
    DO
        POST_EVENT 'recent_data_changed_' || id_user || '_' || id_group;
    DELETE FROM sys_recent_data r WHERE r.id_group = :id_group AND r.id_data = :id_data;
END^
SET TERM ; ^

/* The start center's widgets. */
CREATE TABLE sys_startcenter_widgets (
    id INTEGER NOT NULL PRIMARY KEY,
    id_type INTEGER,
    isdefault VARCHAR(1),
    title VARCHAR(250),
    description VARCHAR(1000)
);

/* Facts about the database; infotype 1 with "demo" marks the sample database. */
CREATE TABLE db_info (
    infotype INTEGER NOT NULL,
    infovalue VARCHAR(250)
);

COMMIT;

/* Master data that plug-in files carry: catalogues, their items and what refers to them. Every
   table a plug-in carries has its <table>_gen generator. */
CREATE DOMAIN tbool_flag AS VARCHAR(1) DEFAULT 'F';

CREATE SEQUENCE sys_numberrange2_gen;
CREATE TABLE sys_numberrange2 (
    id INTEGER NOT NULL PRIMARY KEY,
    actualno INTEGER,
    userlastchanged INTEGER
);

CREATE SEQUENCE md_cataloglist_gen;
CREATE TABLE md_cataloglist (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(100),
    catalogpin VARCHAR(50),
    isowncatalog tbool_flag
);

CREATE SEQUENCE md_material_gen;
CREATE TABLE md_material (
    id INTEGER NOT NULL PRIMARY KEY,
    number VARCHAR(50),
    id_cataloglist INTEGER,
    name VARCHAR(200),
    price DOUBLE PRECISION,
    weight FLOAT,
    amount BIGINT,
    pieces SMALLINT,
    created TIMESTAMP,
    validfrom DATE,
    starttime TIME,
    isactive tbool_flag,
    notes BLOB SUB_TYPE 1,
    picture BLOB SUB_TYPE 0
);

CREATE SEQUENCE md_billsofquant_gen;
CREATE TABLE md_billsofquant (
    id INTEGER NOT NULL PRIMARY KEY,
    number VARCHAR(50),
    id_cataloglist INTEGER,
    name VARCHAR(200)
);

CREATE SEQUENCE md_dummy_gen;
CREATE TABLE md_dummy (
    id INTEGER NOT NULL PRIMARY KEY,
    number VARCHAR(50),
    id_cataloglist INTEGER,
    name VARCHAR(200)
);

CREATE SEQUENCE md_derivated_gen;
CREATE TABLE md_derivated (
    id INTEGER NOT NULL PRIMARY KEY,
    id_derivated INTEGER,
    number VARCHAR(50),
    id_cataloglist INTEGER,
    id_material INTEGER
);

CREATE SEQUENCE md_boqderivated_gen;
CREATE TABLE md_boqderivated (
    id INTEGER NOT NULL PRIMARY KEY,
    number VARCHAR(50),
    id_cataloglist INTEGER,
    id_boq INTEGER
);

CREATE SEQUENCE md_dumderivated_gen;
CREATE TABLE md_dumderivated (
    id INTEGER NOT NULL PRIMARY KEY,
    number VARCHAR(50),
    id_cataloglist INTEGER,
    id_dummy INTEGER
);

CREATE SEQUENCE md_catalog_gen;
CREATE TABLE md_catalog (
    id INTEGER NOT NULL PRIMARY KEY,
    id_cataloglist INTEGER,
    id_parent INTEGER,
    reftype VARCHAR(1),
    id_ref INTEGER,
    name VARCHAR(200)
);

CREATE SEQUENCE md_parts_gen;
CREATE TABLE md_parts (
    id INTEGER NOT NULL PRIMARY KEY,
    id_cataloglist INTEGER,
    id_material INTEGER,
    partno VARCHAR(50),
    quantity DOUBLE PRECISION
);

CREATE SEQUENCE compat_sps_gen;
CREATE TABLE compat_sps (
    id INTEGER NOT NULL PRIMARY KEY,
    reftype VARCHAR(1),
    id_ref INTEGER,
    text VARCHAR(100)
);

CREATE SEQUENCE md_cadinfo_gen;
CREATE TABLE md_cadinfo (
    id INTEGER NOT NULL PRIMARY KEY,
    reftype VARCHAR(1),
    id_ref INTEGER,
    text VARCHAR(100)
);

CREATE SEQUENCE md_catalog_ref_gen;
CREATE TABLE md_catalog_ref (
    id INTEGER NOT NULL PRIMARY KEY,
    reftype VARCHAR(1),
    id_ref INTEGER,
    text VARCHAR(100)
);

CREATE SEQUENCE md_symref_gen;
CREATE TABLE md_symref (
    id INTEGER NOT NULL PRIMARY KEY,
    reftype VARCHAR(1),
    id_ref INTEGER,
    text VARCHAR(100)
);

CREATE SEQUENCE add_main_gen;
CREATE TABLE add_main (
    id INTEGER NOT NULL PRIMARY KEY,
    custno INTEGER,
    supno INTEGER,
    name VARCHAR(100)
);

/* Symbol files installed from add-ons; a row is identified by library and name. */
CREATE SEQUENCE md_symbols_gen;
CREATE TABLE md_symbols (
    id INTEGER NOT NULL PRIMARY KEY,
    library VARCHAR(1),
    name VARCHAR(10),
    comments VARCHAR(250),
    path VARCHAR(1000),
    filechange TIMESTAMP,
    filesize BIGINT,
    userlastchanged INTEGER,
    usercreated INTEGER
);

CREATE SEQUENCE md_matprice_gen;
CREATE TABLE md_matprice (
    id INTEGER NOT NULL PRIMARY KEY,
    id_material INTEGER,
    pricetype INTEGER,
    price DOUBLE PRECISION
);

SET TERM ^ ;
/* The material's price of the given type; null when it has none. */
CREATE PROCEDURE md_getpricebytype (i_id_material INTEGER, i_pricetype INTEGER)
RETURNS (o_price DOUBLE PRECISION)
AS
BEGIN
    o_price = NULL;
    SELECT FIRST 1 price FROM md_matprice WHERE id_material = :i_id_material AND pricetype = :i_pricetype
        INTO :o_price;
END^
SET TERM ; ^


/* Row-change notifications: a registration per watched table (and condition) of a connection,
   and the changes recorded for it until it resolves them. */
CREATE SEQUENCE sys_events_gen;
CREATE TABLE SYS_EVENT_REG (
    id INTEGER NOT NULL PRIMARY KEY,
    ID_CONNECTION BIGINT,
    USER_NAME VARCHAR(63),
    id_session INTEGER,
    table_name VARCHAR(255),
    condition BLOB SUB_TYPE TEXT,
    replace_string VARCHAR(255),
    extra INTEGER,
    types VARCHAR(3)
);

CREATE TABLE sys_events_changes (
    id_event INTEGER NOT NULL REFERENCES SYS_EVENT_REG (id) ON DELETE CASCADE,
    id_ref INTEGER,
    type VARCHAR(1)
);

SET TERM ^ ;
/* The test of a registration's condition for one row; null for no condition. A simple condition
   is a WHERE condition on the table itself, run with the row id as its parameter; a complex one a
   whole select, in which the replace string stands for the row id. */
CREATE PROCEDURE sys_events_condition_sql (i_table_name VARCHAR(255), i_condition BLOB SUB_TYPE TEXT,
    i_replace_string VARCHAR(255), i_id_ref INTEGER)
RETURNS (o_sql BLOB SUB_TYPE TEXT, o_with_param SMALLINT)
AS
BEGIN
    o_sql = NULL;
    o_with_param = 0;
    IF (COALESCE(i_condition, '') = '') THEN
        EXIT;
    IF (i_replace_string IS NULL) THEN
    BEGIN
        o_sql = 'select 1 from "' || REPLACE(UPPER(i_table_name), '"', '""') || '" where id = ? and ('
            || i_condition || ')';
        o_with_param = 1;
    END
    ELSE
        o_sql = 'select 1 from rdb$database where exists ('
            || REPLACE(i_condition, i_replace_string, COALESCE(i_id_ref, 0)) || ')';
END^

/* Whether the condition holds for the row: 1 or null. */
CREATE PROCEDURE sys_events_matches (i_table_name VARCHAR(255), i_condition BLOB SUB_TYPE TEXT,
    i_replace_string VARCHAR(255), i_id_ref INTEGER)
RETURNS (o_found INTEGER)
AS
DECLARE check_sql BLOB SUB_TYPE TEXT;
DECLARE with_param SMALLINT;
BEGIN
    o_found = NULL;
    EXECUTE PROCEDURE sys_events_condition_sql (:i_table_name, :i_condition, :i_replace_string, :i_id_ref)
        RETURNING_VALUES :check_sql, :with_param;
    IF (check_sql IS NULL) THEN
        o_found = 1;
    ELSE IF (with_param = 1) THEN
        FOR EXECUTE STATEMENT (check_sql) (:i_id_ref) INTO :o_found DO
            LEAVE;
    ELSE
        FOR EXECUTE STATEMENT check_sql INTO :o_found DO
            LEAVE;
END^

/* Registers with a simple condition; a condition the database cannot run is refused here rather
   than by every later change of the table. */
CREATE PROCEDURE sys_events_register (i_id_session INTEGER, i_table_name VARCHAR(255),
    i_condition VARCHAR(255), i_extra INTEGER, i_types VARCHAR(3))
RETURNS (id INTEGER)
AS
DECLARE found INTEGER;
BEGIN
    EXECUTE PROCEDURE sys_events_matches (:i_table_name, :i_condition, NULL, NULL) RETURNING_VALUES :found;
    id = NEXT VALUE FOR sys_events_gen;
    INSERT INTO SYS_EVENT_REG (id, ID_CONNECTION, USER_NAME, id_session, table_name, condition, replace_string,
        extra, types)
    VALUES (:id, CURRENT_CONNECTION, CURRENT_USER, :i_id_session, :i_table_name, :i_condition, NULL,
        :i_extra, :i_types);
END^

CREATE PROCEDURE sys_events_register_complex (i_id_session INTEGER, i_table_name VARCHAR(255),
    i_condition BLOB SUB_TYPE TEXT, i_replace_string VARCHAR(255), i_extra INTEGER, i_types VARCHAR(3))
RETURNS (id INTEGER)
AS
DECLARE found INTEGER;
BEGIN
    EXECUTE PROCEDURE sys_events_matches (:i_table_name, :i_condition, COALESCE(:i_replace_string, ''), 0)
        RETURNING_VALUES :found;
    id = NEXT VALUE FOR sys_events_gen;
    INSERT INTO SYS_EVENT_REG (id, ID_CONNECTION, USER_NAME, id_session, table_name, condition, replace_string,
        extra, types)
    VALUES (:id, CURRENT_CONNECTION, CURRENT_USER, :i_id_session, :i_table_name, :i_condition,
        IIF(COALESCE(:i_condition, '') = '', NULL, COALESCE(:i_replace_string, '')), :i_extra, :i_types);
END^

CREATE PROCEDURE sys_events_unregister (i_id INTEGER)
AS
BEGIN
    DELETE FROM SYS_EVENT_REG WHERE id = :i_id;
END^

/* The changes recorded for a registration; each row handed out is deleted. */
CREATE PROCEDURE sys_events_resolve (i_id INTEGER)
RETURNS (o_id_ref INTEGER, o_type VARCHAR(1))
AS
BEGIN
    FOR SELECT id_ref, type FROM sys_events_changes WHERE id_event = :i_id INTO :o_id_ref, :o_type AS CURSOR changes
    DO BEGIN
        DELETE FROM sys_events_changes WHERE CURRENT OF changes;
        SUSPEND;
    END
END^

/* Called by the triggers of a watched table (after insert and update, before delete) with the
   table's name, the row's id and C, U or D: records the change for every registration of the
   table that wants the type and whose condition holds for the row, and posts its event. */
CREATE PROCEDURE sys_events_record (i_table_name VARCHAR(255), i_id_ref INTEGER, i_type VARCHAR(1))
AS
DECLARE reg_id INTEGER;
DECLARE reg_condition BLOB SUB_TYPE TEXT;
DECLARE reg_replace VARCHAR(255);
DECLARE found INTEGER;
BEGIN
    FOR SELECT id, condition, replace_string FROM SYS_EVENT_REG
        WHERE UPPER(table_name) = UPPER(:i_table_name) AND POSITION(:i_type IN types) > 0
        INTO :reg_id, :reg_condition, :reg_replace
    DO BEGIN
        EXECUTE PROCEDURE sys_events_matches (:i_table_name, :reg_condition, :reg_replace, :i_id_ref)
            RETURNING_VALUES :found;
        IF (found IS NOT NULL) THEN
        BEGIN
            INSERT INTO sys_events_changes (id_event, id_ref, type) VALUES (:reg_id, :i_id_ref, :i_type);
            POST_EVENT 'notification_' || reg_id;
        END
    END
END^
SET TERM ; ^

COMMIT;
