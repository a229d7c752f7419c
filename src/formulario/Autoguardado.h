#pragma once
// Keeps the recovery copy (Recuperacion.h) of a form being edited. Every change of the model
// restarts a short wait (kEsperaAutoguardadoMs); when it runs out, or at the latest
// kMaximoAutoguardadoMs after the first change not yet kept, the text the editor would save is
// built and, when it differs from the file's, written as the copy. Typing never waits for it: it
// runs from timers of the event loop, after typing pauses.
//
// A save (Guardado) or a close without changes (Descartar) removes the copy. A copy that cannot
// be written is reported once (MostrarMensaje) until one is written again; the previous copy then
// stays intact. Destroying this object keeps the copy as it is.
#include "FormModel.h"
#include "Recuperacion.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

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

    // The two waits, for tests.
    void EstablecerEsperas(int esperaMs, int maximoMs);

    // Builds the text now and writes or removes the copy. Raises ErrorVelmoran when the text
    // cannot be built or the copy cannot be written or removed; the previous copy stays.
    void GuardarAhora();
    // The file now holds `textoBase`: the copy goes and the waits stop. A copy that cannot be
    // deleted is reported (MostrarMensaje); raises nothing.
    void Guardado(const QByteArray &textoBase);
    // The changes are given up (closed without saving them): the copy goes, as in Guardado.
    void Descartar();

    bool Pendiente() const { return m_espera.isActive(); }
    QString UltimoError() const { return m_ultimoError; }

private:
    void Cambio(const QString &nombre, Aspecto aspecto);
    void AlVencer();
    void Guardar(const QByteArray &texto);

    FormModel &m_modelo;
    std::function<ArchivoSolicitud &()> m_archivo;
    QString m_fichero;
    QByteArray m_base, m_huellaBase;
    QByteArray m_ultimoEscrito; // the text of the copy on disk, to skip rewriting it
    QTimer m_espera, m_maximo;
    QString m_ultimoError;
    bool m_avisado = false;
};
