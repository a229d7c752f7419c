/*
 * Implements file-based locks. A lock file holds a header line followed by key=value lines naming
 * its holder. Tomar creates the file exclusively; when the file already exists, LeerBloqueo parses
 * it and BloqueoAbandonado chooses between Ocupado and Abandonado. TomarAbandonado renames an
 * abandoned file aside before creating it anew. Liberar and Vigente compare the instance named in
 * the file with this run's instance. RefrescoBloqueos shares an Estado (paths, lost paths,
 * in-progress flag) guarded by a mutex. Its timer starts at most one task at a time on a
 * single-thread pool, and that task touches each file's modification time and marks the locks no
 * longer owned.
 */
#include "Bloqueo.h"

#include "Error.h"
#include "MotivoArchivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

namespace {

constexpr char kCabecera[] = "velmoran-bloqueo 1";

QString Usuario()
{
    // Returns the first non-empty variable in this order, or "desconocido" when none is set.
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString valor = qEnvironmentVariable(variable);
        if (!valor.isEmpty())
            return valor;
    }
    return QStringLiteral("desconocido");
}

QByteArray Contenido(const TitularBloqueo &t)
{
    // The header comes first; LeerBloqueo returns an empty holder for any file whose first line
    // differs.
    QByteArray texto = kCabecera;
    texto += "\nusuario=" + t.usuario.toUtf8() + "\nequipo=" + t.equipo.toUtf8()
        + "\nproceso=" + QByteArray::number(t.proceso) + "\ninstancia=" + t.instancia.toUtf8()
        + "\ndesde=" + t.desde.toString(Qt::ISODate).toUtf8() + '\n';
    return texto;
}

// Whether the process runs on this computer; true when it cannot be told.
bool ProcesoVivo(qint64 proceso)
{
    // With no /proc/self there is no process table to consult, so the process counts as alive and
    // only the lock's age decides.
    if (!QFileInfo::exists(QStringLiteral("/proc/self")))
        return true; // no way to tell here: only the age of the lock counts
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(proceso));
}

} // namespace

const TitularBloqueo &IdentidadPropia()
{
    // Built once per process. The instance is 64 random bits in hex, which tells apart two runs
    // that share a process number. Tomar replaces desde with the moment it takes each lock.
    static const TitularBloqueo propia = [] {
        TitularBloqueo t;
        t.usuario = Usuario();
        t.equipo = QSysInfo::machineHostName();
        t.proceso = QCoreApplication::applicationPid();
        t.instancia = QString::number(QRandomGenerator::system()->generate64(), 16);
        t.desde = QDateTime::currentDateTimeUtc();
        return t;
    }();
    return propia;
}

QString RutaBloqueoSolicitud(const QString &fichero) { return fichero + QStringLiteral(".bloqueo"); }

TitularBloqueo LeerBloqueo(const QString &ruta)
{
    TitularBloqueo t;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    t.refresco = QFileInfo(ruta).lastModified().toUTC();
    // Only the first 4096 bytes are read and split into lines.
    const QList<QByteArray> lineas = f.read(4096).split('\n');
    if (lineas.isEmpty() || lineas.first() != kCabecera)
        return t;
    // Fields go into a copy; without an instancia line the copy is dropped and only the file's
    // time is kept.
    TitularBloqueo leido = t;
    // The header has no '=' and is skipped, unknown keys are ignored, and a repeated key keeps its
    // last value.
    for (const QByteArray &linea : lineas) {
        const qsizetype igual = linea.indexOf('=');
        if (igual < 0)
            continue;
        const QByteArray clave = linea.left(igual);
        const QString valor = QString::fromUtf8(linea.mid(igual + 1));
        if (clave == "usuario")
            leido.usuario = valor;
        else if (clave == "equipo")
            leido.equipo = valor;
        else if (clave == "proceso")
            leido.proceso = valor.toLongLong();
        else if (clave == "instancia")
            leido.instancia = valor;
        else if (clave == "desde")
            leido.desde = QDateTime::fromString(valor, Qt::ISODate);
    }
    return leido.instancia.isEmpty() ? t : leido;
}

bool BloqueoAbandonado(const TitularBloqueo &t, const QDateTime &ahora)
{
    const TitularBloqueo &yo = IdentidadPropia();
    if (!t.instancia.isEmpty() && t.equipo == yo.equipo) {
        // Same computer and same process number: a different instance means this run reused the
        // number of a finished one, and an equal instance is this run's own lock, which is not
        // abandoned.
        if (t.proceso == yo.proceso)
            return t.instancia != yo.instancia; // left by an earlier run under the same number
        if (!ProcesoVivo(t.proceso))
            return true;
    }
    // Another computer, or a file that does not say: only its age tells.
    return !t.refresco.isValid() || t.refresco.msecsTo(ahora) > kCaducidadBloqueoMs;
}

QString QuienTieneBloqueo(const TitularBloqueo &t)
{
    if (t.usuario.isEmpty() && t.equipo.isEmpty())
        return QStringLiteral("otra persona");
    return QStringLiteral("%1 en %2").arg(t.usuario, t.equipo);
}

QString MensajeSolicitudOcupada(const QString &nombre, const TitularBloqueo &t)
{
    // Shows the taking time, or the last refresh when the file did not say, or "--:--" when
    // neither is known.
    const QDateTime desde = t.desde.isValid() ? t.desde : t.refresco;
    const QString hora
        = desde.isValid() ? desde.toLocalTime().toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
    return QStringLiteral("La solicitud «%1» la tiene abierta %2 desde las %3.")
        .arg(nombre, QuienTieneBloqueo(t), hora);
}

Bloqueo::Bloqueo(QString ruta) : m_ruta(std::move(ruta)) { }

Bloqueo::~Bloqueo() { Liberar(); }

Bloqueo::Intento Bloqueo::Tomar()
{
    // Already held: answers Tomado without touching the file.
    if (m_tomado)
        return {Resultado::Tomado, IdentidadPropia()};
    QFile f(m_ruta);
    BorrarErrorSistema();
    // NewOnly fails when the file exists, so only one creator can succeed.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const int error = ErrorSistema();
        TitularBloqueo yo = IdentidadPropia();
        yo.desde = QDateTime::currentDateTimeUtc();
        const QByteArray texto = Contenido(yo);
        if (f.write(texto) != texto.size() || !f.flush()) {
            const QString motivo = MotivoErrorArchivo(error, OperacionArchivo::Escribir, f.errorString());
            f.close();
            // A half-written lock is removed so it does not block others.
            f.remove();
            throw ErrorVelmoran(
                QStringLiteral("No se puede crear el bloqueo %1. %2").arg(QDir::toNativeSeparators(m_ruta), motivo));
        }
        f.close();
        m_tomado = true;
        return {Resultado::Tomado, yo};
    }
    const int error = ErrorSistema();
    // The open failed but no file exists, so the folder itself refused; otherwise the existing
    // file's holder is reported.
    if (!QFileInfo::exists(m_ruta))
        throw ErrorVelmoran(QStringLiteral("No se puede crear el bloqueo %1. %2")
                                .arg(QDir::toNativeSeparators(m_ruta),
                                     MotivoErrorArchivo(error, OperacionArchivo::Escribir, f.errorString())));
    const TitularBloqueo titular = LeerBloqueo(m_ruta);
    return {BloqueoAbandonado(titular) ? Resultado::Abandonado : Resultado::Ocupado, titular};
}

Bloqueo::Intento Bloqueo::TomarAbandonado(const TitularBloqueo &visto)
{
    // Set aside under a name of our own: of two instances taking it over, one renames it.
    const QString apartado = m_ruta + QStringLiteral(".") + IdentidadPropia().instancia;
    // Clears anything left under this instance's set-aside name by an earlier attempt.
    QFile::remove(apartado);
    // The rename fails when another instance moved the file first; Tomar below then decides.
    if (QFile::rename(m_ruta, apartado)) {
        const TitularBloqueo movido = LeerBloqueo(apartado);
        // The file was replaced or refreshed since `visto` was read, so it belongs to a live
        // holder.
        if (movido.instancia != visto.instancia || !BloqueoAbandonado(movido)) {
            // A fresh lock taken meanwhile: it goes back where it was.
            QFile::rename(apartado, m_ruta);
            return {Resultado::Ocupado, movido};
        }
        QFile::remove(apartado);
    }
    const Intento intento = Tomar();
    // Tomar may still meet a file created meanwhile; an Abandonado answer there is reported as
    // Ocupado rather than taken again.
    return intento.resultado == Resultado::Tomado ? intento : Intento{Resultado::Ocupado, intento.titular};
}

void Bloqueo::Liberar()
{
    if (!m_tomado)
        return;
    // The flag is cleared first; the file is removed only while it still names this instance, so a
    // lock taken over by another stays.
    m_tomado = false;
    if (LeerBloqueo(m_ruta).instancia == IdentidadPropia().instancia)
        QFile::remove(m_ruta);
}

bool Bloqueo::Vigente() const { return m_tomado && LeerBloqueo(m_ruta).instancia == IdentidadPropia().instancia; }

bool Bloqueo::Refrescar(const QString &ruta, const QString &instancia)
{
    // Ownership is checked first so another holder's lock is never refreshed.
    if (LeerBloqueo(ruta).instancia != instancia)
        return false;
    QFile f(ruta);
    // ExistingOnly: a removed lock is not recreated, and the false answer marks it lost.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    // The modification time is the refresh that LeerBloqueo reports as refresco.
    return f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

// Shared with the refreshing thread.
struct RefrescoBloqueos::Estado {
    QMutex cerrojo;
    QSet<QString> rutas, perdidos;
    std::atomic<bool> enCurso{false};
};

RefrescoBloqueos::RefrescoBloqueos(int intervaloMs, QObject *parent)
    : QObject(parent), m_estado(std::make_shared<Estado>())
{
    // One thread, so two refreshes never run at once.
    m_hilo.setMaxThreadCount(1);
    m_temporizador.setInterval(intervaloMs);
    connect(&m_temporizador, &QTimer::timeout, this, &RefrescoBloqueos::Refrescar);
}

// Waits for a running task; that task holds its own reference to Estado.
RefrescoBloqueos::~RefrescoBloqueos() { m_hilo.waitForDone(); }

void RefrescoBloqueos::Anadir(const QString &ruta)
{
    {
        const QMutexLocker cerrojo(&m_estado->cerrojo);
        m_estado->rutas.insert(ruta);
        // Adding a path again clears an earlier lost mark.
        m_estado->perdidos.remove(ruta);
    }
    // Started on the first Anadir; nothing here stops it.
    if (!m_temporizador.isActive())
        m_temporizador.start();
}

void RefrescoBloqueos::Quitar(const QString &ruta)
{
    const QMutexLocker cerrojo(&m_estado->cerrojo);
    m_estado->rutas.remove(ruta);
    m_estado->perdidos.remove(ruta);
}

bool RefrescoBloqueos::Perdido(const QString &ruta) const
{
    const QMutexLocker cerrojo(&m_estado->cerrojo);
    return m_estado->perdidos.contains(ruta);
}

void RefrescoBloqueos::Refrescar()
{
    // exchange returns the previous value: true means a task is still running, so this tick is
    // skipped.
    if (m_estado->enCurso.exchange(true))
        return; // the previous refresh is still waiting for the folder
    // The task captures the shared state and the instance string by value and never touches this
    // object.
    m_hilo.start([estado = m_estado, instancia = IdentidadPropia().instancia] {
        QSet<QString> rutas;
        {
            const QMutexLocker cerrojo(&estado->cerrojo);
            // Copied so the mutex is not held while the folder is being touched.
            rutas = estado->rutas;
        }
        for (const QString &ruta : std::as_const(rutas))
            if (!Bloqueo::Refrescar(ruta, instancia)) {
                const QMutexLocker cerrojo(&estado->cerrojo);
                // Checked again under the mutex: a path removed by Quitar during the refresh is
                // not marked lost.
                if (estado->rutas.contains(ruta))
                    estado->perdidos.insert(ruta);
            }
        estado->enCurso = false;
    });
}

RefrescoBloqueos &Refrescos()
{
    // Owned by the application object, so it stops before the event loop's objects go.
    static QPointer<RefrescoBloqueos> refrescos;
    if (!refrescos)
        refrescos = new RefrescoBloqueos(kRefrescoBloqueoMs, QCoreApplication::instance());
    return *refrescos;
}
