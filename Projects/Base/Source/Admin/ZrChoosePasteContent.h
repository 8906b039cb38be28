#pragma once

#include "ZrBaseExport.h"
#include "ZrWindow.h"

#include <QStyledItemDelegate>

class ZrLabel;
class ZrListWidget;

// Rows of 40 pixels.
class ZRBASE_EXPORT ZrChoosePasteContentDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZrChoosePasteContentDelegate(QObject *parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Lists the formats the clipboard offers (HTML, RTF, plain text), preselects the last accepted
// one and gives the clipboard content in the chosen format.
class ZRBASE_EXPORT ZrChoosePasteContent : public ZrWindow
{
    Q_OBJECT

public:
    enum Format : int { PlainText = 1, Html = 4, Rtf = 5, None = 9 };

    explicit ZrChoosePasteContent(QWidget *parent = nullptr);
    ~ZrChoosePasteContent() override;

    // The clipboard type of the format; text/plain for any value but HTML and RTF.
    static QString mimeType(Format format);

    // The current entry's format (plain text without one) and the clipboard content in it; the
    // format actually used is returned.
    Format getContent(QString &content) const;
    // Runs the window modally; the content is empty when it was not accepted.
    static Format get(QString &content);

    ZrListWidget *list() const { return m_list; }
    void retranslateUi() override;

public slots:
    // Stores the current entry's format as the last choice.
    void accept() override;

protected:
    void firstShowEvent(QShowEvent *event) override;

private:
    void initOptions();
    void addOption(const QString &text, const QString &iconName, Format format);
    static void gatherFromClipboard(Format &format, QString &content);

    ZrLabel *m_label;
    ZrListWidget *m_list;
    const QString m_lastChoiceSetting;
};

extern "C" {
// The format of ZrChoosePasteContent::get.
ZRBASE_EXPORT int ChoosePasteContent(QString &content);
// For hosts with 8-bit buffers, in two calls. A null buffer runs the window, keeps the content
// and its format and sets *size to the bytes the local 8-bit content needs with its NUL. A buffer
// receives the kept content, cut at a character boundary to at most *size bytes with the NUL
// (nothing for a size of 0 or less). Both return the kept format.
ZRBASE_EXPORT int GetChoosePasteContent(char *buffer, int *size);
}
