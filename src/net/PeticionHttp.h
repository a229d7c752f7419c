#pragma once
// What the HTTP client puts on the wire: the form-encoded body, the destination and proxy read
// from their texts, and the exact bytes of a POST or CONNECT request. Pure functions, so the
// bytes can be checked without a network.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// One value in form encoding: blank as '+', letters, digits and $ ( ) * , - . / : @ _ as they
// are, every other byte as '%' and two uppercase hexadecimal digits.
QByteArray CodificarValorFormulario(const QByteArray &valor);

// The body of a form POST from "name=value" lines, in list order, joined by '&'. Names go as
// they are; values are form-encoded. A line without '=' is a name with an empty value.
// Text travels as Windows-1252: raises ErrorVelmoran for a character it cannot hold.
QByteArray CuerpoFormulario(const QStringList &parametros);

// Where a request goes.
struct DestinoHttp {
    QString host; // as written in the Host header ("[::1]" for an IPv6 literal)
    quint16 puerto = 0;
    bool ssl = false;

    QString HostConexion() const; // the host to connect to (an IPv6 literal without brackets)
    QByteArray CabeceraHost() const; // host, and ":port" when the port is not the scheme's own
};

// The destination from the server text and the port text. Every "https://" and then every
// "http://" is removed from the server text (case ignored); an empty port is 80, or 443 for
// HTTPS. Raises ErrorVelmoran for an empty or malformed host or a port outside 1..65535.
DestinoHttp InterpretarDestino(const QString &servidor, const QString &puerto, bool ssl);

// A forward proxy.
struct ProxyHttp {
    QString host;
    quint16 puerto = 0;
    QString usuario; // credentials go only when the user name is not empty
    QString clave;

    QString HostConexion() const;
};

// The proxy from its address text ("http://host:port", the scheme optional, the port 80 when
// missing). An empty address means no proxy. Raises ErrorVelmoran for a malformed address.
std::optional<ProxyHttp> InterpretarProxy(const QString &direccion, const QString &usuario, const QString &clave);

// The request target path: a leading '/' added when missing; control bytes, blanks and bytes
// above 127 (of the UTF-8 text) percent-encoded so that the request line cannot be broken.
QByteArray RutaPeticion(const QString &ruta);

// The whole POST request: request line, headers and body. With `proxy` the request line carries
// the absolute address (plain HTTP through a proxy) and the proxy's credentials are added.
// Raises ErrorVelmoran when the credentials cannot be written in Windows-1252.
QByteArray PeticionPost(const DestinoHttp &destino, const QString &ruta, const QByteArray &cuerpo,
                        const ProxyHttp *proxy);

// The CONNECT request that opens a tunnel through the proxy to the destination.
QByteArray PeticionConnect(const DestinoHttp &destino, const ProxyHttp &proxy);

// The Basic credentials header value for the proxy, empty when the user name is empty.
QByteArray AutorizacionProxy(const ProxyHttp &proxy);
