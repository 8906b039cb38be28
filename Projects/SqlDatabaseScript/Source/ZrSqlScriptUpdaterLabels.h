#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include <QLabel>

// A label in the bold weight of its font.
class ZRSQLDATABASESCRIPT_EXPORT ZrBoldLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZrBoldLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit ZrBoldLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrBoldLabel() override;
};

// A bold caption of 14 pixels, adjusted to the screen's resolution.
class ZRSQLDATABASESCRIPT_EXPORT ZrCaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZrCaptionLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit ZrCaptionLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrCaptionLabel() override;
};

// A label for rich text that wraps its words.
class ZRSQLDATABASESCRIPT_EXPORT ZrHtmlLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ZrHtmlLabel(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit ZrHtmlLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrHtmlLabel() override;
};
