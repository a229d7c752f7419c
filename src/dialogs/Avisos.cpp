/*
 * Keeps the process-wide switch and the presenter as function-local statics that are created on
 * first use. MostrarAvisosTemporal swaps the switch atomically and puts the old value back in its
 * destructor. Avisar reads the switch, then calls a copy of the presenter or falls back to
 * qWarning.
 */
#include "Avisos.h"

#include <QDebug>

#include <atomic>

namespace {
std::atomic<bool> &Interruptor()
{
    static std::atomic<bool> mostrar{true};
    return mostrar;
}

PresentadorAvisos &Presentador()
{
    static PresentadorAvisos presentador;
    return presentador;
}
}

bool MostrarAvisos() { return Interruptor().load(); }

void EstablecerMostrarAvisos(bool mostrar) { Interruptor().store(mostrar); }

MostrarAvisosTemporal::MostrarAvisosTemporal(bool mostrar)
    : m_anterior(Interruptor().exchange(mostrar))
{
}

MostrarAvisosTemporal::~MostrarAvisosTemporal() { Interruptor().store(m_anterior); }

PresentadorAvisos EstablecerPresentadorAvisos(PresentadorAvisos presentador)
{
    // Moving out leaves the stored presenter empty until the next line replaces it.
    PresentadorAvisos anterior = std::move(Presentador());
    Presentador() = std::move(presentador);
    return anterior;
}

void Avisar(const QString &texto)
{
    if (!MostrarAvisos())
        return;
    // A copy, so a presenter that replaces itself while showing stays alive until it returns.
    const PresentadorAvisos presentador = Presentador();
    if (presentador)
        presentador(texto);
    else
        qWarning().noquote() << texto;
}
