#pragma once

#include "ZrControlsExport.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QTextCursor;
class QTextFragment;
#include <QTextDocument>
#include <QTextFormat>

#include <utility>

// Keeps a document with placeholder objects and its plain text, where a placeholder reads
// "[%" + identifier + "]", in step both ways. The document is not owned.
class ZRCONTROLS_EXPORT ZrTextPlaceholderPlainTextTranslator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString plainText READ plainText WRITE setPlainText NOTIFY plainTextChanged)

public:
    ZrTextPlaceholderPlainTextTranslator(QTextDocument *document, QObject *parent);
    ~ZrTextPlaceholderPlainTextTranslator() override;

    ZrTextPlaceholderPlainTextTranslator &withIdAndName(const QString &id, const QString &name);

    QString plainText() const;
    // Rewrites the document; emits nothing.
    void setPlainText(const QString &text);

signals:
    void plainTextChanged(QString aPlainText);

public slots:
    // At the end of the document.
    void insertTextPlaceholder(QString aId);

private slots:
    void translateDocumentContentToPlainText();

private:
    void bindToDocument();
    void unbindFromDocument();
    QString displayNameForId(const QString &id) const;
    // The fragment's text in plain text if it is a placeholder, else a null string.
    const QString &placeholderForFragment(const QTextFragment &fragment);
    static QString placeholderInPlainTextFormat(const QString &id);
    void insertTextPlaceholderWithCursor(const QString &id, QTextCursor &cursor);
    void replacePlainPlaceholdersAndWriteToDocument(const QString &text);
    void setPlainTextWithouthWritingToDocument(const QString &text);

    QPointer<QTextDocument> m_document;
    QString m_plainText;
    QMap<QString, QString> m_displayNames;
    QHash<int, std::pair<QTextCharFormat, QString>> m_placeholderByFormat;
};
