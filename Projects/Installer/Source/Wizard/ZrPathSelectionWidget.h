#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrString.h"
#include "ZrWidget.h"

#include <QFileDialog>

class ZrHBoxLayout;
class ZrLabel;
class ZrLineEdit;
class ZrPushButton;

// One directory row: caption, the directory as text and a browse button. A change of the text
// is reported once it has been still for 500 ms.
class CORVELLAINSTALLERLIB_EXPORT ZrPathSelectionWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrPathSelectionWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrPathSelectionWidget() override;

    ZrString path() const;
    void setPath(const ZrString &path);
    void setLabelText(const ZrString &text);
    int labelWidth() const;
    void setLabelWidth(int width);
    void setReadOnly(bool readOnly);
    void setStyleSheet(const ZrString &styleSheet);

signals:
    void pathChangeFinished(QString aPath);

private slots:
    void emitEditingFinished();
    void choosePath();

private:
    ZrHBoxLayout *m_layout;
    ZrLabel *m_caption;
    ZrLineEdit *m_edit;
    ZrPushButton *m_browseButton;
    QFileDialog::Options m_dialogOptions = QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks;
};
