/*
 * Starts the bundled service as a child process with a private temporary folder for its record,
 * learns its port from what it prints, and stops it in the destructor. Puerto is zero until
 * Arrancar has succeeded. Ruta gives the request path that selects each of the rehearsal's
 * answers.
 */
#include "envio/ServicioEnsayo.h"

#include "common/Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

ServicioEnsayo::ServicioEnsayo(QString programa)
    : m_programa(programa.isEmpty()
                     ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmoran-servicio"))
                     : std::move(programa)),
      m_registro(QDir::tempPath() + QStringLiteral("/velmoran-ensayo-XXXXXX"))
{
}

ServicioEnsayo::~ServicioEnsayo()
{
    if (m_proceso.state() == QProcess::NotRunning)
        return;
    m_proceso.closeWriteChannel(); // the service ends when its input closes
    // The service gets three seconds to exit on its own, then is killed and waited for again.
    if (!m_proceso.waitForFinished(3000)) {
        m_proceso.kill();
        m_proceso.waitForFinished(3000);
    }
}

QString ServicioEnsayo::Ruta(Respuesta respuesta)
{
    switch (respuesta) {
    case Respuesta::Aceptada: return QStringLiteral("/velmoran/ensayo");
    case Respuesta::Rechazada: return QStringLiteral("/velmoran/error");
    case Respuesta::Pagina: return QStringLiteral("/velmoran/pagina");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

void ServicioEnsayo::Arrancar()
{
    const QString sinServicio = QStringLiteral("No se ha podido arrancar el servicio de ensayo (%1): %2");
    if (!m_registro.isValid())
        throw ErrorVelmoran(sinServicio.arg(QDir::toNativeSeparators(m_programa),
                                            QStringLiteral("no se puede crear una carpeta temporal")));
    // Owner-only permissions, so other users cannot read the rehearsal's record of requests.
    QFile::setPermissions(m_registro.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
    m_proceso.start(m_programa,
                    {QStringLiteral("--vigilar-entrada"), QStringLiteral("--registro"), m_registro.path(),
                     QStringLiteral("--escenario"), QStringLiteral("ensayo")});
    if (!m_proceso.waitForStarted(10000))
        throw ErrorVelmoran(sinServicio.arg(QDir::toNativeSeparators(m_programa), m_proceso.errorString()));
    QByteArray salida;
    QDeadlineTimer limite(10000);
    // Polls in 100 ms steps, so the 10-second deadline and an early exit are checked between
    // reads; standard error then gives the reason for the failure.
    while (!salida.contains("listo\n")) {
        if (limite.hasExpired() || m_proceso.state() != QProcess::Running)
            throw ErrorVelmoran(sinServicio.arg(QDir::toNativeSeparators(m_programa),
                                                QString::fromLocal8Bit(m_proceso.readAllStandardError()).trimmed()));
        m_proceso.waitForReadyRead(100);
        salida += m_proceso.readAllStandardOutput();
    }
    for (const QByteArray &linea : salida.split('\n'))
        if (linea.startsWith("servicio http://"))
            m_puerto = static_cast<quint16>(linea.mid(linea.lastIndexOf(':') + 1).toUInt());
    if (m_puerto == 0)
        throw ErrorVelmoran(sinServicio.arg(QDir::toNativeSeparators(m_programa),
                                            QStringLiteral("no ha indicado en qué puerto escucha")));
}
