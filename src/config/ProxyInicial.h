#pragma once
// The system's proxy setting and its copy into the configuration on the first start.
#include <QString>

struct ProxyDelSistema {
    QString host; // empty: no proxy named
    int puerto = 0;
};

// Reads a proxy list text: "http=host:port;https=..." (the http entry is taken) or one
// "host:port" for every protocol. An entry without ':' names no proxy.
ProxyDelSistema AnalizarListaProxy(const QString &lista);

// The proxy list text of this system: from http_proxy and https_proxy (or their upper-case
// forms), each reduced to "host:port" ("http=...;https=..." when they differ, one "host:port"
// when only one is set or both agree); without either, the proxy the desktop's settings name
// for HTTP (Qt's system proxy); empty when none is named. Raises nothing.
QString ListaProxySistema();

// The proxy the operating system names for HTTP.
ProxyDelSistema ProxySistema();

// What the proxy dialog does, unseen, on the first start: fill itself from the configuration,
// take the system's proxy, check the fields and store the proxy element. Answers the empty text
// when it stored the settings, otherwise the message the dialog would have shown. The service
// address is carried through untouched.
QString CopiarProxySistemaEnConf(const QString &rutaConf, const ProxyDelSistema &sistema);
