/*
 * Runs a forward proxy on a loopback port: each client connection gets its own request reader, and
 * once the request is in, it is recorded, checked for authentication and for an allowed
 * destination, and a socket to that destination is opened. On connect, a CONNECT gets a 200 reply
 * and the two sockets are joined as a tunnel; a plain request is rewritten in origin form and sent
 * before joining. Each handled request prints one line on standard output.
 */
#include "ProxyReenvio.h"

#include "LectorPeticion.h"
#include "Registro.h"
#include "ServicioEnvio.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>
#include <memory>

namespace {

QByteArray Pagina(const QByteArray &titulo)
{
    return "<html><head><title>" + titulo + "</title></head><body><h1>" + titulo + "</h1></body></html>";
}

void Anotar(const QString &linea)
{
    QTextStream salida(stdout);
    salida << linea << Qt::endl;
}

// Joins the two sockets: what one receives goes to the other; when one closes, the other is
// closed once its pending data has gone.
void Unir(QTcpSocket *a, QTcpSocket *b)
{
    QPointer<QTcpSocket> pa(a), pb(b);
    QObject::connect(a, &QTcpSocket::readyRead, b, [pa, pb] { pb->write(pa->readAll()); });
    QObject::connect(b, &QTcpSocket::readyRead, a, [pa, pb] { pa->write(pb->readAll()); });
    QObject::connect(a, &QTcpSocket::disconnected, b, [pb] { pb->disconnectFromHost(); });
    QObject::connect(b, &QTcpSocket::disconnected, a, [pa] { pa->disconnectFromHost(); });
}

} // namespace

ProxyReenvio::ProxyReenvio(Registro *registro, const OpcionesProxy &opciones, QObject *padre)
    : QObject(padre), m_registro(registro), m_opciones(opciones)
{
}

bool ProxyReenvio::Escuchar(QString *error)
{
    m_servidor = new QTcpServer(this);
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_servidor->nextPendingConnection())
            Atender(s);
    });
    // Port 0 lets the system choose a free port; Puerto reports it and answers 0 before Escuchar.
    if (!m_servidor->listen(QHostAddress::LocalHost, 0)) {
        *error = m_servidor->errorString();
        return false;
    }
    return true;
}

quint16 ProxyReenvio::Puerto() const { return m_servidor ? m_servidor->serverPort() : 0; }

bool ProxyReenvio::Autorizado(const QByteArray &cabecera) const
{
    if (m_opciones.usuario.isEmpty())
        return true;
    // The header must match exactly: with usuario a and clave b the expected value is "Basic
    // YTpi", the Base64 of "a:b".
    const QByteArray esperada
        = "Basic " + (m_opciones.usuario.toLatin1() + ':' + m_opciones.clave.toLatin1()).toBase64();
    return cabecera == esperada;
}

QString ProxyReenvio::DestinoPermitido(const QString &host) const
{
    // Aliases are looked up by lower-case host, falling back to the host itself; only localhost or
    // a literal loopback address passes, so any other name without an alias is refused.
    QString direccion = m_opciones.alias.value(host.toLower(), host);
    if (direccion.startsWith(u'['))
        direccion = direccion.mid(1, direccion.size() - 2);
    if (direccion.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("127.0.0.1");
    const QHostAddress ip(direccion);
    return !ip.isNull() && ip.isLoopback() ? direccion : QString();
}

void ProxyReenvio::Atender(QTcpSocket *cliente)
{
    // Shared with the lambda below, so the reader lives as long as that connection does.
    auto lector = std::make_shared<LectorPeticion>();
    connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
    connect(cliente, &QTcpSocket::readyRead, this, [this, cliente, lector] {
        if (lector->Completa())
            return; // after the request, the connection belongs to the tunnel or the destination
        if (!lector->Anadir(cliente->readAll()))
            return;
        const auto contestar = [cliente](const QByteArray &respuesta) {
            cliente->write(respuesta);
            cliente->disconnectFromHost();
        };
        if (lector->Invalida()) {
            contestar(RespuestaHttp(400, "Bad Request", "text/html", Pagina("400 Peticion no valida")));
            return;
        }
        // Recorded before the authentication and destination checks, so refused requests are saved
        // too.
        const int numero = m_registro->Guardar(QStringLiteral("proxy"), lector->Bruta());
        const bool connectPedido = lector->Metodo() == "CONNECT";
        QString host;
        quint16 puerto = 0;
        QByteArray ruta;
        if (connectPedido) {
            // A CONNECT target is host:port; the "//" prefix makes QUrl read it as an authority.
            // Without a port, u.port(0) gives 0 and the request is refused below.
            const QUrl u(QStringLiteral("//") + QString::fromLatin1(lector->Objetivo()));
            host = u.host();
            puerto = static_cast<quint16>(u.port(0));
        } else {
            const QUrl u = QUrl::fromEncoded(lector->Objetivo());
            // Only absolute http URLs give a host; origin-form targets or other schemes leave it
            // empty and end in 502.
            if (u.scheme() == QStringLiteral("http")) {
                host = u.host();
                puerto = static_cast<quint16>(u.port(80));
                ruta = u.path(QUrl::FullyEncoded).toLatin1();
                if (ruta.isEmpty())
                    ruta = "/";
                if (u.hasQuery())
                    ruta += '?' + u.query(QUrl::FullyEncoded).toLatin1();
            }
        }
        QString resultado;
        // Captures resultado by reference, so each call prints whatever was set just before it.
        const auto anotar = [&] {
            Anotar(QStringLiteral("proxy %1 %2 %3 %4")
                       .arg(numero)
                       .arg(QString::fromLatin1(lector->Metodo()), QString::fromLatin1(lector->Objetivo()), resultado));
        };
        if (!Autorizado(lector->Cabecera("Proxy-Authorization"))) {
            resultado = QStringLiteral("407");
            anotar();
            contestar(RespuestaHttp(407, "Proxy Authentication Required", "text/html",
                                    Pagina("407 Se necesita autentificacion en el proxy"),
                                    "Proxy-Authenticate: Basic realm=\"velmoran\"\r\n"));
            return;
        }
        // Authentication comes first, so a client without credentials gets 407 even for a refused
        // host.
        const QString direccion = host.isEmpty() || puerto == 0 ? QString() : DestinoPermitido(host);
        if (direccion.isEmpty()) {
            resultado = QStringLiteral("502 destino no permitido");
            anotar();
            contestar(RespuestaHttp(502, "Bad Gateway", "text/html", Pagina("502 Destino no permitido")));
            return;
        }
        resultado = QStringLiteral("-> %1:%2").arg(direccion).arg(puerto);
        anotar();

        // A child of the client, so it is deleted together with the client.
        auto *destino = new QTcpSocket(cliente);
        QByteArray envio;
        if (connectPedido) {
            // For a tunnel, only the bytes that came after the CONNECT head go first.
            envio = lector->Sobrante();
        } else {
            envio = lector->Metodo() + ' ' + ruta + " HTTP/1.1\r\n";
            for (const auto &[clave, valor] : lector->Cabeceras()) {
                if (clave.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0
                    || clave.compare("Proxy-Connection", Qt::CaseInsensitive) == 0
                    || clave.compare("Connection", Qt::CaseInsensitive) == 0)
                    continue;
                envio += clave + ": " + valor + "\r\n";
            }
            envio += "Connection: close\r\n\r\n" + lector->Cuerpo() + lector->Sobrante();
        }
        // Client bytes that arrived while connecting stayed buffered, because the readyRead
        // handler ignores them once the request is complete; they are forwarded right after
        // joining.
        connect(destino, &QTcpSocket::connected, cliente, [cliente, destino, envio, connectPedido] {
            if (connectPedido)
                cliente->write("HTTP/1.1 200 Connection established\r\n\r\n");
            destino->write(envio);
            Unir(cliente, destino);
            if (cliente->bytesAvailable() > 0)
                destino->write(cliente->readAll());
        });
        // Answers 502 only for a failed connection attempt; once connected, the unido property
        // makes later errors be ignored here.
        connect(destino, &QTcpSocket::errorOccurred, cliente, [cliente, destino, contestar] {
            if (destino->state() != QAbstractSocket::UnconnectedState)
                return;
            if (cliente->property("unido").toBool())
                return;
            contestar(RespuestaHttp(502, "Bad Gateway", "text/html", Pagina("502 Destino inalcanzable")));
        });
        connect(destino, &QTcpSocket::connected, cliente, [cliente] { cliente->setProperty("unido", true); });
        destino->connectToHost(direccion, puerto);
    });
}
