#pragma once

#include "ZrIconsExport.h"

#include <QIcon>

// Edge length in pixels; 0 or less means 16.
using ZrIconSize = int;

// A stock icon of the suite. Stock names map to icons of the system's icon theme (Adwaita);
// a name the theme lacks is drawn here. Needs a QGuiApplication; GUI thread only.
class ZRICONS_EXPORT ZrIcon : public QIcon
{
public:
    ZrIcon() = default;
    ZrIcon(const QIcon &icon);

    // The icon of a stock name, ignoring case, "-" and "_" alike; a null icon for an unknown name.
    static ZrIcon FromStock(const QString &name, ZrIconSize size = 16);
    // An icon from image bytes in any format Qt reads (BMP, ICO with all its sizes, PNG, ...);
    // empty or unreadable bytes give a null icon. The flag has no effect.
    static ZrIcon FromByteArray(const QByteArray &data, bool flag = true);
    // The icon of the web browser.
    static ZrIcon GetWebBrowserIcon(ZrIconSize size = 16);
    // The flag of a country by its two-letter code (ISO 3166-1 alpha-2, any case), 16 x 11
    // pixels; a null icon for anything else or a country without a flag.
    static ZrIcon FlagFromCountryCodeAlpha2(const QString &code);
};
