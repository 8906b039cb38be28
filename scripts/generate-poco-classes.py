#!/usr/bin/env python3
"""Writes the POCO table class of each catalogue file as <Class>.h and <Class>.cpp.

A catalogue file is named after its class and holds one table:

    # comment
    table ADD_CONTACT
    ID 7 key
    NOTE 1 text

one line per column in table order: the column name, its type code (1 blob, 4 timestamp,
5 string, 6 smallint, 7 integer, 10 double), "key" for a primary-key column and "text" for a
blob read and written as text.
"""
import argparse
import pathlib
import re
import sys

# type code: (value type, passed by reference, reader, ZrSqlType)
TYPES = {
    1: ('QByteArray', True, 'asData()', 'Blob'),
    4: ('QDateTime', True, 'asTimeStamp()', 'Timestamp'),
    5: ('QString', True, 'asString()', 'String'),
    6: ('short', False, 'asInt16(0)', 'Smallint'),
    7: ('int', False, 'asInt32(0)', 'Integer'),
    10: ('double', False, 'asDouble(0.0)', 'Double'),
}
TEXT_BLOB = ('QString', True, 'asString()', 'Blob')
# Accessor names that would clash with a keyword get a trailing "_".
TRAILING_UNDERSCORE = {'PRIVATE', 'TYPE'}
NAME = re.compile(r'^[A-Za-z_][A-Za-z0-9_$]*$')


class CatalogueError(Exception):
    pass


def class_name(table):
    return 'Zr' + ''.join(piece[:1].upper() + piece[1:].lower() for piece in table.split('_'))


def accessor_name(column):
    name = column[:1].upper() + column[1:].lower()
    name = name.replace('$', '_')
    if column.upper() in TRAILING_UNDERSCORE:
        name += '_'
    return name


def cpp_string(text):
    return 'QStringLiteral("' + text.replace('\\', '\\\\').replace('"', '\\"') + '")'


def read_catalogue(path):
    table = None
    columns = []
    for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        words = line.split('#', 1)[0].split()
        if not words:
            continue
        where = f'{path}:{number}'
        if words[0] == 'table':
            if table is not None or len(words) != 2 or not NAME.match(words[1]):
                raise CatalogueError(f'{where}: expected one "table NAME" line')
            table = words[1]
            continue
        if table is None:
            raise CatalogueError(f'{where}: a column before the table line')
        if len(words) < 2 or not NAME.match(words[0]) or not words[1].isdigit():
            raise CatalogueError(f'{where}: expected "COLUMN TYPE [key] [text]"')
        code = int(words[1])
        if code not in TYPES:
            raise CatalogueError(f'{where}: type code {code} has no accessors')
        flags = set(words[2:])
        if not flags <= {'key', 'text'}:
            raise CatalogueError(f'{where}: unknown flags {sorted(flags - {"key", "text"})}')
        if 'text' in flags and code != 1:
            raise CatalogueError(f'{where}: only a blob column has text accessors')
        columns.append({'name': words[0], 'code': code, 'key': 'key' in flags,
                        'kind': TEXT_BLOB if 'text' in flags else TYPES[code]})
    if table is None:
        raise CatalogueError(f'{path}: no table line')
    if not columns:
        raise CatalogueError(f'{path}: no columns')
    if sum(column['key'] for column in columns) > 1:
        raise CatalogueError(f'{path}: more than one primary-key column')
    accessors = [accessor_name(column['name']) for column in columns]
    if len(set(accessors)) != len(accessors):
        raise CatalogueError(f'{path}: two columns give the same accessor name')
    name = class_name(table)
    if path.stem != name:
        raise CatalogueError(f'{path}: the table {table} gives the class {name}; name the file {name}.poco')
    return name, table, columns


def parameter(kind):
    value_type, by_reference = kind[0], kind[1]
    return f'const {value_type} &value' if by_reference else f'{value_type} value'


def header(name, source, columns, export_macro, export_header):
    includes = sorted({column['kind'][0] for column in columns if column['kind'][0][0] == 'Q'})
    lines = [
        '#pragma once',
        '',
        f'// Generated from {source} by scripts/generate-poco-classes.py.',
        '',
        f'#include "{export_header}"',
        '#include "ZrPoco.h"',
        '',
        *[f'#include <{include}>' for include in includes],
        '',
        '#include <memory>',
        '',
        'class ZrEntityColumns;',
        'class ZrEntityInfo;',
        'class ZrEntityRow;',
        '',
        'namespace POCO {',
        '',
        f'class {export_macro} {name} : public ZrPoco',
        '{',
        'public:',
        f'    {name}(const std::shared_ptr<ZrEntityColumns> &columns = std::shared_ptr<ZrEntityColumns>());',
        f'    {name}(const ZrEntityRow &row, const std::shared_ptr<ZrEntityColumns> &columns);',
        '',
        '    static std::shared_ptr<ZrEntityColumns> getColumnDefinition();',
        '    static std::shared_ptr<ZrEntityInfo> info();',
        f'    static std::shared_ptr<{name}> create(const std::shared_ptr<ZrEntityColumns> &columns);',
        '    std::shared_ptr<ZrPoco> copyEmpty() override;',
    ]
    for column in columns:
        x = accessor_name(column['name'])
        lines += ['', f'    {column["kind"][0]} get{x}();', f'    bool has{x}();',
                  f'    void set{x}({parameter(column["kind"])});']
    lines += ['};', '', '} // namespace POCO', '']
    return '\n'.join(lines)


def source_text(name, table, source, columns):
    lines = [
        f'// Generated from {source} by scripts/generate-poco-classes.py.',
        '',
        f'#include "{name}.h"',
        '',
        '#include "ZrColumn.h"',
        '#include "ZrEntityColumns.h"',
        '#include "ZrEntityInfo.h"',
        '#include "ZrEntityRow.h"',
        '#include "ZrPocoValues.h"',
        '',
        'namespace POCO {',
        '',
        f'{name}::{name}(const std::shared_ptr<ZrEntityColumns> &columns)',
        '    : ZrPoco(columns ? columns : getColumnDefinition())',
        '{',
        f'    entity()->setTableName({cpp_string(table)});',
        '}',
        '',
        f'{name}::{name}(const ZrEntityRow &row, const std::shared_ptr<ZrEntityColumns> &columns)',
        '    : ZrPoco(row, columns ? columns : getColumnDefinition())',
        '{',
        f'    entity()->setTableName({cpp_string(table)});',
        '}',
        '',
        f'std::shared_ptr<ZrEntityColumns> {name}::getColumnDefinition()',
        '{',
        '    static const std::shared_ptr<ZrEntityColumns> columns = [] {',
        '        std::shared_ptr<ZrEntityColumns> made = ZrEntityColumns::create();',
    ]
    for column in columns:
        key = 'true' if column['key'] else 'false'
        lines.append(f'        made->append(ZrColumn::create({cpp_string(column["name"])}, '
                     f'ZrSqlType::{TYPES[column["code"]][3]}, {key}));')
    lines += [
        '        return made;',
        '    }();',
        '    return columns;',
        '}',
        '',
        f'std::shared_ptr<ZrEntityInfo> {name}::info()',
        '{',
        '    static const std::shared_ptr<ZrEntityInfo> made = [] {',
        '        std::shared_ptr<ZrEntityInfo> entity = ZrEntityInfo::create();',
        f'        entity->setTableName({cpp_string(table)});',
        '        entity->setColumnDefinition(getColumnDefinition());',
        '        return entity;',
        '    }();',
        '    return made;',
        '}',
        '',
        f'std::shared_ptr<{name}> {name}::create(const std::shared_ptr<ZrEntityColumns> &columns)',
        '{',
        f'    return std::make_shared<{name}>(columns);',
        '}',
        '',
        f'std::shared_ptr<ZrPoco> {name}::copyEmpty()',
        '{',
        '    return create(entity()->getColumns());',
        '}',
    ]
    for column in columns:
        x = accessor_name(column['name'])
        value_type, _, reader, _ = column['kind']
        key = cpp_string(column['name'])
        lines += [
            '',
            f'{value_type} {name}::get{x}()',
            '{',
            f'    return ZrPocoValues::valueOf(*this, {key}).{reader};',
            '}',
            '',
            f'bool {name}::has{x}()',
            '{',
            f'    return !ZrPocoValues::valueOf(*this, {key}).isNull();',
            '}',
            '',
            f'void {name}::set{x}({parameter(column["kind"])})',
            '{',
            f'    ZrPocoValues::setValue(*this, {key}, ZrSqlVariant(value));',
            '}',
        ]
    lines += ['', '} // namespace POCO', '']
    return '\n'.join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--output', required=True, type=pathlib.Path)
    parser.add_argument('--export-macro', default='ZRFACTORYLEGACY_EXPORT')
    parser.add_argument('--export-header', default='ZrFactoryLegacyExport.h')
    parser.add_argument('catalogues', nargs='+', type=pathlib.Path)
    arguments = parser.parse_args()
    arguments.output.mkdir(parents=True, exist_ok=True)
    try:
        for catalogue in arguments.catalogues:
            name, table, columns = read_catalogue(catalogue)
            (arguments.output / f'{name}.h').write_text(
                header(name, catalogue.name, columns, arguments.export_macro, arguments.export_header), encoding='utf-8')
            (arguments.output / f'{name}.cpp').write_text(source_text(name, table, catalogue.name, columns),
                                                          encoding='utf-8')
    except CatalogueError as error:
        print(f'generate-poco-classes: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
