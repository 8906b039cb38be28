#pragma once

#include "ZrBaseWindow.h"
#include "ZrControlsExport.h"
#include "ZrIcon.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QCheckBox;
class ZrCommandLinkButton;
class ZrGridLayout;
class ZrGroupBox;
class ZrHBoxLayout;
class ZrLabel;
class ZrVBoxLayout;

// Asks the user to choose one of several commands: an icon, a caption, a description (or a
// widget in its place), optional status and details areas, a grid of command-link buttons and
// an optional check box.
class ZRCONTROLS_EXPORT ZrCommandWindow : public ZrBaseWindow
{
    Q_OBJECT

public:
    explicit ZrCommandWindow(QWidget *parent = nullptr);
    ~ZrCommandWindow() override;

    void addButton(const QString &text, const ZrIcon &icon, const QString &description, bool enabled);
    // OK or Cancel on a grid row of its own.
    void addStockButton(ZrBaseWindow::ZrStockButton button, const QString &description);
    // Values below 2 mean one column.
    void setButtonColumns(int columns);
    int buttonCount() const;
    // Empty for an index outside the buttons.
    QString buttonText(int index) const;
    QString buttonDescription(int index) const;

    void setCaption(const QString &caption);
    QString caption() const;
    void setDescription(const QString &text, bool richText);
    QString description() const;
    // Shown in place of the description label; null removes the current one.
    void setDescriptionWidget(QWidget *widget);
    void setIcon(const QPixmap &pixmap);
    const QPixmap *icon() const;
    void setLinkActivatedCallback(const std::function<void(const QString &)> &callback);
    void setOption(const QString &text, bool checked);
    QString option() const;
    bool optionChecked() const;
    void addDetailsWidget(QWidget *widget);
    void addStatusWidget(QWidget *widget);

    // Runs the window modally: the number of the button clicked in this run, counted from the
    // last one added (0), or -1 when the window was closed or accepted without a click.
    int execute(QWidget *parent, ZrBaseWindow::WindowPosition position);

private slots:
    void executeTask();
    void onLinkActivated(QString link);

private:
    ZrCommandLinkButton *createButton(const QString &text, const QIcon &icon, const QString &description,
                                      bool enabled);
    void placeButton(ZrCommandLinkButton *button, bool wholeRow);
    void fitToContent();

    ZrHBoxLayout *m_mainRow = nullptr;
    ZrVBoxLayout *m_contentColumn = nullptr;
    ZrVBoxLayout *m_statusLayout = nullptr;
    ZrGridLayout *m_buttonGrid = nullptr;
    ZrVBoxLayout *m_detailsLayout = nullptr;
    ZrVBoxLayout *m_optionLayout = nullptr;
    ZrLabel *m_iconLabel = nullptr;
    ZrLabel *m_captionLabel = nullptr;
    ZrLabel *m_descriptionLabel = nullptr;
    QPointer<QWidget> m_descriptionWidget;
    ZrGroupBox *m_detailsGroupBox = nullptr;
    int m_chosen = 0;
    bool m_clicked = false;
    QString m_optionText;
    bool m_optionChecked = false;
    int m_buttonColumns = 1;
    int m_nextRow = 0;
    int m_nextColumn = 0;
    QList<ZrCommandLinkButton *> m_buttons;
    std::function<void(const QString &)> m_linkCallback;
};
