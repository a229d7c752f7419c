/*
 * Runs the test submission service on loopback HTTP and HTTPS ports: both servers hand each
 * accepted socket to Atender, which reads one request with LectorPeticion, records it, picks a
 * scenario from the last path segment and lets Responder answer. The TLS server starts the
 * handshake itself, so Atender handles both kinds of socket the same way. The normal, lento,
 * troceada, cortar-tras-leer and ensayo answers draw file numbers from one counter, m_expediente,
 * shared across connections and starting at the configured value.
 */
#include "ServicioEnvio.h"

#include "LectorPeticion.h"
#include "Registro.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

QByteArray Pagina(const QByteArray &titulo, const QByteArray &texto)
{
    return "<html><head><title>" + titulo + "</title></head><body><h1>" + titulo + "</h1><p>" + texto
        + "</p></body></html>";
}

// name -> value of a form-encoded body.
QHash<QByteArray, QByteArray> CamposFormulario(const QByteArray &cuerpo)
{
    // Splits on & and =, turning + into a space before percent-decoding values; a pair without =
    // gets an empty value, and a repeated name keeps its last value.
    QHash<QByteArray, QByteArray> campos;
    for (const QByteArray &par : cuerpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        QByteArray valor = igual < 0 ? QByteArray() : par.mid(igual + 1);
        valor.replace('+', ' ');
        campos.insert(igual < 0 ? par : par.left(igual), QByteArray::fromPercentEncoding(valor));
    }
    return campos;
}

void Anotar(const QString &linea)
{
    QTextStream salida(stdout);
    salida << linea << Qt::endl;
}

} // namespace

// Content-Length comes from the body size; each extra header must end with its own CRLF, as
// "Retry-After: 120\r\n" does.
QByteArray RespuestaHttp(int estado, const QByteArray &razon, const QByteArray &tipo, const QByteArray &cuerpo,
                         const QByteArray &cabecerasExtra)
{
    return "HTTP/1.1 " + QByteArray::number(estado) + ' ' + razon + "\r\nContent-Type: " + tipo + "\r\n"
        + cabecerasExtra + "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n"
        + cuerpo;
}

ServidorTls::ServidorTls(const QSslCertificate &certificado, const QSslKey &clave, QObject *padre)
    : QTcpServer(padre), m_certificado(certificado), m_clave(clave)
{
}

void ServidorTls::incomingConnection(qintptr descriptor)
{
    // The socket is a child of the server. Encryption starts before alConectar is called, so
    // readyRead later delivers decrypted data; without alConectar the socket is left unserved.
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        socket->deleteLater();
        return;
    }
    socket->setLocalCertificate(m_certificado);
    socket->setPrivateKey(m_clave);
    socket->startServerEncryption();
    if (alConectar)
        alConectar(socket);
}

ServicioEnvio::ServicioEnvio(Registro *registro, const OpcionesServicio &opciones, QObject *padre)
    : QObject(padre), m_registro(registro), m_opciones(opciones), m_expediente(opciones.expediente)
{
}

QStringList ServicioEnvio::Escenarios()
{
    return {QStringLiteral("normal"),
            QStringLiteral("error"),
            QStringLiteral("pagina"),
            QStringLiteral("lento"),
            QStringLiteral("cortar"),
            QStringLiteral("404"),
            QStringLiteral("500"),
            QStringLiteral("503"),
            QStringLiteral("troceada"),
            QStringLiteral("ensayo"),
            QStringLiteral("sin-numero"),
            QStringLiteral("numero-raro"),
            QStringLiteral("numero-largo"),
            QStringLiteral("vacia"),
            QStringLiteral("error-solo"),
            QStringLiteral("pagina-script"),
            QStringLiteral("cortar-tras-leer")};
}

bool ServicioEnvio::EscucharHttp(QString *error)
{
    m_http = new QTcpServer(this);
    // Port 0 lets the system choose; PuertoHttp and PuertoHttps answer 0 for a server not started.
    connect(m_http, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_http->nextPendingConnection())
            Atender(s);
    });
    if (!m_http->listen(QHostAddress::LocalHost, 0)) {
        *error = m_http->errorString();
        return false;
    }
    return true;
}

bool ServicioEnvio::EscucharHttps(const QString &certificado, const QString &clave, QString *error)
{
    QFile fc(certificado), fk(clave);
    if (!fc.open(QIODevice::ReadOnly) || !fk.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no se pueden leer %1 y %2").arg(certificado, clave);
        return false;
    }
    const QSslCertificate cert(&fc, QSsl::Pem);
    // Read as an EC key in PEM, the kind PrepararCertificados makes.
    const QSslKey key(&fk, QSsl::Ec, QSsl::Pem);
    if (cert.isNull() || key.isNull()) {
        *error = QStringLiteral("certificado o clave no válidos en %1").arg(certificado);
        return false;
    }
    m_https = new ServidorTls(cert, key, this);
    m_https->alConectar = [this](QSslSocket *s) { Atender(s); };
    if (!m_https->listen(QHostAddress::LocalHost, 0)) {
        *error = m_https->errorString();
        return false;
    }
    return true;
}

quint16 ServicioEnvio::PuertoHttp() const { return m_http ? m_http->serverPort() : 0; }
quint16 ServicioEnvio::PuertoHttps() const { return m_https ? m_https->serverPort() : 0; }

void ServicioEnvio::Atender(QTcpSocket *socket)
{
    // Both ways a connection ends schedule deletion, an error only once the socket is unconnected.
    auto lector = std::make_shared<LectorPeticion>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket] {
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, lector] {
        if (lector->Completa())
            return; // one request per connection
        // Returns until the reader reports complete; an invalid request gets a plain 400 and is
        // not recorded.
        if (!lector->Anadir(socket->readAll()))
            return;
        if (lector->Invalida()) {
            socket->write(RespuestaHttp(400, "Bad Request", "text/plain", "Peticion no valida\r\n"));
            socket->disconnectFromHost();
            return;
        }
        const int numero = m_registro->Guardar(QStringLiteral("servicio"), lector->Bruta());
        // Example: /tramite/404 gives the scenario 404, while /tramite/ or an unknown last segment
        // falls back to the configured default. The query plays no part.
        const QByteArray ruta = QUrl::fromEncoded(lector->Objetivo()).path(QUrl::FullyEncoded).toLatin1();
        QByteArray escenario = ruta.mid(ruta.lastIndexOf('/') + 1);
        if (!Escenarios().contains(QString::fromLatin1(escenario)))
            escenario = m_opciones.escenario.toLatin1();
        Anotar(QStringLiteral("servicio %1 %2 %3 %4")
                   .arg(numero)
                   .arg(QString::fromLatin1(lector->Metodo()), QString::fromLatin1(lector->Objetivo()),
                        QString::fromLatin1(escenario)));
        Responder(socket, escenario, lector->Cuerpo());
    });
}

QByteArray ServicioEnvio::RespuestaNormal(const QByteArray &cuerpoPeticion)
{
    const QHash<QByteArray, QByteArray> campos = CamposFormulario(cuerpoPeticion);
    QList<QByteArray> faltan;
    // All five fields must be present and not empty; the missing ones are listed in this order.
    for (const char *nombre : {"versionform", "versionproy", "url", "hash", "xml"})
        if (campos.value(nombre).isEmpty())
            faltan.append(nombre);
    if (!faltan.isEmpty())
        return "ERROR\r\nFaltan campos del formulario: " + faltan.join(", ") + "\r\n";
    // Number text replaces the counter, so the counter only advances when no text is set.
    if (m_opciones.numeroTexto)
        return "OK\r\n" + *m_opciones.numeroTexto + "\r\n";
    return "OK\r\n" + QByteArray::number(m_expediente++) + "\r\n";
}

void ServicioEnvio::Responder(QTcpSocket *socket, const QByteArray &escenario, const QByteArray &cuerpo)
{
    const QByteArray texto = "text/plain; charset=windows-1252";
    const QByteArray html = "text/html; charset=windows-1252";
    // Nothing is written, so the client sees the connection end right after sending.
    if (escenario == "cortar") {
        socket->disconnectFromHost();
    } else if (escenario == "cortar-tras-leer") {
        // The request was received whole and a number given, but the answer never leaves.
        RespuestaNormal(cuerpo);
        // The number is drawn and the connection is then aborted after 200 ms rather than closed
        // in order.
        QTimer::singleShot(200, socket, [socket] { socket->abort(); });
    } else if (escenario == "lento") {
        // The answer, and its number, are made now; only the writing waits demoraMs.
        const QByteArray respuesta = RespuestaHttp(200, "OK", texto, RespuestaNormal(cuerpo));
        QTimer::singleShot(m_opciones.demoraMs, socket, [socket, respuesta] {
            socket->write(respuesta);
            socket->disconnectFromHost();
        });
    } else if (escenario == "troceada") {
        // With the answer "OK\r\n12345\r\n" the chunks are "OK", "\r\n1" and "2345\r\n", sent with
        // sizes 2, 3 and 6 in hex.
        const QByteArray todo = RespuestaNormal(cuerpo);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + texto
                      + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        // Three chunks 100 ms apart, so that they arrive as separate pieces.
        const QList<QByteArray> trozos = {todo.left(2), todo.mid(2, 3), todo.mid(5)};
        // The loop runs one step past the chunks: timers fire at 100, 200, 300 and 400 ms, the
        // last sending the zero-length closing chunk and disconnecting.
        for (qsizetype i = 0; i <= trozos.size(); ++i) {
            QTimer::singleShot(100 * (i + 1), socket, [socket, trozos, i] {
                if (i < trozos.size()) {
                    const QByteArray &t = trozos.at(i);
                    socket->write(QByteArray::number(t.size(), 16) + "\r\n" + t + "\r\n");
                } else {
                    socket->write("0\r\n\r\n");
                    socket->disconnectFromHost();
                }
            });
        }
    } else {
        QByteArray respuesta;
        // HTML bodies are windows-1252 bytes to match the charset declared above.
        if (escenario == "404")
            respuesta = RespuestaHttp(404, "Not Found", html,
                                      Pagina("404 No encontrado", "La direcci\xf3n pedida no existe."));
        else if (escenario == "500")
            respuesta = RespuestaHttp(500, "Internal Server Error", html,
                                      Pagina("500 Error interno", "El servicio ha fallado."));
        else if (escenario == "503")
            respuesta
                = RespuestaHttp(503, "Service Unavailable", html,
                                Pagina("503 No disponible", "El servicio est\xe1 parado."), "Retry-After: 120\r\n");
        else if (escenario == "error")
            respuesta = RespuestaHttp(200, "OK", texto, "ERROR\r\nSolicitud rechazada por el servicio de pruebas.\r\n");
        else if (escenario == "ensayo")
            respuesta = RespuestaHttp(200, "OK", texto, "OK\r\nENSAYO-" + QByteArray::number(m_expediente++) + "\r\n");
        else if (escenario == "sin-numero")
            respuesta = RespuestaHttp(200, "OK", texto, "OK\r\n");
        else if (escenario == "numero-raro")
            respuesta = RespuestaHttp(200, "OK", texto, "OK\r\nexp<b>12</b>\r\n");
        else if (escenario == "numero-largo")
            respuesta = RespuestaHttp(200, "OK", texto, "OK\r\n" + QByteArray(60, '7') + "\r\n");
        else if (escenario == "vacia")
            respuesta = RespuestaHttp(200, "OK", texto, " \r\n");
        else if (escenario == "error-solo")
            respuesta = RespuestaHttp(200, "OK", texto, "ERROR\r\n");
        else if (escenario == "pagina-script")
            respuesta = RespuestaHttp(
                200, "OK", html,
                "<html><head><title>Aviso</title><script>document.title='ejecutado';</script></head><body>"
                "<h1>Aviso del servicio</h1><p>Texto del aviso.</p>"
                "<img src=\"http://127.0.0.1:9/espia.png\"></body></html>");
        else if (escenario == "pagina")
            respuesta
                = RespuestaHttp(200, "OK", html, Pagina("Servicio de pruebas", "Respuesta en forma de p\xe1gina."));
        else
            respuesta = RespuestaHttp(200, "OK", texto, RespuestaNormal(cuerpo));
        socket->write(respuesta);
        socket->disconnectFromHost();
    }
}
