/*
 * Declares a frame that offers the list interface of its inner combo box, so that callers work
 * with the frame alone. The accessors to the inner widgets are private, and the signals repeat
 * those of the combo box.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrWidgetFrame.h"

#include <QIcon>
#include <QStringList>
#include <QVariant>

// Pointers are enough here, so the full headers are left to the source file.
class ZrComboBox;
class ZrLineEdit;

// A flat ZrComboBox in a widget frame; its line edit is read-only until setEditable(true).
class ZRCONTROLS_EXPORT ZrComboBoxFrame : public ZrWidgetFrame
{
    Q_OBJECT

public:
    explicit ZrComboBoxFrame(QWidget *parent = nullptr);
    ~ZrComboBoxFrame() override;

    void addItem(const QIcon &icon, const QString &text, const QVariant &userData = QVariant());
    void addItem(const QString &text, const QVariant &userData = QVariant());
    void addItems(const QStringList &texts);
    void insertItem(int index, const QIcon &icon, const QString &text, const QVariant &userData = QVariant());
    void insertItem(int index, const QString &text, const QVariant &userData = QVariant());
    void clear();
    int count() const;
    QVariant currentData(int role = Qt::UserRole) const;
    int currentIndex() const;
    QString currentText() const;
    // By default the data must match exactly, with strings compared case-sensitively.
    int findData(const QVariant &data, int role = Qt::UserRole,
                 Qt::MatchFlags flags = static_cast<Qt::MatchFlags>(Qt::MatchExactly | Qt::MatchCaseSensitive)) const;
    int findText(const QString &text,
                 Qt::MatchFlags flags = static_cast<Qt::MatchFlags>(Qt::MatchExactly | Qt::MatchCaseSensitive)) const;
    void setCurrentIndex(int index);
    void setCurrentText(const QString &text);
    void setContentError(bool error);
    bool isContentValid() const;
    // Tells whether the user can type, not whether a line edit exists.
    bool isEditable() const;
    void setEditable(bool editable);

signals:
    // Also sent when code, not the user, changes the index.
    void currentIndexChanged(int index);
    void currentTextChanged(const QString &text);

private:
    // Looked up at each call; no pointer is kept.
    ZrComboBox *getComboBox() const;
    ZrLineEdit *getLineEdit() const;
};
