// velmoran-cli VERBO [argumentos]: the application's work without windows, for many files at
// once. The verbs are a table; an unknown verb or none prints the usage and exits 2.
#include "Verbos.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Verbo {
    const char *nombre;
    int (*funcion)(const QStringList &);
};

const Verbo kVerbos[] = {
    {"validar", VerboValidar},
    {"borrador", VerboBorrador},
    {"orden", VerboOrden},
    {"sesion", VerboSesion}, // for the tests: not in the usage
};

int Uso()
{
    std::fputs("Uso: velmoran-cli VERBO [argumentos]\n"
               "  validar [--json] FICHERO.pol...   valida cada solicitud e informa de sus errores\n"
               "      (estado de salida: 0 todas correctas, 1 alguna con errores, 2 algún fichero ilegible)\n"
               "  borrador FICHERO.pol SALIDA.pdf   genera el borrador en PDF de la solicitud\n"
               "      (estado de salida: 0 hecho, 1 no se ha podido generar, 2 argumentos erróneos)\n"
               "  orden O|S PÁGINA...               los controles de cada página en el orden del tabulador,\n"
               "      con su nombre accesible (PÁGINA: índice 0 a 19 de la página del editor)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacion(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    if (argumentos.isEmpty())
        return Uso();
    const QString nombre = argumentos.takeFirst();
    for (const Verbo &v : kVerbos)
        if (nombre == QLatin1String(v.nombre))
            return v.funcion(argumentos);
    return Uso();
}
