#pragma once
// The local submission service: answers form POSTs as the administration's service does, over
// HTTP and HTTPS on 127.0.0.1, in one of several scenarios, and records every request.
//
// The scenario is the last segment of the request path when it names one, else the default:
//   normal    "OK", a line break and a file number (--numero-texto: that text) when the form fields versionform, versionproy,
//             url, hash and xml are all present and not empty; else "ERROR" and the missing names
//   error     "ERROR" and a refusal message
//   pagina    an HTML page
//   lento     the normal answer after a delay
//   cortar    the connection is closed after the request, without an answer
//   404, 500, 503   that status with an HTML body
//   troceada  the normal answer in chunks, with no Content-Length
//   ensayo    the rehearsal's acceptance: "OK" and a number "ENSAYO-<n>"
//   sin-numero, numero-raro, numero-largo   "OK" with no, an undrawable or a too long number
//   vacia     an answer of blanks only
//   error-solo  "ERROR" without a message
//   pagina-script  a page with a script and a picture on the network
//   cortar-tras-leer  a number is given but the connection is cut before the answer
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <optional>

class QTcpSocket;
class QSslSocket;
class Registro;

struct OpcionesServicio {
    QString escenario = QStringLiteral("normal");
    int demoraMs = 3000;
    qint64 expediente = 12345; // the first file number given
    std::optional<QByteArray> numeroTexto; // given as it is instead of the counter (any text)
};

// Accepts TLS connections and hands each socket over once the handshake has started.
class ServidorTls : public QTcpServer {
    Q_OBJECT
public:
    ServidorTls(const QSslCertificate &certificado, const QSslKey &clave, QObject *padre);
    std::function<void(QSslSocket *)> alConectar;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate m_certificado;
    QSslKey m_clave;
};

class ServicioEnvio : public QObject {
    Q_OBJECT
public:
    ServicioEnvio(Registro *registro, const OpcionesServicio &opciones, QObject *padre = nullptr);

    bool EscucharHttp(QString *error);
    bool EscucharHttps(const QString &certificado, const QString &clave, QString *error);
    quint16 PuertoHttp() const;
    quint16 PuertoHttps() const;

    static QStringList Escenarios();

private:
    void Atender(QTcpSocket *socket);
    void Responder(QTcpSocket *socket, const QByteArray &escenario, const QByteArray &cuerpo);
    QByteArray RespuestaNormal(const QByteArray &cuerpoPeticion);

    Registro *m_registro;
    OpcionesServicio m_opciones;
    qint64 m_expediente;
    QTcpServer *m_http = nullptr; // children of this
    ServidorTls *m_https = nullptr;
};

// The whole answer of one status with a body (Content-Length, Connection: close).
QByteArray RespuestaHttp(int estado, const QByteArray &razon, const QByteArray &tipo, const QByteArray &cuerpo,
                         const QByteArray &cabecerasExtra = {});
