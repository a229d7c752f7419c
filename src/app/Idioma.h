#pragma once
// The program speaks Spanish whatever the environment says: Qt's own texts (file dialogs,
// calendar, standard buttons) from Qt's Spanish translations, and Spanish (Spain) as the default
// locale for dates, month and day names and numbers.
#include <QString>
#include <QStringList>

class QCoreApplication;

// The folders searched for Qt's translations, in order: Qt's own translations folder, then the
// usual system folders of Qt 6 (an installed program on a system whose Qt was moved).
QStringList CarpetasTraduccionesQt();

// Before the application object exists: the system locale's dates and times (which Qt's file
// dialogs show) become Spanish by LC_TIME=es_ES.UTF-8 in this process's environment. Only the
// time category changes: a set LC_ALL is spread over the other categories first, so numbers,
// character handling and every other category stay as the session had them. Raises nothing.
void PrepararEntornoEspanol();

// Sets the Spanish default locale and installs Qt's Spanish translations on `app` (the
// translators are children of `app`). Answers the file of the translation installed, or the
// empty text when none was found (Qt's texts then stay in English); raises nothing. Call before
// the first window is created.
QString InstalarIdiomaEspanol(QCoreApplication &app);
