#pragma once
// Qt's own texts (message box buttons, file and print dialogs, the calendar popup, the
// input boxes' context menus) in Chinese whatever the user's locale, from Qt's own
// translation catalogues (Debian: qt6-translations-l10n).

class QCoreApplication;
class QString;

namespace mocheng::ui {

// Loads qtbase_zh_CN from Qt's translations directory into
// `application` and makes Chinese (China) the default locale, so that month and day
// names read Chinese too. False when Qt's catalogue is not installed: Qt's texts then
// stay English, the program's own are Chinese anyway.
bool installChineseTranslations(QCoreApplication& application);

// Where the catalogue is looked for.
QString qtTranslationsDirectory();

} // namespace mocheng::ui
