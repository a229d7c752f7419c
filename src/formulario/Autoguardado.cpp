#include "Autoguardado.h"

#include "ArchivoSolicitud.h"

#include "common/Error.h"
#include "common/Mensajes.h"

#include <QDir>

#include <mutex>

// Shared with the writing thread. The lock is held while a copy is written or deleted, so a
// deletion never comes before a write handed out earlier, and writes numbered up to `anuladas`
// are dropped.
struct Autoguardado::Escrituras {
    std::mutex cerrojo;
    quint64 anuladas = 0;
};

Autoguardado::Autoguardado(FormModel &modelo, std::function<ArchivoSolicitud &()> archivo, const QString &fichero,
                           const QByteArray &textoBase, QObject *parent)
    : QObject(parent), m_modelo(modelo), m_archivo(std::move(archivo)), m_fichero(fichero), m_editor(EditorPropio()),
      m_copia(RutaRecuperacion(fichero, m_editor)), m_viva(RutaBloqueoCopia(m_copia)), m_base(textoBase),
      m_huellaBase(textoBase.isEmpty() ? QByteArray() : HuellaTexto(textoBase)),
      m_escrituras(std::make_shared<Escrituras>())
{
    try {
        QDir().mkpath(CarpetaRecuperacion());
        if (m_viva.Tomar().resultado == Bloqueo::Resultado::Tomado)
            Refrescos().Anadir(m_viva.Ruta());
    } catch (const ErrorVelmoran &e) {
        m_ultimoError = e.mensaje(); // the copy's own write says the same when it comes to it
    }
    m_hilo.setMaxThreadCount(1);
    m_espera.setSingleShot(true);
    m_maximo.setSingleShot(true);
    EstablecerEsperas(kEsperaAutoguardadoMs, kMaximoAutoguardadoMs);
    connect(&m_espera, &QTimer::timeout, this, &Autoguardado::GuardarEnSegundoPlano);
    connect(&m_maximo, &QTimer::timeout, this, &Autoguardado::GuardarEnSegundoPlano);
    connect(&m_modelo, &FormModel::Cambio, this, &Autoguardado::Cambio);
}

Autoguardado::~Autoguardado()
{
    EsperarEscritura();
    if (m_viva.Tomado())
        Refrescos().Quitar(m_viva.Ruta());
    // m_viva goes with this object: the copy, if any is left, belongs to nobody running now.
}

void Autoguardado::EstablecerEsperas(int esperaMs, int maximoMs)
{
    m_espera.setInterval(esperaMs);
    m_maximo.setInterval(maximoMs);
}

void Autoguardado::Cambio(const QString &, Aspecto aspecto)
{
    // Only what the application file keeps; layout, colours and states are the editor's own.
    switch (aspecto) {
    case Aspecto::Texto:
    case Aspecto::Marcado:
    case Aspecto::Indice:
    case Aspecto::Celdas:
    case Aspecto::Posicion: break;
    default: return;
    }
    m_espera.start(); // restarts while typing goes on
    if (!m_maximo.isActive())
        m_maximo.start(); // but never waits longer than this since the first change not kept
}

void Autoguardado::EsperarEscritura() { m_hilo.waitForDone(); }

void Autoguardado::Eliminar()
{
    std::lock_guard<std::mutex> cerrojo(m_escrituras->cerrojo);
    m_escrituras->anuladas = m_numero;
    m_ultimoEscrito.clear();
    BorrarRecuperacion(m_copia);
}

void Autoguardado::GuardarAhora()
{
    m_espera.stop();
    m_maximo.stop();
    const QByteArray texto = m_archivo().Generar(m_modelo);
    if (!m_base.isEmpty() && m_archivo().Iguales(m_base, texto)) {
        Eliminar(); // back to what the file holds
        return;
    }
    std::lock_guard<std::mutex> cerrojo(m_escrituras->cerrojo);
    m_escrituras->anuladas = m_numero; // this copy is newer than any pending one
    EscribirRecuperacion({m_fichero, m_huellaBase, texto, {}, {}, m_editor});
    m_ultimoEscrito = texto;
}

void Autoguardado::GuardarEnSegundoPlano()
{
    m_espera.stop();
    m_maximo.stop();
    QByteArray texto;
    try {
        texto = m_archivo().Generar(m_modelo);
        if (!m_base.isEmpty() && m_archivo().Iguales(m_base, texto)) {
            Eliminar(); // back to what the file holds
            return;
        }
    } catch (const ErrorVelmoran &e) {
        // A value that cannot be stored yet (a date half typed): the field's own check tells the
        // user; the previous copy stays and the next change tries again. A copy that cannot be
        // deleted is harmless: at the next start a copy its file holds is dropped.
        m_ultimoError = e.mensaje();
        return;
    }
    if (texto == m_ultimoEscrito)
        return;
    m_ultimoEscrito = texto;
    const quint64 numero = ++m_numero;
    m_hilo.start([this, escrituras = m_escrituras, numero,
                  copia = CopiaRecuperacion{m_fichero, m_huellaBase, texto, {}, {}, m_editor}]() {
        std::lock_guard<std::mutex> cerrojo(escrituras->cerrojo);
        if (numero <= escrituras->anuladas)
            return; // saved or superseded meanwhile
        // The answer goes back to the interface's thread; this object outlives the task (its
        // destructor waits for it), and Qt drops the call if the object is gone by then.
        try {
            EscribirRecuperacion(copia);
            QMetaObject::invokeMethod(this, &Autoguardado::Escrita, Qt::QueuedConnection);
        } catch (const ErrorVelmoran &e) {
            QMetaObject::invokeMethod(
                this, [this, m = e.mensaje()]() { Fallo(m); }, Qt::QueuedConnection);
        }
    });
}

void Autoguardado::Escrita()
{
    m_ultimoError.clear();
    m_avisado = false;
}

void Autoguardado::Fallo(const QString &mensaje)
{
    m_ultimoEscrito.clear(); // the next change writes again
    m_ultimoError = mensaje;
    if (!m_avisado) {
        m_avisado = true; // said once, until a copy is written again
        MostrarMensaje(mensaje, kMensajeAdvertencia);
    }
}

void Autoguardado::Guardado(const QByteArray &textoBase)
{
    m_espera.stop();
    m_maximo.stop();
    m_base = textoBase;
    m_huellaBase = textoBase.isEmpty() ? QByteArray() : HuellaTexto(textoBase);
    try {
        Eliminar();
    } catch (const ErrorVelmoran &e) {
        // Harmless: a copy that equals its file is dropped at the next start. Still said.
        MostrarMensaje(e.mensaje(), kMensajeAdvertencia);
    }
}

void Autoguardado::Descartar() { Guardado(m_base); }
