/*
 * Runs one POST exchange as a state machine driven by socket signals. Post resets the outcome,
 * builds the destination, proxy and request, calls Empezar, and then runs a local event loop until
 * Terminar quits it. Empezar creates a fresh socket for each attempt. AlConectar, EmpezarEnvio,
 * AlEscribir and AlLeer then move m_fase from Conectando through Tunel and Cifrando to Enviando
 * and Recibiendo, and rearm the single-shot m_reloj for each phase. Each exit goes through Fallar
 * or TerminarConRespuesta, which record stage and cause and call Terminar; Reconectar instead
 * drops the socket and lets m_pausa call Empezar again. Every socket handler runs inside Proteger,
 * and listener calls go through Avisar.
 */
#include "net/ThttpRTC.h"

#include "common/Error.h"
#include "net/LectorRespuestaHttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkProxy>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

namespace {

const QString kSinConexion = QStringLiteral("No se ha podido conectar con el servidor.");
const QString kCancelado = QStringLiteral("Envío cancelado por el usuario.");
// Put before the text of any exception caught in Post or Proteger.
const QString kPrefijoError = QStringLiteral("Error en Post: ");

// Shared by all instances; the mutex orders the static setter against the copy each connection
// attempt takes.
QMutex g_mutexAutoridades;
QList<QSslCertificate> g_autoridades;

// The authorities trusted besides the system's: those set by the program and those of the
// file named by VELMORAN_CA_ADICIONAL. Raises ErrorVelmoran when that file holds none.
QList<QSslCertificate> AutoridadesAdicionales()
{
    QList<QSslCertificate> lista;
    {
        QMutexLocker cierre(&g_mutexAutoridades);
        // The list is copied under the lock, so the file below is read without holding it.
        lista = g_autoridades;
    }
    // The file is read again on every connection attempt, so a change to it applies from the next
    // Empezar.
    const QString fichero = qEnvironmentVariable("VELMORAN_CA_ADICIONAL");
    if (!fichero.isEmpty()) {
        const QList<QSslCertificate> delFichero
            = QSslCertificate::fromPath(fichero, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        // A file with no readable authority raises instead of connecting with fewer authorities;
        // inside Post or Proteger this becomes a failure of the exchange.
        if (delFichero.isEmpty())
            throw ErrorVelmoran(
                QStringLiteral("No se han podido leer certificados de autoridad en «%1».").arg(fichero));
        lista += delFichero;
    }
    return lista;
}

// Keeps the low 32 bits and reads them as signed for the listener's 32-bit counters: 5000000000
// (0x12A05F200) gives 0x2A05F200 = 705032704, and 0xFFFFFFFF gives -1.
qint32 Bajos32(qint64 n) { return static_cast<qint32>(static_cast<quint32>(n & 0xFFFFFFFF)); }

} // namespace

void ThttpRTC::BorrarMasTarde::operator()(QSslSocket *socket) const
{
    // The socket may be in the middle of emitting a signal: it is deleted by the event loop.
    socket->disconnect();
    // disconnect has already removed every connection, so abort closes the socket at once without
    // running any handler of this class.
    socket->abort();
    socket->deleteLater();
}

ThttpRTC::ThttpRTC(QObject *padre) : QObject(padre), m_reloj(new QTimer(this)), m_pausa(new QTimer(this))
{
    m_reloj->setSingleShot(true);
    // Expiry in any phase ends the exchange as a time-out and is never retried.
    connect(m_reloj, &QTimer::timeout, this,
            [this] { Fallar(QStringLiteral("0"), kSinConexion, Causa::TiempoAgotado); });
    m_pausa->setSingleShot(true);
    connect(m_pausa, &QTimer::timeout, this, [this] {
        // Only an exchange still waiting to reconnect starts again; after Terminar the phase is
        // Inactiva, so a late pause does nothing.
        if (m_fase == Fase::Conectando && !m_socket)
            Proteger([this] { Empezar(); });
    });
}

// Cancelar quits the loop Post is waiting in; Post then finds its QPointer cleared and returns
// without touching members.
ThttpRTC::~ThttpRTC() { Cancelar(); }

void ThttpRTC::AsignarOyente(std::shared_ptr<IhttpGrafico> oyente) { m_oyente = std::move(oyente); }

void ThttpRTC::AsignarProxy(const QString &direccion, const QString &usuario, const QString &clave)
{
    m_proxyDireccion = direccion;
    m_proxyUsuario = usuario;
    m_proxyClave = clave;
}

void ThttpRTC::UsarSSL(bool activo) { m_ssl = activo; }

void ThttpRTC::AsignarTiempoRecepcion(int segundos)
{
    // Values of 0 or below are ignored, and large values clamp instead of overflowing: 30 gives
    // 30000, while 3000000 exceeds INT_MAX / 1000 (2147483) and gives INT_MAX.
    if (segundos > 0)
        m_tiempos.recepcionMs = segundos > INT_MAX / 1000 ? INT_MAX : segundos * 1000;
}

void ThttpRTC::AsignarTiempos(const TiemposHttp &tiempos) { m_tiempos = tiempos; }

void ThttpRTC::AsignarAutoridadesAdicionales(const QList<QSslCertificate> &autoridades)
{
    QMutexLocker cierre(&g_mutexAutoridades);
    // This affects every instance from its next connection attempt, because Empezar reads the list
    // each time.
    g_autoridades = autoridades;
}

QString ThttpRTC::TextoEstado(int codigo)
{
    // Only these eight codes have a text; any other status, 200 included, gives an empty string,
    // so a failure with status 418 has no message.
    switch (codigo) {
    case 400: return QStringLiteral("Petición erronea");
    case 401: return QStringLiteral("Es necesario autentificarse");
    case 403: return QStringLiteral("Acceso no permitido");
    case 404: return QStringLiteral("No se ha encontrado la dirección indicada");
    case 407: return QStringLiteral("Es necesario autentificarse con el servidor proxy");
    case 500: return QStringLiteral("Error interno en el servidor");
    case 502: return QStringLiteral("No se ha encontrado la dirección indicada (gateway o proxy)");
    case 503: return QStringLiteral("Servicio no disponible");
    default: return {};
    }
}

bool ThttpRTC::Post(const QString &servidor, const QString &puerto, QByteArray &respuesta,
                    const QStringList &parametros, const QString &ruta)
{
    // The output is cleared first, so it is empty on every false return, including the reentrant
    // one.
    respuesta.clear();
    if (m_fase != Fase::Inactiva) {
        // Reached again from the event loop while an exchange runs: that exchange keeps its state.
        qWarning("ThttpRTC::Post: ya hay un envío en curso");
        return false;
    }
    // The outcome of an earlier Post never leaks into this one.
    m_conError = false;
    m_codigoEstado.clear();
    m_mensajeError.clear();
    m_respuesta.reset();
    m_erroresSsl.clear();
    m_etapaFinal = Etapa::Preparacion;
    m_causaFinal = Causa::Ninguna;
    // Empezar increments this, so the first attempt makes it 1.
    m_intentos = 0;

    try {
        // These steps may throw before m_fase leaves Inactiva; the catch then records the stage as
        // Preparacion with cause Otra.
        m_destino = InterpretarDestino(servidor, puerto, m_ssl);
        m_proxy = InterpretarProxy(m_proxyDireccion, m_proxyUsuario, m_proxyClave);
        const QByteArray cuerpo = CuerpoFormulario(parametros);
        // PeticionPost gets the proxy only for plain HTTP; with HTTPS the request travels inside
        // the tunnel that AlConectar opens.
        m_peticion = PeticionPost(m_destino, ruta, cuerpo, m_proxy && !m_ssl ? &*m_proxy : nullptr);
        if (m_proxy && m_ssl)
            AutorizacionProxy(*m_proxy); // the credentials must be writable before connecting
        Empezar();
    } catch (const std::exception &e) {
        // The program's own error gives its mensaje() text; any other std::exception gives what()
        // decoded from the local 8-bit encoding.
        const auto *propio = dynamic_cast<const ErrorVelmoran *>(&e);
        Fallar(QStringLiteral("0"), kPrefijoError + (propio ? propio->mensaje() : QString::fromLocal8Bit(e.what())));
    }

    // A failure inside Empezar has already set Inactiva, so no loop is entered; otherwise the loop
    // runs until Terminar calls quit.
    if (m_fase != Fase::Inactiva) {
        QPointer<ThttpRTC> vivo(this);
        QEventLoop bucle;
        // Lets Terminar, reached from any handler, quit this loop; it points into this stack frame
        // and is cleared before Post returns.
        m_bucle = &bucle;
        bucle.exec();
        if (!vivo)
            return false; // destroyed while waiting: nothing of it may be touched
        m_bucle = nullptr;
    }
    // The socket is released only after the loop has returned, and its deleter still defers the
    // deletion to the event loop.
    m_socket.reset();
    m_lector.reset();
    if (m_respuesta)
        respuesta = *m_respuesta;
    // True only for a complete answer with status 200; TerminarConRespuesta sets m_conError for
    // any other status.
    return !m_conError && m_respuesta.has_value();
}

void ThttpRTC::Cancelar()
{
    if (m_fase != Fase::Inactiva)
        Fallar(QStringLiteral("0"), kCancelado, Causa::Cancelada);
}

void ThttpRTC::Empezar()
{
    // Reconectar compares this with kReconexiones: attempts 1 and 2 may reconnect, the third (3 >
    // 2) may not, so there are at most three connections.
    ++m_intentos;
    // Certificate errors from an earlier attempt must not make AlErrorSocket treat this attempt as
    // a certificate failure.
    m_erroresSsl.clear();
    m_lector.reset();
    // Any previous socket goes to BorrarMasTarde.
    m_socket.reset(new QSslSocket);
    QSslSocket *s = m_socket.get();
    s->setProxy(QNetworkProxy::NoProxy); // the proxy, if any, is spoken to by this class itself

    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // ignoreSslErrors is never called, so any certificate error makes the handshake fail.
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> adicionales = AutoridadesAdicionales();
    // The CA list is replaced by the system set plus the extras only when extras exist; otherwise
    // the default configuration is kept.
    if (!adicionales.isEmpty())
        conf.setCaCertificates(QSslConfiguration::systemCaCertificates() + adicionales);
    s->setSslConfiguration(conf);

    connect(s, &QAbstractSocket::connected, this, [this] { Proteger([this] { AlConectar(); }); });
    connect(s, &QSslSocket::encrypted, this, [this] { Proteger([this] { EmpezarEnvio(); }); });
    connect(s, &QIODevice::bytesWritten, this, [this](qint64 n) { Proteger([this, n] { AlEscribir(n); }); });
    connect(s, &QIODevice::readyRead, this, [this] { Proteger([this] { AlLeer(); }); });
    connect(s, &QAbstractSocket::disconnected, this, [this] { Proteger([this] { AlCerrar(); }); });
    connect(s, &QAbstractSocket::errorOccurred, this, [this] { Proteger([this] { AlErrorSocket(); }); });
    // sslErrors only records the errors; the failure itself reaches AlErrorSocket through
    // errorOccurred.
    connect(s, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errores) { m_erroresSsl += errores; });

    m_fase = Fase::Conectando;
    // m_reloj is not rearmed in Tunel or Cifrando, so this one time-out runs until EmpezarEnvio.
    Armar(m_tiempos.conexionMs);
    // Through a proxy the TCP connection always goes to the proxy, even for HTTPS, and TLS starts
    // later in AlLeer; direct HTTPS starts TLS at once and checks the certificate against the
    // destination's name.
    if (m_proxy)
        s->connectToHost(m_proxy->HostConexion(), m_proxy->puerto);
    else if (m_ssl)
        s->connectToHostEncrypted(m_destino.HostConexion(), m_destino.puerto, m_destino.HostConexion());
    else
        s->connectToHost(m_destino.HostConexion(), m_destino.puerto);
}

void ThttpRTC::AlConectar()
{
    // A connected signal in any other phase is ignored.
    if (m_fase != Fase::Conectando)
        return;
    if (m_proxy && m_ssl) {
        m_fase = Fase::Tunel;
        // bytesWritten for the tunnel request is ignored by AlEscribir, because the phase is
        // Tunel.
        m_lector = std::make_unique<LectorRespuestaHttp>(true);
        m_socket->write(PeticionConnect(m_destino, *m_proxy));
    } else if (!m_ssl) {
        EmpezarEnvio();
    }
    // Direct HTTPS: the request goes once the handshake is done (encrypted).
}

void ThttpRTC::EmpezarEnvio()
{
    // Reached from connected for plain HTTP (Conectando) or from encrypted for direct HTTPS
    // (Conectando) or a tunnel (Cifrando); any other phase means the exchange has ended or already
    // sent.
    if (m_fase != Fase::Conectando && m_fase != Fase::Cifrando)
        return;
    m_fase = Fase::Enviando;
    m_lector = std::make_unique<LectorRespuestaHttp>(false);
    m_enviados = 0;
    Armar(m_tiempos.envioMs);
    m_socket->write(m_peticion);
}

void ThttpRTC::AlEscribir(qint64 bytes)
{
    if (m_fase != Fase::Enviando)
        return; // the tunnel request is not part of the request's count
    m_enviados += bytes;
    // Each partial write rearms the send time-out, so it limits stalls rather than the whole
    // upload: 100 bytes written as 60 and then 40 rearm envioMs once, then switch to recepcionMs.
    const bool todo = m_enviados >= m_peticion.size();
    if (todo) {
        m_fase = Fase::Recibiendo;
        Armar(m_tiempos.recepcionMs);
    } else {
        Armar(m_tiempos.envioMs);
    }
    // Reports the running total, cut to 32 bits.
    Avisar([n = Bajos32(m_enviados)](IhttpGrafico &o) { o.enviarDatos(n); });
}

void ThttpRTC::AlLeer()
{
    // No reader exists during Conectando or Cifrando, so data arriving then is not parsed.
    if (m_fase == Fase::Inactiva || !m_lector)
        return;
    const QByteArray datos = m_socket->readAll();
    if (datos.isEmpty())
        return;
    if (m_fase == Fase::Tunel) {
        m_lector->Anadir(datos);
        if (!m_lector->Completa())
            return;
        // Any status from 200 to 299 opens the tunnel; any other ends the exchange with the
        // proxy's status and body, recorded as stage Tunel.
        if (m_lector->Estado() >= 200 && m_lector->Estado() < 300) {
            // The tunnel is open: the TLS handshake with the destination goes through it.
            m_fase = Fase::Cifrando;
            m_lector.reset();
            // The certificate name is checked against the destination, not against the proxy the
            // socket connected to.
            m_socket->setPeerVerifyName(m_destino.HostConexion());
            m_socket->startClientEncryption();
        } else {
            TerminarConRespuesta(); // the proxy's own answer (407, 502...)
        }
        return;
    }
    // Each chunk received while waiting rearms the receive time-out, so it limits silence rather
    // than total download time; data arriving in Enviando does not rearm it.
    if (m_fase == Fase::Recibiendo)
        Armar(m_tiempos.recepcionMs);
    m_lector->Anadir(datos);
    // Progress is reported only once the header is complete.
    if (m_lector->Completa())
        TerminarConRespuesta();
    else if (m_lector->CabeceraCompleta())
        AvisarRecepcion(false);
}

void ThttpRTC::AlCerrar()
{
    if (m_fase == Fase::Inactiva)
        return;
    // Data still buffered when the peer closes is parsed first; if it completes the answer, the
    // exchange is already over.
    if (m_lector && m_socket->bytesAvailable() > 0) {
        AlLeer();
        if (m_fase == Fase::Inactiva)
            return;
    }
    // With a full header and a reader reporting FinDeConexion, the close itself ends the answer,
    // and the body read so far is the result.
    if (m_lector && m_lector->CabeceraCompleta() && m_lector->FinDeConexion()) {
        TerminarConRespuesta();
        return;
    }
    // Reconectar accepts only phases before any request byte was written, so a close in Enviando
    // or Recibiendo fails as Cortada.
    if (Reconectar())
        return;
    Fallar(QStringLiteral("0"), kSinConexion, Causa::Cortada);
}

void ThttpRTC::AlErrorSocket()
{
    if (m_fase == Fase::Inactiva)
        return;
    // Read before any other step, while the socket still holds the error that raised the signal.
    const QAbstractSocket::SocketError error = m_socket->error();
    if (!m_erroresSsl.isEmpty() || error == QAbstractSocket::SslInvalidUserDataError) {
        Fallar(QStringLiteral("0"), MensajeCertificado(), Causa::Certificado); // trying again cannot help
        return;
    }
    // A handshake failure with no recorded certificate error is retried like a refused connection;
    // once the retries run out, it is reported as a certificate failure.
    if (error == QAbstractSocket::SslHandshakeFailedError) {
        if (!Reconectar())
            Fallar(QStringLiteral("0"), MensajeCertificado(), Causa::Certificado);
        return;
    }
    // The end of the connection may complete an answer framed by it.
    AlCerrar();
}

bool ThttpRTC::Reconectar()
{
    // Only while no byte of the request has been written: the tunnel request and the TLS
    // handshake carry nothing of it.
    const bool nadaEnviado = m_fase == Fase::Conectando || m_fase == Fase::Tunel || m_fase == Fase::Cifrando;
    if (!nadaEnviado || m_intentos > kReconexiones)
        return false;
    // The time-out stops for the pause, and Empezar rearms it; the socket is dropped now so its
    // later signals cannot reach the handlers.
    m_reloj->stop();
    m_socket.reset();
    m_lector.reset();
    m_fase = Fase::Conectando;
    m_pausa->start(kPausaReconexionMs);
    return true;
}

QString ThttpRTC::MensajeCertificado() const
{
    QString motivo;
    // The errors are scanned in order: the first of a named kind sets the text and stops the scan,
    // while unnamed kinds only set a generic text and the scan goes on, so [unnamed error,
    // CertificateExpired] reports expiry.
    for (const QSslError &e : m_erroresSsl) {
        switch (e.error()) {
        case QSslError::HostNameMismatch:
            motivo = QStringLiteral("el certificado del servidor no corresponde a «%1»").arg(m_destino.host);
            break;
        case QSslError::CertificateExpired: motivo = QStringLiteral("el certificado del servidor ha caducado"); break;
        case QSslError::CertificateNotYetValid:
            motivo = QStringLiteral("el certificado del servidor aún no es válido");
            break;
        case QSslError::CertificateRevoked:
            motivo = QStringLiteral("el certificado del servidor ha sido revocado");
            break;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
            motivo = QStringLiteral("el certificado del servidor no es de confianza");
            break;
        default:
            if (motivo.isEmpty())
                motivo = QStringLiteral("el certificado del servidor no es válido");
            continue;
        }
        break; // the first recognised fault names the cause
    }
    QString mensaje = QStringLiteral("No se ha podido establecer una conexión segura con el servidor");
    // With no recorded errors (SslInvalidUserDataError or a bare handshake failure) the message
    // has no reason part.
    if (!motivo.isEmpty())
        mensaje += QStringLiteral(": ") + motivo;
    return mensaje + u'.';
}

void ThttpRTC::TerminarConRespuesta()
{
    m_respuesta = m_lector->Cuerpo();
    const int estado = m_lector->Estado();
    // Only 200 is success; a 204 or any other status keeps its body but sets the error code.
    if (estado != 200) {
        m_codigoEstado = QString::number(estado);
        m_mensajeError = TextoEstado(estado);
        m_conError = true;
    }
    const qint32 recibidos = Bajos32(m_lector->Cuerpo().size());
    // A negative announced length is reported as 0.
    const qint32 longitud = Bajos32(qMax<qint64>(0, m_lector->LongitudAnunciada()));
    // Must come before Terminar, because it reads m_fase, which Terminar sets to Inactiva.
    AnotarFin(Causa::Respuesta);
    Terminar();
    // The listener hears only after the exchange has stopped, and always with completo true.
    Avisar([recibidos, longitud](IhttpGrafico &o) { o.recibirDatos(recibidos, longitud, true); });
}

void ThttpRTC::AvisarRecepcion(bool completo)
{
    const qint32 recibidos = Bajos32(m_lector->Cuerpo().size());
    const qint32 longitud = Bajos32(qMax<qint64>(0, m_lector->LongitudAnunciada()));
    Avisar([=](IhttpGrafico &o) { o.recibirDatos(recibidos, longitud, completo); });
}

void ThttpRTC::AnotarFin(Causa causa)
{
    m_causaFinal = causa;
    // Inactiva here means the exchange had not yet started connecting.
    switch (m_fase) {
    case Fase::Inactiva: m_etapaFinal = Etapa::Preparacion; break;
    case Fase::Conectando: m_etapaFinal = Etapa::Conexion; break;
    case Fase::Tunel: m_etapaFinal = Etapa::Tunel; break;
    case Fase::Cifrando: m_etapaFinal = Etapa::Cifrado; break;
    case Fase::Enviando: m_etapaFinal = Etapa::Envio; break;
    case Fase::Recibiendo: m_etapaFinal = Etapa::Espera; break;
    }
}

void ThttpRTC::Fallar(const QString &codigo, const QString &mensaje, Causa causa)
{
    // Before Terminar, for the same reason as in TerminarConRespuesta: the stage comes from
    // m_fase.
    AnotarFin(causa);
    m_conError = true;
    m_codigoEstado = codigo;
    m_mensajeError = mensaje;
    Terminar();
}

void ThttpRTC::Terminar()
{
    // Every handler checks the phase, so setting Inactiva first makes any late signal do nothing.
    m_fase = Fase::Inactiva;
    m_reloj->stop();
    m_pausa->stop();
    if (m_socket) {
        // Removes only this object's connections; abort then closes without running the handlers.
        m_socket->disconnect(this);
        m_socket->abort(); // the connection is never used for another request
    }
    // m_bucle is null when Terminar runs inside Post before the loop starts, and Post then skips
    // waiting.
    if (m_bucle)
        m_bucle->quit();
}

// Restarting replaces any pending time-out; a negative setting becomes 0 and fires on the next
// pass of the event loop.
void ThttpRTC::Armar(int ms) { m_reloj->start(qMax(0, ms)); }

void ThttpRTC::Avisar(const std::function<void(IhttpGrafico &)> &llamada)
{
    if (!m_oyente)
        return;
    // The copy keeps the listener alive for a queued call even if AsignarOyente replaces it in the
    // meantime.
    std::shared_ptr<IhttpGrafico> oyente = m_oyente;
    QCoreApplication *app = QCoreApplication::instance();
    // On the application's thread, or with no application object, the call runs at once; from any
    // other thread it is queued to the application's thread.
    if (!app || QThread::currentThread() == app->thread())
        llamada(*oyente);
    else
        QMetaObject::invokeMethod(
            app, [oyente, llamada] { llamada(*oyente); }, Qt::QueuedConnection);
}

void ThttpRTC::Proteger(const std::function<void()> &paso)
{
    // Signal handlers must not let an exception escape into the event loop.
    try {
        paso();
    } catch (const ErrorVelmoran &e) {
        Fallar(QStringLiteral("0"), kPrefijoError + e.mensaje());
    } catch (const std::exception &e) {
        Fallar(QStringLiteral("0"), kPrefijoError + QString::fromLocal8Bit(e.what()));
    }
}
