// velmoran-cli orden O|S PÁGINA...: the controls of each editor page in Tab order, as the editor
// walks them (formulario/OrdenLectura), with their accessible names (formulario/NombresAccesibles):
// one line per control, "página<TAB>campo<TAB>nombre". PÁGINA is the page index of the editor
// (0 to 19); pages without a picture print nothing. The layouts are those of the installation.
#include "Verbos.h"
#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/NombresAccesibles.h"
#include "formulario/OrdenLectura.h"
#include "formulario/Paginas.h"

#include <cstdio>

int VerboOrden(const QStringList &argumentos)
{
    if (argumentos.size() < 2 || (argumentos[0] != QLatin1String("O") && argumentos[0] != QLatin1String("S"))) {
        std::fputs("Uso: velmoran-cli orden O|S PÁGINA...\n", stderr);
        return 2;
    }
    const QString tipo = argumentos[0];
    try {
        for (const QString &a : argumentos.mid(1)) {
            bool ok = false;
            const int pagina = a.toInt(&ok);
            if (!ok || pagina < 0 || pagina >= kNumeroPaginas) {
                std::fprintf(stderr, "velmoran-cli orden: página «%s» fuera de 0 a %d.\n", qPrintable(a),
                             kNumeroPaginas - 1);
                return 2;
            }
            const int imagen = kPaginas[static_cast<size_t>(pagina)].imagen;
            if (imagen == 0)
                continue;
            const QString ruta = RutaDisposicion(CarpetaInstalacion() + QStringLiteral("paginas"), imagen);
            const DisposicionPagina d = LeerDisposicion(LeerArchivo(ruta), QStringLiteral("O"), ruta);
            const QHash<QString, NombreAccesible> nombres = NombresAccesibles(d);
            for (const QString &campo : OrdenLecturaPagina(d, tipo)) {
                const QString nombre = BuscarDefinicion(campo)->pagina < 0 ? NombreAccesibleSinPagina(campo).nombre
                                                                           : nombres.value(campo).nombre;
                std::fputs(QStringLiteral("%1\t%2\t%3\n").arg(pagina).arg(campo, nombre).toUtf8().constData(), stdout);
            }
        }
    } catch (const ErrorVelmoran &e) {
        std::fputs((e.mensaje() + u'\n').toUtf8().constData(), stderr);
        return 1;
    }
    return 0;
}
