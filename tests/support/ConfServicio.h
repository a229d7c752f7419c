#pragma once
// Points the configuration of the test's data root at the local service: plain HTTP on
// 127.0.0.1:<puerto>, context "/c" and the scenario as the service name, no proxy.
#include "config/Configuracion.h"

#include <QTest>

inline void ConfigurarServicioLocal(quint16 puerto, const QString &escenario)
{
    std::optional<TXMLConfType> conf = CargarConf(RutaConf(), true, false);
    QVERIFY(conf);
    TXMLServletType s = conf->Servlet();
    s.SetSsl(QStringLiteral("False"));
    s.SetServidor(QStringLiteral("127.0.0.1"));
    s.SetPuerto(QString::number(puerto));
    s.SetContexto(QStringLiteral("/c"));
    s.SetEnviar(QLatin1Char('/') + escenario);
    conf->Proxy().SetActivo(QStringLiteral("no"));
    QVERIFY(GuardarConf(*conf, RutaConf(), true, false));
}
