#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QRegularExpression>
#include <QString>

#include <utility>
#include <vector>

class ZrComboBox;
class ZrLabel;
class ZrLineEdit;
class ZrRegularExpressionEdit;
class ZrToolButton;

// Applies the pattern being edited to a sample text and shows where it matches and what the
// capture groups 0 to 9 hold. The sample texts are kept for the later testers of the process.
class ZRCONTROLS_EXPORT ZrRegularExpressionTester : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrRegularExpressionTester(QWidget *parent = nullptr);
    ~ZrRegularExpressionTester() override;

    QString getPattern() const;
    bool getPatternIsValid() const;
    const QRegularExpression::PatternOptions &getPatternOptions() const;
    QString getPatternOptionsStr() const;
    bool setPattern(const QString &pattern);
    bool setPatternOptions(const QRegularExpression::PatternOptions &options);
    bool setPatternOptionsStr(const QString &options);

signals:
    void patternChanged(const QString &pattern);
    void patternOptionsChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void update();
    void updateEscaped();
    void addText();

private:
    ZrLabel *m_patternLabel = nullptr;
    ZrRegularExpressionEdit *m_patternEdit = nullptr;
    ZrLabel *m_escapedLabel = nullptr;
    ZrLineEdit *m_escapedField = nullptr;
    ZrLabel *m_textLabel = nullptr;
    ZrComboBox *m_textBox = nullptr;
    ZrToolButton *m_addButton = nullptr;
    ZrLabel *m_indexLabel = nullptr;
    ZrLineEdit *m_indexField = nullptr;
    ZrLabel *m_lengthLabel = nullptr;
    ZrLineEdit *m_lengthField = nullptr;
    std::vector<std::pair<ZrLabel *, ZrLineEdit *>> m_captureRows;
    bool m_shownOnce = false;
};
