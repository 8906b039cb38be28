#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

#include <QRegularExpression>

// Checks an input against an expression. The expression is not anchored: a match anywhere in
// the input is acceptable, a partial match or an empty input intermediate. An empty or invalid
// expression accepts everything.
class ZRCONTROLS_EXPORT ZrRegularExpressionValidator : public ZrValidator
{
    Q_OBJECT
    Q_PROPERTY(QRegularExpression regularExpression READ regularExpression WRITE setRegularExpression NOTIFY
                   regularExpressionChanged)

public:
    ZrRegularExpressionValidator(const QRegularExpression &expression, QObject *parent);
    ZrRegularExpressionValidator(const QString &pattern, const QRegularExpression::PatternOptions &options,
                                 QObject *parent);
    explicit ZrRegularExpressionValidator(QObject *parent = nullptr);
    ~ZrRegularExpressionValidator() override;

    QRegularExpression regularExpression() const;
    // False when pattern and options are those of the current expression.
    bool setRegularExpression(const QRegularExpression &expression);
    bool setRegularExpression(const QString &pattern, const QRegularExpression::PatternOptions &options);

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;

signals:
    void regularExpressionChanged();

private:
    QRegularExpression m_expression;
};
