#include "ProxyInicial.h"

#include "Configuracion.h"

#include <QUrl>

ProxyDelSistema AnalizarListaProxy(const QString &lista)
{
    QString resto = lista;
    const qsizetype http = resto.indexOf(QLatin1String("http="));
    if (http >= 0) {
        resto = resto.mid(http + 5);
        const qsizetype puntoYComa = resto.indexOf(QLatin1Char(';'));
        if (puntoYComa >= 0)
            resto.truncate(puntoYComa);
    }
    const qsizetype dosPuntos = resto.indexOf(QLatin1Char(':'));
    if (dosPuntos < 0)
        return {};
    bool ok = false;
    const int puerto = resto.mid(dosPuntos + 1).toInt(&ok);
    return {resto.left(dosPuntos), ok ? puerto : 0};
}

QString ListaProxySistema()
{
    QString valor = qEnvironmentVariable("http_proxy");
    if (valor.isEmpty())
        valor = qEnvironmentVariable("HTTP_PROXY");
    if (valor.isEmpty())
        return {};
    // "http://user:pwd@host:port/" as the environment writes it: keep host and port.
    const QUrl url = QUrl::fromUserInput(valor);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url.host() + QLatin1Char(':') + QString::number(url.port(80));
}

ProxyDelSistema ProxySistema() { return AnalizarListaProxy(ListaProxySistema()); }

QString CopiarProxySistemaEnConf(const QString &rutaConf, const ProxyDelSistema &sistema)
{
    const QString errorLectura = QStringLiteral("ERROR al leer el fichero de configuración:\n");
    QString error;
    std::optional<TXMLConfType> conf = CargarConf(rutaConf, true, false, &error);
    if (!conf)
        return errorLectura + error;

    // The dialog's fields as it fills them from the document.
    TXMLProxyType proxy = conf->Proxy();
    bool autentificacion = proxy.Autentificacion() != QLatin1String("no");
    const QString usuario = autentificacion ? proxy.User() : QString();
    const QString clave = autentificacion ? proxy.Pwd() : QString();

    // "Obtener Configuración Internet": a named proxy chooses the proxy option, otherwise the
    // direct connection, which empties the proxy fields and unticks authentication.
    const bool usaProxy = !sistema.host.isEmpty();
    const QString servidor = usaProxy ? sistema.host : QString();
    const QString puerto = usaProxy && sistema.puerto != 0 ? QString::number(sistema.puerto) : QString();
    if (!usaProxy)
        autentificacion = false;

    // "Aceptar": the same checks as the dialog.
    if (usaProxy && (servidor.isEmpty() || puerto.isEmpty()))
        return QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos.");
    if (autentificacion && (usuario.isEmpty() || clave.isEmpty()))
        return QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos.");

    conf = CargarConf(rutaConf, true, false, &error);
    if (!conf)
        return errorLectura + error;
    proxy = conf->Proxy();
    proxy.SetActivo(usaProxy ? QStringLiteral("si") : QStringLiteral("no"));
    proxy.SetServer(servidor);
    proxy.SetPport(puerto);
    proxy.SetAutentificacion(autentificacion ? QStringLiteral("si") : QStringLiteral("no"));
    proxy.SetUser(autentificacion ? usuario : QString());
    proxy.SetPwd(autentificacion ? clave : QString());
    if (!GuardarConf(*conf, rutaConf, true, false, &error))
        return errorLectura + error;
    return {};
}
