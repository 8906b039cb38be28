/*
 * Turns a stock name, the bytes of an image or a country code into an icon. A stock name is first
 * looked up among the icons already made, then, in normalized form, in a table whose entry names
 * either a theme icon or a function that paints one. The painting functions work in 16 x 16
 * coordinates, which drawnPixmap scales to the size wanted. Input that leads to no icon gives an
 * empty one, not an exception. The icons made are shared by all FromStock calls and dropped with
 * the application object. The macro at the end defines the ZrStockIcon methods, which forward to
 * FromStock.
 */
#include "ZrIcon.h"
#include "ZrStockIcon.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

using DrawFunction = void (*)(QPainter &painter);

// One stock name: the theme's icon name, or a picture drawn on a 16 x 16 canvas.
struct StockEntry
{
    // Takes precedence: makeIcon looks at draw only when this is null.
    const char *themeName;
    // Called without a null check when themeName is null, so a table row must fill one of the two.
    DrawFunction draw;
};

// The dark tone shared by most of the drawn pictures; a change here recolours them together.
const QColor kInk(0x2e, 0x34, 0x36);

void drawFilter(QPainter &painter)
{
    // Runs clockwise from the top left corner. The spout ends in a slant, 14 deep on the right and
    // 12.5 on the left. Filling needs no pen or brush, so the painter's state stays as it was for
    // drawFilterAdd.
    QPainterPath funnel;
    funnel.moveTo(1, 2);
    funnel.lineTo(15, 2);
    funnel.lineTo(9.5, 8.5);
    funnel.lineTo(9.5, 14);
    funnel.lineTo(6.5, 12.5);
    funnel.lineTo(6.5, 8.5);
    funnel.closeSubpath();
    painter.fillPath(funnel, kInk);
}

// The funnel with a green plus: a filter to be added.
void drawFilterAdd(QPainter &painter)
{
    // The funnel goes first so that the plus, centred on (12.5, 12), lies over it.
    drawFilter(painter);
    painter.setPen(QPen(QColor(0x4e, 0x9a, 0x06), 2));
    painter.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
    painter.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
}

void drawHtml(QPainter &painter)
{
    painter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two angle brackets, mirrored about x = 8, with a slash leaning between them. Polylines stay
    // open, so no line joins the ends of a bracket.
    painter.drawPolyline(QPolygonF({{5, 4}, {1.5, 8}, {5, 12}}));
    painter.drawPolyline(QPolygonF({{11, 4}, {14.5, 8}, {11, 12}}));
    painter.drawLine(QPointF(9.5, 3), QPointF(6.5, 13));
}

void drawZoomWindow(QPainter &painter)
{
    painter.setPen(QPen(kInk, 1.4));
    // A new painter has no brush, so frame and lens remain transparent inside.
    painter.drawRect(QRectF(1.5, 2.5, 13, 11));
    painter.drawEllipse(QPointF(7, 7.5), 2.5, 2.5);
    // The handle starts 1.8 right of and 1.8 below the lens centre, about 2.55 away, and so
    // touches the ring of radius 2.5.
    painter.drawLine(QPointF(8.8, 9.3), QPointF(11.5, 12));
}

void drawCheckNone(QPainter &painter)
{
    // Overrides the smoothing that drawnPixmap switches on. A pen of width 2 centred on 3 covers 2
    // to 4, whole pixels at size 16, so the box keeps hard edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRect(3, 3, 10, 10));
}

// The maker's mark: a blue disc with a white open ring.
void drawLogoCorvella(QPainter &painter)
{
    // Without this the disc would get an outline from the default pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 45 degrees and runs 270 to 315, which leaves a gap of 90 degrees on the right.
    painter.drawArc(QRectF(4, 4, 8, 8), 45 * 16, 270 * 16);
}

// A desk telephone: the handset on its cradle above a body with a dial.
void drawPhone(QPainter &painter)
{
    QPainterPath handset;
    handset.moveTo(0.5, 7);
    handset.lineTo(0.5, 4.5);
    // The control point at y = 0 only pulls the curve: its top lies at 2.25, halfway between the
    // ends at 4.5 and the control point. The second curve runs back below it to form the grip.
    handset.quadTo(8, 0, 15.5, 4.5);
    handset.lineTo(15.5, 7);
    handset.lineTo(11.5, 7);
    handset.lineTo(11, 5.2);
    handset.quadTo(8, 4, 5, 5.2);
    handset.lineTo(4.5, 7);
    handset.closeSubpath();
    painter.fillPath(handset, kInk);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPolygon(QPolygonF({{4, 8}, {12, 8}, {15, 14.5}, {1, 14.5}}));
    // The dial is drawn last, as a white ring on the dark body.
    painter.setPen(QPen(Qt::white, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(8, 11.3), 1.9, 1.9);
}

// An envelope with its flap open and a letter standing out of it.
void drawEmailOpen(QPainter &painter)
{
    const QPen ink(kInk, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(ink);
    painter.setBrush(QColor(0xd3, 0xd7, 0xcf));
    // Painted from back to front: the inside with the raised flap, the letter, then the front,
    // which hides the letter's lower corners.
    painter.drawPolygon(QPolygonF({{1, 7}, {8, 1.5}, {15, 7}, {15, 14.5}, {1, 14.5}}));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3.5, 3.5, 9, 7));
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
    painter.drawLine(QPointF(5.5, 7.5), QPointF(10.5, 7.5));
    painter.setBrush(QColor(0xee, 0xee, 0xec));
    // The front's upper edge dips from y = 7 at the sides to 11.5 in the middle. At x = 3.5 it is
    // at about 8.6, so the letter's side vanishes there, while both lines of writing stay visible.
    painter.drawPolygon(QPolygonF({{1, 7}, {8, 11.5}, {15, 7}, {15, 14.5}, {1, 14.5}}));
    // The folds end on that edge: at x = 6.3 it lies at about 10.4.
    painter.drawLine(QPointF(1, 14.5), QPointF(6.3, 10.4));
    painter.drawLine(QPointF(15, 14.5), QPointF(9.7, 10.4));
}

// A printer with a sheet going in at the top and a printed one coming out.
void drawActionPrint(QPainter &painter)
{
    painter.setPen(QPen(kInk, 1.1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    // The order makes the depth: the body covers the lower end of this sheet, and the printed
    // sheet is then laid over the body.
    painter.drawRect(QRectF(4, 1.5, 8, 5));
    painter.setBrush(kInk);
    painter.drawRoundedRect(QRectF(1, 5.5, 14, 6.5), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4, 9.5, 8, 5));
    painter.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
    painter.drawLine(QPointF(5.5, 13), QPointF(9, 13));
    // The small green lamp has no outline, which would be wider than the lamp's own radius.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x73, 0xd2, 0x16));
    painter.drawEllipse(QPointF(12.8, 7.6), 0.9, 0.9);
}

// A globe: the web.
void drawOpenWebpage(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x34, 0x65, 0xa4));
    painter.drawEllipse(QPointF(8, 8), 7, 7);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // The narrow ellipse with the full height of the disc gives two curved meridians; its brush is
    // off so that the blue shows through.
    painter.drawEllipse(QPointF(8, 8), 3, 7);
    painter.drawLine(QPointF(8, 1), QPointF(8, 15));
    painter.drawLine(QPointF(1, 8), QPointF(15, 8));
    // At 3.5 above or below the centre the disc reaches from about 1.94 to 14.06, so lines from
    // 2.2 to 13.8 end just inside it.
    painter.drawLine(QPointF(2.2, 4.5), QPointF(13.8, 4.5));
    painter.drawLine(QPointF(2.2, 11.5), QPointF(13.8, 11.5));
}

// Two screens, the near one showing the far one's session.
void drawRemoteSession(QPainter &painter)
{
    const QPen ink(kInk, 1.1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(ink);
    painter.setBrush(QColor(0xee, 0xee, 0xec));
    painter.drawRect(QRectF(0.5, 0.5, 9, 6.5));
    painter.drawLine(QPointF(5, 7), QPointF(5, 9));
    painter.drawLine(QPointF(3, 9), QPointF(7, 9));
    painter.setBrush(QColor(0x34, 0x65, 0xa4));
    // Drawn after the far screen, whose lower right corner it covers from (6.5, 6.5) on.
    painter.drawRect(QRectF(6.5, 6.5, 9, 6.5));
    painter.drawLine(QPointF(11, 13), QPointF(11, 15));
    painter.drawLine(QPointF(9, 15), QPointF(13, 15));
    painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(9, 11), QPointF(13, 8.5));
    // The arrow's head. A polyline is not filled, so the blue brush still set does not matter.
    painter.drawPolyline(QPolygonF({{11, 8.4}, {13, 8.5}, {12.4, 10.3}}));
}

// A calendar sheet whose marked cells show the span: one day, a week row, the whole month.
void drawCalendarSpan(QPainter &painter, int cells)
{
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 2.5, 13, 12));
    // Starts at 2, where the outline's one-unit pen, centred on 1.5, ends; the dark header thus
    // fits inside the frame.
    painter.fillRect(QRectF(2, 3, 12, 3), kInk);
    // Five cells form a row: cell 7 has column 2 and row 1 and lands at (7.4, 9.7). The integer
    // division is done before the scaling and must stay so. Fifteen cells end at y = 13.5; a
    // fourth row would run over the sheet's lower edge at 14.5.
    for (int i = 0; i < cells; ++i)
        painter.fillRect(QRectF(3 + (i % 5) * 2.2, 7.5 + (i / 5) * 2.2, 1.6, 1.6), QColor(0x34, 0x65, 0xa4));
}

// The table stores plain functions that take a painter and nothing else, so each cell count needs
// a function of its own.
void drawCalendarDay(QPainter &painter) { drawCalendarSpan(painter, 1); }
void drawCalendarWeek(QPainter &painter) { drawCalendarSpan(painter, 5); }
void drawCalendarMonth(QPainter &painter) { drawCalendarSpan(painter, 15); }

// A red dot: something that cannot be used.
void drawBulletRed(QPainter &painter)
{
    painter.setPen(QPen(QColor(0xa4, 0x00, 0x00), 1));
    painter.setBrush(QColor(0xef, 0x29, 0x29));
    painter.drawEllipse(QPointF(8, 8), 4.5, 4.5);
}

// Stock names in lower case with "_", mapped to Adwaita's symbolic icons where it has one.
const QHash<QString, StockEntry> &stockTable()
{
    // Built on the first call and kept. Keys must be written as normalizedName returns them, or a
    // lookup cannot hit them; several keys may share one theme icon.
    static const QHash<QString, StockEntry> table {
        {"action_add", {"list-add-symbolic", nullptr}},
        {"action_add_sub", {"format-indent-more-symbolic", nullptr}},
        {"action_app_maximize", {"window-maximize-symbolic", nullptr}},
        {"action_app_minimize", {"window-minimize-symbolic", nullptr}},
        {"action_cancel", {"process-stop-symbolic", nullptr}},
        {"action_copy", {"edit-copy-symbolic", nullptr}},
        {"action_csv_export", {"x-office-spreadsheet-symbolic", nullptr}},
        {"action_delete", {"list-remove-symbolic", nullptr}},
        {"action_delete_all", {"edit-clear-all-symbolic", nullptr}},
        {"action_duplicate", {"insert-object-symbolic", nullptr}},
        {"action_edit", {"document-edit-symbolic", nullptr}},
        {"action_factoryreset", {"document-revert-symbolic", nullptr}},
        {"action_filter", {nullptr, drawFilter}},
        {"action_filter_add", {nullptr, drawFilterAdd}},
        {"action_filter_remove", {"edit-clear-symbolic", nullptr}},
        {"action_multimark", {"selection-mode-symbolic", nullptr}},
        {"action_help_about", {"help-about-symbolic", nullptr}},
        {"action_new", {"document-new-symbolic", nullptr}},
        {"action_ok", {"object-select-symbolic", nullptr}},
        {"action_paste", {"edit-paste-symbolic", nullptr}},
        {"paste_html", {"web-browser-symbolic", nullptr}},
        {"paste_plain", {"text-x-generic-symbolic", nullptr}},
        {"paste_rtf", {"x-office-document-symbolic", nullptr}},
        {"action_print", {nullptr, drawActionPrint}},
        {"action_quit", {"application-exit-symbolic", nullptr}},
        {"action_refresh", {"view-refresh-symbolic", nullptr}},
        {"action_run", {"media-playback-start-symbolic", nullptr}},
        {"action_save", {"document-save-symbolic", nullptr}},
        {"action_save_as", {"document-save-as-symbolic", nullptr}},
        {"action_reset", {"edit-undo-symbolic", nullptr}},
        {"action_settings", {"emblem-system-symbolic", nullptr}},
        {"action_sort", {"view-sort-ascending-symbolic", nullptr}},
        {"action_warning", {"dialog-warning-symbolic", nullptr}},
        {"action_zoom_in", {"zoom-in-symbolic", nullptr}},
        {"action_zoom_out", {"zoom-out-symbolic", nullptr}},
        {"action_zoom_reset", {"zoom-original-symbolic", nullptr}},
        {"arrow_left", {"go-previous-symbolic", nullptr}},
        {"arrow_right", {"go-next-symbolic", nullptr}},
        {"arrow_short_bottom", {"go-down-symbolic", nullptr}},
        {"arrow_short_left", {"go-previous-symbolic", nullptr}},
        {"arrow_short_right", {"go-next-symbolic", nullptr}},
        {"arrow_short_up", {"go-up-symbolic", nullptr}},
        {"bin", {"user-trash-symbolic", nullptr}},
        {"black_board", {"x-office-presentation-symbolic", nullptr}},
        {"bullet_red", {nullptr, drawBulletRed}},
        {"cad_navigation_next", {"go-next-symbolic", nullptr}},
        {"cad_navigation_previous", {"go-previous-symbolic", nullptr}},
        {"calendar", {"x-office-calendar-symbolic", nullptr}},
        {"calendar_clock", {"appointment-soon-symbolic", nullptr}},
        {"calendar_day", {nullptr, drawCalendarDay}},
        {"calendar_month", {nullptr, drawCalendarMonth}},
        {"calendar_normal", {"x-office-calendar-symbolic", nullptr}},
        {"calendar_paste_time", {"edit-paste-symbolic", nullptr}},
        {"calendar_week", {nullptr, drawCalendarWeek}},
        {"check_all", {"checkbox-checked-symbolic", nullptr}},
        {"check_invert", {"object-flip-horizontal-symbolic", nullptr}},
        {"check_none", {nullptr, drawCheckNone}},
        {"check_partly", {"checkbox-mixed-symbolic", nullptr}},
        {"color", {"color-select-symbolic", nullptr}},
        {"data_export", {"document-send-symbolic", nullptr}},
        {"data_import", {"folder-download-symbolic", nullptr}},
        {"directory_select", {"folder-open-symbolic", nullptr}},
        {"direction_external", {"view-fullscreen-symbolic", nullptr}},
        {"direction_internal", {"view-restore-symbolic", nullptr}},
        {"document", {"x-office-document-symbolic", nullptr}},
        {"documentation", {"help-contents-symbolic", nullptr}},
        {"email", {"mail-send-symbolic", nullptr}},
        {"email_open", {nullptr, drawEmailOpen}},
        {"entries", {"view-list-symbolic", nullptr}},
        {"entry_event", {"x-office-calendar-symbolic", nullptr}},
        {"entry_protocol", {"document-open-recent-symbolic", nullptr}},
        {"entry_todo", {"task-due-symbolic", nullptr}},
        {"find", {"edit-find-symbolic", nullptr}},
        {"folder_open_16", {"folder-open-symbolic", nullptr}},
        {"group", {"system-users-symbolic", nullptr}},
        {"html", {nullptr, drawHtml}},
        {"info_question", {"dialog-question-symbolic", nullptr}},
        {"keynote", {"x-office-presentation-symbolic", nullptr}},
        {"logo_corvella", {nullptr, drawLogoCorvella}},
        {"logo_corvella_cad", {"applications-graphics-symbolic", nullptr}},
        {"logo_notifier", {"preferences-system-notifications-symbolic", nullptr}},
        {"masterdata_addresses", {"x-office-address-book-symbolic", nullptr}},
        {"masterdata_projects", {"folder-documents-symbolic", nullptr}},
        {"masterdata_text", {"text-x-generic-symbolic", nullptr}},
        {"numbers", {"view-list-ordered-symbolic", nullptr}},
        {"open_webpage", {nullptr, drawOpenWebpage}},
        {"page_copy", {"document-print-preview-symbolic", nullptr}},
        {"phone", {nullptr, drawPhone}},
        {"plugin", {"application-x-addon-symbolic", nullptr}},
        {"plugin_star", {"starred-symbolic", nullptr}},
        {"printer", {"printer-symbolic", nullptr}},
        {"remote_session", {nullptr, drawRemoteSession}},
        {"settings", {"emblem-system-symbolic", nullptr}},
        {"startcenter", {"go-home-symbolic", nullptr}},
        {"state_checked_readonly", {"object-select-symbolic", nullptr}},
        {"record_add", {"list-add-symbolic", nullptr}},
        {"record_edit", {"document-edit-symbolic", nullptr}},
        {"stopwatch", {"alarm-symbolic", nullptr}},
        {"wand", {"tools-check-spelling-symbolic", nullptr}},
        {"window_list", {"view-paged-symbolic", nullptr}},
        {"tree_branch", {"folder-open-symbolic", nullptr}},
        {"tree_leaf", {"text-x-generic-symbolic", nullptr}},
        {"tree_root", {"folder-symbolic", nullptr}},
        {"user_green", {"avatar-default-symbolic", nullptr}},
        {"zoom_extents", {"zoom-fit-best-symbolic", nullptr}},
        {"zoom_window", {nullptr, drawZoomWindow}},
        {"web_browser", {"web-browser-symbolic", nullptr}},
        {"calendar_31", {"x-office-calendar-symbolic", nullptr}},
        {"state_checked", {"checkbox-checked-symbolic", nullptr}},
        {"state_unchecked", {"checkbox-symbolic", nullptr}},
    };
    return table;
}

// Without a desktop session Qt knows no icon theme and searches ":/icons" only.
void ensureIconTheme()
{
    // The initializer of a static local runs once, at the first themed icon. A theme name set
    // later is not examined again here.
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        // Unset and empty are treated alike, with the default directories that the XDG rules name.
        if (dataDirs.isEmpty())
            dataDirs = "/usr/local/share:/usr/share";
        for (const QString &dir : QString::fromLocal8Bit(dataDirs).split(':', Qt::SkipEmptyParts)) {
            // Cleaning lets the comparison below work: "/usr/share/" gives "/usr/share//icons" and
            // then "/usr/share/icons".
            const QString icons = QDir::cleanPath(dir + "/icons");
            if (!paths.contains(icons))
                paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        const QString adwaita = QStringLiteral("Adwaita");
        // With no theme set, Adwaita becomes the theme. Any other theme is kept and Adwaita only
        // fills in the names it lacks; if Adwaita is the theme already, nothing changes.
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(adwaita);
        else if (QIcon::themeName() != adwaita)
            QIcon::setFallbackThemeName(adwaita);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap drawnPixmap(DrawFunction draw, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit canvas to the pixmap: size 32 gives a factor of 2, size 24 one of 1.5.
    // Dividing by 16.0 matters, as whole numbers would turn 24 into 1.
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return pixmap;
}

QIcon makeIcon(const StockEntry &entry, int size)
{
    // A themed icon ignores the size, because the theme engine picks the picture when the icon is
    // painted. The search paths have to be set before the lookup.
    if (entry.themeName) {
        ensureIconTheme();
        return QIcon::fromTheme(QLatin1String(entry.themeName));
    }
    QIcon icon;
    icon.addPixmap(drawnPixmap(entry.draw, size));
    // A second picture of twice the size, 32 for 16, is there for screens with a pixel ratio of 2,
    // so the small one need not be enlarged.
    icon.addPixmap(drawnPixmap(entry.draw, 2 * size));
    return icon;
}

QString normalizedName(const QString &name)
{
    // "Action-Filter-Add" becomes "action_filter_add", the form of the table's keys.
    QString key = name.toLower();
    key.replace(QLatin1Char('-'), QLatin1Char('_'));
    return key;
}

// Icons already made, by the name as the caller spells it and the size: most callers ask for
// the same few names again and again. Emptied with the application object, whose pixmaps the
// drawn icons hold.
QHash<QPair<QString, int>, QIcon> &madeIcons()
{
    // Since the caller's spelling is the key, "Bin" and "bin" get separate entries; in return a
    // hit needs no normalizing. The map has no lock and holds pixmaps, so it is for the GUI
    // thread.
    static QHash<QPair<QString, int>, QIcon> made;
    return made;
}

void forgetMadeIcons()
{
    madeIcons().clear();
}

} // namespace

// Lets the functions below, which build plain QIcon objects, return them as ZrIcon.
ZrIcon::ZrIcon(const QIcon &icon)
    : QIcon(icon)
{
}

ZrIcon ZrIcon::FromStock(const QString &name, ZrIconSize size)
{
    // Done before the key is built, so size 0, a negative size and 16 share one entry.
    if (size <= 0)
        size = 16;
    QHash<QPair<QString, int>, QIcon> &made = madeIcons();
    const QPair<QString, int> key(name, size);
    // constFind adds nothing to the map when the key is absent, unlike operator[].
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return ZrIcon(*found);
    const auto entry = stockTable().constFind(normalizedName(name));
    // An unknown name gives an empty icon and is not remembered, so it is looked up again next
    // time.
    if (entry == stockTable().constEnd())
        return ZrIcon();
    const QIcon icon = makeIcon(*entry, size);
    // Must come before the insert. An empty map means that no cleanup is pending: either this is
    // the first icon, or forgetMadeIcons has run with an earlier application object and has to be
    // registered again.
    if (made.isEmpty())
        qAddPostRoutine(forgetMadeIcons);
    // Stored as makeIcon returned it, even if the theme had nothing to offer and the icon is
    // empty.
    made.insert(key, icon);
    return ZrIcon(icon);
}

ZrIcon ZrIcon::FromByteArray(const QByteArray &data, bool flag)
{
    Q_UNUSED(flag);
    if (data.isEmpty())
        return ZrIcon();
    QBuffer buffer;
    // The data has to be set while the buffer is closed. The buffer is declared before the reader
    // and so outlives it.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QIcon icon;
    // An ICO file holds one picture per size: each one becomes a size of the icon.
    do {
        const QImage image = reader.read();
        // Unreadable data ends the loop at once with an empty icon; a damaged later picture ends
        // it with the sizes read so far. For a format with one picture, jumpToNextImage returns
        // false after the first round.
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return ZrIcon(icon);
}

ZrIcon ZrIcon::GetWebBrowserIcon(ZrIconSize size)
{
    return FromStock(QStringLiteral("web_browser"), size);
}

ZrIcon ZrIcon::FlagFromCountryCodeAlpha2(const QString &code)
{
    // Two ASCII letters only: the code becomes part of a file path.
    if (code.size() != 2)
        return ZrIcon();
    for (const QChar c : code) {
        // isLetter alone would accept letters such as "ä", hence the limit at 127. Dots and
        // slashes fail the letter test.
        if (c.unicode() > 127 || !c.isLetter())
            return ZrIcon();
    }
    // Lower case matches the file names: "DE" looks for de.png.
    const QString path = QStringLiteral("/usr/share/flags/countries/16x11/%1.png").arg(code.toLower());
    // A QIcon made from a missing file does not count as null, so the check is what lets a caller
    // recognize an unknown code with isNull().
    if (!QFileInfo::exists(path))
        return ZrIcon();
    return ZrIcon(QIcon(path));
}

// The method's own name, turned into a string, is the stock name; upper case in it does no harm
// because FromStock normalizes it.
#define ZR_DEFINE_STOCK_ICON(name)                                                                 \
    ZrIcon ZrStockIcon::name(ZrIconSize size) { return ZrIcon::FromStock(QStringLiteral(#name), size); }
// The list macro applies the definition to each of its names. A name without a row in stockTable()
// still compiles, but its method returns an empty icon, so a new name needs a row there too.
ZR_STOCK_ICON_NAMES(ZR_DEFINE_STOCK_ICON)
#undef ZR_DEFINE_STOCK_ICON
