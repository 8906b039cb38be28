#pragma once

#include "ZrCoreExport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ZrSettingsUnit;

// Reads and writes the suite's INI text format on texts; file access and decoding are the
// caller's. The buffer holds the units of the sections read into it and owns them.
class ZRCORE_EXPORT ZrSettingsBuffer : public QObject
{
    Q_OBJECT
public:
    ZrSettingsBuffer();
    ~ZrSettingsBuffer() override;

    // Appends the section's units; 0 when the section is missing, else the unit count.
    int read(const QString &text, const QString &section);
    // First unit whose key matches without regard to case; valid until it is removed.
    ZrSettingsUnit *find(const QString &key) const;
    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &defaultValue) const;
    // Updates the found unit (its key takes the given case), or appends one when add is true.
    void setValue(const QString &key, const QVariant &value, const QString &comment, bool add);
    void setComment(const QString &key, const QString &comment);
    // 1 when a unit was removed, else 0.
    int remove(const QString &key);
    void clear();
    // The text with the section replaced by, or extended with, the buffer's units.
    QString write(const QString &text, const QString &section) const;

    // Where the section's header starts: at the beginning of a line, after blanks (the rest of
    // that line is no setting), so that the name inside a value or a key is no section. The
    // header is compared with exact case; -1 when no line begins with it.
    static int headerPosition(const QString &text, const QString &section);
    static QVariant readValue(const QString &text, const QString &section, const QString &key,
                              const QVariant &defaultValue);
    // One entry per setting line of the section: its value when its key is asked, else an
    // invalid QVariant. Returns the number of matching lines.
    static int readMultipleValues(const QString &text, const QString &section,
                                  const QStringList &keys, QList<QVariant> &values);
    static QString writeValue(const QString &text, const QString &section, const QString &key,
                              const QVariant &value, const QString &comment);

private:
    Q_DISABLE_COPY(ZrSettingsBuffer)

    QList<ZrSettingsUnit *> m_units;
};
