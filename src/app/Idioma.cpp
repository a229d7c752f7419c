/*
 * Makes the process Spanish in two stages: environment variables before the application object
 * exists, then the default locale and Qt's qtbase translation.
 */
#include "Idioma.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList CarpetasTraduccionesQt()
{
    QStringList carpetas{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The two system folders are added only if they are not already Qt's own path, so no folder is
    // searched twice.
    for (const QString &c :
         {QStringLiteral("/usr/share/qt6/translations"), QStringLiteral("/usr/lib/qt6/translations")})
        if (!carpetas.contains(c))
            carpetas.append(c);
    return carpetas;
}

void PrepararEntornoEspanol()
{
    const QByteArray todas = qgetenv("LC_ALL");
    if (!todas.isEmpty()) {
        // LC_ALL overrides every category, so it is copied into the categories listed here and
        // then removed; without that, the LC_TIME set below would have no effect.
        for (const char *categoria : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"})
            qputenv(categoria, todas);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "es_ES.UTF-8");
}

QString InstalarIdiomaEspanol(QCoreApplication &app)
{
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    QLocale::setDefault(espanol);
    // qtbase holds every text of the widgets the program uses (dialogs, calendar, buttons).
    for (const QString &carpeta : CarpetasTraduccionesQt()) {
        auto *traductor = new QTranslator(&app);
        // The first folder holding a loadable Spanish qtbase file wins. A translator that fails to
        // load is deleted rather than left as a child of app.
        if (traductor->load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta)) {
            QCoreApplication::installTranslator(traductor);
            return traductor->filePath();
        }
        delete traductor;
    }
    return {};
}
