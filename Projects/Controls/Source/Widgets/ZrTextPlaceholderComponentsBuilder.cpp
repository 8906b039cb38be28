/*
 * Collects a document, a drawing object and id/name pairs, then creates the objects that work on
 * them. The with methods only store their argument and return the builder for chaining, so they
 * have to come before the build calls. Each build call creates new objects from the current
 * settings.
 */
#include "ZrTextPlaceholderComponentsBuilder.h"

#include "ZrTextPlaceholderDrawingInterface.h"
#include "ZrTextPlaceholderPlainTextTranslator.h"
#include "ZrTextPlaceholderWidget.h"

#include <QTextDocument>

ZrTextPlaceholderComponentsBuilder &ZrTextPlaceholderComponentsBuilder::withDocument(QTextDocument *document)
{
    m_document = document;
    return *this;
}

ZrTextPlaceholderComponentsBuilder &ZrTextPlaceholderComponentsBuilder::withIdAndName(const QString &id,
                                                                                      const QString &name)
{
    // A repeated id replaces the earlier name, so it still yields one widget.
    m_names.insert(id, name);
    return *this;
}

ZrTextPlaceholderComponentsBuilder &
ZrTextPlaceholderComponentsBuilder::withTextObjectInterface(ZrTextPlaceholderDrawingInterface *drawing)
{
    m_drawing = drawing;
    return *this;
}

ZrTextPlaceholderPlainTextTranslator *ZrTextPlaceholderComponentsBuilder::buildTranslator(QObject *parent) const
{
    // The translator reads the document in its constructor, before it knows the names; that works
    // because plain text holds ids, not names.
    auto *translator = new ZrTextPlaceholderPlainTextTranslator(m_document, parent);
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        translator->withIdAndName(it.key(), it.value());
    return translator;
}

QList<ZrTextPlaceholderWidget *>
ZrTextPlaceholderComponentsBuilder::buildWidgets(ZrTextPlaceholderPlainTextTranslator *translator) const
{
    QList<ZrTextPlaceholderWidget *> widgets;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
        // All widgets share the one drawing object. Having no parent, they are the caller's to
        // place or delete.
        auto *widget = new ZrTextPlaceholderWidget(it.key(), it.value(), m_drawing, nullptr);
        if (translator)
            QObject::connect(widget, &ZrTextPlaceholderWidget::wasSelected, translator,
                             &ZrTextPlaceholderPlainTextTranslator::insertTextPlaceholder);
        widgets << widget;
    }
    return widgets;
}
