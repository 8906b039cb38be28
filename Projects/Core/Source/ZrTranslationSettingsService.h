#pragma once

#include "ZrCoreExport.h"

#include <QSharedPointer>
#include <QString>

// The interface language the user chose, as a locale name ("de_DE"). Without a choice of the
// user, the machine-wide default that the installer writes applies.
class ZRCORE_EXPORT ZrTranslationSettingsService
{
public:
    ZrTranslationSettingsService() = default;
    ZrTranslationSettingsService(const ZrTranslationSettingsService &) = default;
    ZrTranslationSettingsService &operator=(const ZrTranslationSettingsService &) = default;
    virtual ~ZrTranslationSettingsService();

    // Empty when neither the user nor the machine has a language stored.
    virtual QString getChoosenLanguage() const;
    virtual void setChoosenLanguage(const QString &language);

    static QSharedPointer<ZrTranslationSettingsService> factory();
};
