#pragma once
// Locks that several instances of the program share through the data root, on this computer or
// on others that reach the same folder: one editor per application file (RutaBloqueoSolicitud,
// "<file>.bloqueo" beside it), one submission at a time per application name, one marker of a
// running instance for its recovery copies.
//
// A lock is a small text file created exclusively (it fails when the file exists, also on a
// network folder), naming the user, the computer, the process, the instance and since when. Its
// owner refreshes it (the file's modification time) every kRefrescoBloqueoMs while it holds it,
// on a thread of its own (RefrescoBloqueos), so a slow folder never holds up typing. A lock is
// abandoned when its owner is gone: on this computer, its process no longer runs; from another
// computer, it was not refreshed for kCaducidadBloqueoMs. Nobody takes an abandoned lock without
// being told (Bloqueo::Tomar answers Abandonado; TomarAbandonado takes it on purpose).
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

inline constexpr int kRefrescoBloqueoMs = 60 * 1000;
inline constexpr qint64 kCaducidadBloqueoMs = 5 * 60 * 1000;

// Who holds a lock, as its file says.
struct TitularBloqueo {
    QString usuario;
    QString equipo; // the computer's name
    qint64 proceso = 0;
    QString instancia; // this run of the program (IdentidadPropia().instancia)
    QDateTime desde; // when it was taken (UTC)
    QDateTime refresco; // the file's last refresh (its modification time)
};

// This run of the program: user, computer, process and a random instance name. Raises nothing.
const TitularBloqueo &IdentidadPropia();

// The lock of an application file: "<file>.bloqueo" beside it.
QString RutaBloqueoSolicitud(const QString &fichero);

// The lock at `ruta`, or an empty holder (instancia empty) when the file is missing. A file that
// cannot be read or understood (being written right now, or damaged) answers a holder whose names
// are empty but whose refresco is the file's time. Raises nothing.
TitularBloqueo LeerBloqueo(const QString &ruta);

// Whether the holder is gone: its process no longer runs on this computer, or it was not
// refreshed for kCaducidadBloqueoMs at `ahora`. Raises nothing.
bool BloqueoAbandonado(const TitularBloqueo &titular, const QDateTime &ahora = QDateTime::currentDateTimeUtc());

// "La solicitud «X» la tiene abierta <usuario> en <equipo> desde las HH:MM." for `nombre`.
QString MensajeSolicitudOcupada(const QString &nombre, const TitularBloqueo &titular);
// "<usuario> en <equipo>", or "otra persona" when the file did not say.
QString QuienTieneBloqueo(const TitularBloqueo &titular);

// One lock held by this instance. Destroying it releases it.
class Bloqueo {
public:
    explicit Bloqueo(QString ruta);
    ~Bloqueo();
    Bloqueo(const Bloqueo &) = delete;
    Bloqueo &operator=(const Bloqueo &) = delete;

    enum class Resultado { Tomado, Ocupado, Abandonado };
    struct Intento {
        Resultado resultado = Resultado::Ocupado;
        TitularBloqueo titular; // the holder found (Ocupado, Abandonado)
    };
    // Takes the lock when nobody holds it. Answers Ocupado or Abandonado with the holder found,
    // holding nothing then. Raises ErrorVelmoran "No se puede crear el bloqueo <file>. <reason>"
    // when the folder does not allow it.
    Intento Tomar();
    // Takes over the abandoned lock `visto` (as Tomar answered it): set aside, then taken anew.
    // Answers Ocupado when somebody else took it meanwhile (holding nothing then). Raises as Tomar.
    Intento TomarAbandonado(const TitularBloqueo &visto);
    // Removes the lock file if it is still this one's. Raises nothing.
    void Liberar();

    bool Tomado() const { return m_tomado; }
    const QString &Ruta() const { return m_ruta; }
    // Whether the file still names this instance (reads it). Raises nothing.
    bool Vigente() const;
    // Sets the file's modification time to now when it is still this one's; answers whether it
    // is. Safe on any thread. Raises nothing.
    static bool Refrescar(const QString &ruta, const QString &instancia);

private:
    QString m_ruta;
    bool m_tomado = false;
};

// Refreshes every lock it is given on a thread of its own, every kRefrescoBloqueoMs; the
// interface's thread only starts a task (skipped while the previous one runs) and never waits,
// except when this object is destroyed. One per instance is enough (Refrescos()).
class RefrescoBloqueos : public QObject {
    Q_OBJECT
public:
    explicit RefrescoBloqueos(int intervaloMs = kRefrescoBloqueoMs, QObject *parent = nullptr);
    ~RefrescoBloqueos() override;
    void Anadir(const QString &ruta);
    void Quitar(const QString &ruta);
    // A lock found no longer this instance's at a refresh (somebody took it over).
    bool Perdido(const QString &ruta) const;

private:
    void Refrescar();
    struct Estado;
    std::shared_ptr<Estado> m_estado;
    QTimer m_temporizador;
    QThreadPool m_hilo;
};

// The instance's refresher, created on first use on the interface's thread.
RefrescoBloqueos &Refrescos();
