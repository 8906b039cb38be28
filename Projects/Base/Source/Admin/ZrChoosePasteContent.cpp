/*
 * Lets the user pick one of the formats on the clipboard and returns the content in it. The
 * options are listed once, when the window is built, and each row carries its Format value in
 * Qt::UserRole, which preselecting, storing and reading all go by. The clipboard is read again
 * after the window closes, so the format may fall back to plain text by then. The exported
 * functions wrap this in a guarded call and, for hosts with 8-bit buffers, keep the result in
 * statics between two calls.
 */
#include "ZrChoosePasteContent.h"

#include "ZrBaseConversions.h"
#include "ZrGuardedCall.h"
#include "ZrIcon.h"
#include "ZrLabel.h"
#include "ZrListWidget.h"
#include "ZrSettings.h"
#include "ZrString.h"
#include "ZrTextHelpers.h"
#include "ZrVBoxLayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrChoosePasteContentDelegate::ZrChoosePasteContentDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize ZrChoosePasteContentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 40);
}

ZrChoosePasteContent::ZrChoosePasteContent(QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_label(new ZrLabel(this))
    , m_list(new ZrListWidget(this))
    , m_lastChoiceSetting(QStringLiteral("base.choosePasteContentWin.lastChoice"))
{
    useStandardForGeometrySettings(QStringLiteral("base.choosePasteContentWin.geometry"));
    useStandardToolBar();
    setWindowFlags(windowFlags() ^ Qt::WindowMaximizeButtonHint);

    auto *layout = new ZrVBoxLayout(nullptr);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(3);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    addLayout(layout, 0);

    m_list->setItemDelegate(new ZrChoosePasteContentDelegate(m_list));
    m_list->setSpacing(0);
    initOptions();
    connect(m_list, &QListWidget::itemActivated, this, &ZrChoosePasteContent::accept);
    retranslateUi();
}

ZrChoosePasteContent::~ZrChoosePasteContent() = default;

QString ZrChoosePasteContent::mimeType(Format format)
{
    // The clipboard of this platform names its rich formats by their MIME types.
    switch (format) {
    case Html:
        return QStringLiteral("text/html");
    case Rtf:
        return QStringLiteral("text/rtf");
    case None:
        return QString();
    default:
        return QStringLiteral("text/plain");
    }
}

void ZrChoosePasteContent::retranslateUi()
{
    m_label->setText(tr("Choose the format you would like to paste."));
    ZrWindow::retranslateUi();
}

void ZrChoosePasteContent::firstShowEvent(QShowEvent *event)
{
    // The default 0 is no Format value, so without a stored choice the first row, set by
    // initOptions, stays current. The same happens when the last format is not offered this time.
    const int last = ZrSettings::instance()->readInt(m_lastChoiceSetting, 0);
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole).toInt() == last) {
            m_list->setCurrentRow(row);
            break;
        }
    }
    ZrWindow::firstShowEvent(event);
}

void ZrChoosePasteContent::accept()
{
    // An empty list has no current entry, and the stored choice then stays as it was.
    if (QListWidgetItem *item = m_list->currentItem())
        ZrSettings::write(m_lastChoiceSetting, item->data(Qt::UserRole).toInt());
    ZrWindow::accept();
}

ZrChoosePasteContent::Format ZrChoosePasteContent::getContent(QString &content) const
{
    QListWidgetItem *item = m_list->currentItem();
    Format format = item ? static_cast<Format>(item->data(Qt::UserRole).toInt()) : PlainText;
    gatherFromClipboard(format, content);
    return format;
}

ZrChoosePasteContent::Format ZrChoosePasteContent::get(QString &content)
{
    ZrChoosePasteContent window(nullptr);
    const bool accepted = window.execModal(nullptr, wpParentCenter);
    // Read after a cancel too, since the format is returned either way; only the content is
    // dropped.
    const Format format = window.getContent(content);
    if (!accepted)
        content.clear();
    return format;
}

void ZrChoosePasteContent::initOptions()
{
    addOption(tr("From Html-Format"), QStringLiteral("paste-html"), Html);
    addOption(tr("From Rtf-Format"), QStringLiteral("paste-rtf"), Rtf);
    addOption(tr("As Plaintext"), QStringLiteral("paste-plain"), PlainText);
    // Selects nothing in an empty list; getContent then asks for plain text.
    m_list->setCurrentRow(0);
}

void ZrChoosePasteContent::addOption(const QString &text, const QString &iconName, Format format)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // A format missing from the clipboard gets no row, so a row number does not tell the format;
    // the value stored in the item does.
    if (!data || !data->hasFormat(mimeType(format)))
        return;
    auto *item = new QListWidgetItem(ZrIcon::FromStock(iconName, 16), text, m_list);
    item->setData(Qt::UserRole, int(format));
}

// The format goes in as the wish and comes out as the one used. It changes to plain text when the
// clipboard no longer offers the wished type, for example because another program replaced its
// content while the window was open.
void ZrChoosePasteContent::gatherFromClipboard(Format &format, QString &content)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QString type = mimeType(format);
    if (!data || !data->hasFormat(type)) {
        format = PlainText;
        type = mimeType(PlainText);
    }
    content = data ? QString::fromUtf8(data->data(type)) : QString();
    if (format == Html) {
        // For HTML the extracted fragment replaces the raw data read above. If no fragment can be
        // extracted, the content is empty while the format stays Html.
        ZrString fragment;
        content = ExtractClipboardHtmlFragment(fragment) ? QString(fragment) : QString();
    }
}

namespace {

// A window that fails (its settings unreadable) counts as cancelled: plain text, no content.
int guardedGet(const char *entry, QString &content)
{
    // Lies outside the Format values, so a failure can be told from each of them.
    const int failed = -1;
    const int format
        = ZrGuardedCall(s_logger, entry, failed, [&] { return int(ZrChoosePasteContent::get(content)); });
    if (format != failed)
        return format;
    content.clear();
    return ZrChoosePasteContent::PlainText;
}

} // namespace

int ChoosePasteContent(QString &content)
{
    return guardedGet("ChoosePasteContent", content);
}

int GetChoosePasteContent(char *buffer, int *size)
{
    // Kept between the two calls of a host.
    static ZrString kept;
    static int keptFormat = ZrChoosePasteContent::PlainText;
    if (!buffer) {
        QString content;
        // A cancelled or failed run also replaces what was kept, leaving empty content for the
        // second call.
        keptFormat = guardedGet("GetChoosePasteContent", content);
        kept = content;
        if (size)
            *size = QStringToLocal8Bit(content, nullptr, 0);
        return keptFormat;
    }
    // Without a size the capacity of the buffer is unknown, so nothing is written.
    if (size)
        QStringToLocal8Bit(kept, buffer, *size);
    return keptFormat;
}
