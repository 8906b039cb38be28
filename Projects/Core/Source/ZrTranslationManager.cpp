/*
 * Owns the translators of one locale and ties their installation in the application to its own
 * lifetime. addTranslation installs a translator and then stores it, and the destructor uninstalls
 * the stored ones before freeing them.
 */
#include "ZrTranslationManager.h"

#include "ZrLogger.h"

#include <QCoreApplication>
#include <QTranslator>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

ZrTranslationManager::ZrTranslationManager(const QLocale &locale)
    : m_locale(locale)
{ }

ZrTranslationManager::~ZrTranslationManager()
{
    // All are removed before any is deleted, so the application never sees a dead translator.
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

QSharedPointer<ZrTranslationManager> ZrTranslationManager::factory(const QLocale &locale)
{
    return QSharedPointer<ZrTranslationManager>::create(locale);
}

void ZrTranslationManager::addTranslation(std::unique_ptr<QTranslator> translator)
{
    // A null pointer is ignored without a log entry.
    if (!translator)
        return;
    if (!QCoreApplication::installTranslator(translator.get())) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrTranslationManager::addTranslation",
               "Translator not installed, File: %1", translator->filePath());
        return;
    }
    // Stored only after a successful installation, so the destructor removes just what was
    // installed.
    m_translators.push_back(std::move(translator));
}

const QLocale &ZrTranslationManager::getLocale() const
{
    return m_locale;
}
