#include "CamposProxy.h"

#include "common/Error.h"

namespace {
const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");
} // namespace

CamposServicio LeerCamposServicio(const TXMLConfType &conf)
{
    const TXMLServletType servlet = conf.Servlet();
    return {servlet.Servidor(), servlet.Puerto(), servlet.Contexto(), servlet.Ssl() == QLatin1String("True")};
}

CamposProxy LeerCamposProxy(const TXMLConfType &conf)
{
    const TXMLProxyType proxy = conf.Proxy();
    CamposProxy campos;
    campos.directa = proxy.Activo() == kNo;
    if (!campos.directa) {
        campos.servidor = proxy.Server();
        campos.puerto = proxy.Pport();
    }
    // Authentication is read whatever the connection (the dialog disables it with the direct one).
    campos.autentificacion = proxy.Autentificacion() != kNo;
    if (campos.autentificacion) {
        campos.usuario = proxy.User();
        campos.clave = proxy.Pwd();
    }
    return campos;
}

void ElegirConexionDirecta(CamposProxy &campos)
{
    campos.directa = true;
    campos.servidor.clear();
    campos.puerto.clear();
    campos.autentificacion = false;
    campos.usuario.clear();
    campos.clave.clear();
}

void AplicarProxySistema(CamposProxy &campos, const ProxyDelSistema &sistema)
{
    if (sistema.host.isEmpty()) {
        ElegirConexionDirecta(campos);
        return;
    }
    campos.directa = false;
    campos.servidor = sistema.host;
    campos.puerto = sistema.puerto != 0 ? QString::number(sistema.puerto) : QString();
}

std::optional<RechazoProxy> ComprobarCamposProxy(const CamposProxy &campos)
{
    if (!campos.directa && (campos.servidor.isEmpty() || campos.puerto.isEmpty()))
        return RechazoProxy{
            QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos."),
            campos.servidor.isEmpty() ? CampoProxy::Servidor : CampoProxy::Puerto};
    if (campos.autentificacion && (campos.usuario.isEmpty() || campos.clave.isEmpty()))
        return RechazoProxy{
            QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos."),
            campos.usuario.isEmpty() ? CampoProxy::Usuario : CampoProxy::Clave};
    return std::nullopt;
}

std::optional<RechazoProxy> ComprobarCamposServicio(const CamposServicio &campos)
{
    if (campos.servidor.trimmed().isEmpty() || campos.puerto.isEmpty())
        return RechazoProxy{QStringLiteral("Los campos servidor y puerto de la dirección del envío de datos no pueden "
                                           "estar vacíos."),
                            campos.servidor.trimmed().isEmpty() ? CampoProxy::ServicioServidor
                                                                : CampoProxy::ServicioPuerto};
    for (const QChar c : campos.servidor)
        if (c.isSpace() || c == QLatin1Char('/'))
            return RechazoProxy{QStringLiteral("El servidor de la dirección del envío de datos no es válido: "
                                               "escriba solo su nombre o su dirección IP."),
                                CampoProxy::ServicioServidor};
    bool numero = false;
    const int puerto = campos.puerto.toInt(&numero);
    if (!numero || puerto < 1 || puerto > 65535)
        return RechazoProxy{
            QStringLiteral("El puerto de la dirección del envío de datos debe ser un número entre 1 y 65535."),
            CampoProxy::ServicioPuerto};
    if (!campos.ruta.isEmpty() && !campos.ruta.startsWith(QLatin1Char('/')))
        return RechazoProxy{QStringLiteral("La ruta de la dirección del envío de datos debe empezar por «/»."),
                            CampoProxy::ServicioRuta};
    return std::nullopt;
}

QString CabezaErrorConf() { return QStringLiteral("ERROR al leer el fichero de configuración:\n"); }

void GuardarCamposProxy(const CamposProxy &campos, const QString &rutaConf,
                        const std::optional<CambioServicio> &servicio)
{
    QString error;
    std::optional<TXMLConfType> conf = CargarConf(rutaConf, true, false, &error);
    if (!conf)
        throw ErrorVelmoran(CabezaErrorConf() + error);
    TXMLProxyType proxy = conf->Proxy();
    proxy.SetActivo(campos.directa ? kNo : kSi);
    proxy.SetServer(campos.directa ? QString() : campos.servidor);
    proxy.SetPport(campos.directa ? QString() : campos.puerto);
    proxy.SetAutentificacion(campos.autentificacion ? kSi : kNo);
    proxy.SetUser(campos.autentificacion ? campos.usuario : QString());
    proxy.SetPwd(campos.autentificacion ? campos.clave : QString());
    if (servicio && servicio->antes != servicio->ahora) {
        TXMLServletType servlet = conf->Servlet();
        const CamposServicio &a = servicio->antes, &n = servicio->ahora;
        if (n.servidor != a.servidor)
            servlet.SetServidor(n.servidor.trimmed());
        if (n.puerto != a.puerto)
            servlet.SetPuerto(n.puerto);
        if (n.ruta != a.ruta)
            servlet.SetContexto(n.ruta);
        if (n.seguro != a.seguro)
            servlet.SetSsl(n.seguro ? QStringLiteral("True") : QStringLiteral("False"));
    }
    if (!GuardarConf(*conf, rutaConf, true, false, &error))
        throw ErrorVelmoran(CabezaErrorConf() + error);
}
