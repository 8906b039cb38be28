#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class QObject;
#include <QTextDocument>
class ZrTextPlaceholderDrawingInterface;
class ZrTextPlaceholderPlainTextTranslator;
class ZrTextPlaceholderWidget;

// Builds the translator and the preview widgets for one set of placeholders.
class ZRCONTROLS_EXPORT ZrTextPlaceholderComponentsBuilder
{
public:
    ZrTextPlaceholderComponentsBuilder &withDocument(QTextDocument *document);
    ZrTextPlaceholderComponentsBuilder &withIdAndName(const QString &id, const QString &name);
    ZrTextPlaceholderComponentsBuilder &withTextObjectInterface(ZrTextPlaceholderDrawingInterface *drawing);

    ZrTextPlaceholderPlainTextTranslator *buildTranslator(QObject *parent) const;
    // One widget per placeholder in identifier order, without parent; a click inserts the
    // placeholder through the translator when one is given.
    QList<ZrTextPlaceholderWidget *> buildWidgets(ZrTextPlaceholderPlainTextTranslator *translator) const;

private:
    QPointer<QTextDocument> m_document;
    QPointer<ZrTextPlaceholderDrawingInterface> m_drawing;
    QMap<QString, QString> m_names;
};
