#pragma once

#include "ZrBaseWindow.h"
#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

class QGridLayout;
class QShortcut;
class ZrCheckBox;
class ZrCodeEditor;
class ZrLabel;
class ZrLineEdit;
class ZrPushButton;
class ZrSpinBox;
class ZrToolButton;

// The find-and-replace bar of a code editor: incremental search with wrap-around, plain or by
// regular expression, a match counter, replace current and replace all.
class ZRCONTROLS_EXPORT ZrCodeEditorSearchBar : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrCodeEditorSearchBar(ZrCodeEditor *editor);
    ~ZrCodeEditorSearchBar() override;

    // True when a match is selected; both wrap once.
    bool findNext();
    bool findPrevious();
    bool replaceCurrent();
    // The number of replacements, one undo step.
    int replaceAll();

    // Find, Replace, Ctrl+G, Find next and Find previous on the target and its children.
    void installShortcuts(QWidget *target);

    QString getSearchText() const;
    void setSearchText(const QString &text);
    QString getReplaceText() const;
    void setReplaceText(const QString &text);
    bool getUsesRegularExpression() const;
    void setUsesRegularExpression(bool on);
    bool getReplaceEnabled() const;
    void setReplaceEnabled(bool on);
    QTextDocument::FindFlags getFindFlags() const;
    // Empty unless the regular-expression option is on and the search text is not empty.
    QRegularExpression getSearchRegularExpression() const;

    // $1, ${1}, $$; a group beyond the last captured one expands to nothing.
    static QString ExpandReplacement(const QString &replacement, const QRegularExpressionMatch &match);

public slots:
    void showFind();
    void showReplace();
    void showGoto();
    void hideBar();

private slots:
    void onSearchTextChanged();
    void onOptionsChanged();

private:
    bool find(bool backward);
    bool getReplacementForSelection(QString &replacement) const;
    void openBar(bool withReplace);
    void setRowVisible(int row, bool visible);
    void updateHighlightAndStatus();

    ZrCodeEditor *m_editor = nullptr;
    bool m_replaceEnabled = true;
    ZrLabel *m_findLabel = nullptr;
    ZrLabel *m_replaceLabel = nullptr;
    ZrLineEdit *m_searchField = nullptr;
    ZrLineEdit *m_replaceField = nullptr;
    ZrCheckBox *m_matchCase = nullptr;
    ZrCheckBox *m_wholeWords = nullptr;
    ZrCheckBox *m_regularExpression = nullptr;
    ZrLabel *m_statusLabel = nullptr;
    ZrToolButton *m_previousButton = nullptr;
    ZrToolButton *m_nextButton = nullptr;
    ZrToolButton *m_closeButton = nullptr;
    ZrPushButton *m_replaceButton = nullptr;
    ZrPushButton *m_replaceAllButton = nullptr;
    QGridLayout *m_layout = nullptr;
};

// Moves the editor's cursor to a line, following the number while it changes; cancelling puts
// the cursor back.
class ZRCONTROLS_EXPORT ZrCodeEditorGotoLineDialog : public ZrBaseWindow
{
    Q_OBJECT

public:
    explicit ZrCodeEditorGotoLineDialog(ZrCodeEditor *editor);
    ~ZrCodeEditorGotoLineDialog() override;

    // False, cursor unchanged, outside 1..block count.
    static bool GotoLine(ZrCodeEditor &editor, int line);

    int getLine() const;
    void setLine(int line);

    void accept() override;
    void reject() override;

protected:
    void firstShowEvent(QShowEvent *event) override;

private slots:
    void onLineChanged(int line);

private:
    ZrCodeEditor *m_editor = nullptr;
    ZrSpinBox *m_lineSpinBox = nullptr;
    QTextCursor m_originalCursor;
};
