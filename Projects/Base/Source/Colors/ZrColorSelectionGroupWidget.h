#pragma once

#include "ZrBaseExport.h"
#include "ZrWidget.h"

#include <QColor>
#include <QList>

class QGridLayout;
class QGroupBox;
class ZrColorRect;

// A titled grid of colour squares in reading order with arrow-key navigation that wraps within
// rows and columns; reports the colour of the square that is selected.
class ZRBASE_EXPORT ZrColorSelectionGroupWidget : public ZrWidget
{
    Q_OBJECT

public:
    // Without colours the grid starts with placeholders white squares that the first addColor
    // calls recolour.
    ZrColorSelectionGroupWidget(const QList<QColor> &colors, int columns, int placeholders, QWidget *parent = nullptr);
    ~ZrColorSelectionGroupWidget() override;

    void addColor(const QColor &color);
    // Focuses the first placed square of that colour; false when there is none.
    bool selectColor(const QColor &color);
    // Makes the first square current without focusing it.
    void selectFirst();
    void setTitle(const QString &title);

    ZrColorRect *currentRect() const { return m_current; }
    ZrColorRect *rectAt(int row, int column) const;

signals:
    void selectedColorChanged(QColor selected);
    void colorRectDoubleClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void updateSelectedColor();

private:
    ZrColorRect *target(int key) const;

    QGroupBox *m_groupBox;
    QGridLayout *m_grid;
    ZrColorRect *m_current = nullptr;
    int m_columns;
    int m_count = 0;
};
