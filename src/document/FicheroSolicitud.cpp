/*
 * Reads, writes and classifies stored application files, and prepares them for sending.
 * EsSolicitudEnClaro decides on every path whether the bytes are used as they are or passed
 * through TCrypto first. Reading then hands the text to LeerSolicitud; writing takes the
 * document's XMLFichero text and optionally encrypts it before GuardarArchivo. Errors from the
 * lower layers are caught and raised again as ErrorVelmoran, prefixed with a sentence naming the
 * file. TipoDeFichero is the exception: it turns errors into messages through the Avisador and
 * gives an empty answer.
 */
#include "FicheroSolicitud.h"

#include "common/ArchivoAtomico.h"
#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

namespace {

QString Nativa(const QString &ruta) { return QDir::toNativeSeparators(ruta); }

bool EmpiezaSinMayusculas(const QByteArray &bytes, qsizetype desde, QByteArrayView prefijo)
{
    if (bytes.size() - desde < prefijo.size())
        return false;
    // The comparison ignores case, so <?XML and <SOLICITUD also count as plain. It answers false
    // when fewer bytes than the prefix remain.
    return QByteArrayView(bytes).sliced(desde, prefijo.size()).compare(prefijo, Qt::CaseInsensitive) == 0;
}

} // namespace

bool EsSolicitudEnClaro(const QByteArray &bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (EmpiezaSinMayusculas(bytes, i, "<?xml"))
        return true;
    if (!EmpiezaSinMayusculas(bytes, i, "<solicitud"))
        return false;
    // "<solicitud" must end the name: '>', '/' or a blank follows.
    const qsizetype fin = i + 10;
    return fin < bytes.size()
        && (bytes[fin] == '>' || bytes[fin] == '/' || bytes[fin] == ' ' || bytes[fin] == '\t' || bytes[fin] == '\r'
            || bytes[fin] == '\n');
}

QByteArray LeerTextoFicheroSolicitud(const QString &ruta)
{
    const QByteArray bytes = LeerArchivo(ruta);
    // Plain text is returned untouched, and only a failure of Descifrar is rewrapped. An
    // unreadable file therefore raises LeerArchivo's error as it stands.
    if (EsSolicitudEnClaro(bytes))
        return bytes;
    try {
        TCrypto crypto;
        return crypto.Descifrar(bytes);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(
            QStringLiteral("El fichero %1 no contiene una solicitud legible. %2").arg(Nativa(ruta), e.mensaje()));
    }
}

TXMLSolicitudType LeerFicheroSolicitud(const QString &ruta, bool descifrar)
{
    // With descifrar false, the bytes go to LeerSolicitud as they are, so an encrypted file fails
    // there with the parse reason.
    const QByteArray bytes = descifrar ? LeerTextoFicheroSolicitud(ruta) : LeerArchivo(ruta);
    try {
        return LeerSolicitud(bytes);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(
            QStringLiteral("El fichero %1 no contiene una solicitud legible. %2").arg(Nativa(ruta), e.mensaje()));
    }
}

void EscribirTextoFicheroSolicitud(const QByteArray &texto, const QString &ruta, bool cifrar)
{
    try {
        if (cifrar) {
            TCrypto crypto;
            GuardarArchivo(ruta, crypto.Cifrar(texto));
        } else {
            GuardarArchivo(ruta, texto);
        }
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(
            QStringLiteral("No se ha podido guardar la solicitud %1. %2").arg(Nativa(ruta), e.mensaje()));
    }
}

void EscribirFicheroSolicitud(const TXMLSolicitudType &solicitud, const QString &ruta, bool cifrar)
{
    EscribirTextoFicheroSolicitud(solicitud.XMLFichero(), ruta, cifrar);
}

namespace {

// The document of the file's bytes, or the reason why they hold none.
std::variant<TXMLSolicitudType, QString> DocumentoDe(const QByteArray &bytes, const QString &ruta)
{
    try {
        // Failures of decryption and of parsing both become the returned reason instead of an
        // exception.
        const QByteArray texto = EsSolicitudEnClaro(bytes) ? bytes : TCrypto().Descifrar(bytes);
        return LeerSolicitud(texto);
    } catch (const ErrorVelmoran &e) {
        return QStringLiteral("El fichero %1 no contiene una solicitud legible. %2").arg(Nativa(ruta), e.mensaje());
    }
}

} // namespace

QString TipoDeFichero(const QString &ruta, const Avisador &avisar)
{
    // This wrapper lets a null Avisador silently drop every message.
    const auto Avisar = [&](const QString &texto, int tipo) {
        if (avisar)
            avisar(texto, tipo);
    };
    QByteArray bytes;
    try {
        bytes = LeerArchivo(ruta);
    } catch (const ErrorVelmoran &e) {
        Avisar(QString::fromUtf8(kErrorNoAbre) + QLatin1Char('\n') + e.mensaje(), kMensajeError);
        return {};
    }
    // An application first: its texts keep their line breaks, so a memo may hold a line that reads
    // as an older file's section ("[edit]"). A plain text that begins as an XML document is never
    // taken for an older file.
    std::variant<TXMLSolicitudType, QString> documento = DocumentoDe(bytes, ruta);
    // The INI test runs only on bytes that neither decode as an application nor begin as plain XML
    // text.
    if (std::holds_alternative<QString>(documento) && !EsSolicitudEnClaro(bytes)) {
        const LectorIni ini(bytes, ruta);
        if (ini.ExisteSeccion(QStringLiteral("edit")) || ini.ExisteSeccion(QStringLiteral("altres")))
            return QStringLiteral("ini");
    }
    if (const QString *motivo = std::get_if<QString>(&documento)) {
        Avisar(QString::fromUtf8(kErrorNoAbre) + QLatin1Char('\n') + *motivo
                   + QStringLiteral(" Tampoco es una solicitud de una versión antigua."),
               kMensajeError);
        return {};
    }
    const TXMLVersionType version = std::get<TXMLSolicitudType>(documento).Get_version();
    // A readable document whose versionproy lacks the NombreAplicacion prefix is refused as
    // corrupt. A different versionform only warns, and the answer is still xml.
    if (!version.Get_versionproy().startsWith(NombreAplicacion)) {
        Avisar(QString::fromUtf8(kErrorCorrupto), kMensajeError);
        return {};
    }
    if (version.Get_versionform() != VersionFormulario)
        Avisar(QString::fromUtf8(kAvisoOtraVersion), kMensajeAdvertencia);
    return QStringLiteral("xml");
}

Envio PrepararEnvio(const QString &ruta)
{
    const QByteArray guardado = LeerArchivo(ruta);
    // A decrypted text is checked again by the other overload, which raises an error if it does
    // not begin as a plain application.
    return PrepararEnvio(EsSolicitudEnClaro(guardado) ? guardado : TCrypto().Descifrar(guardado), ruta);
}

Envio PrepararEnvio(const QByteArray &plano, const QString &ruta)
{
    if (!EsSolicitudEnClaro(plano))
        throw ErrorVelmoran(
            QStringLiteral("El fichero %1 no contiene una solicitud que se pueda enviar.").arg(Nativa(ruta)));
    QByteArray relleno = plano; // the padding goes onto a copy
    TCrypto crypto;
    const std::optional<QByteArray> cifrado = crypto.CifrarConRelleno(relleno);
    if (!cifrado)
        throw ErrorVelmoran(QStringLiteral("No se ha podido cifrar la solicitud %1 para el envío.").arg(Nativa(ruta)));
    // The digest is taken over the ciphertext bytes, not over their Base64 text.
    return Envio{CodificarBase64(*cifrado), TCrypto::ObtenerMD5(*cifrado)};
}
