/*
 * Makes Chinese (China) the default locale and installs Qt's matching qtbase catalogue. The locale
 * stays set even when the catalogue cannot be loaded.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mocheng::ui {

QString qtTranslationsDirectory() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool installChineseTranslations(QCoreApplication& application)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // qtbase holds the texts of the widgets, dialogs and printing.
    auto* translator = new QTranslator(&application);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslationsDirectory()) &&
        QCoreApplication::installTranslator(translator))
        return true;
    // The application is its parent and would otherwise keep the useless translator until it ends.
    delete translator;
    return false;
}

} // namespace mocheng::ui
