/*
 * Maps a --lang name or a locale to a Language, and installs translators on the running
 * application, which owns them as their parent.
 */
#include "platform/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

std::optional<Language> languageFromName(const QString& name) {
    if (name == QLatin1String("zh"))
        return Language::Chinese;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language languageForLocale(const QLocale& locale) {
    const QStringList preferred = locale.uiLanguages();
    // With no preferred interface languages, the locale's own name (such as "zh_CN") decides.
    const QString first = preferred.isEmpty() ? locale.name() : preferred.first();
    // The prefix test ignores case, so "zh-TW" and "ZH" give Chinese, while "en-US" or "de" give
    // English.
    return first.startsWith(QLatin1String("zh"), Qt::CaseInsensitive) ? Language::Chinese
                                                                      : Language::English;
}

bool installTranslations(Language language) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object no translator can be installed, and that is reported as a
    // failure.
    if (!app)
        return false;
    // Qt's own texts: simplified Chinese for Chinese; for English Qt's built-in texts are
    // already English.
    if (language == Language::Chinese) {
        auto* qt = new QTranslator(app);
        // A missing Qt Chinese translation is no failure: the program's texts are Chinese already,
        // so true is returned either way.
        if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        return true;
    }
    auto* own = new QTranslator(app);
    // English is the only language that depends on the built-in resource; if it cannot be loaded,
    // false is returned and the texts stay Chinese.
    if (!own->load(QStringLiteral(":/i18n/orvalin_en.qm"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

} // namespace platform
