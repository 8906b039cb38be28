#pragma once

#include "ZrBaseExport.h"
#include "ZrWindow.h"

#include <QColor>

#include <memory>

class ZrBaseColors;
class ZrColorSelectionGroupWidget;

// Picks a colour from the user's base colours, from extra colours collected here or from the
// standard colour picker. Read selectedColor after the window was accepted.
class ZRBASE_EXPORT ZrBaseColorSelectionDialog : public ZrWindow
{
    Q_OBJECT

public:
    ZrBaseColorSelectionDialog(const std::shared_ptr<ZrBaseColors> &baseColors, const QColor &defaultColor,
                               QWidget *parent = nullptr);
    explicit ZrBaseColorSelectionDialog(const std::shared_ptr<ZrBaseColors> &baseColors, QWidget *parent = nullptr);
    ~ZrBaseColorSelectionDialog() override;

    QColor selectedColor() const { return m_selectedColor; }
    // Stored opaque.
    void setDefaultColor(const QColor &color);

    ZrColorSelectionGroupWidget *baseGroup() const { return m_baseGroup; }
    ZrColorSelectionGroupWidget *extraGroup() const { return m_extraGroup; }

private slots:
    void showColorPicker();
    void loadBaseColors();
    void updateSelectedColor(const QColor &color);
    void focusOnDefaultColor();

private:
    void addExtraColor(const QColor &color);

    std::shared_ptr<ZrBaseColors> m_baseColors;
    ZrColorSelectionGroupWidget *m_baseGroup;
    ZrColorSelectionGroupWidget *m_extraGroup;
    QColor m_selectedColor;
    QColor m_defaultColor;
};
