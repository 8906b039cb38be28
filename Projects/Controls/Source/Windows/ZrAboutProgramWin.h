#pragma once

#include "ZrBaseWindow.h"
#include "ZrControlsExport.h"

#include <QModelIndex>

class ZrAboutProgramThirdPartyComponentsModel;
class ZrLabel;
class ZrTextEdit;
class ZrTreeView;

// The about window: banner, product name, version, copyright, the components from other makers
// with the selected one's licence text, and a trademark notice.
class ZRCONTROLS_EXPORT ZrAboutProgramWin : public ZrBaseWindow
{
    Q_OBJECT

public:
    explicit ZrAboutProgramWin(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrAboutProgramWin() override;

    // The text closes the span the banner format opens.
    void setBannerText(const QString &text);
    void setProductName(const QString &name);
    void setHiddenAllRightsReservedInformation(bool hidden);
    void setHiddenTrademarksAndMoreInformation(bool hidden, const QString &text);
    // Replaces the list; an unreadable file leaves it empty, a malformed one keeps the entries
    // read before the error.
    void loadThirdPartyComponentsFromXML(const QString &path);

    void retranslateUi() override;

private slots:
    void onThirdPartyComponentSelectChanged();
    void onThirdPartyComponentDoubleClicked(const QModelIndex &item);

private:
    void loadProductInformation();
    QString loadLicenseTextFromFile(const QString &path);

    ZrLabel *m_banner = nullptr;
    ZrLabel *m_productName = nullptr;
    ZrLabel *m_version = nullptr;
    ZrLabel *m_copyright = nullptr;
    ZrLabel *m_rights = nullptr;
    ZrLabel *m_componentHeading = nullptr;
    ZrLabel *m_licenseHeading = nullptr;
    ZrTreeView *m_components = nullptr;
    ZrAboutProgramThirdPartyComponentsModel *m_model = nullptr;
    ZrTextEdit *m_license = nullptr;
    ZrLabel *m_trademarks = nullptr;
};
