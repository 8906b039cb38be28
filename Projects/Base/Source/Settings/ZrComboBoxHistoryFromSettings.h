#pragma once

#include "ZrBaseExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;

// Keeps the items of a combo box (the last search texts, say) as XML text in a setting.
class ZRBASE_EXPORT ZrComboBoxHistoryFromSettings : public QObject
{
    Q_OBJECT

public:
    explicit ZrComboBoxHistoryFromSettings(QComboBox &comboBox, QObject *parent = nullptr);

    void setSetting(const QString &name) { m_settingName = name; }
    bool validSetting() const { return !m_settingName.isEmpty(); }
    bool letFirstEmpty() const { return m_letFirstEmpty; }
    void setLetFirstEmpty(bool on) { m_letFirstEmpty = on; }
    bool ignoreEmptyItems() const { return m_ignoreEmptyItems; }
    void setIgnoreEmptyItems(bool on) { m_ignoreEmptyItems = on; }
    unsigned int maximumListItems() const { return m_maximumListItems; }
    void setMaximumListItems(unsigned int maximum) { m_maximumListItems = maximum; }

public slots:
    // Appends the stored entries after the items already there.
    void load();
    void save();

private:
    void reduce(QStringList &entries) const;
    void removeEmptyItems(QStringList &entries) const;
    void cutOverload(QStringList &entries) const;

    bool m_letFirstEmpty = false;
    unsigned int m_maximumListItems = 100;
    bool m_ignoreEmptyItems = true;
    QString m_settingName;
    QComboBox *m_comboBox;
};
