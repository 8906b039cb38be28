#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>

// The suite's layouts: Qt's with the DPI-aware setters and clearing in place.

class ZRCONTROLS_EXPORT ZrVBoxLayout : public QVBoxLayout, public ZrDpiAwareBoxLayout<ZrVBoxLayout>
{
public:
    explicit ZrVBoxLayout(QWidget *parent = nullptr);
    ~ZrVBoxLayout() override;
    void clear();
    void clearCorrectly();
};

class ZRCONTROLS_EXPORT ZrHBoxLayout : public QHBoxLayout, public ZrDpiAwareBoxLayout<ZrHBoxLayout>
{
public:
    ZrHBoxLayout();
    explicit ZrHBoxLayout(QWidget *parent);
    ~ZrHBoxLayout() override;
    void clear();
};

class ZRCONTROLS_EXPORT ZrGridLayout : public QGridLayout, public ZrDpiAwareGridLayout<ZrGridLayout>
{
public:
    ZrGridLayout();
    explicit ZrGridLayout(QWidget *parent);
    ~ZrGridLayout() override;
    void clear();
};

class ZRCONTROLS_EXPORT ZrFormLayout : public QFormLayout, public ZrDpiAwareFormLayout<ZrFormLayout>
{
    Q_OBJECT

public:
    explicit ZrFormLayout(QWidget *parent = nullptr);
    ~ZrFormLayout() override;
    void clear();
};

// Rows edge to edge: spacing and margins 0.
class ZRCONTROLS_EXPORT ZrListLayout : public QVBoxLayout
{
public:
    explicit ZrListLayout(QWidget *parent = nullptr);
    ~ZrListLayout() override;
};

// Lays its items out in the largest square that fits its rectangle, centred.
class ZRCONTROLS_EXPORT ZrAspectRatioBoxLayout : public QBoxLayout,
                                                 public ZrDpiAwareBoxLayout<ZrAspectRatioBoxLayout>
{
public:
    ZrAspectRatioBoxLayout(QBoxLayout::Direction direction, QWidget *parent);
    ~ZrAspectRatioBoxLayout() override;
    void setGeometry(const QRect &rect) override;
};
