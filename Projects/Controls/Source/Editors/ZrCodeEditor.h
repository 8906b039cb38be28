#pragma once

#include "ZrControlsExport.h"
#include "ZrPlainTextEdit.h"
#include "ZrWidget.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

class ZrCodeEditor;

// The line-number gutter along the editor's left edge; a subclass of the editor may paint
// markers into its leftmost strip.
class ZRCONTROLS_EXPORT ZrCodeEditorLineNumberArea : public ZrWidget
{
    Q_OBJECT

public:
    // Throws std::runtime_error for a null editor.
    explicit ZrCodeEditorLineNumberArea(ZrCodeEditor *editor);
    ~ZrCodeEditorLineNumberArea() override;

    QSize sizeHint() const override;

public slots:
    void updateLineNumberAreaWidth(int blockCount);
    void updateLineNumberArea(const QRect &rect, int dy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Reached through the editor.
    friend class ZrCodeEditor;
    QColor getBackgroundColor() const;
    void setBackgroundColor(const QColor &color);
    QColor getTextColor() const;
    void setTextColor(const QColor &color);
    int getPadding() const;
    // Takes effect at the next gutter update.
    void setPadding(int padding);
    int gutterWidth() const;

    ZrCodeEditor *m_editor = nullptr;
    QColor m_backgroundColor {240, 240, 240};
    QColor m_textColor {100, 100, 100};
    int m_padding = 0;
};

// The plain-text source editor: a line-number gutter, the current line, the matches of a search
// term or expression and the other occurrences of the selected word highlighted. Subclasses
// paint gutter markers, take gutter clicks and add highlighted lines through four hooks.
class ZRCONTROLS_EXPORT ZrCodeEditor : public ZrPlainTextEdit
{
    friend class ZrCodeEditorLineNumberArea;

public:
    // The bound of every match loop and of the shown match count.
    static const int MaximumHighlightedMatches;

    explicit ZrCodeEditor(QWidget *parent = nullptr);
    ~ZrCodeEditor() override;

    // At most MaximumHighlightedMatches; 0 for an invalid or empty expression or an empty term.
    static int CountMatches(const QTextDocument &document, const QRegularExpression &expression);
    static int CountMatches(const QTextDocument &document, const QString &term, QTextDocument::FindFlags flags);

    // An empty match counts once; the search goes on one character behind it.
    static QTextCursor FindNextMatch(const QTextDocument &document, const QRegularExpression &expression,
                                     const QTextCursor &after);
    static QTextCursor FindNextMatch(const QTextDocument &document, const QString &term,
                                     QTextDocument::FindFlags flags, const QTextCursor &after);

    // FindCaseSensitively unless the expression ignores case: the document's search takes the case
    // from its flags, not from the expression.
    static QTextDocument::FindFlags ExpressionFindFlags(const QRegularExpression &expression);

    // An invalid or empty expression clears the highlight.
    void setSearchHighlight(const QRegularExpression &expression);
    void setSearchHighlight(const QString &term, QTextDocument::FindFlags flags);
    void clearSearchHighlight();
    // The term, or the pattern of the expression.
    QString getSearchHighlightTerm() const;

    void setHighlightsSelectionMatches(bool on);
    bool getHighlightsSelectionMatches() const;

    void setLineNumberAreaBackgroundColor(const QColor &color);
    QColor getLineNumberAreaBackgroundColor() const;
    void setLineNumberAreaTextColor(const QColor &color);
    QColor getLineNumberAreaTextColor() const;
    // Both padding setters take effect at the next gutter update.
    void setLineNumberAreaPadding(int px);
    int getLineNumberAreaPadding() const;
    void setDpiAwareLineNumberAreaPadding(int px);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    virtual int getGutterMarkerAreaWidth() const;
    virtual void paintGutterMarker(QPainter &painter, int line, const QRect &rect) const;
    // True when the click is consumed.
    virtual bool onGutterClicked(int line, Qt::MouseButton button, const QPoint &globalPos);
    virtual void appendExtraLineSelections(QList<QTextEdit::ExtraSelection> &selections) const;

    ZrCodeEditorLineNumberArea *getLineNumberArea() const;
    void updateGutter();
    void updateLineHighlights();

private:
    QString getSelectedWord() const;
    void appendMatchSelections(QList<QTextEdit::ExtraSelection> &selections,
                               const std::function<QTextCursor(const QTextCursor &)> &find,
                               const QColor &colour, bool skipCurrent) const;
    void placeGutter();

    ZrCodeEditorLineNumberArea *m_lineNumberArea = nullptr;
    bool m_highlightsSelectionMatches = true;
    QString m_searchTerm;
    QTextDocument::FindFlags m_searchFlags;
    QRegularExpression m_searchExpression;
};
