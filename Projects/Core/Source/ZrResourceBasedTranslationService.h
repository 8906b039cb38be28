#pragma once

#include "ZrCoreExport.h"

#include "ZrTranslationService.h"

// Translations are the "<module>_<language>.qm" files at the top level of the resource root,
// where the resources of every loaded library appear together.
class ZRCORE_EXPORT ZrResourceBasedTranslationService : public ZrTranslationService
{
public:
    ZrResourceBasedTranslationService() = default;
    ZrResourceBasedTranslationService(const ZrResourceBasedTranslationService &) = default;
    ZrResourceBasedTranslationService &operator=(const ZrResourceBasedTranslationService &)
        = default;
    ~ZrResourceBasedTranslationService() override;

    // English (United States), the source language, first; then each language once.
    QList<QLocale> getAvailableLanguages() override;
    QSharedPointer<ZrTranslationManager> activateLanguage(const QLocale &locale) override;

    static QSharedPointer<ZrTranslationService> factory();
};
