#include "ProxyInicial.h"

#include "CamposProxy.h"
#include "Configuracion.h"
#include "common/Error.h"

#include <QNetworkProxyFactory>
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

namespace {
// "http://user:pwd@host:port/" as the environment writes it, reduced to "host:port".
QString HostYPuerto(const QString &valor)
{
    if (valor.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(valor);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    return url.host() + QLatin1Char(':') + QString::number(url.port(80));
}

QString Variable(const char *minusculas, const char *mayusculas)
{
    QString valor = qEnvironmentVariable(minusculas);
    return valor.isEmpty() ? qEnvironmentVariable(mayusculas) : valor;
}

// The proxy the desktop's settings name for an HTTP address (Qt asks the platform).
QString ProxyDelEscritorio()
{
    const QList<QNetworkProxy> lista
        = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://example.org/"))));
    for (const QNetworkProxy &p : lista)
        if (p.type() == QNetworkProxy::HttpProxy && !p.hostName().isEmpty())
            return p.hostName() + QLatin1Char(':') + QString::number(p.port());
    return {};
}
} // namespace

QString ListaProxySistema()
{
    const QString http = HostYPuerto(Variable("http_proxy", "HTTP_PROXY"));
    const QString https = HostYPuerto(Variable("https_proxy", "HTTPS_PROXY"));
    if (!http.isEmpty() && !https.isEmpty() && http != https)
        return QStringLiteral("http=%1;https=%2").arg(http, https);
    // One proxy named: it serves every protocol (the service may be reached over HTTPS).
    if (!http.isEmpty())
        return http;
    if (!https.isEmpty())
        return https;
    return ProxyDelEscritorio();
}

ProxyDelSistema ProxySistema() { return AnalizarListaProxy(ListaProxySistema()); }

QString CopiarProxySistemaEnConf(const QString &rutaConf, const ProxyDelSistema &sistema)
{
    QString error;
    const std::optional<TXMLConfType> conf = CargarConf(rutaConf, true, false, &error);
    if (!conf)
        return CabezaErrorConf() + error;
    CamposProxy campos = LeerCamposProxy(*conf);
    AplicarProxySistema(campos, sistema);
    if (const auto rechazo = ComprobarCamposProxy(campos))
        return rechazo->mensaje;
    try {
        GuardarCamposProxy(campos, rutaConf);
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
    return {};
}
