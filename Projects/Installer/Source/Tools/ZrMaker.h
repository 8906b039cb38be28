#pragma once

// The maker of the suite, as the installer names it in links, texts and support hints.
namespace ZrMaker {

inline constexpr char Name[] = "Corvella Software";
inline constexpr char WebSite[] = "https://www.corvella.example/";
inline constexpr char SupportPage[] = "https://www.corvella.example/support/";
inline constexpr char UpdatesPage[] = "https://www.corvella.example/updates/";
inline constexpr char ManualsPage[] = "https://www.corvella.example/support/manuals/";
inline constexpr char VirusScannerPage[] = "https://www.corvella.example/support/virus-scanners-and-firewalls/";
inline constexpr char SupportEmail[] = "support@corvella.example";
// Where the installer's error reports go.
inline constexpr char BugReportAddress[] = "bugreport@corvella.example";
// A number of the range set aside for fiction.
inline constexpr char SupportTelephone[] = "+44 1632 960123";

} // namespace ZrMaker
