/*
 * Reads, edits and writes the XML exchange document whose root is comApp. LeerIntercambio loads
 * the bytes and runs a streaming pass to refuse nesting past the limit. Only then does it build
 * the DOM and check the root. PaginasIntercambio and LeerRespuesta read the workPaths/inFiles and
 * response branches of a parsed document. PonerRespuesta replaces the response block, and
 * GuardarIntercambio writes the root element back through EscribirArchivoTrabajo. PdfDePagina
 * derives the PDF path that sits beside a page file.
 */
#include "Intercambio.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/MotivoArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
// QDomDocument builds, copies, writes and frees its tree with one call per nesting level. An
// exchange document has four levels: anything nested past this is refused before it is parsed.
constexpr int kProfundidadMaximaIntercambio = 64;

// The line of the first element nested deeper than the limit; 0 when there is none. Errors of
// form are left to the parser, which reports them.
qint64 LineaDemasiadoHonda(const QByteArray &bytes)
{
    QXmlStreamReader lector(bytes);
    int profundidad = 0;
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        // Depth counts open elements. The 65th nested start element returns the line it is on.
        if (token == QXmlStreamReader::StartElement && ++profundidad > kProfundidadMaximaIntercambio)
            return lector.lineNumber();
        if (token == QXmlStreamReader::EndElement)
            --profundidad;
    }
    return 0;
}

QDomElement Hijo(const QDomElement &padre, const QString &nombre)
{
    // A null parent gives a null element, so lookups can be chained. A missing level then ends in
    // empty text rather than needing a check at each step.
    return padre.isNull() ? QDomElement() : padre.firstChildElement(nombre);
}

QDomElement HijoCreado(QDomDocument &d, QDomElement padre, const QString &nombre)
{
    // Reuses the first child with that name and appends a new one only when there is none.
    QDomElement e = padre.firstChildElement(nombre);
    if (e.isNull())
        e = padre.appendChild(d.createElement(nombre)).toElement();
    return e;
}
} // namespace

QDomDocument LeerIntercambio(const QString &ruta)
{
    const QByteArray bytes = LeerArchivo(ruta);
    // The depth check runs before setContent, so an over-deep file never reaches the DOM builder.
    // A result of 0 means within the limit.
    if (const qint64 linea = LineaDemasiadoHonda(bytes))
        throw ErrorVelmoran(QStringLiteral("El documento de intercambio «%1» tiene más de %2 niveles de elementos "
                                           "anidados (línea %3).")
                                .arg(ruta)
                                .arg(kProfundidadMaximaIntercambio)
                                .arg(linea));
    QDomDocument documento;
    QString mensaje;
    int linea = 0, columna = 0;
    if (!documento.setContent(bytes, &mensaje, &linea, &columna))
        throw ErrorVelmoran(
            QStringLiteral("El documento de intercambio «%1» no es un XML bien formado (línea %2, columna %3): %4")
                .arg(ruta)
                .arg(linea)
                .arg(columna)
                .arg(mensaje));
    // Only the root's name is checked. Missing workPaths or response branches are allowed and read
    // as empty.
    if (documento.documentElement().tagName() != QLatin1String("comApp"))
        throw ErrorVelmoran(QStringLiteral("El documento de intercambio «%1» no tiene la raíz «comApp».").arg(ruta));
    return documento;
}

QStringList PaginasIntercambio(const QDomDocument &documento)
{
    QStringList paginas;
    const QDomElement lista
        = Hijo(Hijo(documento.documentElement(), QStringLiteral("workPaths")), QStringLiteral("inFiles"));
    // Each inFile's trimmed text, in document order. If any level is missing the list is empty,
    // and an empty inFile gives an empty entry.
    for (QDomElement e = Hijo(lista, QStringLiteral("inFile")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("inFile")))
        paginas.append(e.text().trimmed());
    return paginas;
}

RespuestaIntercambio LeerRespuesta(const QDomDocument &documento)
{
    RespuestaIntercambio r;
    const QDomElement respuesta = Hijo(documento.documentElement(), QStringLiteral("response"));
    // `presente` tells a missing response element apart from one whose fields are empty. Missing
    // children give empty strings.
    r.presente = !respuesta.isNull();
    r.estado = Hijo(respuesta, QStringLiteral("state")).text();
    const QDomElement error = Hijo(respuesta, QStringLiteral("error"));
    r.codigo = Hijo(error, QStringLiteral("code")).text();
    r.descripcion = Hijo(error, QStringLiteral("description")).text();
    return r;
}

void PonerRespuesta(QDomDocument &d, const QString &estado, const QString &codigo, const QString &descripcion)
{
    QDomElement raiz = d.documentElement();
    if (raiz.isNull())
        raiz = d.appendChild(d.createElement(QStringLiteral("comApp"))).toElement();
    // Removes every response element, not just the first, so exactly one remains after this call.
    while (true) {
        const QDomElement vieja = raiz.firstChildElement(QStringLiteral("response"));
        if (vieja.isNull())
            break;
        raiz.removeChild(vieja);
    }
    // No response is left after the loop, so a fresh block is created here each time.
    QDomElement respuesta = HijoCreado(d, raiz, QStringLiteral("response"));
    HijoCreado(d, respuesta, QStringLiteral("state")).appendChild(d.createTextNode(estado));
    QDomElement error = HijoCreado(d, respuesta, QStringLiteral("error"));
    HijoCreado(d, error, QStringLiteral("code")).appendChild(d.createTextNode(codigo));
    HijoCreado(d, error, QStringLiteral("description")).appendChild(d.createTextNode(descripcion));
}

void GuardarIntercambio(const QDomDocument &documento, const QString &ruta)
{
    // Only the root element is written: any declaration the document carried is replaced.
    QDomDocument copia;
    // A deep import copies the whole subtree of the root. toString(1) indents each level by one
    // space.
    copia.appendChild(copia.importNode(documento.documentElement(), true));
    QByteArray bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    bytes += copia.toString(1).toUtf8();
    EscribirArchivoTrabajo(ruta, bytes);
}

void EscribirArchivoTrabajo(const QString &ruta, const QByteArray &datos)
{
    QFile archivo(ruta);
    BorrarErrorSistema();
    // Truncate empties an existing file as it opens. If opening fails, nothing has been written.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const int error = ErrorSistema();
        throw ErrorVelmoran(QStringLiteral("No se puede escribir el fichero %1: %2")
                                .arg(QDir::toNativeSeparators(ruta),
                                     MotivoErrorArchivo(error, OperacionArchivo::Escribir, archivo.errorString())));
    }
    BorrarErrorSistema();
    // A short write or a failed flush closes and deletes the partial file before throwing.
    if (archivo.write(datos) != datos.size() || !archivo.flush()) {
        const int error = ErrorSistema();
        const QString motivo = MotivoErrorArchivo(error, OperacionArchivo::Escribir, archivo.errorString());
        archivo.close();
        archivo.remove();
        throw ErrorVelmoran(
            QStringLiteral("No se puede escribir el fichero %1: %2").arg(QDir::toNativeSeparators(ruta), motivo));
    }
}

QString PdfDePagina(const QString &paginaXml)
{
    const QFileInfo fi(paginaXml);
    // completeBaseName drops only the last suffix, so "dir/p.1.xml" becomes "dir/p.1.pdf", in the
    // same directory.
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".pdf"));
}
