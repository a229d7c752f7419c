/*
 * Builds the request bytes the HTTP client sends. Form bodies pass through A1252 and then percent
 * encoding. HostValido and PuertoValido check the destination and proxy texts. PeticionPost and
 * PeticionConnect assemble the request line and headers, ending in a blank line. Nothing here
 * touches the network.
 */
#include "net/PeticionHttp.h"

#include "common/Error.h"
#include "common/Texto1252.h"

#include <QUrl>

namespace {

// These bytes pass through unchanged; everything else except the blank is escaped.
bool SeQuedaIgual(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '$':
    case '(':
    case ')':
    case '*':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '@':
    case '_': return true;
    default: return false;
    }
}

constexpr char kHex[] = "0123456789ABCDEF";

// Writes one byte as "%" and two uppercase hex digits. Byte 0xE9: high nibble 0xE gives 'E', low
// nibble 9 gives '9', so the output is "%E9".
void AnadirPorciento(QByteArray &salida, unsigned char c)
{
    salida.append('%');
    salida.append(kHex[c >> 4]);
    salida.append(kHex[c & 0x0F]);
}

// Removes every occurrence of `prefijo`, letters compared without regard to case.
QString QuitarTodos(QString texto, const QString &prefijo)
{
    qsizetype i;
    while ((i = texto.indexOf(prefijo, 0, Qt::CaseInsensitive)) >= 0)
        texto.remove(i, prefijo.size());
    return texto;
}

bool EsCaracterDeNombre(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'
        || c == u'_';
}

// A host name, an IPv4 address or a bracketed IPv6 literal. Non-ASCII names are written in
// their ASCII-compatible form. Answers empty when the text is not a host.
QString HostValido(const QString &texto)
{
    // Between the brackets only hex digits, ':' and '.' are allowed. The size check requires at
    // least two inner characters, so "[]" fails and "[::1]" passes.
    if (texto.startsWith(u'[')) {
        if (!texto.endsWith(u']') || texto.size() < 4)
            return {};
        for (qsizetype i = 1; i + 1 < texto.size(); ++i) {
            const QChar c = texto.at(i);
            const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            if (!hex && c != u':' && c != u'.')
                return {};
        }
        return texto;
    }
    QString ascii = texto;
    for (QChar c : texto) {
        if (c.unicode() > 127) {
            // Any non-ASCII character converts the whole name to ACE form. An empty result is
            // rejected by the next check.
            ascii = QString::fromLatin1(QUrl::toAce(texto));
            break;
        }
    }
    if (ascii.isEmpty() || ascii.startsWith(u'.') || ascii.startsWith(u'-'))
        return {};
    for (QChar c : ascii)
        if (!EsCaracterDeNombre(c))
            return {};
    return ascii;
}

quint16 PuertoValido(const QString &texto, bool *ok)
{
    *ok = false;
    // Five digits at most keeps toInt far from overflow. "0" and "65536" fail; "080" gives 80.
    if (texto.isEmpty() || texto.size() > 5)
        return 0;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return 0;
    const int n = texto.toInt();
    if (n < 1 || n > 65535)
        return 0;
    *ok = true;
    return static_cast<quint16>(n);
}

// Drops the first and last characters only for a bracketed literal: "[::1]" gives "::1".
QString SinCorchetes(const QString &host) { return host.startsWith(u'[') ? host.mid(1, host.size() - 2) : host; }

} // namespace

QByteArray CodificarValorFormulario(const QByteArray &valor)
{
    QByteArray salida;
    salida.reserve(valor.size() + valor.size() / 4);
    for (char ch : valor) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            salida.append('+');
        else if (SeQuedaIgual(c))
            salida.append(ch);
        else
            AnadirPorciento(salida, c);
    }
    return salida;
}

// Names are not encoded. ["a=x y", "b"] gives "a=x+y&b=".
QByteArray CuerpoFormulario(const QStringList &parametros)
{
    QByteArray cuerpo;
    for (qsizetype i = 0; i < parametros.size(); ++i) {
        const QString &linea = parametros.at(i);
        const qsizetype igual = linea.indexOf(u'=');
        const QString nombre = igual < 0 ? linea : linea.left(igual);
        const QString valor = igual < 0 ? QString() : linea.mid(igual + 1);
        if (i > 0)
            cuerpo.append('&');
        // A1252 raises for a character Windows-1252 cannot hold, so a bad name or value aborts the
        // whole body.
        cuerpo.append(A1252(nombre));
        cuerpo.append('=');
        cuerpo.append(CodificarValorFormulario(A1252(valor)));
    }
    return cuerpo;
}

QString DestinoHttp::HostConexion() const { return SinCorchetes(host); }

QByteArray DestinoHttp::CabeceraHost() const
{
    // The host is ASCII after HostValido, so toLatin1 loses nothing. Host "[::1]", port 8080,
    // plain HTTP gives "[::1]:8080", while port 80 gives "[::1]".
    QByteArray valor = host.toLatin1();
    if (puerto != (ssl ? 443 : 80))
        valor += ':' + QByteArray::number(puerto);
    return valor;
}

QString ProxyHttp::HostConexion() const { return SinCorchetes(host); }

DestinoHttp InterpretarDestino(const QString &servidor, const QString &puerto, bool ssl)
{
    const QString texto
        = QuitarTodos(QuitarTodos(servidor, QStringLiteral("https://")), QStringLiteral("http://")).trimmed();
    if (texto.isEmpty())
        throw ErrorVelmoran(QStringLiteral("No se ha indicado el servidor."));
    DestinoHttp destino;
    destino.ssl = ssl;
    destino.host = HostValido(texto);
    if (destino.host.isEmpty())
        throw ErrorVelmoran(QStringLiteral("El nombre del servidor «%1» no es válido.").arg(texto));
    const QString p = puerto.trimmed();
    if (p.isEmpty()) {
        destino.puerto = ssl ? 443 : 80;
    } else {
        bool ok;
        destino.puerto = PuertoValido(p, &ok);
        if (!ok)
            throw ErrorVelmoran(QStringLiteral("El puerto «%1» no es válido.").arg(puerto));
    }
    return destino;
}

std::optional<ProxyHttp> InterpretarProxy(const QString &direccion, const QString &usuario, const QString &clave)
{
    QString texto = direccion.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    // Only one leading scheme is removed, with case ignored.
    for (const QString &esquema : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        if (texto.startsWith(esquema, Qt::CaseInsensitive)) {
            texto.remove(0, esquema.size());
            break;
        }
    }
    if (texto.endsWith(u'/'))
        texto.chop(1);
    const auto invalida = [&] {
        return ErrorVelmoran(QStringLiteral("La dirección del servidor proxy «%1» no es válida.").arg(direccion));
    };
    // The port follows the last ':' unless that colon belongs to a bracketed IPv6 literal.
    QString host = texto;
    QString puerto;
    const qsizetype dosPuntos = texto.lastIndexOf(u':');
    // For "[::1]:3128", the last ':' (index 5) follows ']' (index 4), so the port is "3128". For
    // "[::1]", the last ':' comes before ']', so there is no port.
    if (dosPuntos >= 0 && dosPuntos > texto.lastIndexOf(u']')) {
        host = texto.left(dosPuntos);
        puerto = texto.mid(dosPuntos + 1);
    }
    ProxyHttp proxy;
    proxy.host = HostValido(host);
    if (proxy.host.isEmpty())
        throw invalida();
    if (puerto.isEmpty()) {
        proxy.puerto = 80;
    } else {
        bool ok;
        proxy.puerto = PuertoValido(puerto, &ok);
        if (!ok)
            throw invalida();
    }
    proxy.usuario = usuario;
    proxy.clave = clave;
    return proxy;
}

// Escapes control bytes, blanks, DEL and every non-ASCII UTF-8 byte; '%' is kept, so existing
// escapes survive. "a b" becomes "/a%20b".
QByteArray RutaPeticion(const QString &ruta)
{
    const QByteArray bytes = ruta.toUtf8();
    QByteArray salida;
    if (!bytes.startsWith('/'))
        salida.append('/');
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F)
            AnadirPorciento(salida, c);
        else
            salida.append(ch);
    }
    return salida;
}

QByteArray AutorizacionProxy(const ProxyHttp &proxy)
{
    if (proxy.usuario.isEmpty())
        return {};
    // The credentials are "usuario:clave" in Windows-1252, Base64-encoded after "Basic ".
    return "Basic " + (A1252(proxy.usuario) + ':' + A1252(proxy.clave)).toBase64();
}

QByteArray PeticionPost(const DestinoHttp &destino, const QString &ruta, const QByteArray &cuerpo,
                        const ProxyHttp *proxy)
{
    QByteArray objetivo = RutaPeticion(ruta);
    if (proxy)
        objetivo = "http://" + destino.host.toLatin1() + ':' + QByteArray::number(destino.puerto) + objetivo;
    QByteArray peticion = "POST " + objetivo + " HTTP/1.1\r\n";
    peticion += "HOST: " + destino.CabeceraHost() + "\r\n";
    if (proxy) {
        const QByteArray autorizacion = AutorizacionProxy(*proxy);
        if (!autorizacion.isEmpty())
            peticion += "Proxy-Authorization: " + autorizacion + "\r\n";
    }
    peticion += "Content-type: application/x-www-form-urlencoded\r\n";
    peticion += "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n";
    // Asks the server to close after the answer, matching one request per connection.
    peticion += "Connection: close\r\n\r\n";
    peticion += cuerpo;
    return peticion;
}

QByteArray PeticionConnect(const DestinoHttp &destino, const ProxyHttp &proxy)
{
    // CONNECT needs host:port, so the port is always written, even 443.
    const QByteArray autoridad = destino.host.toLatin1() + ':' + QByteArray::number(destino.puerto);
    QByteArray peticion = "CONNECT " + autoridad + " HTTP/1.1\r\n";
    peticion += "Host: " + autoridad + "\r\n";
    const QByteArray autorizacion = AutorizacionProxy(proxy);
    if (!autorizacion.isEmpty())
        peticion += "Proxy-Authorization: " + autorizacion + "\r\n";
    peticion += "\r\n";
    return peticion;
}
