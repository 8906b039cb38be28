/*
 * Keeps the chosen interface language in the platform's native settings. Reading asks the user
 * scope first and turns to the system scope only when that yields no value; writing goes to the
 * user scope alone.
 */
#include "ZrTranslationSettingsService.h"

#include "ZrLogger.h"

#include <QSettings>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {
// These names locate the stored value for both reading and writing; changing one makes languages
// stored earlier unreachable.
const QString s_organization = QStringLiteral("Corvella");
const QString s_application = QStringLiteral("Corvella Roradi");
const QString s_key = QStringLiteral("language");
} // namespace

ZrTranslationSettingsService::~ZrTranslationSettingsService() = default;

QString ZrTranslationSettingsService::getChoosenLanguage() const
{
    const QVariant user
        = QSettings(QSettings::NativeFormat, QSettings::UserScope, s_organization, s_application)
              .value(s_key);
    if (!user.isNull())
        return user.toString();
    return QSettings(QSettings::NativeFormat, QSettings::SystemScope, s_organization, s_application)
        .value(s_key)
        .toString();
}

void ZrTranslationSettingsService::setChoosenLanguage(const QString &language)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, s_organization,
                       s_application);
    settings.setValue(s_key, language);
    // Writes at once, so that status() below reflects the outcome of this write. A failure is only
    // logged; the caller is not told.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrTranslationSettingsService::setChoosenLanguage",
               "Language not stored, File: %1, Status: %2", settings.fileName(), settings.status());
}

QSharedPointer<ZrTranslationSettingsService> ZrTranslationSettingsService::factory()
{
    return QSharedPointer<ZrTranslationSettingsService>::create();
}
