#pragma once

#include "ZrBaseExport.h"
#include "ZrWidget.h"

class ZrGroupBox;
class ZrInfoAreaWidget;
class ZrRadioButton;

// Chooses how file names of e-mail attachments are written: umlauts replaced, encoded in UTF-8,
// or as typed. The embedding page stores the choice.
class ZRBASE_EXPORT ZrAttachmentEncoding : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrAttachmentEncoding(QWidget *parent = nullptr);

    bool isReplaceUmlautsChecked() const;
    bool isEncodedChecked() const;
    bool isNoneChecked() const;
    void setReplaceUmlautsChecked(bool checked);
    void setIsEncodedChecked(bool checked);
    void setNoneChecked(bool checked);

    void retranslateUi() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ZrInfoAreaWidget *m_infoArea;
    ZrGroupBox *m_groupBox;
    ZrRadioButton *m_replaceUmlauts;
    ZrRadioButton *m_encode;
    ZrRadioButton *m_none;
};
