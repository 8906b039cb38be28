#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"
#include "ZrIcon.h"

#include <QColor>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

class QValidator;

// The single-line input: validates its text on every change and shows a content error (a
// border or a background in the error colour), announces the end of a burst of typing by
// textChangedDelayed, draws an optional icon at its right end and selects all on chosen focus
// reasons. Echo modes other than Normal keep the text out of the clipboard.
class ZRCONTROLS_EXPORT ZrLineEdit : public QLineEdit,
                                     public ZrDpiAwareWidget<ZrLineEdit>,
                                     public ZrDpiAwareTextMargins<ZrLineEdit>
{
    Q_OBJECT
    Q_PROPERTY(bool contentError READ contentError WRITE setContentError)

public:
    enum ValidateColorMode { Border = 0, Background = 1 };
    Q_ENUM(ValidateColorMode)

    explicit ZrLineEdit(QWidget *parent = nullptr);
    // The text is set before any connection exists: it is neither validated nor delayed.
    ZrLineEdit(const QString &text, QWidget *parent);
    ~ZrLineEdit() override;

    bool contentError() const;
    bool isContentValid() const;
    unsigned int contentErrorPosition() const;
    void setContentErrorPosition(int position);
    void setContentError(bool error);
    void setValidatorAndValidate(const QValidator *validator);

    void setDelayedEdit(bool enabled, int intervalMs);
    bool delayedEdit() const;
    void setTriggerInterval(int ms);
    int triggerInterval() const;

    // Qt::NoFocusReason in the set stands for every reason.
    void setSelectAllOnFocus(Qt::FocusReason reason, bool on);
    bool getSelectAllOnFocus(Qt::FocusReason reason) const;
    void resetSelectAllOnFocus();

    void setIcon(const ZrIcon &icon);
    const ZrIcon &getIcon() const;

    void setBackgroundColor(const QColor &color);
    void setBorderColorRed(const QColor &color);
    void setValidatorColorMode(ValidateColorMode mode);

    // Read-only with a transparent background; copying stays off in echo modes other than Normal.
    void setReadAndCopyOnly(bool on);

    // Negative: the toolkit's own size hint.
    void setMinimumTextColumns(int columns);
    int getMinimumTextColumns() const;
    void setWidthForCharacters(int n);

    QSize sizeHint() const override;

    // The size-hint height of a default line edit, measured once.
    static int GetDefaultHeight();

signals:
    void keyPressed(QKeyEvent *event);
    void delayedEditFinished();
    void textChangedDelayed(const QString &aText);
    void gainedFocus();
    void lostFocus();

public slots:
    void setContentHasError();
    void setContentHasNoError();
    void validate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void textChangedEvent(const QString &aText);
    void autoValidateInput();
    void handleDelayedEvent();

private:
    void connectSignals();

    bool m_delayedEdit = false;
    bool m_contentError = false;
    int m_contentErrorPosition = 0;
    QSet<int> m_selectAllOnFocus;
    int m_minimumTextColumns = -1;
    QTimer m_delayTimer;
    ZrIcon m_icon;
    QColor m_errorColor = Qt::red;
    QColor m_backgroundColor;
    ValidateColorMode m_validateColorMode = Border;
};
