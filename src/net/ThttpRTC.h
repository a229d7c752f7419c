#pragma once
// The program's HTTP client: one form-encoded POST over HTTP or HTTPS, directly or through a
// proxy, waiting for the answer while the user interface keeps working.
//
// Each Post opens its own connection, writes its request once and closes the connection, so a
// request whose body has been sent is never sent again. Only a connection attempt that failed
// before any byte of the request was written (refused, name not found, connection or TLS
// handshake broken, a proxy's tunnel cut before its answer) is made again, at most
// kReconexiones times after a short pause; a time-out, an untrusted certificate or a
// cancellation ends the exchange at once. TLS certificates
// are always verified: besides the system's authorities, only those given explicitly are trusted.
// The exchange runs on the thread that calls Post (the main thread); listener calls are always
// delivered on the main thread.
#include "net/IhttpGrafico.h"
#include "net/PeticionHttp.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QSslSocket;
class QTimer;
class LectorRespuestaHttp;

// Time-outs in milliseconds: 20 seconds each; tests shorten them.
struct TiemposHttp {
    int conexionMs = 20000; // connecting: TCP, the proxy's tunnel and the TLS handshake together
    int envioMs = 20000; // sending: the longest wait for the request to move on
    int recepcionMs = 20000; // receiving: the longest wait for answer data
};

class ThttpRTC : public QObject {
    Q_OBJECT
public:
    explicit ThttpRTC(QObject *padre = nullptr);
    ~ThttpRTC() override; // cancels a running exchange

    // The progress listener (may be empty).
    void AsignarOyente(std::shared_ptr<IhttpGrafico> oyente);
    // The proxy: address "http://host:port" (empty for none), user name and password. Credentials
    // are sent only when the user name is not empty.
    void AsignarProxy(const QString &direccion, const QString &usuario, const QString &clave);
    void UsarSSL(bool activo);
    // Replaces the receive time-out when `segundos` is greater than 0; otherwise nothing changes.
    void AsignarTiempoRecepcion(int segundos);
    void AsignarTiempos(const TiemposHttp &tiempos);
    TiemposHttp Tiempos() const { return m_tiempos; }

    // Sends the parameters ("name=value" lines) as one form-encoded POST to `ruta` on `servidor`
    // (scheme prefixes removed) and `puerto` (80 when empty, 443 with HTTPS), and waits for the
    // answer while processing events. Answers true when the exchange succeeded (status 200);
    // `respuesta` receives a copy of Respuesta() (empty when there is none). Never raises: every
    // failure sets ConError, CodigoEstado ("0" when there was no answer) and MensajeError.
    bool Post(const QString &servidor, const QString &puerto, QByteArray &respuesta, const QStringList &parametros,
              const QString &ruta);

    // Abandons a running exchange (from a button while Post waits): the connection is closed and
    // Post returns false. Does nothing when no exchange runs.
    void Cancelar();

    // Outcome of the last Post.
    const QString &CodigoEstado() const { return m_codigoEstado; }
    const QString &MensajeError() const { return m_mensajeError; }
    bool ConError() const { return m_conError; }
    // The body of the last complete answer, also when its status was not 200.
    const std::optional<QByteArray> &Respuesta() const { return m_respuesta; }

    // Where the last Post ended and why, so that a caller can tell a connection that never
    // carried the request from one that failed after the whole request was sent.
    enum class Etapa { Preparacion, Conexion, Tunel, Cifrado, Envio, Espera };
    enum class Causa { Ninguna, Respuesta, TiempoAgotado, Cortada, Certificado, Cancelada, Otra };
    Etapa EtapaFinal() const { return m_etapaFinal; }
    Causa CausaFinal() const { return m_causaFinal; }
    // Whether the proxy's own answer ended the exchange (the tunnel was refused).
    bool RespuestaDelProxy() const { return m_etapaFinal == Etapa::Tunel && m_causaFinal == Causa::Respuesta; }

    // New connection attempts after a failed one that carried nothing, per Post.
    static constexpr int kReconexiones = 2;
    static constexpr int kPausaReconexionMs = 250;
    // Connections attempted by the last Post (1 plus its reconnections).
    int Intentos() const { return m_intentos; }

    // The user's text for an HTTP status; empty for a status without one.
    static QString TextoEstado(int codigo);

    // Certificate authorities trusted besides the system's, by every client of the process
    // (the local test service's authority). The PEM file named by the environment variable
    // VELMORAN_CA_ADICIONAL, when set, adds its authorities too.
    static void AsignarAutoridadesAdicionales(const QList<QSslCertificate> &autoridades);

private:
    enum class Fase { Inactiva, Conectando, Tunel, Cifrando, Enviando, Recibiendo };

    struct BorrarMasTarde {
        void operator()(QSslSocket *socket) const;
    };

    void Empezar();
    void AlConectar();
    void EmpezarEnvio();
    void AlEscribir(qint64 bytes);
    void AlLeer();
    void AlCerrar();
    void AlErrorSocket();
    bool Reconectar();
    void TerminarConRespuesta();
    void Fallar(const QString &codigo, const QString &mensaje, Causa causa = Causa::Otra);
    void AnotarFin(Causa causa);
    void Terminar();
    void Armar(int ms);
    void AvisarRecepcion(bool completo);
    void Avisar(const std::function<void(IhttpGrafico &)> &llamada);
    void Proteger(const std::function<void()> &paso);
    QString MensajeCertificado() const;

    // Settings
    std::shared_ptr<IhttpGrafico> m_oyente;
    QString m_proxyDireccion, m_proxyUsuario, m_proxyClave;
    bool m_ssl = false;
    TiemposHttp m_tiempos;

    // Outcome
    QString m_codigoEstado;
    QString m_mensajeError;
    bool m_conError = false;
    std::optional<QByteArray> m_respuesta;
    Etapa m_etapaFinal = Etapa::Preparacion;
    Causa m_causaFinal = Causa::Ninguna;

    // The running exchange
    Fase m_fase = Fase::Inactiva;
    DestinoHttp m_destino;
    std::optional<ProxyHttp> m_proxy;
    QByteArray m_peticion;
    qint64 m_enviados = 0;
    std::unique_ptr<QSslSocket, BorrarMasTarde> m_socket;
    std::unique_ptr<LectorRespuestaHttp> m_lector;
    QList<QSslError> m_erroresSsl;
    QTimer *m_reloj; // child of this
    QTimer *m_pausa; // child of this: the pause before a reconnection
    int m_intentos = 0;
    QEventLoop *m_bucle = nullptr; // the wait of the running Post, on its stack
};
