/*
 * Shows the chosen settings as a read-only HTML table before the installation starts. The
 * constructor creates the widgets and retranslateUi() writes all texts, building the table from
 * the current settings through the local SummaryTable. showPage() calls it again, so the table
 * follows changes made since the last call. The page only reads the settings, and so
 * saveSettings() has nothing to store.
 */
#include "ZrConfirmPage.h"

#include "SetupZrSettings.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLogger.h"
#include "ZrVBoxLayout.h"

#include <QDir>
#include <QLocale>
#include <QTextEdit>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// The rows of the summary table; the first item's label cell carries the column width.
class SummaryTable
{
public:
    // The width is the bare number as text; item() adds the unit.
    explicit SummaryTable(const QString &firstLabelWidth)
        : m_firstLabelWidth(firstLabelWidth)
    {
    }

    void section(const QString &title)
    {
        // A section does not touch m_firstItem, so the width goes to the first item of the whole
        // table, not to the first of each section.
        m_html += QStringLiteral("<tr><th bgcolor='#c0c0c0' COLSPAN=2>") + title.toHtmlEscaped() + QStringLiteral("</th></tr>");
    }

    void item(const QString &label, const QString &value)
    {
        // One cell with a width is enough to set the column, so the later rows get a plain cell.
        // With the width "75" the first row starts with <td width='75px'>. The flag must be read
        // before it is cleared below.
        const QString cell = m_firstItem ? QStringLiteral("<td width='") + m_firstLabelWidth + QStringLiteral("px'>")
                                         : QStringLiteral("<td>");
        m_firstItem = false;
        // Label and value are escaped here, so callers pass plain text: a folder named "R&D" goes
        // into the markup as "R&amp;D" and is shown as "R&D".
        m_html += QStringLiteral("<tr>") + cell + label.toHtmlEscaped() + QStringLiteral(":</td><td>")
                  + value.toHtmlEscaped() + QStringLiteral("</td></tr>");
    }

    QString html() const { return QStringLiteral("<table border='0' width='100%'>") + m_html + QStringLiteral("</table>"); }

private:
    QString m_firstLabelWidth;
    QString m_html;
    bool m_firstItem = true;
};

} // namespace

ZrConfirmPage::ZrConfirmPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                             ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
    , m_description(new ZrLabel(this))
    , m_caption(new ZrLabel(this))
    , m_summary(new QTextEdit(this))
{
    m_description->setWordWrap(true);
    m_summary->setReadOnly(true);
    // Without focus the Tab key passes over the summary, which takes no input.
    m_summary->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(m_description);
    m_layout->addWidget(m_caption);
    m_layout->addWidget(m_summary);
    // Must come last: it writes to the three widgets and already reads the settings and
    // m_wizardTexts, which therefore have to be usable when the page is created.
    retranslateUi();
}

bool ZrConfirmPage::saveSettings()
{
    return true;
}

void ZrConfirmPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConfirmPage::showPage", QStringLiteral("enter ZrConfirmPage::showPage()"));
    emit triggerRenameNextButton(nbInstall);
    retranslateUi();
}

void ZrConfirmPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    m_description->setText(tr("You can check the installation settings again here. If you want to change it, click "
                              "back to return to the previous page. Click Install to start the installation."));
    m_caption->setText(tr("Current configuration:"));

    const auto yesNo = [this](bool value) { return value ? tr("Yes") : tr("No"); };
    // 50 is scaled to the DPI of this widget. The shortest format adds no trailing zeros, so 62.5
    // becomes "62.5" and 75.0 becomes "75".
    SummaryTable table(QString::number(ZrHighDpi::getDpiAdjustedWidthF(50, this), 'g', QLocale::FloatingPointShortest));
    table.section(m_wizardTexts[11]);
    table.item(m_wizardTexts[4], m_settings->programPath());
    table.item(m_wizardTexts[5], m_settings->appDataPath());
    table.item(m_wizardTexts[6], m_settings->databasePath());
    table.item(tr("Find Server Port"),
               QStringLiteral("%1 & %2").arg(m_settings->findServerPort()).arg(m_settings->findServerTestPort()));
    table.section(tr("Installation settings"));
    // Removes the "&" that marks a shortcut key, so "&Server" would be listed as "Server". It
    // works on a copy, as the shared wizard text has to keep its mark.
    table.item(tr("Install type"), QString(m_wizardTexts[3]).remove(QLatin1Char('&')));
    table.item(tr("Test data"), tr("yes"));
    table.item(tr("File types"), tr("Ruv, zrofile:// and erp://"));
    table.item(tr("Program share"), QDir::toNativeSeparators(m_settings->programPath()));
    // The suffix is appended before the conversion so that its slash is converted too: on Windows
    // "C:/Data" becomes "C:\Data\AppData".
    table.item(tr("Program data share"), QDir::toNativeSeparators(m_settings->appDataPath() + QStringLiteral("/AppData")));
    table.item(tr("Install Firebird SQL-Server"), yesNo(m_settings->installFirebird()));
    table.item(tr("Configure Firebird SQL-Server"), yesNo(m_settings->installFirebird()));
    m_summary->clear();
    m_summary->setHtml(table.html());
}
