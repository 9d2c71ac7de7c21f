#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The language of the interface. The program's texts are written in Chinese; English comes
// from the translation built into the program (translations/orvalin_en.ts).
namespace platform {

enum class Language { Chinese, English };

// "zh" or "en" as given to --lang; anything else is not a language the program speaks.
std::optional<Language> languageFromName(const QString& name);

// The language for the user's locale: the first of the preferred interface languages
// (LANGUAGE, else the messages locale) decides; Chinese in any variant gives Chinese, anything
// else English.
Language languageForLocale(const QLocale& locale = QLocale::system());

// Installs the translators for that language on the running application: the program's own
// (none for Chinese, its source language) and Qt's for standard buttons and context menus,
// from the system's Qt translations where they are installed. Returns false when the
// program's own translation could not be loaded, in which case the texts stay Chinese.
bool installTranslations(Language language);

} // namespace platform
