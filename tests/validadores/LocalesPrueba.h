#pragma once
// Runs a test object once under the C locale and once under Spanish (Spain), so that the value
// conversions are seen to give the same answers whatever the process locale is. When the
// machine has no Spanish C library locale, the Qt default locale is still switched.
#include <QLocale>
#include <QtTest>

#include <clocale>

inline bool PonerLocaleEspanol()
{
    for (const char *nombre : {"es_ES.UTF-8", "es_ES.utf8", "es_ES", "es_ES@euro"})
        if (std::setlocale(LC_ALL, nombre))
            return true;
    return false;
}

inline int EjecutarEnDosLocales(QObject &prueba, int argc, char **argv)
{
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    int fallos = QTest::qExec(&prueba, argc, argv);

    const bool conC = PonerLocaleEspanol();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    qInfo("Segunda pasada: locale es_ES (%s)", conC ? "C y Qt" : "solo Qt; la biblioteca C no lo tiene");
    fallos += QTest::qExec(&prueba, argc, argv);
    return fallos;
}

#define VELMORAN_MAIN_DOS_LOCALES(Clase)                                                                               \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication aplicacion(argc, argv);                                                                       \
        Clase prueba;                                                                                                  \
        return EjecutarEnDosLocales(prueba, argc, argv);                                                               \
    }
