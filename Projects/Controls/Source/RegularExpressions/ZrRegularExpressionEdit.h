#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"

#include <QChar>
#include <QRegularExpression>
#include <QString>

class ZrAction;
class ZrLineEdit;
class ZrToolButton;

// The input field of a regular expression and its pattern options, with buttons to pick a
// predefined expression, to edit the options in a popup and to try the pattern in the tester.
// The options can be written as letters (i, s, m, x, g, c, u) so that a caller stores a pattern
// and its options as two texts.
class ZRCONTROLS_EXPORT ZrRegularExpressionEdit : public ZrFrame
{
    Q_OBJECT

public:
    explicit ZrRegularExpressionEdit(QWidget *parent = nullptr);
    ~ZrRegularExpressionEdit() override;

    static QRegularExpression CreateRegularExpression(const QString &pattern, const QString &options);
    static QRegularExpression CreateRegularExpression(const QString &pattern,
                                                      const QRegularExpression::PatternOptions &options);
    // No option for a character outside the table.
    static QRegularExpression::PatternOption FromCharacter(const QChar &character);
    // A null character for anything but a single option of the table.
    static QChar ToCharacter(QRegularExpression::PatternOption option);
    // Unknown characters are ignored.
    static QRegularExpression::PatternOptions FromString(const QString &text);
    static QString ToString(const QRegularExpression::PatternOptions &options);

    QString getPattern() const;
    bool setPattern(const QString &pattern);
    const QRegularExpression::PatternOptions &getPatternOptions() const;
    bool setPatternOptions(const QRegularExpression::PatternOptions &options);
    QString getPatternOptionsStr() const;
    bool setPatternOptionsStr(const QString &options);
    QString getPlaceholderText() const;
    bool setPlaceholderText(const QString &text);

    QRegularExpression createRegularExpression() const;
    bool getPatternIsValid() const;

    void setShowTesterVisible(bool visible);

signals:
    void patternChanged(const QString &pattern);
    void patternOptionsChanged();

private slots:
    void editPatternOptions();
    void showPicker();
    void showTester();

private:
    QRegularExpression::PatternOptions m_patternOptions = QRegularExpression::CaseInsensitiveOption;
    ZrLineEdit *m_lineEdit = nullptr;
    ZrAction *m_pickAction = nullptr;
    ZrAction *m_optionsAction = nullptr;
    ZrAction *m_testerAction = nullptr;
    ZrToolButton *m_testerButton = nullptr;
};
