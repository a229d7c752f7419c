/*
 * Builds the installation folder from data/. All of instalacion.txt is read and checked into
 * instructions before anything runs. Each instruction's verb from kVerbos then runs against a
 * ContextoInstalacion whose sources lie in the data folder and whose destinations lie in a new
 * hidden temporary sibling of the output. Only when every verb succeeds does Sustituir swap that
 * folder in for the old one. A verb's ErrorVelmoran is rethrown carrying the manifest path and
 * line.
 */
#include "Instalacion.h"

#include "DibujoPaginas.h"
#include "DocumentosPdf.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/PalabrasLinea.h"
#include "common/TCrypto.h"
#include "draft/PlantillaImpresion.h"
#include "hojas/PlantillaAnexo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Each verb's letter string must match how its lambda indexes the arguments: "fpd" means a[0] is a
// file, a[1] a plain word and a[2] a destination. LeerManifiesto has already checked the count, so
// the lambdas index without bounds checks.
const VerboInstalacion kVerbos[] = {
    {"cifrar", "fd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         TCrypto crypto;
         GuardarArchivo(c.destino(a[1]), crypto.Cifrar(LeerArchivo(c.fuente(a[0]))));
     }},
    {"copiar", "fd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         GuardarArchivo(c.destino(a[1]), LeerArchivo(c.fuente(a[0])));
     }},
    {"paginas", "cdd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         // The source is a folder ('c') and both outputs are destinations: the page pictures and
         // the copied layouts.
         GenerarPaginas(c.fuente(a[0]), c.destino(a[1]), c.destino(a[2]));
     }},
    {"plantilla-anexo", "fd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         EscribirPlantillaAnexo(LeerArchivo(c.fuente(a[0])), c.destino(a[1]));
     }},
    {"plantilla-impresion", "fpd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         TCrypto crypto;
         // Errors from building the print template are prefixed with the template's source path.
         // The run loop then adds the manifest line in front of that.
         try {
             GuardarArchivo(
                 c.destino(a[2]),
                 crypto.Cifrar(ConstruirPlantillaImpresion(LeerArchivo(c.fuente(a[0])), a[1], [&c](int imagen) {
                     // The editor's page layouts give the order, captions and titles.
                     return LeerArchivo(c.fuente(QStringLiteral("paginas/%1.txt").arg(imagen)));
                 })));
         } catch (const ErrorVelmoran &e) {
             throw ErrorVelmoran(QStringLiteral("%1: %2").arg(a[0], e.mensaje()));
         }
     }},
    {"documento", "fd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         EscribirDocumentoPagina(LeerArchivo(c.fuente(a[0])), c.destino(a[1]));
     }},
    {"documento-grupos", "ffpd",
     [](const ContextoInstalacion &c, const QStringList &a) {
         // The plain word is not checked by LeerManifiesto, so it is checked here; "S" selects the
         // three-column services table.
         if (a[2] != QLatin1String("O") && a[2] != QLatin1String("S"))
             throw ErrorVelmoran(QStringLiteral("el tipo de la lista de grupos es O o S, no «%1».").arg(a[2]));
         const QByteArray pagina
             = PaginaConGrupos(LeerArchivo(c.fuente(a[0])), LeerArchivo(c.fuente(a[1])), a[2] == QLatin1String("S"));
         EscribirDocumentoPagina(pagina, c.destino(a[3]));
     }},
    {"marca", "d",
     [](const ContextoInstalacion &c, const QStringList &a) {
         TCrypto crypto;
         // Writes the encryption of empty data.
         GuardarArchivo(c.destino(a[0]), crypto.Cifrar({}));
     }},
};

// Keeps the manifest line for error messages. The verb pointer points into the static kVerbos
// table, so it stays valid for the whole run.
struct Instruccion {
    int linea;
    const VerboInstalacion *verbo;
    QStringList argumentos;
};

ErrorVelmoran ErrorLinea(const QString &manifiesto, int linea, const QString &texto)
{
    // Gives, for example, "data/instalacion.txt, línea 7: ..." with the platform's separators.
    return ErrorVelmoran(
        QStringLiteral("%1, línea %2: %3").arg(QDir::toNativeSeparators(manifiesto)).arg(linea).arg(texto));
}

// A path of the manifest: relative, '/' separators, no "." or ".." steps, no empty step.
bool RutaValida(const QString &ruta)
{
    // A ':' is refused as well, which shuts out drive-letter paths such as "C:x".
    if (ruta.isEmpty() || ruta.startsWith(QLatin1Char('/')) || ruta.contains(QLatin1Char('\\'))
        || ruta.contains(QLatin1Char(':')))
        return false;
    // Splitting on '/' exposes empty steps, so "a//b" and "a/" are refused, as are "a/./b" and
    // "../b".
    for (const QString &paso : ruta.split(QLatin1Char('/')))
        if (paso.isEmpty() || paso == QLatin1String(".") || paso == QLatin1String(".."))
            return false;
    return true;
}

const VerboInstalacion *BuscarVerbo(const QString &nombre)
{
    // A linear search over the table; the first verb whose name matches is taken.
    for (const VerboInstalacion &v : kVerbos)
        if (nombre == QLatin1String(v.nombre))
            return &v;
    return nullptr;
}

QList<Instruccion> LeerManifiesto(const QString &datos, const QString &manifiesto)
{
    QList<Instruccion> instrucciones;
    QSet<QString> destinos;
    const QStringList lineas = QString::fromUtf8(LeerArchivo(manifiesto)).split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        const int numero = i + 1;
        bool comillasSinCerrar = false;
        // An empty word list means a blank or comment-only line, which is skipped but still counts
        // toward line numbers.
        QStringList palabras = PalabrasDeLinea(lineas[i], &comillasSinCerrar);
        if (comillasSinCerrar)
            throw ErrorLinea(manifiesto, numero, QStringLiteral("faltan las comillas de cierre."));
        if (palabras.isEmpty())
            continue;
        // takeFirst removes the verb name, so palabras now holds only the arguments that are
        // counted and stored below.
        const QString nombre = palabras.takeFirst();
        const VerboInstalacion *verbo = BuscarVerbo(nombre);
        if (!verbo)
            throw ErrorLinea(manifiesto, numero, QStringLiteral("instrucción desconocida «%1».").arg(nombre));
        const QByteArray tipos(verbo->argumentos);
        if (palabras.size() != tipos.size())
            throw ErrorLinea(manifiesto, numero,
                             QStringLiteral("«%1» lleva %2 argumentos y hay %3.")
                                 .arg(nombre)
                                 .arg(tipos.size())
                                 .arg(palabras.size()));
        for (int a = 0; a < palabras.size(); ++a) {
            const QString &ruta = palabras[a];
            // Plain words are not paths, so they skip all path and existence checks.
            if (tipos[a] == 'p')
                continue;
            if (!RutaValida(ruta))
                throw ErrorLinea(
                    manifiesto, numero,
                    QStringLiteral("la ruta «%1» debe ser relativa, con '/' y sin '.' ni '..'.").arg(ruta));
            if (tipos[a] == 'f') {
                // Sources must exist when the manifest is read, before any verb runs. A source
                // that an earlier verb would create is therefore refused.
                if (!QFileInfo(datos + QLatin1Char('/') + ruta).isFile())
                    throw ErrorLinea(manifiesto, numero, QStringLiteral("no existe el fichero «%1».").arg(ruta));
            } else if (tipos[a] == 'c') {
                if (!QFileInfo(datos + QLatin1Char('/') + ruta).isDir())
                    throw ErrorLinea(manifiesto, numero, QStringLiteral("no existe la carpeta «%1».").arg(ruta));
            } else if (destinos.contains(ruta)) {
                throw ErrorLinea(manifiesto, numero, QStringLiteral("el destino «%1» ya se escribe antes.").arg(ruta));
            } else {
                destinos.insert(ruta);
            }
        }
        instrucciones.append({numero, verbo, palabras});
    }
    return instrucciones;
}

// Puts the finished folder nuevo in place of salida; the previous salida is removed last and
// is restored when the new one cannot be moved in.
void Sustituir(const QString &nuevo, const QString &salida, const QString &padre)
{
    // The old folder is first moved aside under a unique hidden name, then the new folder is
    // renamed into place, and the old one is deleted last. Until that final step, one complete
    // folder always sits at salida or beside it.
    QDir dir;
    const QFileInfo info(salida);
    if (info.exists() && !info.isDir())
        throw ErrorVelmoran(QStringLiteral("%1 existe y no es una carpeta.").arg(QDir::toNativeSeparators(salida)));
    QString anterior;
    if (info.exists()) {
        // QTemporaryDir only supplies a unique name. The empty folder it creates is removed with
        // rmdir so salida can be renamed onto that name. Auto-removal is off so its destructor
        // leaves the moved folder alone.
        QTemporaryDir apartado(padre + QStringLiteral("/.") + info.fileName() + QStringLiteral(".anterior-XXXXXX"));
        if (!apartado.isValid())
            throw ErrorVelmoran(
                QStringLiteral("No se puede crear una carpeta en %1.").arg(QDir::toNativeSeparators(padre)));
        apartado.setAutoRemove(false);
        anterior = apartado.path();
        if (!dir.rmdir(anterior) || !dir.rename(salida, anterior))
            throw ErrorVelmoran(
                QStringLiteral("No se puede apartar la carpeta %1.").arg(QDir::toNativeSeparators(salida)));
    }
    // If the new folder cannot be moved in, the old one is moved back before raising.
    if (!dir.rename(nuevo, salida)) {
        if (!anterior.isEmpty())
            dir.rename(anterior, salida);
        throw ErrorVelmoran(
            QStringLiteral("No se puede poner la carpeta nueva en %1.").arg(QDir::toNativeSeparators(salida)));
    }
    if (!anterior.isEmpty())
        QDir(anterior).removeRecursively();
}

} // namespace

std::span<const VerboInstalacion> VerbosInstalacion() { return kVerbos; }

int ConstruirInstalacion(const QString &datosDados, const QString &salidaDada)
{
    // Absolute and cleaned paths drop trailing slashes, so fileName() of "out/" is "out" and the
    // sibling becomes ".out.nueva-XXXXXX".
    const QString datos = QDir::cleanPath(QDir(datosDados).absolutePath());
    const QString salida = QDir::cleanPath(QDir(salidaDada).absolutePath());
    const QString manifiesto = datos + QStringLiteral("/instalacion.txt");
    const QList<Instruccion> instrucciones = LeerManifiesto(datos, manifiesto);

    // The new folder is made in salida's parent so that the final rename stays within one folder.
    const QString padre = QFileInfo(salida).absolutePath();
    if (!QDir().mkpath(padre))
        throw ErrorVelmoran(QStringLiteral("No se puede crear la carpeta %1.").arg(QDir::toNativeSeparators(padre)));
    QTemporaryDir nuevo(padre + QStringLiteral("/.") + QFileInfo(salida).fileName() + QStringLiteral(".nueva-XXXXXX"));
    if (!nuevo.isValid())
        throw ErrorVelmoran(
            QStringLiteral("No se puede crear una carpeta en %1.").arg(QDir::toNativeSeparators(padre)));
    // A temporary folder is private; the installation is readable by everyone.
    QFile::setPermissions(nuevo.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                              | QFile::ReadOther | QFile::ExeOther);

    const ContextoInstalacion contexto{datos, nuevo.path()};
    for (const Instruccion &instruccion : instrucciones) {
        try {
            // An exception leaves this function with nuevo's auto-removal still on, so the partly
            // built folder is deleted and salida is untouched.
            instruccion.verbo->ejecutar(contexto, instruccion.argumentos);
        } catch (const ErrorVelmoran &e) {
            throw ErrorLinea(manifiesto, instruccion.linea, e.mensaje());
        }
    }
    Sustituir(nuevo.path(), salida, padre);
    // After Sustituir the temporary path has become salida; auto-removal must be turned off or the
    // destructor would delete the installed folder.
    nuevo.setAutoRemove(false);
    // Blank and comment lines are not instructions, so they are not counted.
    return static_cast<int>(instrucciones.size());
}
