/*
 * Implements the XML escaping, dot removal and Base64 helpers. Both EscaparXML overloads share one
 * character-to-entity table. The stream form of StreamABase64 reads the whole device and passes
 * the bytes to CodificarBase64.
 */
#include "CodecsTexto.h"
#include "Error.h"

namespace {

// The entity of an escaped character, or nullptr.
const char *Entidad(char16_t c)
{
    // Only the five XML-significant characters have an entity. Any other code unit answers nullptr
    // and is copied unchanged, including every byte above 127 that the QByteArray overload passes.
    switch (c) {
    case u'"': return "&quot;";
    case u'&': return "&amp;";
    case u'\'': return "&apos;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    default: return nullptr;
    }
}

} // namespace

QByteArray EscaparXML(const QByteArray &texto)
{
    QByteArray escapado;
    // The input size is only a lower bound: each escape grows the output by up to five units,
    // since '&quot;' replaces one.
    escapado.reserve(texto.size());
    for (const char c : texto) {
        if (const char *entidad = Entidad(static_cast<unsigned char>(c)))
            escapado.append(entidad);
        else
            escapado.append(c);
    }
    return escapado;
}

QString EscaparXML(const QString &texto)
{
    QString escapado;
    escapado.reserve(texto.size());
    for (const QChar c : texto) {
        if (const char *entidad = Entidad(c.unicode()))
            escapado.append(QLatin1String(entidad));
        else
            escapado.append(c);
    }
    return escapado;
}

QByteArray EliminarPuntos(const QByteArray &texto)
{
    QByteArray sinPuntos = texto;
    sinPuntos.replace(".", "");
    return sinPuntos;
}

QString EliminarPuntos(const QString &texto)
{
    QString sinPuntos = texto;
    sinPuntos.remove(QLatin1Char('.'));
    return sinPuntos;
}

QByteArray CodificarBase64(const QByteArray &datos) { return datos.toBase64(QByteArray::Base64Encoding); }

QByteArray StreamABase64(QIODevice &stream)
{
    if (!stream.isReadable())
        throw ErrorVelmoran(QStringLiteral("No se pueden leer los datos que hay que codificar en Base64."));
    // A sequential device such as a pipe cannot be rewound, so it is refused before anything is
    // read rather than left half consumed.
    if (stream.isSequential() || !stream.seek(0))
        throw ErrorVelmoran(
            QStringLiteral("No se puede volver al principio de los datos que hay que codificar en Base64."));
    const QByteArray datos = stream.readAll();
    // Rewinds again, so the caller finds the stream at its start.
    stream.seek(0);
    return CodificarBase64(datos);
}

QByteArray StreamABase64(const QByteArray &datos) { return CodificarBase64(datos); }
