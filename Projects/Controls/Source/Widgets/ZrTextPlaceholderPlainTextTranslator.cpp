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
    translateDocumentContentToPlainText();
    bindToDocument();
}

ZrTextPlaceholderPlainTextTranslator::~ZrTextPlaceholderPlainTextTranslator() = default;

ZrTextPlaceholderPlainTextTranslator &ZrTextPlaceholderPlainTextTranslator::withIdAndName(const QString &id,
                                                                                          const QString &name)
{
    m_displayNames.insert(id, name);
    return *this;
}

QString ZrTextPlaceholderPlainTextTranslator::plainText() const
{
    return m_plainText;
}

void ZrTextPlaceholderPlainTextTranslator::setPlainText(const QString &text)
{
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
    cursor.setPosition(m_document->characterCount() - 1);
    insertTextPlaceholderWithCursor(aId, cursor);
}

void ZrTextPlaceholderPlainTextTranslator::translateDocumentContentToPlainText()
{
    if (!m_document)
        return;
    const QString text = m_document->toPlainText();
    if (!text.contains(objectReplacement)) {
        setPlainTextWithouthWritingToDocument(text);
        return;
    }
    // Positions in the plain text are document positions; the fragments tell which object
    // characters are placeholders (an image stays U+FFFC).
    QString result;
    result.reserve(text.size() + 64);
    int copied = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != ZrTextPlaceholderDrawingInterface::ObjectType)
                continue;
            const QString fragmentText = fragment.text();
            const QString placeholder =
                placeholderInPlainTextFormat(format.property(ZrTextPlaceholderDrawingInterface::IdProperty).toString());
            for (int i = 0; i < fragmentText.size(); ++i) {
                const int position = fragment.position() + i;
                if (fragmentText.at(i) != objectReplacement || position < copied)
                    continue;
                result += text.midRef(copied, position - copied);
                result += placeholder;
                copied = position + 1;
            }
        }
    }
    result += text.midRef(copied);
    setPlainTextWithouthWritingToDocument(result);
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
    unbindFromDocument();
    m_document->clear();
    static const QRegularExpression placeholder(QStringLiteral("\\[\\%(\\w*)\\]"), QRegularExpression::UseUnicodePropertiesOption);
    QTextCursor cursor(m_document);
    int start = 0;
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        cursor.movePosition(QTextCursor::End);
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
    if (text == m_plainText)
        return;
    m_plainText = text;
    emit plainTextChanged(text);
}
