/*
 * Builds the connection of a submission from the configuration, runs it on the HTTP client, and
 * turns a failed exchange into the text shown to the user. ConexionDesdeConfiguracion fills a
 * TfConexion with the service, the proxy and the five form fields. EjecutarConexion clears the
 * earlier outcome, sets up the proxy, TLS and time-out on the client, normalizes the server and
 * port, and posts once. TextoFalloConexion picks the message from the client's final cause, its
 * stage and its HTTP status.
 */
#include "envio/Conexion.h"

#include "document/ConstantesPrograma.h"
#include "net/ThttpRTC.h"

namespace {

const QString kProxyCredenciales
    = QStringLiteral("No se puede acceder al servidor, compruebe que su usuario y contraseña del Proxy son correctos.");
const QString kProxySinDestino
    = QStringLiteral("El servidor remoto no pudo ser encontrado debido a la configuración del Proxy.");

QString SinEsquema(QString servidor)
{
    for (const QString &esquema : {QStringLiteral("https://"), QStringLiteral("http://")})
        servidor.remove(esquema, Qt::CaseInsensitive);
    return servidor;
}

} // namespace

TfConexion ConexionDesdeConfiguracion(const TXMLConfType &conf, const Envio &envio)
{
    TfConexion c;
    const TXMLServletType servlet = conf.Servlet();
    c.Servidor = servlet.Servidor();
    c.Puerto = servlet.Puerto();
    c.Ruta = servlet.Contexto() + servlet.Enviar();
    // TLS is on only when the value is exactly "True".
    c.SSL = servlet.Ssl() == QLatin1String("True");
    const TXMLProxyType proxy = conf.Proxy();
    if (proxy.Activo() == QLatin1String("si")) {
        c.ProxyServidor = proxy.Server();
        c.ProxyPuerto = proxy.Pport();
        // Proxy credentials are copied only when a user is set; otherwise both stay empty.
        if (!proxy.User().isEmpty()) {
            c.ProxyUsuario = proxy.User();
            c.ProxyClave = proxy.Pwd();
        }
    }
    const QString url
        = EsquemaServlet(servlet) + servlet.Servidor() + u':' + servlet.Puerto() + servlet.Contexto() + u'/';
    c.Parametros
        = {QStringLiteral("versionform=") + VersionFormulario, QStringLiteral("versionproy=") + NombreAplicacion,
           QStringLiteral("url=") + url, QStringLiteral("hash=") + envio.digesto,
           QStringLiteral("xml=") + QString::fromLatin1(envio.base64)};
    return c;
}

void EjecutarConexion(TfConexion &c, ThttpRTC &cliente)
{
    // The outcome fields are cleared first, so a reused connection never reports an earlier
    // result.
    c.RespuestaServidor.reset();
    c.CodigoError.clear();
    c.TextoError.clear();
    const bool conProxy = !c.ProxyServidor.isEmpty();
    if (conProxy) {
        if (!c.ProxyServidor.contains(QLatin1String("http://")))
            c.ProxyServidor.prepend(QStringLiteral("http://"));
        if (c.ProxyPuerto.isEmpty())
            c.ProxyPuerto = QStringLiteral("80");
        cliente.AsignarProxy(c.ProxyServidor + u':' + c.ProxyPuerto, c.ProxyUsuario, c.ProxyClave);
    } else {
        // With no proxy, empty values are passed, so no proxy set by an earlier use of the client
        // remains.
        cliente.AsignarProxy({}, {}, {});
    }
    cliente.UsarSSL(c.SSL);
    if (c.TiempoRecepcion > 0)
        cliente.AsignarTiempoRecepcion(c.TiempoRecepcion);

    // The stored server is rewritten too, so running the connection again yields the same host.
    c.Servidor = SinEsquema(c.Servidor);
    if (c.Puerto.isEmpty())
        c.Puerto = QStringLiteral("80");
    QByteArray respuesta;
    const bool bien = cliente.Post(c.Servidor, c.Puerto, respuesta, c.Parametros, c.Ruta);
    // A failure is a false Post, an error on the client, or no response. The status code is
    // recorded as "0" when the client has none.
    if (!bien || cliente.ConError() || !cliente.Respuesta()) {
        c.CodigoError = cliente.CodigoEstado().isEmpty() ? QStringLiteral("0") : cliente.CodigoEstado();
        c.TextoError = TextoFalloConexion(cliente, conProxy);
        return;
    }
    c.RespuestaServidor = respuesta;
}

QString TextoFalloConexion(const ThttpRTC &cliente, bool conProxy)
{
    using Etapa = ThttpRTC::Etapa;
    using Causa = ThttpRTC::Causa;
    const int estado = cliente.CodigoEstado().toInt();
    const Causa causa = cliente.CausaFinal();
    const Etapa etapa = cliente.EtapaFinal();

    // Through a proxy, the statuses 401, 403 and 407 read as bad proxy credentials. The statuses
    // 502 and 504, or any answer that came from the proxy, read as an unreachable destination.
    if (causa == Causa::Respuesta) {
        // A status other than 200. Through a proxy, the proxy's refusals are told as its own.
        if (conProxy && (estado == 401 || estado == 403 || estado == 407))
            return kProxyCredenciales;
        if (conProxy && (estado == 502 || estado == 504 || cliente.RespuestaDelProxy()))
            return kProxySinDestino;
        const QString texto = ThttpRTC::TextoEstado(estado);
        return QStringLiteral("El servidor ha respondido con un error (HTTP %1)%2. La solicitud no se ha presentado.")
            .arg(estado)
            .arg(texto.isEmpty() ? QString() : QStringLiteral(": ") + texto);
    }
    // For a cancellation, a certificate problem or a failure while preparing, the client's own
    // message is shown.
    if (causa == Causa::Cancelada || causa == Causa::Certificado || etapa == Etapa::Preparacion)
        return cliente.MensajeError();
    // In the waiting stage the request had been sent whole, so the text warns that the service may
    // already hold it.
    if (etapa == Etapa::Espera) {
        const QString como = causa == Causa::TiempoAgotado ? QStringLiteral("se agotó el tiempo de espera")
                                                           : QStringLiteral("se cortó la conexión");
        return QStringLiteral(
                   "La solicitud se envió completa, pero no llegó la respuesta del servidor (%1). Es posible que "
                   "el servicio la haya recibido y registrado: antes de enviarla de nuevo, compruebe con la "
                   "administración si consta como presentada.")
            .arg(como);
    }
    if (conProxy && (etapa == Etapa::Conexion || etapa == Etapa::Tunel))
        return QStringLiteral("No se ha podido conectar con el proxy. Compruebe la dirección y el puerto del proxy en "
                              "la configuración de Internet.");
    if (etapa == Etapa::Envio)
        return QStringLiteral("Se cortó la conexión mientras se enviaba la solicitud; el servicio no la ha recibido "
                              "completa. Puede volver a enviarla.");
    return cliente.MensajeError().isEmpty() ? QStringLiteral("No se ha podido conectar con el servidor.")
                                            : cliente.MensajeError();
}
