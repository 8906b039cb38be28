/*
 * Mirrors a QTextDocument in m_plainText. Edits to the document arrive through contentsChanged,
 * are translated to text and reported with plainTextChanged; setPlainText goes the other way and
 * rebuilds the document with that connection cut, so that its own edits don't come back. In the
 * document a placeholder is one U+FFFC character whose format holds id and display name; in the
 * text it is spelled out with its id.
 */
#include "ZrTextPlaceholderPlainTextTranslator.h"

#include "ZrTextPlaceholderDrawingInterface.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QChar objectReplacement(QChar::ObjectReplacementCharacter);

} // namespace

ZrTextPlaceholderPlainTextTranslator::ZrTextPlaceholderPlainTextTranslator(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    // Nobody can be connected yet, so the initial text has to be read with plainText().
    translateDocumentContentToPlainText();
    bindToDocument();
}

ZrTextPlaceholderPlainTextTranslator::~ZrTextPlaceholderPlainTextTranslator() = default;

ZrTextPlaceholderPlainTextTranslator &ZrTextPlaceholderPlainTextTranslator::withIdAndName(const QString &id,
                                                                                          const QString &name)
{
    // Names are written into a placeholder when it is inserted, so a name set later doesn't change
    // those already in the document.
    m_displayNames.insert(id, name);
    return *this;
}

QString ZrTextPlaceholderPlainTextTranslator::plainText() const
{
    return m_plainText;
}

void ZrTextPlaceholderPlainTextTranslator::setPlainText(const QString &text)
{
    // Returning on equal text spares the document a rebuild and ends the loop when two sides set
    // each other's text.
    if (text == m_plainText)
        return;
    m_plainText = text;
    replacePlainPlaceholdersAndWriteToDocument(text);
}

void ZrTextPlaceholderPlainTextTranslator::insertTextPlaceholder(QString aId)
{
    if (!m_document)
        return;
    QTextCursor cursor(m_document);
    // characterCount() includes the final paragraph separator, so an empty document has 1 and the
    // position is 0.
    cursor.setPosition(m_document->characterCount() - 1);
    // The document is still bound here, so the insertion updates the plain text and emits
    // plainTextChanged.
    insertTextPlaceholderWithCursor(aId, cursor);
}

void ZrTextPlaceholderPlainTextTranslator::translateDocumentContentToPlainText()
{
    if (!m_document)
        return;
    const QString text = m_document->toPlainText();
    int position = text.indexOf(objectReplacement);
    if (position < 0) {
        setPlainTextWithouthWritingToDocument(text);
        return;
    }
    // Positions in the plain text are document positions. Only the object characters are looked
    // up in the document, each in the fragment that holds it; its format tells whether it is a
    // placeholder (an image stays U+FFFC). Blocks and fragments are walked forward once, their
    // positions summed from their lengths.
    QString result;
    result.reserve(text.size() + 64);
    int copied = 0;
    QTextBlock block = m_document->begin();
    int blockStart = 0;
    bool inBlock = false;
    QTextBlock::iterator fragment;
    int fragmentStart = 0;
    for (; position >= 0 && block.isValid(); position = text.indexOf(objectReplacement, position + 1)) {
        // A block's length includes its separator. With "ab" in the first block and an object at
        // position 3, 0 + 3 <= 3 moves on to the second block, which starts at 3.
        while (block.isValid() && blockStart + block.length() <= position) {
            blockStart += block.length();
            block = block.next();
            inBlock = false;
        }
        if (!block.isValid())
            break;
        if (!inBlock) {
            fragment = block.begin();
            fragmentStart = blockStart;
            inBlock = true;
        }
        // Neighbouring placeholders of equal format can share a fragment. The iterator stays on it
        // until a position lies beyond its end, so each of them is replaced.
        while (!fragment.atEnd() && fragmentStart + fragment.fragment().length() <= position) {
            fragmentStart += fragment.fragment().length();
            ++fragment;
        }
        if (fragment.atEnd())
            continue;
        // The reference points into the cache and is used up before the next call, which may
        // insert and move entries.
        const QString &placeholder = placeholderForFragment(fragment.fragment());
        // As copied stays where it is, the character goes into the result with the next stretch of
        // text. The test is for null because null marks a format that is no placeholder.
        if (placeholder.isNull())
            continue;
        // With "a", a placeholder x and "b", position is 1: "a" and "[%x]" are added, copied
        // becomes 2, and the final step adds "b".
        result += text.midRef(copied, position - copied);
        result += placeholder;
        copied = position + 1;
    }
    result += text.midRef(copied);
    setPlainTextWithouthWritingToDocument(result);
}

const QString &ZrTextPlaceholderPlainTextTranslator::placeholderForFragment(const QTextFragment &fragment)
{
    // Formats are shared by every fragment that has them; the index is checked against the format
    // itself since a cleared document numbers its formats anew.
    const QTextCharFormat format = fragment.charFormat();
    auto known = m_placeholderByFormat.find(fragment.charFormatIndex());
    if (known == m_placeholderByFormat.end())
        known = m_placeholderByFormat.insert(fragment.charFormatIndex(), {});
    else if (known->first == format)
        return known->second;
    known->first = format;
    known->second = format.objectType() == ZrTextPlaceholderDrawingInterface::ObjectType
        ? placeholderInPlainTextFormat(format.property(ZrTextPlaceholderDrawingInterface::IdProperty).toString())
        : QString();
    return known->second;
}

void ZrTextPlaceholderPlainTextTranslator::bindToDocument()
{
    if (m_document)
        connect(m_document, &QTextDocument::contentsChanged, this,
                &ZrTextPlaceholderPlainTextTranslator::translateDocumentContentToPlainText, Qt::UniqueConnection);
}

void ZrTextPlaceholderPlainTextTranslator::unbindFromDocument()
{
    if (m_document)
        disconnect(m_document, &QTextDocument::contentsChanged, this,
                   &ZrTextPlaceholderPlainTextTranslator::translateDocumentContentToPlainText);
}

QString ZrTextPlaceholderPlainTextTranslator::displayNameForId(const QString &id) const
{
    // An id without a name is shown as itself.
    return m_displayNames.value(id, id);
}

QString ZrTextPlaceholderPlainTextTranslator::placeholderInPlainTextFormat(const QString &id)
{
    return QStringLiteral("[%") + id + QStringLiteral("]");
}

void ZrTextPlaceholderPlainTextTranslator::insertTextPlaceholderWithCursor(const QString &id, QTextCursor &cursor)
{
    QTextCharFormat format;
    format.setObjectType(ZrTextPlaceholderDrawingInterface::ObjectType);
    format.setProperty(ZrTextPlaceholderDrawingInterface::IdProperty, id);
    format.setProperty(ZrTextPlaceholderDrawingInterface::DisplayNameProperty, displayNameForId(id));
    cursor.insertText(QString(objectReplacement), format);
}

void ZrTextPlaceholderPlainTextTranslator::replacePlainPlaceholdersAndWriteToDocument(const QString &text)
{
    if (!m_document)
        return;
    // While bound, clear() and each insertion would start a translation that overwrites
    // m_plainText with a half-built text and emits it.
    unbindFromDocument();
    m_document->clear();
    // Only word characters count as an id: "[%a1]" matches, "[%a-b]" stays ordinary text, and
    // "[%]" matches with an empty id.
    static const QRegularExpression placeholder(QStringLiteral("\\[\\%(\\w*)\\]"), QRegularExpression::UseUnicodePropertiesOption);
    QTextCursor cursor(m_document);
    int start = 0;
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        cursor.movePosition(QTextCursor::End);
        // The explicit empty format keeps text behind a placeholder from inheriting its
        // properties. For "Hi [%x]!" the match spans 3 to 7: "Hi " goes in, then the object, start
        // becomes 7, and "!" follows after the loop.
        cursor.insertText(text.mid(start, match.capturedStart() - start), QTextCharFormat());
        cursor.movePosition(QTextCursor::End);
        insertTextPlaceholderWithCursor(match.captured(1), cursor);
        start = match.capturedEnd();
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text.mid(start), QTextCharFormat());
    bindToDocument();
}

void ZrTextPlaceholderPlainTextTranslator::setPlainTextWithouthWritingToDocument(const QString &text)
{
    // Changes that leave the text equal, such as formatting, emit nothing.
    if (text == m_plainText)
        return;
    // Stored before the signal, so a slot that passes the same text to setPlainText returns at
    // once.
    m_plainText = text;
    emit plainTextChanged(text);
}
