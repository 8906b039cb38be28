/* Schema of the product's data database as the application base uses it: run by isql-fb on a new
   database of character set UTF8. */

/* Computers and running program sessions. */
CREATE SEQUENCE sys_workstations_gen;
CREATE TABLE sys_workstations (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(100),
    hostid VARCHAR(200),
    lastlogin TIMESTAMP,
    usercreated INTEGER,
    userlastchanged INTEGER,
    creationdate TIMESTAMP,
    lastchangedate TIMESTAMP,
    settings BLOB SUB_TYPE 1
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

/* Common colours of the installation (0x00BBGGRR). */
CREATE TABLE sys_colors (
    systemId INTEGER NOT NULL PRIMARY KEY,
    id_color INTEGER,
    creationdate TIMESTAMP,
    lastchangedate TIMESTAMP,
    usercreated INTEGER,
    userlastchanged INTEGER
);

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
    projectpathformat VARCHAR(255),
    subnumber VARCHAR(255),
    addendum VARCHAR(255),
    branch SMALLINT,
    customrefno INTEGER,
    status VARCHAR(255),
    pjtype VARCHAR(255),
    custumorderno VARCHAR(255),
    projectdate TIMESTAMP,
    orderdate TIMESTAMP,
    businessyear SMALLINT,
    isarchived VARCHAR(1),
    whenarchived TIMESTAMP,
    wherearchived VARCHAR(255),
    projectprotected VARCHAR(1),
    calcismodified VARCHAR(1),
    settings BLOB SUB_TYPE 1,
    comment BLOB SUB_TYPE 0,
    creationdate TIMESTAMP,
    lastchangedate TIMESTAMP,
    editor INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER,
    istemplate VARCHAR(1),
    lastbackup TIMESTAMP,
    frozen VARCHAR(1),
    cad_document VARCHAR(255),
    lastlayer INTEGER,
    project_kind VARCHAR(255),
    project_type INTEGER,
    checkrawmatupdates VARCHAR(1),
    startdate TIMESTAMP,
    enddate TIMESTAMP,
    directoryname VARCHAR(255),
    id_right INTEGER,
    id_default_entry_right INTEGER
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
    picture BLOB SUB_TYPE 0,
    shorttext1 VARCHAR(100),
    shorttext2 VARCHAR(100),
    matchcode VARCHAR(50),
    longtext BLOB SUB_TYPE 1,
    id_manufact INTEGER,
    ean VARCHAR(20),
    id_mainsupplier INTEGER,
    manufnumber VARCHAR(50),
    discountgroup VARCHAR(20),
    maincat VARCHAR(20),
    category VARCHAR(20),
    vkunit VARCHAR(20),
    id_catalog INTEGER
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
    name VARCHAR(200),
    id_previous INTEGER,
    sortno INTEGER,
    text VARCHAR(200)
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
    name VARCHAR(100),
    title VARCHAR(255),
    toplevel VARCHAR(1),
    city VARCHAR(255),
    comments BLOB SUB_TYPE 0,
    creationdate TIMESTAMP,
    lastchangedate TIMESTAMP,
    countrycode VARCHAR(255),
    country VARCHAR(255),
    pobox VARCHAR(255),
    employeeno INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER,
    state VARCHAR(255),
    private VARCHAR(1),
    sortstring VARCHAR(255),
    id_layout INTEGER,
    maingroup INTEGER,
    subgroup INTEGER,
    qualstatus INTEGER,
    custom_field_1 VARCHAR(255),
    custom_field_2 VARCHAR(255),
    custom_field_3 VARCHAR(255),
    custom_field_4 VARCHAR(255),
    custom_field_5 VARCHAR(255),
    custom_field_6 VARCHAR(255),
    isdeleted VARCHAR(1),
    lastcontact TIMESTAMP,
    boxpostcode VARCHAR(255),
    postcode VARCHAR(255),
    name1 VARCHAR(255),
    name2 VARCHAR(255),
    name3 VARCHAR(255),
    reseller_ref INTEGER,
    reseller_custno INTEGER,
    userdeleted INTEGER,
    street VARCHAR(255),
    streetraw VARCHAR(255),
    id_default_entry_right INTEGER
);

/* Employees: the contacts (add_main rows) that a user account can be linked to. */
CREATE SEQUENCE add_employee_gen;
CREATE TABLE add_employee (
    id INTEGER NOT NULL PRIMARY KEY,
    id_main INTEGER
);

/* Countries with their calling codes and national area codes; the name parts of contacts. */
CREATE TABLE sys_countries (
    id INTEGER,
    areacode VARCHAR(20),
    isoa2 VARCHAR(2),
    name VARCHAR(255)
);

CREATE TABLE SYS_NATIONAL_PHONECODE (
    id INTEGER,
    phonecode VARCHAR(20),
    country_id INTEGER
);

CREATE TABLE add_salutation (
    title VARCHAR(255)
);

CREATE TABLE add_titles (
    title VARCHAR(255)
);

CREATE TABLE add_suffixes (
    suffix VARCHAR(255)
);

INSERT INTO sys_setting_names (id, name, type, location)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'cti.localCountryCode', 'S', 'G');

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
    id_pricetype INTEGER,
    price DOUBLE PRECISION,
    unit VARCHAR(20),
    priceunit INTEGER,
    id_currency INTEGER,
    id_supplier INTEGER,
    validfrom DATE,
    orderno VARCHAR(50)
);

SET TERM ^ ;
/* The material's price of the given type; null when it has none. */
CREATE PROCEDURE md_getpricebytype (i_id_material INTEGER, i_pricetype INTEGER)
RETURNS (o_price DOUBLE PRECISION)
AS
BEGIN
    o_price = NULL;
    SELECT FIRST 1 price FROM md_matprice WHERE id_material = :i_id_material AND id_pricetype = :i_pricetype
        INTO :o_price;
END^
SET TERM ; ^

/* Master data of material imports: currencies, price information of catalogues, categories,
   discount groups, units, suppliers and the import history. */
CREATE SEQUENCE sys_currency_gen;
CREATE TABLE sys_currency (
    id INTEGER NOT NULL PRIMARY KEY,
    currency VARCHAR(10),
    isactive tbool_flag
);

/* Company-wide rates per hour (1 to 3 contribution margins, 4 average wage) and the business year;
   the old-value columns hold what the last update left behind. */
CREATE TABLE cs_global_values (
    enum INTEGER NOT NULL PRIMARY KEY,
    value_per_hour DOUBLE PRECISION,
    value_per_second DOUBLE PRECISION,
    comment_txt VARCHAR(255),
    id_currency INTEGER,
    old_entry_before_update VARCHAR(100),
    userlastchanged INTEGER
);
INSERT INTO cs_global_values (enum, value_per_hour, value_per_second, comment_txt, userlastchanged) VALUES (1, 0, 0, '', 0);
INSERT INTO cs_global_values (enum, value_per_hour, value_per_second, comment_txt, userlastchanged) VALUES (2, 0, 0, '', 0);
INSERT INTO cs_global_values (enum, value_per_hour, value_per_second, comment_txt, userlastchanged) VALUES (3, 0, 0, '', 0);
INSERT INTO cs_global_values (enum, value_per_hour, value_per_second, comment_txt, userlastchanged) VALUES (4, 0, 0, '', 0);
ALTER TABLE CS_BUSINESSYEAR ADD old_year_before_update VARCHAR(20);
ALTER TABLE CS_BUSINESSYEAR ADD old_date_before_update VARCHAR(20);
INSERT INTO sys_setting_names (id, name, type, location)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'mdm.contributionMargin.columnSettings', 'R', 'U');
INSERT INTO sys_setting_names (id, name, type, location)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'mdm.contributionMargin.dialogEdit', 'S', 'U');

CREATE SEQUENCE md_catapriceinfos_gen;
CREATE TABLE md_catapriceinfos (
    id INTEGER NOT NULL PRIMARY KEY,
    id_cataloglist INTEGER,
    id_pricetype INTEGER,
    usedcount INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER
);

CREATE SEQUENCE md_categories_gen;
CREATE TABLE md_categories (
    id INTEGER NOT NULL PRIMARY KEY,
    maincategory VARCHAR(100),
    category VARCHAR(100),
    text VARCHAR(100),
    id_cataloglist INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER
);

CREATE SEQUENCE md_discountgroups_gen;
CREATE TABLE md_discountgroups (
    id INTEGER NOT NULL PRIMARY KEY,
    discountgroup VARCHAR(20),
    text VARCHAR(100)
);

CREATE SEQUENCE sys_ppunits_gen;
CREATE TABLE sys_ppunits (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(20)
);

CREATE SEQUENCE add_supplier_gen;
CREATE TABLE add_supplier (
    id INTEGER NOT NULL PRIMARY KEY,
    id_main INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER,
    issupplier VARCHAR(1),
    ismanufacturer VARCHAR(1),
    manufshortname VARCHAR(100)
);

CREATE SEQUENCE sys_csvimport_history_gen;
CREATE TABLE sys_csvimport_history (
    id INTEGER NOT NULL PRIMARY KEY,
    id_workstation INTEGER,
    import_type VARCHAR(1),
    filename VARCHAR(1000),
    charset VARCHAR(50),
    mat_id_catalog INTEGER,
    mat_price_import VARCHAR(1),
    creationdate TIMESTAMP
);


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

/* Address contacts and protocol, calendars, e-mail accounts, campaign and mailing logs: the
   columns of their POCO classes. */
CREATE TABLE ADD_CONTACT (
    ID INTEGER NOT NULL PRIMARY KEY,
    MAINCONTACT VARCHAR(1),
    POS VARCHAR(255),
    SALUTATION VARCHAR(255),
    ADDITION VARCHAR(255),
    DOB TIMESTAMP,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    BRANCH VARCHAR(255),
    ID_MAIN INTEGER,
    BDAY_DOJ SMALLINT,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    FIRSTNAME VARCHAR(255),
    MIDDLENAMES VARCHAR(255),
    LASTNAME VARCHAR(255),
    TITLE VARCHAR(255),
    INFOS VARCHAR(255),
    ADDRESS VARCHAR(255),
    NAME VARCHAR(255),
    EXPORTMIDDLENAMES VARCHAR(1),
    SIGN VARCHAR(255),
    COMPANYUSESSIGN VARCHAR(1),
    ADD_LINK INTEGER,
    ID_DEPARTMENT INTEGER,
    NUMBER INTEGER,
    ISDELETED VARCHAR(1),
    USERDELETED INTEGER,
    CAD_MAIN_CONTACT VARCHAR(1)
);

CREATE TABLE ADD_PROTOCOL (
    ID INTEGER NOT NULL PRIMARY KEY,
    TYPEID SMALLINT,
    ICONID SMALLINT,
    FROMUSER INTEGER,
    FORUSER INTEGER,
    TIMECREATED TIMESTAMP,
    TIMEBEGIN TIMESTAMP,
    TIMEEND TIMESTAMP,
    TITLE VARCHAR(255),
    TEXT BLOB SUB_TYPE 0,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    REFTYPE VARCHAR(255),
    ID_REF INTEGER,
    REF_EXPORTINFO VARCHAR(255),
    ID_MAINGROUP INTEGER,
    ID_SUBGROUP INTEGER,
    ISDELETED VARCHAR(1),
    TIME_MODE VARCHAR(255),
    NEEDEDHOURS INTEGER,
    ID_CALENDARS INTEGER,
    DIRECTION VARCHAR(255),
    ID_CONTACTTYPE INTEGER,
    ID_DIRECTION INTEGER,
    ID_RIGHT INTEGER
);

CREATE TABLE PROT_MAINGROUPS (
    ID INTEGER NOT NULL PRIMARY KEY,
    NAME VARCHAR(255),
    SORTID INTEGER,
    COLOUR INTEGER,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    PERF_INDEX_DEDUCTION SMALLINT,
    ISACTIVE VARCHAR(1),
    PROTTYPE VARCHAR(255),
    NEEDCONTACTID VARCHAR(1),
    ID_AUTOCAMPAIGN INTEGER,
    ID_DIRECTION INTEGER,
    ID_CONTACTTYPE INTEGER
);

CREATE TABLE PROT_SUBGROUPS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_MAINGRP INTEGER,
    NAME VARCHAR(255),
    SORTID INTEGER,
    COLOUR INTEGER,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    ISACTIVE VARCHAR(1),
    PROTTYPE VARCHAR(255),
    NEEDCONTACTID VARCHAR(1),
    ID_AUTOCAMPAIGN INTEGER,
    ID_CONTACTTYPE INTEGER
);

/* The titles of a protocol subgroup. */
CREATE TABLE prot_titles (
    id INTEGER NOT NULL PRIMARY KEY,
    id_subgroup INTEGER,
    title VARCHAR(255),
    sortid INTEGER
);

CREATE TABLE PROT_PROPERTIES (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_PROTOCOL INTEGER,
    PROP_TYPE INTEGER,
    PROP_KEY INTEGER,
    PROP_VALUE BLOB SUB_TYPE 1,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    SORTID INTEGER
);

CREATE TABLE CAL_CALENDARS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_USER INTEGER,
    NAME VARCHAR(255),
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    SIGN VARCHAR(255),
    SORTID INTEGER
);

CREATE TABLE CAL_PROPERTIES (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_ITEM INTEGER,
    PROP_TYPE INTEGER,
    PROP_KEY INTEGER,
    PROP_VALUE BLOB SUB_TYPE 1,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    SORTID INTEGER
);

CREATE TABLE CAL_TODOS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_CALENDARS INTEGER,
    ID_PARENT INTEGER,
    OWNER INTEGER,
    ICAL_STATUS INTEGER,
    PRIORITY SMALLINT,
    RISK SMALLINT,
    PROGRESS SMALLINT,
    TIME_ESTIMATED INTEGER,
    TIME_SPENT INTEGER,
    TIME_MODE VARCHAR(255),
    TODO_START TIMESTAMP,
    TODO_DUE TIMESTAMP,
    TODO_COMPLETED TIMESTAMP,
    ID_MAINGROUP INTEGER,
    ID_SUBGROUP INTEGER,
    ICONID INTEGER,
    TITLE VARCHAR(255),
    FLAGS INTEGER,
    ISDONE VARCHAR(1),
    ISDELETED VARCHAR(1),
    ALARM_OFFSET INTEGER,
    ALARM_RELATED SMALLINT,
    TEXT BLOB SUB_TYPE 0,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    ID_DIRECTION INTEGER,
    ID_CONTACTTYPE INTEGER,
    DISPTYPE SMALLINT,
    PATH VARCHAR(255),
    ID_RIGHT INTEGER
);

CREATE TABLE EML_ACCOUNTS (
    ID INTEGER NOT NULL PRIMARY KEY,
    NAME VARCHAR(255),
    HOST VARCHAR(255),
    PORT INTEGER,
    INTERVAL_IN_SECONDS INTEGER,
    INTERVAL INTEGER,
    INTERVAL_TYPE VARCHAR(255),
    ID_MAINGROUP INTEGER,
    ID_SUBGROUP INTEGER,
    TITLE VARCHAR(255),
    KEEP_MESSAGES VARCHAR(1),
    CHECK_UNIQUE VARCHAR(1),
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    ISACTIVE VARCHAR(1),
    ADDSEARCHFIELD INTEGER,
    ID_DIRECTION INTEGER,
    ID_CONTACTTYPE INTEGER,
    USE_SSL VARCHAR(1)
);

CREATE TABLE EML_ACCOUNT_USERS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_ACCOUNT INTEGER,
    USERNAME VARCHAR(255),
    PASS VARCHAR(255),
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    LASTCHANGEDATE TIMESTAMP,
    CREATIONDATE TIMESTAMP,
    ID_CALENDAR INTEGER,
    ISACTIVE VARCHAR(1),
    EMAIL VARCHAR(255),
    ENABLE_PROTECTION VARCHAR(1),
    LASTCHECKDATE TIMESTAMP,
    ID_DEFAULT_ENTRY_RIGHT INTEGER
);

CREATE TABLE LOG_CAMPAIGN (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_ADD INTEGER,
    DATASETHEADER BLOB SUB_TYPE 0,
    DATASET BLOB SUB_TYPE 0,
    DELIMETER VARCHAR(255),
    REFTYPE VARCHAR(255),
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    DATACHANGED VARCHAR(1),
    ID_CAMPAIGN INTEGER,
    FAX_ADD VARCHAR(255),
    EMAIL_ADD VARCHAR(255),
    EMAIL_CC VARCHAR(255),
    EMAIL_BCC VARCHAR(255),
    EMAIL_SUBJECT VARCHAR(255),
    ID_EMAIL_ACCOUNT VARCHAR(255),
    FILES$ID_FILE INTEGER,
    DOCCHANGED VARCHAR(1),
    ID_CONTACT INTEGER
);

CREATE TABLE LOG_CAMPAIGN_ATTACHMENTS (
    FILE_SIZE_UNCOMPRESSED INTEGER,
    ID_LOG INTEGER,
    FILENAME BLOB SUB_TYPE 1,
    FILES$ID_FILE INTEGER,
    ID INTEGER NOT NULL PRIMARY KEY
);

CREATE TABLE LOG_MAILING (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_SETTINGS INTEGER,
    DATASETHEADER BLOB SUB_TYPE 1,
    DELIMETER VARCHAR(255),
    EXECUTE_BEGIN TIMESTAMP,
    EXECUTE_USER INTEGER,
    EXPORTED_POST INTEGER,
    EXPORTED_EMAIL INTEGER,
    EXPORTED_FAX INTEGER,
    EXECUTE_END TIMESTAMP,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    ID_FILTER INTEGER,
    EMAIL_SUBJECT VARCHAR(255),
    ID_EMAIL_ACCOUNT INTEGER,
    NAME VARCHAR(255),
    FILES$ID_FILE_POST INTEGER,
    FILES$ID_FILE_FAX INTEGER,
    FILES$ID_FILE_EMAIL INTEGER
);

CREATE TABLE LOG_MAILING_DATA (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_LOG INTEGER,
    ID_ADD INTEGER,
    ID_CONTACT INTEGER,
    ID_INFO INTEGER,
    ADDRESS VARCHAR(255),
    REFTYPE VARCHAR(255),
    INFO_SOURCE VARCHAR(255),
    DATASET BLOB SUB_TYPE 0
);

/* Export definitions and e-mail certificates. */
CREATE TABLE SYS_ADD_EXPORT (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_DIR INTEGER,
    ID_FIELDS INTEGER,
    SORTID INTEGER,
    NAME VARCHAR(255),
    EXPORTFILE VARCHAR(255),
    EXPORTDIR INTEGER,
    OVERWRITE VARCHAR(1),
    DELIMETER VARCHAR(255),
    QUOTEMODE INTEGER,
    BRANCH VARCHAR(255),
    SALUTATION VARCHAR(255),
    REFTYPEA INTEGER,
    REFTYPEB INTEGER,
    REFTYPEC INTEGER,
    MULTIEXPORT INTEGER,
    REFTYPEFLAGSA VARCHAR(255),
    REFTYPEFLAGSB VARCHAR(255),
    REFTYPEFLAGSC VARCHAR(255),
    EXEC_APP VARCHAR(255),
    WORDPROCESSOR VARCHAR(255),
    COMMANDLINE BLOB SUB_TYPE 1,
    INSERT_QUAL VARCHAR(255),
    PROTMODE VARCHAR(255),
    TASKMODE VARCHAR(255),
    REMINDERMODE VARCHAR(255),
    DIRECTEXPORTA VARCHAR(255),
    DIRECTEXPORTB VARCHAR(255),
    DIRECTEXPORTC VARCHAR(255),
    TEMPLATEA INTEGER,
    TEMPLATEB INTEGER,
    TEMPLATEC INTEGER,
    EMAIL_ACCOUNT INTEGER,
    EMAIL_SUBJECT VARCHAR(255),
    ATTACHMENT BLOB SUB_TYPE 1,
    WHITELIST_FILE BLOB SUB_TYPE 1,
    WHITELIST_ENABLED VARCHAR(1),
    BLACKLIST_FILE BLOB SUB_TYPE 1,
    BLACKLIST_ENABLED VARCHAR(1),
    PRINTJOBS SMALLINT,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    OLD_ID_MAILING INTEGER,
    DEFAULTEXPORT INTEGER,
    ATTACHLICENSEFILE VARCHAR(1)
);

CREATE TABLE SYS_ADD_EXPORT_PROT (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_EXPORT INTEGER,
    SUBJECT VARCHAR(255),
    SUBGROUP VARCHAR(255),
    MAINGROUP VARCHAR(255),
    FORUSER INTEGER,
    TYPEREF VARCHAR(255),
    PLUSDAYS SMALLINT,
    EXPORTTYPE VARCHAR(255),
    TEXT BLOB SUB_TYPE 0,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    ID_ICON INTEGER,
    ID_DIRECTION INTEGER,
    ID_CONTACTTYPE INTEGER,
    ID_DISPLAYTYPE INTEGER,
    PRIORITY INTEGER,
    RISK INTEGER,
    PLUSDAYSEND INTEGER
);

CREATE TABLE SYS_ADD_EXPORT_PROT_USERS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_EXPORT_PROT INTEGER,
    ID_USER INTEGER
);

CREATE TABLE SYS_EML_CERTIFICATES (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_PARENT INTEGER,
    SYSTEM_ID INTEGER,
    CERT_NAME BLOB SUB_TYPE 1,
    CERT_ORGANIZATION BLOB SUB_TYPE 1,
    CERT_COUNTRY_CODE VARCHAR(255),
    CONTENT BLOB SUB_TYPE 1
);

/* User-defined icons: a small picture, a caption and an optional big picture; sortid orders the
   icon pickers' full list. */
CREATE TABLE sys_icons (
    id INTEGER NOT NULL PRIMARY KEY,
    systemid INTEGER,
    icon BLOB SUB_TYPE 0,
    text VARCHAR(255),
    bigicon BLOB SUB_TYPE 0,
    sortid INTEGER
);

/* The icons a user has picked, newest first by creationdate; a new pick of the same icon only
   renews its date. */
CREATE TABLE sys_users_fav_icons (
    id_user INTEGER NOT NULL,
    id_icon INTEGER NOT NULL,
    creationdate TIMESTAMP
);

SET TERM ^ ;
CREATE PROCEDURE add_user_fav_icon (id_user INTEGER, id_icon INTEGER)
AS
BEGIN
    UPDATE OR INSERT INTO sys_users_fav_icons (id_user, id_icon, creationdate)
        VALUES (:id_user, :id_icon, CURRENT_TIMESTAMP)
        MATCHING (id_user, id_icon);
END^
SET TERM ; ^

/* Names of e-mail attachments; files$id_file is the attachment's row in the files database. */
CREATE TABLE log_email_attachments (
    id INTEGER NOT NULL PRIMARY KEY,
    filename VARCHAR(1000),
    files$id_file INTEGER
);

/* Default print options of the entry lists, one ini text per entry. */
CREATE TABLE sys_printoptions_entries (
    id INTEGER NOT NULL PRIMARY KEY,
    print_options BLOB SUB_TYPE 1
);

/* The catalogue of the database: display names of tables and fields, and master/detail
   relations between tables. */
CREATE TABLE db_transtables (
    id INTEGER NOT NULL PRIMARY KEY,
    tablename VARCHAR(64),
    transname VARCHAR(255),
    namealias VARCHAR(64)
);

CREATE TABLE db_transfields (
    id INTEGER NOT NULL PRIMARY KEY,
    id_table INTEGER,
    fieldname VARCHAR(64),
    transname VARCHAR(255),
    fieldtype VARCHAR(64)
);

CREATE TABLE db_relations (
    primary_table INTEGER,
    secondary_table INTEGER,
    primary_key VARCHAR(64),
    secondary_key VARCHAR(64),
    relationship INTEGER,
    relationtable VARCHAR(64)
);

/* The material tables in the catalogue: the material is the master of its prices. */
INSERT INTO db_transtables VALUES (230, 'MD_MATERIAL', 'Material', '');
INSERT INTO db_transtables VALUES (231, 'MD_MATPRICE', 'Material prices', '');
INSERT INTO db_transfields VALUES (23001, 230, 'NUMBER', 'number', '');
INSERT INTO db_transfields VALUES (23002, 230, 'SHORTTEXT1', 'shorttext1', '');
INSERT INTO db_transfields VALUES (23003, 230, 'SHORTTEXT2', 'shorttext2', '');
INSERT INTO db_transfields VALUES (23004, 230, 'MATCHCODE', 'matchcode', '');
INSERT INTO db_transfields VALUES (23005, 230, 'LONGTEXT', 'longtext', '');
INSERT INTO db_transfields VALUES (23006, 230, 'ID_MANUFACT', 'id_manufact', '');
INSERT INTO db_transfields VALUES (23007, 230, 'EAN', 'ean', '');
INSERT INTO db_transfields VALUES (23008, 230, 'ID_MAINSUPPLIER', 'id_mainsupplier', '');
INSERT INTO db_transfields VALUES (23009, 230, 'MANUFNUMBER', 'manufnumber', '');
INSERT INTO db_transfields VALUES (23010, 230, 'DISCOUNTGROUP', 'discountgroup', '');
INSERT INTO db_transfields VALUES (23011, 230, 'MAINCAT', 'maincat', '');
INSERT INTO db_transfields VALUES (23012, 230, 'CATEGORY', 'category', '');
INSERT INTO db_transfields VALUES (23013, 230, 'VKUNIT', 'vkunit', '');
INSERT INTO db_transfields VALUES (23014, 230, 'ID_CATALOGLIST', 'id_cataloglist', '');
INSERT INTO db_transfields VALUES (23015, 230, 'ID_CATALOG', 'id_catalog', '');
INSERT INTO db_transfields VALUES (23016, 230, 'NAME', 'name', '');
INSERT INTO db_transfields VALUES (23101, 231, 'PRICE', 'price', '');
INSERT INTO db_transfields VALUES (23102, 231, 'ID_PRICETYPE', 'id_pricetype', '');
INSERT INTO db_transfields VALUES (23103, 231, 'UNIT', 'unit', '');
INSERT INTO db_transfields VALUES (23104, 231, 'PRICEUNIT', 'priceunit', '');
INSERT INTO db_transfields VALUES (23105, 231, 'ID_CURRENCY', 'id_currency', '');
INSERT INTO db_transfields VALUES (23106, 231, 'ID_SUPPLIER', 'id_supplier', '');
INSERT INTO db_transfields VALUES (23107, 231, 'VALIDFROM', 'validfrom', '');
INSERT INTO db_transfields VALUES (23108, 231, 'ORDERNO', 'orderno', '');
INSERT INTO db_relations VALUES (230, 231, 'ID', 'ID_MATERIAL', 3, '');

/* Access modes of users for guarded windows (1 read only, 2 write, 3 full). */
CREATE TABLE set_perm (
    id_user INTEGER,
    id_frame INTEGER,
    accessmode INTEGER
);

/* Global parameters of the older program generation: variables by group, their values in the
   INI-like settings texts of sys_settings (row 1), users, workstations and projects. */
CREATE TABLE sys_vargroup (
    id INTEGER NOT NULL PRIMARY KEY,
    groupname VARCHAR(255)
);

CREATE TABLE sys_vardef (
    id INTEGER NOT NULL PRIMARY KEY,
    id_group INTEGER,
    variablename VARCHAR(255),
    location VARCHAR(20),
    defaultvalue VARCHAR(255)
);

CREATE TABLE sys_settings (
    id INTEGER NOT NULL PRIMARY KEY,
    settings BLOB SUB_TYPE 1
);

/* Users, user groups and screen layouts. */
CREATE SEQUENCE sys_users_gen;
CREATE SEQUENCE SYS_USERGROUPS_GEN;
CREATE TABLE SYS_USERS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ISACTIVE VARCHAR(1),
    U_US VARCHAR(255),
    NAME VARCHAR(255),
    PASSWD VARCHAR(255),
    SETTINGS BLOB SUB_TYPE 1,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    ID_EMPLOYEE INTEGER,
    CARD_ID VARCHAR(255)
);

CREATE TABLE SYS_USERGROUPS (
    ID INTEGER NOT NULL PRIMARY KEY,
    NAME VARCHAR(255),
    SETTINGS BLOB SUB_TYPE 1,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    DESCRIPTION BLOB SUB_TYPE 1,
    ISACTIVE VARCHAR(1),
    ISSYSTEM VARCHAR(1),
    ID_USER INTEGER
);

/* Group membership: the group id_child is a member of the group id_parent. A user is a member
   of a group when the user's own group (issystem 't', id_user set) is a child of it; an internal
   group (issystem 't', no user) stands for the set of its children. */
CREATE SEQUENCE sys_usergroups_hierarchie_gen;
CREATE TABLE sys_usergroups_hierarchie (
    id INTEGER NOT NULL PRIMARY KEY,
    id_parent INTEGER,
    id_child INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER,
    creationdate TIMESTAMP,
    lastchangedate TIMESTAMP
);

/* A user's base colours (colorval: red in the low byte, then green, then blue). */
CREATE SEQUENCE sys_basecolors_gen;
CREATE TABLE sys_basecolors (
    id INTEGER NOT NULL PRIMARY KEY,
    userid INTEGER,
    colorid INTEGER,
    colorval INTEGER
);

/* The start centre widgets each user has placed. */
CREATE SEQUENCE sys_user_widgets_gen;
CREATE TABLE sys_user_widgets (
    id INTEGER NOT NULL PRIMARY KEY,
    id_user INTEGER,
    id_widget INTEGER,
    pos INTEGER,
    usercreated INTEGER,
    userlastchanged INTEGER
);

SET TERM ^ ;
/* Every new user gets its own group. */
CREATE TRIGGER sys_users_own_group FOR SYS_USERS ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    INSERT INTO SYS_USERGROUPS (id, name, isactive, issystem, id_user, usercreated, userlastchanged,
                                creationdate, lastchangedate)
        VALUES (NEXT VALUE FOR SYS_USERGROUPS_GEN, NEW.name, 'T', 't', NEW.id, NEW.usercreated,
                NEW.usercreated, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP);
END^

CREATE TRIGGER sys_users_changed FOR SYS_USERS ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    POST_EVENT 'sys_users_changed_' || NEW.id;
END^

CREATE TRIGGER sys_usergroups_hierarchie_bi FOR sys_usergroups_hierarchie ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.id IS NULL) THEN
        NEW.id = NEXT VALUE FOR sys_usergroups_hierarchie_gen;
    IF (NEW.creationdate IS NULL) THEN
        NEW.creationdate = CURRENT_TIMESTAMP;
    IF (NEW.lastchangedate IS NULL) THEN
        NEW.lastchangedate = CURRENT_TIMESTAMP;
END^

/* Memberships of a user's own group announce themselves to that user's records; every new row
   announces its child. */
CREATE TRIGGER sys_usergroups_hierarchie_ai FOR sys_usergroups_hierarchie ACTIVE AFTER INSERT POSITION 0
AS
    DECLARE VARIABLE id_user INTEGER;
BEGIN
    FOR SELECT g.id_user FROM SYS_USERGROUPS g WHERE g.id = NEW.id_child AND g.id_user IS NOT NULL
        INTO :id_user DO
        POST_EVENT 'sys_users_usergroups_insert_' || :id_user;
    POST_EVENT 'add_group_hierarchie_' || NEW.id_child;
END^

CREATE TRIGGER sys_usergroups_hierarchie_ad FOR sys_usergroups_hierarchie ACTIVE AFTER DELETE POSITION 0
AS
    DECLARE VARIABLE id_user INTEGER;
BEGIN
    FOR SELECT g.id_user FROM SYS_USERGROUPS g WHERE g.id = OLD.id_child AND g.id_user IS NOT NULL
        INTO :id_user DO
        POST_EVENT 'sys_users_usergroups_delete_' || :id_user;
END^

/* 0, the user's own group and every group that contains it, directly or through others, each
   once. Each group is visited once, so a cycle stored in the hierarchy cannot make it recurse
   without end; the groups seen are kept as ",id,id," in the order they are found. */
CREATE PROCEDURE get_containing_user_groups (i_id_user INTEGER)
    RETURNS (o_id_group INTEGER)
AS
    DECLARE VARIABLE seen VARCHAR(32000) CHARACTER SET ASCII = ',0,';
    DECLARE VARIABLE pos INTEGER = 4;
    DECLARE VARIABLE next_pos INTEGER;
    DECLARE VARIABLE id_found INTEGER;
BEGIN
    o_id_group = 0;
    SUSPEND;
    FOR SELECT g.id FROM SYS_USERGROUPS g WHERE g.id_user = :i_id_user INTO :id_found DO
        IF (POSITION(',' || id_found || ',' IN seen) = 0) THEN
            seen = seen || id_found || ',';
    WHILE (pos < CHAR_LENGTH(seen)) DO
    BEGIN
        next_pos = POSITION(',', seen, pos);
        o_id_group = CAST(SUBSTRING(seen FROM pos FOR next_pos - pos) AS INTEGER);
        SUSPEND;
        FOR SELECT h.id_parent FROM sys_usergroups_hierarchie h WHERE h.id_child = :o_id_group
            INTO :id_found DO
            IF (POSITION(',' || id_found || ',' IN seen) = 0) THEN
                seen = seen || id_found || ',';
        pos = next_pos + 1;
    END
END^

/* 't' when the candidate is the group or contains it, directly or through others: linking the
   candidate as a child of the group would close a cycle. Each group below the candidate is
   visited once, so a cycle already stored cannot make it recurse without end. */
CREATE PROCEDURE sys_usergroups_has_recursion (i_id_group INTEGER, i_id_candidate INTEGER, i_depth INTEGER)
    RETURNS (o_erg VARCHAR(1))
AS
    DECLARE VARIABLE seen VARCHAR(32000) CHARACTER SET ASCII;
    DECLARE VARIABLE pos INTEGER = 2;
    DECLARE VARIABLE next_pos INTEGER;
    DECLARE VARIABLE id_current INTEGER;
    DECLARE VARIABLE id_found INTEGER;
BEGIN
    o_erg = 'f';
    seen = ',' || i_id_candidate || ',';
    WHILE (o_erg = 'f' AND pos < CHAR_LENGTH(seen)) DO
    BEGIN
        next_pos = POSITION(',', seen, pos);
        id_current = CAST(SUBSTRING(seen FROM pos FOR next_pos - pos) AS INTEGER);
        IF (id_current = i_id_group) THEN
            o_erg = 't';
        ELSE
            FOR SELECT h.id_child FROM sys_usergroups_hierarchie h WHERE h.id_parent = :id_current
                INTO :id_found DO
                IF (POSITION(',' || id_found || ',' IN seen) = 0) THEN
                    seen = seen || id_found || ',';
        pos = next_pos + 1;
    END
    SUSPEND;
END^

CREATE PROCEDURE RESET_USER_STARTCENTER_WIDGETS (i_id_user INTEGER, i_id_changer INTEGER)
AS
BEGIN
    DELETE FROM sys_user_widgets w WHERE w.id_user = :i_id_user;
END^

CREATE PROCEDURE COPY_USER_STARTCENTER_WIDGETS (i_id_source INTEGER, i_id_target INTEGER, i_id_changer INTEGER)
AS
BEGIN
    IF (i_id_source = i_id_target) THEN
        EXIT;
    DELETE FROM sys_user_widgets w WHERE w.id_user = :i_id_target;
    INSERT INTO sys_user_widgets (id, id_user, id_widget, pos, usercreated, userlastchanged)
        SELECT NEXT VALUE FOR sys_user_widgets_gen, :i_id_target, w.id_widget, w.pos,
               :i_id_changer, :i_id_changer
        FROM sys_user_widgets w WHERE w.id_user = :i_id_source;
END^

CREATE PROCEDURE sys_copyBaseColors (i_id_source INTEGER, i_id_target INTEGER, i_id_changer INTEGER)
AS
BEGIN
    IF (i_id_source = i_id_target) THEN
        EXIT;
    DELETE FROM sys_basecolors c WHERE c.userid = :i_id_target;
    INSERT INTO sys_basecolors (id, userid, colorid, colorval)
        SELECT NEXT VALUE FOR sys_basecolors_gen, :i_id_target, c.colorid, c.colorval
        FROM sys_basecolors c WHERE c.userid = :i_id_source;
END^

CREATE PROCEDURE copyuserperm (i_id_source INTEGER, i_id_target INTEGER, i_id_changer INTEGER)
AS
BEGIN
    IF (i_id_source = i_id_target) THEN
        EXIT;
    DELETE FROM set_perm p WHERE p.id_user = :i_id_target;
    INSERT INTO set_perm (id_user, id_frame, accessmode)
        SELECT :i_id_target, p.id_frame, p.accessmode FROM set_perm p WHERE p.id_user = :i_id_source;
END^
SET TERM ; ^

/* The users' and groups' triggers and procedures run for users who may not touch the groups,
   the widgets, the colours or the permissions themselves. */
GRANT INSERT ON SYS_USERGROUPS TO TRIGGER sys_users_own_group;
GRANT USAGE ON SEQUENCE SYS_USERGROUPS_GEN TO TRIGGER sys_users_own_group;
GRANT USAGE ON SEQUENCE sys_usergroups_hierarchie_gen TO TRIGGER sys_usergroups_hierarchie_bi;
GRANT SELECT ON SYS_USERGROUPS TO TRIGGER sys_usergroups_hierarchie_ai;
GRANT SELECT ON SYS_USERGROUPS TO TRIGGER sys_usergroups_hierarchie_ad;
GRANT SELECT ON SYS_USERGROUPS TO PROCEDURE get_containing_user_groups;
GRANT SELECT ON sys_usergroups_hierarchie TO PROCEDURE get_containing_user_groups;
GRANT SELECT ON sys_usergroups_hierarchie TO PROCEDURE sys_usergroups_has_recursion;
GRANT SELECT, INSERT, DELETE ON sys_user_widgets TO PROCEDURE RESET_USER_STARTCENTER_WIDGETS;
GRANT SELECT, INSERT, DELETE ON sys_user_widgets TO PROCEDURE COPY_USER_STARTCENTER_WIDGETS;
GRANT USAGE ON SEQUENCE sys_user_widgets_gen TO PROCEDURE COPY_USER_STARTCENTER_WIDGETS;
GRANT SELECT, INSERT, DELETE ON sys_basecolors TO PROCEDURE sys_copyBaseColors;
GRANT USAGE ON SEQUENCE sys_basecolors_gen TO PROCEDURE sys_copyBaseColors;
GRANT SELECT, INSERT, DELETE ON set_perm TO PROCEDURE copyuserperm;

/* Who may see new projects, and who may change default rights (a user group; 0 every user). */
EXECUTE PROCEDURE sys_setting_add_if_not_exists('projects_default_rights', 0, NULL, NULL, NULL, 'I', 'G',
                                                'Default right of new projects');
EXECUTE PROCEDURE sys_setting_add_if_not_exists('entrys_default_rights', 0, NULL, NULL, NULL, 'I', 'G',
                                                'Right to change default rights');

CREATE TABLE SYS_VIDEORESOLUTIONS (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_USER INTEGER,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    RESOLUTION VARCHAR(64)
);
CREATE SEQUENCE sys_videoresolutions_gen;
ALTER TABLE SYS_VIDEORESOLUTIONS ADD CONSTRAINT sys_videoresolutions_user_text UNIQUE (ID_USER, RESOLUTION);

/* The id of a user's screen layout, made when missing. The row is looked up and made in
   transactions of their own: a snapshot that began before another program made the row does
   not see it, and a second program making it at the same time waits for the first and then
   finds its row. */
SET TERM ^ ;
CREATE PROCEDURE sys_videoresolutions_select (id_user INTEGER, resolution VARCHAR(64))
RETURNS (id INTEGER)
AS
DECLARE VARIABLE tries INTEGER = 0;
BEGIN
    SELECT r.ID FROM SYS_VIDEORESOLUTIONS r WHERE r.ID_USER IS NOT DISTINCT FROM :id_user
        AND r.RESOLUTION IS NOT DISTINCT FROM :resolution INTO :id;
    WHILE (id IS NULL AND tries < 2) DO
    BEGIN
        tries = tries + 1;
        IN AUTONOMOUS TRANSACTION DO
        BEGIN
            SELECT r.ID FROM SYS_VIDEORESOLUTIONS r WHERE r.ID_USER IS NOT DISTINCT FROM :id_user
                AND r.RESOLUTION IS NOT DISTINCT FROM :resolution INTO :id;
            IF (id IS NULL AND tries = 1) THEN
            BEGIN
                id = NEXT VALUE FOR sys_videoresolutions_gen;
                INSERT INTO SYS_VIDEORESOLUTIONS (ID, ID_USER, USERCREATED, USERLASTCHANGED, CREATIONDATE,
                                                  LASTCHANGEDATE, RESOLUTION)
                    VALUES (:id, :id_user, :id_user, :id_user, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, :resolution);
                WHEN GDSCODE unique_key_violation, GDSCODE update_conflict, GDSCODE deadlock DO
                    id = NULL;
            END
        END
    END
END^
SET TERM ; ^
GRANT SELECT, INSERT ON SYS_VIDEORESOLUTIONS TO PROCEDURE sys_videoresolutions_select;
GRANT USAGE ON SEQUENCE sys_videoresolutions_gen TO PROCEDURE sys_videoresolutions_select;

/* The mail agent: items with their option set, receivers, attachments, log, the notices of status
   changes for each running session, converted content, and the sending accounts. */
CREATE TABLE sys_email_settings (
    ID INTEGER NOT NULL PRIMARY KEY,
    ADDRESS VARCHAR(255),
    ID_DEFAULT_ENTRY_RIGHT INTEGER
);

CREATE SEQUENCE SYS_MA_ITEM_GEN;
CREATE SEQUENCE SYS_MA_ITEM_OPTION_GEN;
CREATE SEQUENCE SYS_MA_RECEIVER_GEN;
CREATE SEQUENCE SYS_MA_ATTACHMENT_GEN;
CREATE SEQUENCE SYS_MA_LOG_GEN;
CREATE SEQUENCE SYS_MA_ITEM_NOTIFY_GEN;
CREATE TABLE SYS_MA_ITEM (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_PARENT INTEGER,
    ID_OPTION INTEGER,
    MAIL_TITLE VARCHAR(255),
    MAIL_CONTENT BLOB SUB_TYPE 0,
    MAIL_DATASET BLOB SUB_TYPE 1,
    META_TYPE INTEGER,
    META_STATUS INTEGER,
    CREATIONDATE TIMESTAMP,
    LASTCHANGEDATE TIMESTAMP,
    USERCREATED INTEGER,
    USERLASTCHANGED INTEGER
);

CREATE TABLE SYS_MA_ITEM_OPTION (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_ACCOUNT INTEGER,
    ID_MAILING INTEGER,
    ID_RIGHT INTEGER,
    ID_ICON INTEGER,
    ID_MAINGROUP INTEGER,
    ID_SUBGROUP INTEGER,
    TITLE VARCHAR(255),
    IS_HTML VARCHAR(1),
    CAMP_DOCCHANGED VARCHAR(1),
    CAMP_DATACHANGED VARCHAR(1),
    ID_FOR_USER INTEGER
);

CREATE TABLE SYS_MA_RECEIVER (
    ID INTEGER NOT NULL PRIMARY KEY,
    RECEIVER VARCHAR(255),
    RECEIVER_TYPE VARCHAR(255),
    ID_CONTACT INTEGER,
    ID_MA_ITEM INTEGER
);

CREATE TABLE SYS_MA_ATTACHMENT (
    ID INTEGER,
    ID_FILE INTEGER,
    ID_MA_ITEM INTEGER,
    FILE_SIZE_UNCOMPRESSED INTEGER
);

CREATE TABLE SYS_MA_LOG (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_MA_ITEM INTEGER,
    LOG_CODE INTEGER,
    CREATIONDATE TIMESTAMP,
    CONTENT BLOB SUB_TYPE 1
);

CREATE TABLE SYS_MA_ITEM_NOTIFY (
    ID INTEGER NOT NULL PRIMARY KEY,
    ID_MA_ITEM INTEGER,
    ID_SESSION INTEGER,
    META_STATUS INTEGER
);

CREATE TABLE SYS_MA_CONVERT (
    ID INTEGER NOT NULL PRIMARY KEY,
    CONVERT_CONTENT_RESULT BLOB SUB_TYPE 0
);

/* Mail items with their option set, their receivers by kind and the sending account's address. */
CREATE VIEW V_CAL_EML_TRANSIT (ID, USERCREATED, CREATIONDATE, META_TYPE, META_STATUS, MAIL_TITLE,
    ID_MAINGROUP, ID_SUBGROUP, FIELD_TO, FIELD_CC, FIELD_BCC, LINKED_ADDRESSES, SENDER, ID_RIGHT, ID_ACCOUNT)
AS
SELECT i.ID, i.USERCREATED, i.CREATIONDATE, i.META_TYPE, i.META_STATUS, i.MAIL_TITLE,
    o.ID_MAINGROUP, o.ID_SUBGROUP,
    (SELECT LIST(r.RECEIVER) FROM SYS_MA_RECEIVER r WHERE r.ID_MA_ITEM = i.ID AND r.RECEIVER_TYPE = 'to'),
    (SELECT LIST(r.RECEIVER) FROM SYS_MA_RECEIVER r WHERE r.ID_MA_ITEM = i.ID AND r.RECEIVER_TYPE = 'cc'),
    (SELECT LIST(r.RECEIVER) FROM SYS_MA_RECEIVER r WHERE r.ID_MA_ITEM = i.ID AND r.RECEIVER_TYPE = 'bcc'),
    CAST(NULL AS BLOB SUB_TYPE 0),
    e.ADDRESS, o.ID_RIGHT, o.ID_ACCOUNT
FROM SYS_MA_ITEM i
LEFT JOIN SYS_MA_ITEM_OPTION o ON o.ID = i.ID_OPTION
LEFT JOIN sys_email_settings e ON e.ID = o.ID_ACCOUNT;

SET TERM ^ ;
CREATE TRIGGER SYS_MA_ITEM_BI FOR SYS_MA_ITEM ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(SYS_MA_ITEM_GEN, 1);
    IF (NEW.CREATIONDATE IS NULL) THEN
        NEW.CREATIONDATE = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_MA_ITEM_LCD FOR SYS_MA_ITEM ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    NEW.LASTCHANGEDATE = CURRENT_TIMESTAMP;
END^

/* A status change is noted for every running session of the main program, which hears of it
   through its session's event; a failure to note it does not undo the change. */
CREATE TRIGGER SYS_MA_ITEM_AD FOR SYS_MA_ITEM ACTIVE AFTER UPDATE POSITION 0
AS
DECLARE session_id INTEGER;
BEGIN
    IF (OLD.META_STATUS IS NOT NULL AND NEW.META_STATUS IS NOT NULL
        AND OLD.META_STATUS <> NEW.META_STATUS) THEN
    BEGIN
        FOR SELECT ID FROM sys_logins WHERE PROGRAM = 'CorvellaRoradi.org' INTO :session_id
        DO
            INSERT INTO SYS_MA_ITEM_NOTIFY (ID, ID_MA_ITEM, ID_SESSION, META_STATUS)
                VALUES (GEN_ID(SYS_MA_ITEM_NOTIFY_GEN, 1), NEW.ID, :session_id, NEW.META_STATUS);
        WHEN ANY DO
        BEGIN
        END
    END
END^

CREATE TRIGGER SYS_MA_ITEM_BD FOR SYS_MA_ITEM ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    DELETE FROM SYS_MA_LOG WHERE ID_MA_ITEM = OLD.ID;
    DELETE FROM SYS_MA_ITEM_OPTION WHERE ID = OLD.ID_OPTION;
END^

CREATE TRIGGER SYS_MA_ITEM_OPTION_BI FOR SYS_MA_ITEM_OPTION ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(SYS_MA_ITEM_OPTION_GEN, 1);
END^

CREATE TRIGGER SYS_MA_RECEIVER_BI FOR SYS_MA_RECEIVER ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(SYS_MA_RECEIVER_GEN, 1);
END^

CREATE TRIGGER SYS_MA_ATTACHMENT_BI FOR SYS_MA_ATTACHMENT ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(SYS_MA_ATTACHMENT_GEN, 1);
END^

CREATE TRIGGER SYS_MA_LOG_BI FOR SYS_MA_LOG ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(SYS_MA_LOG_GEN, 1);
    IF (NEW.CREATIONDATE IS NULL) THEN
        NEW.CREATIONDATE = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER SYS_MA_ITEM_NOTIFY_AI FOR SYS_MA_ITEM_NOTIFY ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    POST_EVENT 'sys_ma_item_notify_changed_' || NEW.ID_SESSION;
END^

/* A session that ends takes its pending notices with it. */
CREATE TRIGGER SYS_LOGINS_DEL FOR sys_logins ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
    DELETE FROM SYS_MA_ITEM_NOTIFY WHERE ID_SESSION = OLD.ID;
END^
SET TERM ; ^

/* A session ends under its own user, who has no rights on the notices. */
GRANT SELECT, DELETE ON SYS_MA_ITEM_NOTIFY TO TRIGGER SYS_LOGINS_DEL;

/* Record locks: one row per locked row and holding login; a login that goes takes its locks,
   and a lock that goes takes its unlock requests and tells the requesters. */
CREATE SEQUENCE sys_rowlocks_gen;
CREATE TABLE sys_rowlocks (
    id INTEGER NOT NULL PRIMARY KEY,
    id_login INTEGER REFERENCES sys_logins(id) ON DELETE CASCADE,
    id_ref INTEGER,
    locktype SMALLINT,
    locktime TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX sys_rowlocks_ref ON sys_rowlocks (id_ref, locktype);

/* Requests may name a lock that has already gone: no foreign key. */
CREATE SEQUENCE sys_rowlocks_unlockrequest_gen;
CREATE TABLE sys_rowlocks_unlockrequest (
    id INTEGER NOT NULL PRIMARY KEY,
    id_login INTEGER,
    id_rowlock INTEGER
);
CREATE INDEX sys_rowlocks_unlockrequest_lock ON sys_rowlocks_unlockrequest (id_rowlock);

/* The objects a lock describes, as far as their names go. */
CREATE TABLE kn_refkeynote (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(255)
);
CREATE TABLE sql_filter (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(255)
);
CREATE TABLE sys_templates (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(255)
);
CREATE TABLE pj_document (
    id INTEGER NOT NULL PRIMARY KEY,
    id_project INTEGER,
    number VARCHAR(40)
);
CREATE TABLE cal_events (
    id INTEGER NOT NULL PRIMARY KEY,
    id_maingroup INTEGER,
    id_subgroup INTEGER,
    title VARCHAR(255),
    creationdate TIMESTAMP
);

SET TERM ^ ;
CREATE TRIGGER sys_logins_change FOR sys_logins ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
    POST_EVENT 'sys_logins_change';
END^

CREATE TRIGGER sys_rowlocks_ad FOR sys_rowlocks ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
    POST_EVENT 'sys_rowlocks_delete_' || OLD.id;
    DELETE FROM sys_rowlocks_unlockrequest WHERE id_rowlock = OLD.id;
END^

CREATE TRIGGER sys_rowlocks_unlockrequest_ai FOR sys_rowlocks_unlockrequest ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    POST_EVENT 'sys_rowlocks_unlockrequest_insert';
END^
SET TERM ; ^

/* A lock that goes takes its requests, also when its own user ends the login. */
GRANT SELECT, DELETE ON sys_rowlocks_unlockrequest TO TRIGGER sys_rowlocks_ad;

/* The older generation's settings reader: default global values of the variables, and the
   settings texts of project positions, documents and document types. */
ALTER TABLE sys_vardef ADD globalvalue VARCHAR(255);
ALTER TABLE pj_document ADD settings BLOB SUB_TYPE 1;
CREATE TABLE pj_position (
    id INTEGER NOT NULL PRIMARY KEY,
    settings BLOB SUB_TYPE 1
);
CREATE TABLE pj_doctypes (
    id INTEGER NOT NULL PRIMARY KEY,
    settings BLOB SUB_TYPE 1
);

/* The SQL grid's sort mode: whether switching it on shows the information window. */
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'base.sqlgrid.sortmode.showInfoBoxOnActivation', 'B', 'U', 'T');

/* Confirmation and final windows: shown until a user hides them. */
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'system.confirmationAndFinalWindows.confirmClosingApplication', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'system.confirmationAndFinalWindows.confirmSavingIncomingPayments', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'notifier.protocol.autoDeletePhoneLogMessage', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'zrmailing.emailviewer.noChangesOnEmailAttachmentMessage', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'mdm.calbase.noChangesOnEmailTitleMessage', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'system.confirmationAndFinalWindows.confirmSeveralCampaignsAfterSoftwareUpdate', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'cad.catalogsymbol.setSymbolShowDialogOnDefaultElectroAssistant', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'cad.navigator.showDialogSaveDocumentOnReload', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'cad.navigator.showDialogSaveDocumentOnGenerate', 'B', 'U', 'T');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'system.confirmationAndFinalWindows.showFinalForDuplicateResoluation', 'B', 'U', 'T');

/* Login: the news page shown once per user, and the update check after the login. */
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'base.login.showNews63', 'B', 'U', 'F');
INSERT INTO sys_setting_names (id, name, type, location, default_bool)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'system.update.disablenotification', 'B', 'G', 'F');

/* Paste format chooser: its window geometry and the last accepted format. */
INSERT INTO sys_setting_names (id, name, type, location)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'base.choosePasteContentWin.geometry', 'S', 'U');
INSERT INTO sys_setting_names (id, name, type, location)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'base.choosePasteContentWin.lastChoice', 'I', 'U');

/* Favourite-icon picker: its window geometry. */
INSERT INTO sys_setting_names (id, name, type, location)
    VALUES (NEXT VALUE FOR sys_setting_names_gen, 'icon.window.geometry', 'S', 'U');

/* Project lists: the addresses and variable values that their free search looks through. */
CREATE TABLE pj_address (
    id INTEGER NOT NULL PRIMARY KEY,
    id_project INTEGER,
    id_address INTEGER,
    name1 VARCHAR(255),
    name2 VARCHAR(255),
    name3 VARCHAR(255),
    contact_name VARCHAR(255),
    sortstring VARCHAR(255),
    street VARCHAR(255),
    city VARCHAR(255)
);
CREATE TABLE sys_projectvariables (
    id INTEGER NOT NULL PRIMARY KEY,
    isactive VARCHAR(1)
);
CREATE TABLE pj_variables (
    id INTEGER NOT NULL PRIMARY KEY,
    id_project INTEGER,
    id_variable INTEGER,
    content VARCHAR(1000)
);

COMMIT;
