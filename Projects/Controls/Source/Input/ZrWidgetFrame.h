#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMargins>

class QLayout;
class ZrAction;
class ZrHBoxLayout;
class ZrLabel;
class ZrToolButton;
class ZrVBoxLayout;

// The framed input row: a caption and further small labels, separators and buttons on the left
// (the primary side), the framed widget in the middle, secondary labels and action buttons on
// the right. The fat style gives every row the same height and side margins; a column of frames
// can align its caption widths. With the pointing-hand cursor the frame is clickable.
class ZRCONTROLS_EXPORT ZrWidgetFrame : public ZrFrame
{
    Q_OBJECT
    Q_PROPERTY(bool fatStyle READ getFatStyle WRITE setFatStyle DESIGNABLE true STORED true)
    Q_PROPERTY(QString labelText READ getLabelText WRITE setLabelText DESIGNABLE true STORED true)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly DESIGNABLE true STORED true)

public:
    enum class ZrStockAction { Add = 0, Edit = 1, Duplicate = 2, Delete = 3, SaveAs = 4, Reload = 5, MoveUp = 6, MoveDown = 7 };

    // Throws std::runtime_error for a null widget.
    ZrWidgetFrame(QWidget *widget, QWidget *parent = nullptr);
    ~ZrWidgetFrame() override;

    void setLabelText(const QString &text);
    QString getLabelText() const;
    void setLabelColor(const QColor &color);
    void setLabelColor(const QColor &color, const QColor &borderColor);
    QColor getLabelColor() const;
    QColor getLabelBorderColor() const;
    QFont getLabelFont() const;
    QMargins getLabelContentsMargins() const;
    QSize getLabelMinimumSizeHint() const;
    void setLabelContentsMargins(const QMargins &margins);
    void setDpiAwareLabelContentsMargins(const QMargins &margins);
    void setLabelTextAlignment(Qt::Alignment alignment);
    void setLabelToolTip(const QString &toolTip);
    void setLabelMinimumWidth(int width);
    void setLabelFixedWidth(int width);
    void setLabelMinimumContentsWidth(int width);
    void setDpiAwareLabelMinimumWidth(int width);

    ZrLabel *addPrimaryLabel(const QString &text, const QString &toolTip, const QColor &color, bool insertFirst = false);
    // A non-empty sizing text fixes the label to its width, so changing texts keep one width.
    ZrLabel *addSecondaryLabel(const QString &text, const QString &toolTip, const QColor &color,
                               const QString &sizingText = QString(), bool insertFirst = false);
    ZrToolButton *addActionButton(const QIcon &icon, const QString &toolTip, bool insertFirst = false);
    // Null for a null action.
    ZrToolButton *addActionButton(ZrAction *action, bool insertFirst = false);
    ZrToolButton *addPrimaryActionButton(const QIcon &icon, const QString &toolTip, bool insertFirst = false);
    QWidget *addPrimarySeparator(bool insertFirst = false);
    void addRootWidget(QWidget *widget);
    // Index 0 is above the row.
    void insertWidget(int index, QWidget *widget, int stretch = 0, Qt::Alignment alignment = {});
    // Null for an unknown kind. A second call for a kind adds a second button; the map keeps
    // the newer action.
    ZrAction *addStockAction(ZrStockAction kind);
    ZrAction *getStockAction(ZrStockAction kind) const;

    // Gives the framed widget the focus.
    void focusWidget();
    // Enables or disables the framed widget only.
    void setEnabled(bool enabled);
    virtual void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setSecondaryLabelsVisible(bool visible);
    bool setFatStyle(bool fatStyle);
    bool getFatStyle() const;
    using QWidget::setCursor;
    void setCursor(Qt::CursorShape shape);

    static QColor GetDefaultLabelColor();
    static QColor GetDefaultPrimaryLabelColor();
    static QColor GetDefaultSecondaryLabelColor();
    static void SetPrimaryLabelStyleSheet(ZrLabel *label, const QColor &color);
    static void SetSecondaryLabelStyleSheet(ZrLabel *label, const QColor &color);
    // Gives the captions of the frames the width of the widest one and returns that width.
    static int UpdateWidthInLayout(QLayout *layout);
    static int UpdateWidthInWidgetList(const QList<QWidget *> &widgets);

signals:
    void clicked();

protected:
    QWidget *getWidget() const;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void invalidateLabelLayout();
    void applyWidgetFatStyle();
    void applyWidgetFatStyleHeight(QWidget *widget);
    void applyWidgetFatStyleContentsOrTextMargins(QWidget *widget);
    ZrLabel *makeSmallLabel(const QString &text, const QString &toolTip, const QColor &color, bool primary);
    ZrToolButton *makeSmallToolButton(const QIcon &icon, const QString &toolTip);

    QWidget *m_widget = nullptr;
    bool m_fatStyle = true;
    bool m_pressed = false;
    QColor m_labelColor;
    QColor m_labelBorderColor;
    ZrLabel *m_label = nullptr;
    ZrVBoxLayout *m_rootLayout = nullptr;
    ZrHBoxLayout *m_labelLayout = nullptr;
    ZrHBoxLayout *m_actionLayout = nullptr;
    QMap<ZrStockAction, ZrAction *> m_stockActions;
};
