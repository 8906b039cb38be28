#pragma once

#include <QList>
#include <QString>

// The header-view XML shared by the settings classes and ZrHeaderView: one writer with either
// attribute order, and one parser that reads the whole text before anyone applies it.
namespace ZrHeaderViewXml {

struct Section
{
    int logicalIndex = 0;
    int position = 0;
    int width = 0;
    bool visible = true;
};

enum class AttributeOrder { Settings, View };

QString write(const QList<Section> &sections, int sortSection, Qt::SortOrder sortOrder, AttributeOrder order);

struct ParsedSection
{
    int logicalIndex = 0;
    int position = 0;
    int width = 0;
    bool hasVisible = false;
    QString visible;
};

struct ParsedDocument
{
    QList<ParsedSection> sections;
    bool hasSortInfo = false;
    int sortSection = 0;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// Throws std::runtime_error for a text that is not XML (an empty one included) and for a
// section with a negative logical index.
ParsedDocument parse(const QString &xml);

} // namespace ZrHeaderViewXml
