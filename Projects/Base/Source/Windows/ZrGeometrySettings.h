#pragma once

#include "ZrBaseExport.h"

#include <QRect>
#include <QString>

class QWidget;

// Keeps a window's geometry, frame geometry and maximised state as XML text in one setting.
class ZRBASE_EXPORT ZrGeometrySettings
{
public:
    enum OnShowAction : int { ShowNothing = 0, ShowGeometry = 1, ShowFrameGeometry = 2 };
    enum OnHideAction : int { HideNothing = 0, HideSaveGeometry = 1 };

    void setGeometrySetting(const QString &name) { m_settingName = name; }
    const QString &getGeometrySettings() const { return m_settingName; }
    void setOnShowAction(OnShowAction action) { m_onShowAction = action; }
    void setOnHideAction(OnHideAction action) { m_onHideAction = action; }

    bool onShow(QWidget *widget) const;
    bool onHide(const QWidget *widget) const;

    // False without reading when the application resets window positions to their defaults.
    bool loadAndApplyGeometry(QWidget *widget) const;
    bool loadAndApplyFrameGeometry(QWidget *widget) const;
    QString loadGeometryData() const;
    // False when no name is set or the settings stored nothing.
    bool saveGeometryData(const QString &text) const;
    bool generateAndSaveGeometry(const QWidget *widget) const;

    static QString generateGeometryData(const QRect &geometry, const QRect &frameGeometry,
                                        bool maximized);
    static QString generateGeometryData(const QWidget *widget);
    // True when both rectangles read are not empty; the outputs hold what was read either way.
    static bool extractGeometryData(const QString &text, QRect &geometry, QRect &frameGeometry,
                                    bool &maximized);
    static bool applyGeometryData(QWidget *widget, const QString &text);
    // Places the window so that its frame lands on the stored frame rectangle.
    static bool applyFrameGeometryData(QWidget *widget, const QString &text);

private:
    QString m_settingName;
    OnShowAction m_onShowAction = ShowNothing;
    OnHideAction m_onHideAction = HideNothing;
};
