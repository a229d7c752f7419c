/*
 * Loads the province and municipality lists from two encrypted installation files, decrypting them
 * in memory and parsing their comma-separated lines. One parsed copy is kept per installation
 * folder. Leer validates the lines and files municipalities by numeric province code. Lista builds
 * a province's sorted picker list, which BuscarMunicipio searches by prefix. Load failures are
 * ErrorVelmoran with a common prefix.
 */
#include "Poblaciones.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/TCrypto.h"
#include "common/Texto1252.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

ErrorVelmoran ErrorCarga(const QString &motivo)
{
    return ErrorVelmoran(QStringLiteral("Error al cargar datos de población: ") + motivo);
}

// The data lines of a text: the heading skipped, blank lines ignored.
QStringList Lineas(const QByteArray &texto)
{
    // The text is decoded as Windows-1252 and split at '\n'. The first line is always dropped as
    // the heading, and a trailing '\r' is cut so CRLF files read the same.
    QStringList lineas = De1252(texto).split(QLatin1Char('\n'));
    if (!lineas.isEmpty())
        lineas.removeFirst();
    QStringList datos;
    for (QString &l : lineas) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            datos << l;
    }
    return datos;
}

// Splits off `campos - 1` leading fields at ','; the last field is the rest of the line.
QStringList Separar(const QString &linea, int campos, const char *fichero)
{
    QStringList partes;
    qsizetype desde = 0;
    // With 3 fields, "15,030,Coruña, A" splits as "15", "030" and "Coruña, A", because only the
    // first two commas separate fields.
    for (int i = 0; i < campos - 1; ++i) {
        const qsizetype coma = linea.indexOf(QLatin1Char(','), desde);
        if (coma < 0)
            throw ErrorCarga(QStringLiteral("la línea '%1' de %2 no tiene sus %3 campos.")
                                 .arg(linea, QString::fromLatin1(fichero))
                                 .arg(campos));
        partes << linea.mid(desde, coma - desde);
        desde = coma + 1;
    }
    partes << linea.mid(desde);
    return partes;
}

int CodigoProvincia(const QString &codigo, const char *fichero)
{
    bool ok = false;
    // Surrounding spaces are ignored and leading zeros accepted, so " 08" reads as 8.
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        throw ErrorCarga(QStringLiteral("el código de provincia '%1' de %2 no es un número.")
                             .arg(codigo, QString::fromLatin1(fichero)));
    if (n < 1 || n > kMaxProvincia)
        throw ErrorCarga(QStringLiteral("el código de provincia %1 de %2 no está entre 1 y %3.")
                             .arg(codigo, QString::fromLatin1(fichero))
                             .arg(kMaxProvincia));
    return n;
}

// Reads a code as CodigoProvincia does but never raises, giving nullopt outside 1 to
// kMaxProvincia, so codes can be compared by number ("8" matches "08").
std::optional<int> Numero(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMaxProvincia)
        return std::nullopt;
    return n;
}

QByteArray Descifrado(const QString &nombre)
{
    const QString ruta = CarpetaInstalacion() + nombre;
    try {
        // Any read or decryption error is rewrapped with the load prefix.
        return TCrypto().Descifrar(LeerArchivo(ruta));
    } catch (const ErrorVelmoran &e) {
        throw ErrorCarga(e.mensaje());
    }
}

} // namespace

DatosPoblaciones DatosPoblaciones::Leer(const QByteArray &provincias, const QByteArray &municipios)
{
    DatosPoblaciones d;
    // Each municipality is filed under the number of its first field, and that field is also
    // stored unchanged as text. A municipality whose province has no line in provincias is kept
    // but never listed.
    for (const QString &linea : Lineas(municipios)) {
        const QStringList p = Separar(linea, 3, "municipios");
        d.m_municipios[static_cast<size_t>(CodigoProvincia(p[0], "municipios"))].append({p[0], p[1], p[2]});
    }
    for (const QString &linea : Lineas(provincias)) {
        const QStringList p = Separar(linea, 2, "provincias");
        // Called only to validate the code; the province keeps its code as written.
        CodigoProvincia(p[0], "provincias");
        d.m_provincias.append({p[0], p[1]});
    }
    if (d.m_provincias.isEmpty())
        throw ErrorCarga(QStringLiteral("la lista de provincias está vacía."));
    return d;
}

const DatosPoblaciones &DatosPoblaciones::Instalados()
{
    // The cache lives in function statics and is rebuilt when the installation folder differs from
    // the one it was loaded for.
    static std::unique_ptr<DatosPoblaciones> datos;
    static QString carpeta;
    if (!datos || carpeta != CarpetaInstalacion()) {
        // The old data is dropped first, so if loading throws, datos stays null and carpeta
        // unchanged, and the next call tries again.
        datos.reset();
        auto nuevos = std::make_unique<DatosPoblaciones>(
            Leer(Descifrado(QStringLiteral("provincias.bd")), Descifrado(QStringLiteral("municipios.bd"))));
        datos = std::move(nuevos);
        carpeta = CarpetaInstalacion();
    }
    return *datos;
}

int DatosPoblaciones::IndiceProvincia(const QString &codigo) const
{
    const std::optional<int> n = Numero(codigo);
    if (!n)
        return -1;
    // Compared by number, so the first province in file order with an equal code wins.
    for (int i = 0; i < m_provincias.size(); ++i)
        if (Numero(m_provincias[i].codigo) == n)
            return i;
    return -1;
}

QList<MunicipioPoblacion> DatosPoblaciones::Lista(const QString &codigo) const
{
    const int i = IndiceProvincia(codigo);
    if (i < 0)
        return {};
    const ProvinciaPoblacion &p = m_provincias[i];
    QList<MunicipioPoblacion> lista;
    // Numero cannot fail here because every stored province code passed CodigoProvincia in Leer. A
    // file entry named "no consta", in any case, is dropped so the fixed entry does not appear
    // twice.
    for (const MunicipioPoblacion &m : m_municipios[static_cast<size_t>(*Numero(p.codigo))])
        if (m.nombre.compare(QLatin1String(kNoConsta), Qt::CaseInsensitive) != 0)
            lista.append(m);
    QCollator orden{QLocale(QLocale::Spanish, QLocale::Spain)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable sort, so names the Spanish collator ranks equal keep their file order.
    std::stable_sort(lista.begin(), lista.end(), [&orden](const MunicipioPoblacion &a, const MunicipioPoblacion &b) {
        return orden.compare(a.nombre, b.nombre) < 0;
    });
    // The fixed entry carries the province code as written in provincias and always sits at row 0.
    lista.prepend({p.codigo, QString::fromLatin1(kCodigoNoConsta), QString::fromLatin1(kNoConsta)});
    return lista;
}

int BuscarMunicipio(const QList<MunicipioPoblacion> &lista, const QString &texto)
{
    if (texto.isEmpty())
        return lista.isEmpty() ? -1 : 0;
    // A non-empty text never matches row 0. The prefix test ignores case but not accents, so
    // accents must be typed as stored.
    for (int i = 1; i < lista.size(); ++i)
        if (lista[i].nombre.startsWith(texto, Qt::CaseInsensitive))
            return i;
    return -1;
}
