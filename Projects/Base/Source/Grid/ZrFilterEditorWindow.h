#pragma once

#include "ZrBaseExport.h"
#include "ZrFilterEditorArea.h"

#include <QString>

// The borderless top area of a filter window, with the title the window shows.
class ZRBASE_EXPORT ZrFilterEditorWindow : public ZrFilterEditorArea
{
    Q_OBJECT

public:
    explicit ZrFilterEditorWindow(QWidget *parent = nullptr);
    ~ZrFilterEditorWindow() override;

    void setTitle(const QString &title);
    const QString &title() const { return m_title; }

signals:
    void titleChanged(const QString &aTitle);

private:
    QString m_title;
};
