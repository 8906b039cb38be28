#pragma once

#include "ZrControlsExport.h"
#include "ZrWidgetFrame.h"

#include <QColor>
#include <QString>

class QValidator;
class ZrLineEdit;

// A ZrLineEdit in a widget frame: the edit's signals and most used operations on the frame, so
// that forms can treat the frame as the input. Delayed edit is on (500 ms) and an error shows as
// a background in the validator colour.
class ZRCONTROLS_EXPORT ZrLineEditFrame : public ZrWidgetFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip)

public:
    explicit ZrLineEditFrame(QWidget *parent = nullptr);
    ~ZrLineEditFrame() override;

    ZrLineEdit *getLineEdit() const;
    QString text() const;
    // False when the text is unchanged.
    bool setText(const QString &text);
    QString toolTip() const;
    void setToolTip(const QString &toolTip);

    void clearText();
    void insertText(const QString &text);
    void selectAll();
    void selectAllAndFocusWidget();
    void setInputMask(const QString &mask);
    void setValidator(const QValidator *validator);
    const QValidator *validator() const;
    void setValidatorAndValidate(const QValidator *validator);
    bool isContentValid() const;
    void setContentError(bool error);
    void setBackgroundColor(const QColor &color);
    bool validate();

    QColor getValidatorColor() const;
    void setValidatorColor(const QColor &color);
    static QColor GetDefaultValidatorColor();
    // Aligns the caption widths, then styles every line edit frame of the layout; returns the
    // caption width.
    static int UpdateStyleLayoutInLayout(QLayout *layout, bool readOnly, const QColor &labelColor,
                                         const QColor &validatorColor);

signals:
    void textChanged(const QString &text);
    void textChangedDelayed(const QString &text);
    void textEdited(const QString &text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void returnPressed();
    void editingFinished();
    void selectionChanged();
    void inputRejected();

private:
    QColor m_validatorColor;
};
