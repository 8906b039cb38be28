#pragma once

#include "ZrBaseExport.h"

#include "ZrVersion.h"

#include <QString>
#include <QWidget>

// Builds the text block that support requests carry: blank lines to write into, a rule and the
// program's version. Never shown.
class ZRBASE_EXPORT ZrServiceRequestBody : public QWidget
{
    Q_OBJECT

public:
    explicit ZrServiceRequestBody(const ZrVersion &version);
    ~ZrServiceRequestBody() override;

    // Eight lines of one blank, 51 hyphens, then "Version:", four blanks and the readable version.
    QString bodyText() const;
    virtual void retranslateUi();

protected:
    void changeEvent(QEvent *event) override;

private:
    ZrVersion m_version;
    QString m_versionLabel;
};
