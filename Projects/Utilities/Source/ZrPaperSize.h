/*
 * Gives every paper format a fixed one-byte number, in runs whose first name is set explicitly and
 * whose other names count up by one.
 */
#pragma once

#include <cstdint>

// The rows of the paper-size table: standard paper and envelope sizes, with 0 for no format
// and 50 for a custom size. Values above 130 name no size.
enum class ZrPaperSize : uint8_t {
    Invalid = 0,
    // Within a lettered series the number is the base plus the index: A4 is 1 + 4 = 5 and A10 is
    // 11, so B0 follows at 12.
    A0 = 1, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10,
    B0 = 12, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10,
    C0 = 23, C1, C2, C3, C4, C5, C6, C7, C8, C9, C10,
    D0 = 34, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10,
    A0_PS = 45, A1_PS, A2_PS, A3_PS, A4_PS,
    Custom = 50,
    Letter = 51, Legal, Executive, C5E,
    // The explicit value at the start of a line pins its run. A fifth name after Ledger (58) would
    // silently share 59 with Tabloid, because C++ allows equal enumerators.
    Comm10E = 55, DLE, Folio, Ledger,
    Tabloid = 59, A3Extra, A4Extra, A4Plus,
    A5Extra = 63, ISOB5Extra, B0_Jis, B1_Jis,
    B2_Jis = 67, B3_Jis, B4_Jis, B5_Jis,
    B6_Jis = 71, B7_Jis, B8_Jis, B9_Jis,
    B10_Jis = 75, AnsiC, AnsiD, AnsiE,
    LegalExtra = 79, LetterExtra, LetterPlus, TabloidExtra,
    ARCHA = 83, ARCHB, ARCHC, ARCHD,
    ARCHE = 87, Size7x9, Size8x10, Size9x11,
    Size9x12 = 91, Size10x11, Size10x13, Size10x14,
    Size12x11 = 95, Size15x11, ExecutiveStandard, Quarto,
    Statement = 99, SuperA, SuperB, Postcard,
    DoublePostcard = 103, PRC16K, PRC32K, PRC32KBig,
    FanFoldUS = 107, FanFoldGerman, FanFoldGermanLegal, EnvISOB6,
    EnvC65 = 111, Env9, Env11, Env12,
    Env14 = 115, EnvMonarch, EnvPersonal, EnvChou3,
    EnvChou4 = 119, EnvInvite, EnvItalian, EnvKaku2,
    EnvKaku3 = 123, EnvPRC1, EnvPRC2, EnvPRC4,
    EnvPRC6 = 127, EnvPRC7, EnvPRC8, EnvYou4,
};
