#pragma once

#include "ZrControlsExport.h"

#include <QBoxLayout>
#include <QGridLayout>

// Layouts with the suite's standard spacings, in design pixels converted once for the parent:
// embeddable-widget layouts (7 apart, no margin: the container provides it), embedding layouts
// (7 apart, margin 7) and the decoration row (1 apart, no margin).

class ZRCONTROLS_EXPORT ZrEmbeddableWidgetGridLayout : public QGridLayout
{
public:
    explicit ZrEmbeddableWidgetGridLayout(QWidget *parent = nullptr);
    ~ZrEmbeddableWidgetGridLayout() override;
};

class ZRCONTROLS_EXPORT ZrEmbeddableWidgetHBoxLayout : public QHBoxLayout
{
public:
    explicit ZrEmbeddableWidgetHBoxLayout(QWidget *parent = nullptr);
    ~ZrEmbeddableWidgetHBoxLayout() override;
};

class ZRCONTROLS_EXPORT ZrEmbeddableWidgetVBoxLayout : public QVBoxLayout
{
public:
    explicit ZrEmbeddableWidgetVBoxLayout(QWidget *parent = nullptr);
    ~ZrEmbeddableWidgetVBoxLayout() override;
};

class ZRCONTROLS_EXPORT ZrEmbeddingGridLayout : public QGridLayout
{
public:
    explicit ZrEmbeddingGridLayout(QWidget *parent = nullptr);
    ~ZrEmbeddingGridLayout() override;
};

class ZRCONTROLS_EXPORT ZrEmbeddingHBoxLayout : public QHBoxLayout
{
public:
    explicit ZrEmbeddingHBoxLayout(QWidget *parent = nullptr);
    ~ZrEmbeddingHBoxLayout() override;
};

class ZRCONTROLS_EXPORT ZrEmbeddingVBoxLayout : public QVBoxLayout
{
public:
    explicit ZrEmbeddingVBoxLayout(QWidget *parent = nullptr);
    ~ZrEmbeddingVBoxLayout() override;
};

class ZRCONTROLS_EXPORT ZrDecorationLayout : public QHBoxLayout
{
public:
    explicit ZrDecorationLayout(QWidget *parent = nullptr);
    ~ZrDecorationLayout() override;
};
