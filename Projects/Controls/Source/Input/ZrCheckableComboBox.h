#pragma once

#include "ZrComboBox.h"
#include "ZrControlsExport.h"

#include <QList>
#include <QModelIndex>
#include <QString>

// A multi-selection combo box: items carry a check state, clicking an item of the open popup
// ticks it and leaves the popup open, and the box shows the ticked texts joined by ", " (the
// default text when none is ticked).
class ZRCONTROLS_EXPORT ZrCheckableComboBox : public ZrComboBox
{
    Q_OBJECT

public:
    explicit ZrCheckableComboBox(QWidget *parent = nullptr);
    ~ZrCheckableComboBox() override;

    void setDefaultText(const QString &text);

    bool eventFilter(QObject *object, QEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void updateCheckedItems();

private slots:
    void activate(int index);

private:
    QList<QModelIndex> markedItems() const;

    QString m_defaultText;
    bool m_multipleChecked = false;
    bool m_popupPressed = false;
    bool m_popupShown = false;
};
