#pragma once
// Keeps the recovery copy (Recuperacion.h) of a form being edited. Every change of a value of the
// model restarts a short wait (kEsperaAutoguardadoMs); when it runs out, or at the latest
// kMaximoAutoguardadoMs after the first change not yet kept, the text the editor would save is
// built on the interface's thread and, when it differs from the file's, encrypted and written as
// the copy on a thread of its own, so typing never waits for the disk. Copies are written in
// order, one at a time.
//
// The copy is this editor's own (RutaRecuperacion with EditorPropio): from construction to
// destruction this object holds the copy's lock (RutaBloqueoCopia), refreshed off this thread
// (common/Bloqueo.h, Refrescos), so no other instance takes the copy for a crash leftover. A lock
// that cannot be created is not fatal: UltimoError says so and the copy is still written.
//
// A save (Guardado) or a close without changes (Descartar) removes the copy; a write still
// pending then is dropped. A copy that cannot be written is reported once (MostrarMensaje) until
// one is written again; the previous copy then stays intact. Destroying this object waits for a
// pending write, keeps the copy as it is and releases its lock: the copy is then offered at the
// next start (Recuperacion.h, OfrecerCopiasAbandonadas).
#include "FormModel.h"
#include "Recuperacion.h"

#include "common/Bloqueo.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

class ArchivoSolicitud;

inline constexpr int kEsperaAutoguardadoMs = 3000;
inline constexpr int kMaximoAutoguardadoMs = 30000;

class Autoguardado : public QObject {
    Q_OBJECT
public:
    // `archivo` answers the application file of the editor when asked (it may be replaced);
    // `textoBase` is the text the file holds now (empty when there is no file yet).
    Autoguardado(FormModel &modelo, std::function<ArchivoSolicitud &()> archivo, const QString &fichero,
                 const QByteArray &textoBase, QObject *parent = nullptr);
    ~Autoguardado() override;

    // The two waits, for tests.
    void EstablecerEsperas(int esperaMs, int maximoMs);

    // What the waits run: builds the text here and hands the write to the writing thread.
    // Raises nothing (failures are reported as said above).
    void GuardarEnSegundoPlano();
    // Builds the text and writes or removes the copy now, on this thread. Raises ErrorVelmoran
    // when the text cannot be built or the copy cannot be written or removed; the previous copy
    // then stays.
    void GuardarAhora();
    // Waits until the copies handed to the writing thread are written.
    void EsperarEscritura();
    // The file now holds `textoBase`: the copy goes and the waits stop. A copy that cannot be
    // deleted is reported (MostrarMensaje); raises nothing.
    void Guardado(const QByteArray &textoBase);
    // The changes are given up (closed without saving them): the copy goes, as in Guardado.
    void Descartar();

    bool Pendiente() const { return m_espera.isActive(); }
    // Where this editor's copy is written (it may not exist).
    const QString &Copia() const { return m_copia; }
    QString UltimoError() const { return m_ultimoError; }

private:
    struct Escrituras;
    void Cambio(const QString &nombre, Aspecto aspecto);
    void Eliminar(); // drops pending writes and deletes the copy; raises ErrorVelmoran
    void Fallo(const QString &mensaje);
    void Escrita();

    FormModel &m_modelo;
    std::function<ArchivoSolicitud &()> m_archivo;
    QString m_fichero;
    QString m_editor, m_copia;
    Bloqueo m_viva; // the copy's lock: this editor runs
    QByteArray m_base, m_huellaBase;
    QByteArray m_ultimoEscrito; // the text of the last copy handed out, to skip rewriting it
    QTimer m_espera, m_maximo;
    QThreadPool m_hilo; // one thread: copies are written in order
    std::shared_ptr<Escrituras> m_escrituras;
    quint64 m_numero = 0; // of the last write handed out
    QString m_ultimoError;
    bool m_avisado = false;
};
