#pragma once
// Lays out the installation data (share/velmoran/) from the plain sources of data/, following
// the manifest data/instalacion.txt: one instruction per line, "<verb> <path>...", '#' starts a
// comment, paths are relative with '/' separators and may be written in double quotes.
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

// What a verb works on: the data folder (sources) and the folder being built (destinations).
struct ContextoInstalacion {
    QString datos;
    QString salida;
    QString fuente(const QString &relativa) const { return datos + QLatin1Char('/') + relativa; }
    QString destino(const QString &relativa) const { return salida + QLatin1Char('/') + relativa; }
};

// One verb of the manifest. Its arguments are described by one letter each:
//   'f' a source file in the data folder, 'c' a source folder in the data folder,
//   'd' a destination in the output folder,
//   'p' a plain word (a name, a number).
// Arguments are checked before any verb runs: their number, that every path is relative and
// stays inside its folder, that every source exists and that no destination is written twice.
struct VerboInstalacion {
    const char *nombre;
    const char *argumentos;
    std::function<void(const ContextoInstalacion &, const QStringList &argumentos)> ejecutar;
};

// The verbs the manifest may use.
std::span<const VerboInstalacion> VerbosInstalacion();

// Builds <salida> afresh from <datos>/instalacion.txt: everything is written to a new sibling
// folder that then replaces <salida>, so a failure leaves any previous <salida> untouched.
// Answers the number of instructions run. Raises ErrorVelmoran with the manifest line at fault.
int ConstruirInstalacion(const QString &datos, const QString &salida);
