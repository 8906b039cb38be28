#pragma once

class QTextCodec;

// Helpers shared by the library's own sources; not exported.
namespace ZrBaseInternal {

// The application's command line, or without one the process's arguments, holds the switch.
bool hasSwitch(const char *name);

// The 8-bit code page of the older program generation's texts; looked up once.
QTextCodec *windows1252();

} // namespace ZrBaseInternal
