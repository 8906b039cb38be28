#pragma once

#include "ZrCoreExport.h"

#include <QList>
#include <QLocale>
#include <QSharedPointer>

class ZrTranslationManager;

// Lists the languages that have translations and activates one of them.
class ZRCORE_EXPORT ZrTranslationService
{
public:
    ZrTranslationService() = default;
    ZrTranslationService(const ZrTranslationService &) = default;
    ZrTranslationService &operator=(const ZrTranslationService &) = default;
    virtual ~ZrTranslationService();

    virtual QList<QLocale> getAvailableLanguages() = 0;
    // Never fails as a whole: modules without a translation for the locale are skipped.
    virtual QSharedPointer<ZrTranslationManager> activateLanguage(const QLocale &locale) = 0;
};
