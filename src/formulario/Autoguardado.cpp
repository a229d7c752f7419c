#include "Autoguardado.h"

#include "ArchivoSolicitud.h"
#include "FormModel.h"

#include "common/Error.h"
#include "common/Mensajes.h"

Autoguardado::Autoguardado(FormModel &modelo, std::function<ArchivoSolicitud &()> archivo, const QString &fichero,
                           const QByteArray &textoBase, QObject *parent)
    : QObject(parent), m_modelo(modelo), m_archivo(std::move(archivo)), m_fichero(fichero), m_base(textoBase),
      m_huellaBase(textoBase.isEmpty() ? QByteArray() : HuellaTexto(textoBase))
{
    m_espera.setSingleShot(true);
    m_maximo.setSingleShot(true);
    EstablecerEsperas(kEsperaAutoguardadoMs, kMaximoAutoguardadoMs);
    connect(&m_espera, &QTimer::timeout, this, &Autoguardado::AlVencer);
    connect(&m_maximo, &QTimer::timeout, this, &Autoguardado::AlVencer);
    connect(&m_modelo, &FormModel::Cambio, this, &Autoguardado::Cambio);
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

void Autoguardado::GuardarAhora() { Guardar(m_archivo().Generar(m_modelo)); }

void Autoguardado::Guardar(const QByteArray &texto)
{
    m_espera.stop();
    m_maximo.stop();
    if (!m_base.isEmpty() && m_archivo().Iguales(m_base, texto)) {
        EliminarRecuperacion(m_fichero); // back to what the file holds
        m_ultimoEscrito.clear();
        return;
    }
    if (texto == m_ultimoEscrito)
        return;
    EscribirRecuperacion({m_fichero, m_huellaBase, texto, {}, {}});
    m_ultimoEscrito = texto;
}

void Autoguardado::AlVencer()
{
    QByteArray texto;
    try {
        texto = m_archivo().Generar(m_modelo);
    } catch (const ErrorVelmoran &e) {
        // A value that cannot be stored yet (a date half typed): the field's own check tells the
        // user; the previous copy stays and the next change tries again.
        m_ultimoError = e.mensaje();
        return;
    }
    try {
        Guardar(texto);
        m_ultimoError.clear();
        m_avisado = false;
    } catch (const ErrorVelmoran &e) {
        // A copy that cannot be written is reported once, until one is written again.
        m_ultimoError = e.mensaje();
        if (!m_avisado) {
            m_avisado = true;
            MostrarMensaje(e.mensaje(), kMensajeAdvertencia);
        }
    }
}

void Autoguardado::Guardado(const QByteArray &textoBase)
{
    m_espera.stop();
    m_maximo.stop();
    m_base = textoBase;
    m_huellaBase = textoBase.isEmpty() ? QByteArray() : HuellaTexto(textoBase);
    m_ultimoEscrito.clear();
    try {
        EliminarRecuperacion(m_fichero);
    } catch (const ErrorVelmoran &e) {
        // Harmless: a copy that equals its file is dropped at the next start. Still said.
        MostrarMensaje(e.mensaje(), kMensajeAdvertencia);
    }
}

void Autoguardado::Descartar() { Guardado(m_base); }
