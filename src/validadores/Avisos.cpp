/*
 * Keeps the switch in a function-local atomic created on first use. The guard swaps in its value
 * and restores the previous one when destroyed, so nested guards unwind in order.
 */
#include "Avisos.h"

#include "common/Mensajes.h"

#include <atomic>

namespace {
std::atomic<bool> &Interruptor()
{
    static std::atomic<bool> mostrar{true};
    return mostrar;
}

} // namespace

bool MostrarAvisos() { return Interruptor().load(); }

void EstablecerMostrarAvisos(bool mostrar) { Interruptor().store(mostrar); }

MostrarAvisosTemporal::MostrarAvisosTemporal(bool mostrar) : m_anterior(Interruptor().exchange(mostrar)) { }

MostrarAvisosTemporal::~MostrarAvisosTemporal() { Interruptor().store(m_anterior); }

void Avisar(const QString &texto)
{
    if (MostrarAvisos())
        MostrarMensaje(texto, kMensajeInformacion);
}
