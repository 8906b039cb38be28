/* Loads ZrBase by the path given as the first argument, takes TxReadTemplateSettings by its
   plain name and reads a table of settings blocks, each from a heap copy of exactly its size so
   that a read past the end is caught by the address sanitizer. The exit code is the number of
   failed cases. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*ReadSettings)(const void *block, int size);

struct Case {
    const char *name;
    const unsigned char *bytes;
    int size;
    int expected;
};

/* Version 1 and one record of each kind. */
static const unsigned char s_complete[] = {
    1, 0,
    9, 0, 1, 0, 'P', 0xE4, 'g', 'e', '1',   /* VPrinterPage1, text in Windows-1252 */
    6, 0, 2, 0, 0xFE, 0xFF,                 /* TrayPage1 = -2 */
    5, 0, 9, 0, 3,                          /* PrintOrder */
    8, 0, 23, 0, 1, 2, 3, 4,                /* Origin */
    5, 0, 24, 0, 2,                         /* DuplexPage1: false */
    4, 0, 12, 0,                            /* LabelOriginal: empty text */
    5, 0, 21, 0, 7,                         /* the setting without a name */
    7, 0, 22, 0, 'a', 'b', 'c',             /* Styles, skipped */
    4, 0, 26, 0,                            /* Abbrevations */
    6, 0, 27, 0, 'n', 'o',                  /* Notes */
    5, 0, 28, 0, 'x',                       /* PlainText */
    5, 0, 29, 0, 'x',                       /* HtmlText */
    5, 0, 30, 0, 'x',                       /* RtfText */
    6, 0, 39, 0, 0x10, 0x27,                /* PageHeight */
};
static const unsigned char s_versionOnly[] = {1, 0};
static const unsigned char s_version2[] = {2, 0, 4, 0, 12, 0};
static const unsigned char s_version0[] = {0, 0};
static const unsigned char s_shortRecord[] = {1, 0, 3, 0, 12, 0};
static const unsigned char s_number40[] = {1, 0, 4, 0, 40, 0};
static const unsigned char s_number0[] = {1, 0, 4, 0, 0, 0};
static const unsigned char s_oneByte[] = {1};
/* Truncations: a header cut short, a length past the end, values shorter than their kind. */
static const unsigned char s_halfHeader[] = {1, 0, 4, 0};
static const unsigned char s_lengthPastEnd[] = {1, 0, 12, 0, 1, 0, 'a', 'b'};
static const unsigned char s_shortInt16[] = {1, 0, 5, 0, 2, 0, 1};
static const unsigned char s_shortInt32[] = {1, 0, 6, 0, 23, 0, 1, 2};
static const unsigned char s_shortInt8[] = {1, 0, 4, 0, 9, 0};
static const unsigned char s_shortFlag[] = {1, 0, 4, 0, 24, 0};
/* A bad record ends the reading even when good ones follow. */
static const unsigned char s_badThenGood[] = {1, 0, 4, 0, 41, 0, 5, 0, 24, 0, 1};

#define CASE(bytes, expected) {#bytes, bytes, (int)sizeof(bytes), expected}

static const struct Case s_cases[] = {
    CASE(s_complete, 0),
    CASE(s_versionOnly, 0),
    CASE(s_version2, 1),
    CASE(s_version0, 1),
    CASE(s_shortRecord, 1),
    CASE(s_number40, 1),
    CASE(s_number0, 1),
    CASE(s_oneByte, 1),
    CASE(s_halfHeader, 1),
    CASE(s_lengthPastEnd, 1),
    CASE(s_shortInt16, 1),
    CASE(s_shortInt32, 1),
    CASE(s_shortInt8, 1),
    CASE(s_shortFlag, 1),
    CASE(s_badThenGood, 1),
};

int main(int argc, char **argv)
{
    if (argc < 2) {
        printf("usage: %s libZrBase.so\n", argv[0]);
        return 100;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        printf("cannot load: %s\n", dlerror());
        return 100;
    }
    ReadSettings read = (ReadSettings)dlsym(library, "TxReadTemplateSettings");
    if (!read) {
        printf("missing entry: TxReadTemplateSettings\n");
        return 100;
    }

    int failures = 0;
    for (size_t i = 0; i < sizeof(s_cases) / sizeof(s_cases[0]); ++i) {
        const struct Case *c = &s_cases[i];
        unsigned char *copy = malloc((size_t)c->size);
        memcpy(copy, c->bytes, (size_t)c->size);
        const int result = read(copy, c->size);
        free(copy);
        if (result != c->expected) {
            ++failures;
            printf("FAILED: %s gave %d, expected %d\n", c->name, result, c->expected);
        }
    }
    /* A null block and sizes below the version word. */
    if (read(NULL, 10) != 1 || read(s_versionOnly, 0) != 1 || read(s_versionOnly, -5) != 1) {
        ++failures;
        printf("FAILED: null block or size below 2\n");
    }
    printf("%d failed\n", failures);
    return failures;
}
