// velmoran-cli: the program's work without its windows, one verb per run.
#include "Verbos.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Verbo {
    const char *nombre;
    int (*ejecutar)(const QStringList &);
};

constexpr Verbo kVerbos[] = {
    {"borrador", VerboBorrador},
};

constexpr const char *kUso = "Uso: velmoran-cli <orden> [argumentos]\n"
                             "Órdenes:\n"
                             "  borrador FICHERO.pol SALIDA.pdf   genera el borrador en PDF de la solicitud\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList argumentos = app.arguments().mid(1);
    if (!argumentos.isEmpty()) {
        const QString orden = argumentos.takeFirst();
        for (const Verbo &v : kVerbos)
            if (orden == QLatin1String(v.nombre))
                return v.ejecutar(argumentos);
    }
    std::fputs(kUso, stderr);
    return 2;
}
