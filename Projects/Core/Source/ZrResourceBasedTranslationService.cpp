/*
 * Scans the top level of the Qt resource tree for .qm files and derives from their names either a
 * list of locales or a set of loaded translators. Both uses go through the same scan and the
 * service keeps no list between calls, so each call sees the resources registered at that moment.
 */
#include "ZrResourceBasedTranslationService.h"

#include "ZrTranslationManager.h"

#include <QDir>
#include <QFileInfo>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

void forEachTranslationFile(const std::function<void(const QFileInfo &)> &visit)
{
    const QDir root(QStringLiteral(":/"));
    const QFileInfoList files
        = root.entryInfoList({QStringLiteral("*.qm")}, QDir::NoFilter, QDir::NoSort);
    for (const QFileInfo &file : files)
        visit(file);
}

} // namespace

ZrResourceBasedTranslationService::~ZrResourceBasedTranslationService() = default;

QList<QLocale> ZrResourceBasedTranslationService::getAvailableLanguages()
{
    QList<QLocale> languages{QLocale(QLocale::English, QLocale::UnitedStates)};
    forEachTranslationFile([&languages](const QFileInfo &file) {
        const QString baseName = file.baseName();
        const int underscore = baseName.lastIndexOf(QLatin1Char('_'));
        // For "core_de.qm" the base name is "core_de" and the part after the underscore, "de",
        // names the locale; "de.qm" is taken whole.
        const QLocale locale(underscore < 0 ? baseName : baseName.mid(underscore + 1));
        if (!languages.contains(locale))
            languages.append(locale);
    });
    return languages;
}

QSharedPointer<ZrTranslationManager>
ZrResourceBasedTranslationService::activateLanguage(const QLocale &locale)
{
    QSharedPointer<ZrTranslationManager> manager = ZrTranslationManager::factory(locale);
    forEachTranslationFile([&manager, &locale](const QFileInfo &file) {
        const QString baseName = file.baseName();
        const int underscore = baseName.indexOf(QLatin1Char('_'));
        const QString module = underscore < 0 ? baseName : baseName.left(underscore);
        auto translator = std::make_unique<QTranslator>();
        // QTranslator falls back to less specific names, so de_AT with module "core" can load
        // "core_de.qm". A translator that loads nothing is freed when the unique_ptr goes out of
        // scope.
        if (translator->load(locale, module, QStringLiteral("_"), QStringLiteral(":/"),
                             QStringLiteral(".qm")))
            manager->addTranslation(std::move(translator));
    });
    return manager;
}

QSharedPointer<ZrTranslationService> ZrResourceBasedTranslationService::factory()
{
    return QSharedPointer<ZrResourceBasedTranslationService>::create();
}
