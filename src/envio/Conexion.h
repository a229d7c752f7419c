#pragma once
// One exchange with the submission service: where it goes (from the configuration document),
// what it carries (the five form fields), and how it ended.
#include "config/Configuracion.h"
#include "document/FicheroSolicitud.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class ThttpRTC;

struct TfConexion {
    QString Servidor;
    QString Puerto; // "80" when empty
    QString Ruta; // context path followed by the service name
    bool SSL = false;
    QString Metodo = QStringLiteral("POST");
    QString ProxyServidor; // empty: no proxy
    QString ProxyPuerto;
    QString ProxyUsuario;
    QString ProxyClave;
    QStringList Parametros; // "name=value" lines, in order
    std::optional<QByteArray> RespuestaServidor; // the answer's body after a successful exchange
    QString CodigoError; // the HTTP status of a failed exchange ("0" when there was no answer)
    QString TextoError; // what the user is told about a failed exchange
    qint32 TiempoRecepcion = 0; // receive time-out in seconds; 0 keeps the client's default
};

// The connection of a submission: the service from <servlet>, the proxy from <proxy> only when
// its activo is "si", and the form fields versionform, versionproy, url, hash and xml. Raises
// nothing; an empty server is refused later by the client with its own message.
TfConexion ConexionDesdeConfiguracion(const TXMLConfType &conf, const Envio &envio);

// Runs the exchange on the client (the listener, if any, is the caller's): proxy and TLS set-up,
// then one POST. Afterwards the connection holds either RespuestaServidor (and an empty
// CodigoError) or CodigoError and TextoError. Never raises.
void EjecutarConexion(TfConexion &conexion, ThttpRTC &cliente);

// The user's text for a failed exchange of the client, naming the proxy when it was the proxy
// that failed, and saying so when the request had been sent whole (the service may have it).
QString TextoFalloConexion(const ThttpRTC &cliente, bool conProxy);
