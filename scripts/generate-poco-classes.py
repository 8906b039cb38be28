#!/usr/bin/env python3
"""Writes the POCO table class of each catalogue file as <Class>.h and <Class>.cpp.

A catalogue file is named after its class and holds one table:

    # comment
    table ADD_CONTACT
    ID 7 key
    NOTE 1 text

one line per column in table order: the column name, its type code (1 blob, 4 timestamp,
5 string, 6 smallint, 7 integer, 10 double), "key" for a primary-key column, "text" for a
blob read and written as text, "stem=S" for accessors named getS, hasS and setS instead of the
naming rule's, and "noaccessors" for a column without accessors.

Lines that change the class's members:

    class ZrSearchTemplateContent   # names the class of a file without a table line (null table name)
    factory Create                  # the static factory's name, "create" otherwise
    without info                    # no static info
    without has                     # no has-accessors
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
IDENTIFIER = re.compile(r'^[A-Za-z_][A-Za-z0-9_]*$')
COLUMN_FLAGS = {'key', 'text', 'noaccessors'}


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
    explicit_class = None
    shape = {'factory': 'create', 'info': True, 'has': True}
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
        if words[0] in ('class', 'factory') and len(words) == 2 and IDENTIFIER.match(words[1]) and not columns:
            if words[0] == 'class':
                explicit_class = words[1]
            else:
                shape['factory'] = words[1]
            continue
        if words[0] == 'without' and len(words) == 2 and words[1] in ('info', 'has') and not columns:
            shape[words[1]] = False
            continue
        if table is None and explicit_class is None:
            raise CatalogueError(f'{where}: a column before the table line')
        if len(words) < 2 or not NAME.match(words[0]) or not words[1].isdigit():
            raise CatalogueError(f'{where}: expected "COLUMN TYPE [key] [text] [stem=S] [noaccessors]"')
        code = int(words[1])
        if code not in TYPES:
            raise CatalogueError(f'{where}: type code {code} has no accessors')
        stems = [word[5:] for word in words[2:] if word.startswith('stem=')]
        flags = {word for word in words[2:] if not word.startswith('stem=')}
        if not flags <= COLUMN_FLAGS:
            raise CatalogueError(f'{where}: unknown flags {sorted(flags - COLUMN_FLAGS)}')
        if len(stems) > 1 or (stems and not IDENTIFIER.match(stems[0])):
            raise CatalogueError(f'{where}: expected one "stem=S" with S a C++ name')
        if stems and 'noaccessors' in flags:
            raise CatalogueError(f'{where}: a column without accessors has no stem')
        if 'text' in flags and code != 1:
            raise CatalogueError(f'{where}: only a blob column has text accessors')
        columns.append({'name': words[0], 'code': code, 'key': 'key' in flags,
                        'kind': TEXT_BLOB if 'text' in flags else TYPES[code],
                        'stem': None if 'noaccessors' in flags else (stems[0] if stems else accessor_name(words[0]))})
    if table is None and explicit_class is None:
        raise CatalogueError(f'{path}: no table line')
    if not columns:
        raise CatalogueError(f'{path}: no columns')
    if sum(column['key'] for column in columns) > 1:
        raise CatalogueError(f'{path}: more than one primary-key column')
    accessors = [column['stem'] for column in columns if column['stem']]
    if len(set(accessors)) != len(accessors):
        raise CatalogueError(f'{path}: two columns give the same accessor name')
    name = explicit_class or class_name(table)
    if path.stem != name:
        raise CatalogueError(f'{path}: the table {table} gives the class {name}; name the file {name}.poco')
    return name, table, columns, shape


def parameter(kind):
    value_type, by_reference = kind[0], kind[1]
    return f'const {value_type} &value' if by_reference else f'{value_type} value'


def header(name, source, columns, shape, export_macro, export_header):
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
        *(['    static std::shared_ptr<ZrEntityInfo> info();'] if shape['info'] else []),
        f'    static std::shared_ptr<{name}> {shape["factory"]}(const std::shared_ptr<ZrEntityColumns> &columns);',
        '    std::shared_ptr<ZrPoco> copyEmpty() override;',
    ]
    for column in columns:
        x = column['stem']
        if not x:
            continue
        lines += ['', f'    {column["kind"][0]} get{x}();', *([f'    bool has{x}();'] if shape['has'] else []),
                  f'    void set{x}({parameter(column["kind"])});']
    lines += ['};', '', '} // namespace POCO', '']
    return '\n'.join(lines)


def source_text(name, table, source, columns, shape):
    table_name = cpp_string(table) if table is not None else 'QString()'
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
        f'    entity()->setTableName({table_name});',
        '}',
        '',
        f'{name}::{name}(const ZrEntityRow &row, const std::shared_ptr<ZrEntityColumns> &columns)',
        '    : ZrPoco(row, columns ? columns : getColumnDefinition())',
        '{',
        f'    entity()->setTableName({table_name});',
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
    ]
    if shape['info']:
        lines += [
            f'std::shared_ptr<ZrEntityInfo> {name}::info()',
            '{',
            '    static const std::shared_ptr<ZrEntityInfo> made = [] {',
            '        std::shared_ptr<ZrEntityInfo> entity = ZrEntityInfo::create();',
            f'        entity->setTableName({table_name});',
            '        entity->setColumnDefinition(getColumnDefinition());',
            '        return entity;',
            '    }();',
            '    return made;',
            '}',
            '',
        ]
    lines += [
        f'std::shared_ptr<{name}> {name}::{shape["factory"]}(const std::shared_ptr<ZrEntityColumns> &columns)',
        '{',
        f'    return std::make_shared<{name}>(columns);',
        '}',
        '',
        f'std::shared_ptr<ZrPoco> {name}::copyEmpty()',
        '{',
        f'    return {shape["factory"]}(entity()->getColumns());',
        '}',
    ]
    for column in columns:
        x = column['stem']
        if not x:
            continue
        value_type, _, reader, _ = column['kind']
        key = cpp_string(column['name'])
        lines += [
            '',
            f'{value_type} {name}::get{x}()',
            '{',
            f'    return ZrPocoValues::valueOf(*this, {key}).{reader};',
            '}',
        ]
        if shape['has']:
            lines += [
                '',
                f'bool {name}::has{x}()',
                '{',
                f'    return !ZrPocoValues::valueOf(*this, {key}).isNull();',
                '}',
            ]
        lines += [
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
            name, table, columns, shape = read_catalogue(catalogue)
            (arguments.output / f'{name}.h').write_text(
                header(name, catalogue.name, columns, shape, arguments.export_macro, arguments.export_header), encoding='utf-8')
            (arguments.output / f'{name}.cpp').write_text(source_text(name, table, catalogue.name, columns, shape),
                                                          encoding='utf-8')
    except CatalogueError as error:
        print(f'generate-poco-classes: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
