#include "FicheroSolicitud.h"

#include "common/ArchivoAtomico.h"
#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Nativa(const QString &ruta) { return QDir::toNativeSeparators(ruta); }

bool EmpiezaSinMayusculas(const QByteArray &bytes, qsizetype desde, QByteArrayView prefijo)
{
    if (bytes.size() - desde < prefijo.size())
        return false;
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

QString TipoDeFichero(const QString &ruta, const Avisador &avisar)
{
    const auto Avisar = [&](const char *texto, int tipo) {
        if (avisar)
            avisar(QString::fromUtf8(texto), tipo);
    };
    try {
        const std::unique_ptr<LectorIni> ini = LectorIni::DesdeArchivo(ruta);
        if (ini->ExisteSeccion(QStringLiteral("edit")) || ini->ExisteSeccion(QStringLiteral("altres")))
            return QStringLiteral("ini");
    } catch (const ErrorVelmoran &) {
        // Not readable as an INI file: the document read below tells why.
    }
    std::optional<TXMLSolicitudType> solicitud;
    try {
        solicitud = LeerFicheroSolicitud(ruta);
    } catch (const ErrorVelmoran &) {
        Avisar(kErrorNoAbre, kMensajeError);
        return {};
    }
    const TXMLVersionType version = solicitud->Get_version();
    if (!version.Get_versionproy().startsWith(NombreAplicacion)) {
        Avisar(kErrorCorrupto, kMensajeError);
        return {};
    }
    if (version.Get_versionform() != VersionFormulario)
        Avisar(kAvisoOtraVersion, kMensajeAdvertencia);
    return QStringLiteral("xml");
}

Envio PrepararEnvio(const QString &ruta)
{
    const QByteArray guardado = LeerArchivo(ruta);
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
    return Envio{CodificarBase64(*cifrado), TCrypto::ObtenerMD5(*cifrado)};
}
