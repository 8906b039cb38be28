#pragma once

#include "ZrCoreExport.h"

#include <QLocale>
#include <QSharedPointer>

#include <memory>
#include <vector>

class QTranslator;

// The translators installed for one locale. They stay installed in the application exactly as
// long as the manager lives.
class ZRCORE_EXPORT ZrTranslationManager
{
public:
    explicit ZrTranslationManager(const QLocale &locale);
    ZrTranslationManager(const ZrTranslationManager &) = delete;
    ZrTranslationManager &operator=(const ZrTranslationManager &) = delete;
    virtual ~ZrTranslationManager();

    static QSharedPointer<ZrTranslationManager> factory(const QLocale &locale);

    // Installs the translator and keeps it; one the application refuses is deleted.
    void addTranslation(std::unique_ptr<QTranslator> translator);

    const QLocale &getLocale() const;

private:
    QLocale m_locale;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
