// velmoran-cli validar [--json] FICHERO.pol...: each file's faults in rule order, the same rules
// as the editor's validation. Text: one line per fault, "fichero: página: mensaje", on the
// standard output; a file that cannot be read gives "fichero: motivo" on the error output.
// --json: one JSON array with an object per file on the standard output.
#include "Verbos.h"
#include "common/Error.h"
#include "formulario/ValidarFichero.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

enum Estado { kValidas = 0, kConErrores = 1, kIlegible = 2 };

void Escribir(const QString &texto, std::FILE *salida) { std::fputs(texto.toUtf8().constData(), salida); }

} // namespace

int VerboValidar(const QStringList &argumentos)
{
    bool json = false;
    QStringList ficheros;
    bool opciones = true;
    for (const QString &a : argumentos) {
        if (opciones && a == QLatin1String("--json")) {
            json = true;
        } else if (opciones && a == QLatin1String("--")) {
            opciones = false;
        } else if (opciones && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            Escribir(QStringLiteral("velmoran-cli validar: opción desconocida '%1'.\n").arg(a), stderr);
            return kIlegible;
        } else {
            ficheros << a;
        }
    }
    if (ficheros.isEmpty()) {
        Escribir(QStringLiteral("Uso: velmoran-cli validar [--json] FICHERO.pol...\n"), stderr);
        return kIlegible;
    }

    int estado = kValidas;
    QJsonArray resultado;
    for (const QString &fichero : ficheros) {
        QJsonObject objeto{{QStringLiteral("fichero"), fichero}};
        try {
            const QList<FalloSolicitud> fallos = ValidarFichero(fichero);
            QJsonArray lista;
            for (const FalloSolicitud &f : fallos) {
                const QString pagina = NombrePaginaFallo(f.pagina);
                if (json)
                    lista.append(QJsonObject{{QStringLiteral("pagina"), pagina},
                                             {QStringLiteral("campo"), f.campo},
                                             {QStringLiteral("mensaje"), f.mensaje}});
                else
                    Escribir(fichero + QStringLiteral(": ") + pagina + QStringLiteral(": ") + f.mensaje + u'\n',
                             stdout);
            }
            if (!fallos.isEmpty())
                estado = std::max<int>(estado, kConErrores);
            objeto.insert(QStringLiteral("valida"), fallos.isEmpty());
            objeto.insert(QStringLiteral("errores"), lista);
        } catch (const ErrorVelmoran &e) {
            estado = kIlegible;
            objeto.insert(QStringLiteral("valida"), false);
            objeto.insert(QStringLiteral("motivo"), e.mensaje());
            if (!json)
                Escribir(fichero + QStringLiteral(": ") + e.mensaje() + u'\n', stderr);
        }
        resultado.append(objeto);
    }
    if (json)
        Escribir(QString::fromUtf8(QJsonDocument(resultado).toJson(QJsonDocument::Indented)), stdout);
    return estado;
}
