#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

#include <QStringList>

// A list of references and e-mail addresses joined by a separator (";" by default). Parts are
// not trimmed, so a blank after a separator fails.
class ZRCONTROLS_EXPORT ZrBtOrEmailValidator : public ZrValidator
{
    Q_OBJECT

public:
    ZrBtOrEmailValidator(const QString &separator, bool allowEmpty, QObject *parent);
    explicit ZrBtOrEmailValidator(QObject *parent = nullptr);
    ZrBtOrEmailValidator(bool allowEmpty, QObject *parent);
    ~ZrBtOrEmailValidator() override;

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;

    bool getAllowEmpty() const;
    void setAllowEmpty(bool allowEmpty);
    const QString &getSeparator() const;
    // False when the separator is empty or unchanged.
    bool setSeparator(const QString &separator);

    static const QString &GetDefaultSeparator();
    // The matched reference list or address; every state pointer may be null.
    static QString GetBTsOrEMail(const QString &text, QValidator::State *state);
    static QStringList GetBTsOrEMails(const QString &text, const QString &separator, QValidator::State *state);
    static QStringList GetBTsOrEMails(const QString &text, QValidator::State *state);

private:
    QString m_separator;
    bool m_allowEmpty = false;
};
