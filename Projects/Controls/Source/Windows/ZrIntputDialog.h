#pragma once

#include "ZrControlsExport.h"
#include "ZrDialog.h"

#include <QValidator>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZrVBoxLayout;
class ZrWidget;

// Asks for one line of text: a label above a line edit, with OK and Cancel. OK is enabled only
// while the validate function rates the text Acceptable; without a function every text is.
class ZRCONTROLS_EXPORT ZrIntputDialog : public ZrDialog
{
    Q_OBJECT

public:
    using ValidateFunction = std::function<QValidator::State(QString &, int &)>;

    enum ZrInputMode { TextInput = 0, ComboBoxInput = 1 };

    // Acceptable for a non-empty text, Invalid for an empty one.
    static const ValidateFunction VALIDATE_FILE_NAME_FUNCTION;

    explicit ZrIntputDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrIntputDialog() override;

    // The text when accepted, empty when rejected.
    static QString GetText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                           const ValidateFunction &validate = ValidateFunction());

    void setLabel(const QString &label);
    QString getLabel() const;
    void setText(const QString &text);
    QString getText() const;
    // False when the mode is already set.
    bool setInputMode(ZrInputMode mode);
    ZrInputMode getInputMode() const;
    void setValidateTextFunction(const ValidateFunction &validate);
    QString getComboBoxText() const;
    void setComboBoxText(const QString &text);

    QPushButton *okButton() const;
    QLineEdit *lineEdit() const;

private:
    ZrVBoxLayout *getLayout() const;
    ZrWidget *getInputWidget() const;
    void setInputWidget(ZrWidget *widget);
    void updateOkButton();

    ZrInputMode m_inputMode = TextInput;
    ZrWidget *m_inputWidget = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_textEdit = nullptr;
    ValidateFunction m_validate;
    QDialogButtonBox *m_buttons = nullptr;
};
