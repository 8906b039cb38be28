#pragma once

// The built-in table behind getFirebirdErrorText: sorted by SQLCODE, descending.
struct ZrFirebirdError
{
    int sqlCode;
    int gdsCode;
    const char *text; // the code's symbol, a blank and its message; the symbol alone without a message
};

extern const ZrFirebirdError zrFirebirdErrors[];
extern const int zrFirebirdErrorCount;
