#pragma once

#include "ZrControlsExport.h"
#include "ZrLabel.h"

#include <QString>

// A label shown and used as a hyperlink: a click on the enabled label emits linkActivated(url).
class ZRCONTROLS_EXPORT ZrHyperlinkLabel : public ZrLabel
{
    Q_OBJECT

public:
    ZrHyperlinkLabel(const QString &text, QWidget *parent, Qt::WindowFlags f = {});
    explicit ZrHyperlinkLabel(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~ZrHyperlinkLabel() override;

    void setUrl(const QString &url);
    const QString &url() const;
    void setHoveringEffectEnabled(bool enabled);
    bool isHovered() const;

signals:
    void hoverStarted();
    void hoverFinished();

protected slots:
    void onHoverStart();
    void onHoverEnd();

private slots:
    void onClick();

private:
    void init();

    QString m_url;
    bool m_hovered = false;
    bool m_hoveringEffectEnabled = true;
};
