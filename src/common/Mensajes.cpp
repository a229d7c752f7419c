/*
 * MostrarMensaje sends each message first to a temporary responder, then to the installed
 * presenter, and otherwise writes it to standard error with a default answer. Both the responder
 * and the presenter live in function-local statics that are created on first use. The guard class
 * moves the current responder into itself on construction and moves it back in its destructor, so
 * nested guards restore in reverse order.
 */
#include "Mensajes.h"

#include <cstdio>

namespace {
RespondedorMensajes &Respondedor()
{
    static RespondedorMensajes respondedor;
    return respondedor;
}

PresentadorMensajes &Presentador()
{
    static PresentadorMensajes presentador;
    return presentador;
}

// Indexed by tipo; the range check in MostrarMensaje keeps the index within 0..4.
const char *const kTitulos[] = {"Información", "Confirmación", "Error", "Advertencia", "Confirmación"};
} // namespace

int MostrarMensaje(const QString &texto, int tipo)
{
    if (tipo < kMensajeInformacion || tipo > kMensajeConfirmacionSi)
        return -1;
    // Copies, so one that replaces itself while answering stays alive until it returns.
    if (const RespondedorMensajes respondedor = Respondedor())
        return respondedor(texto, tipo);
    if (const PresentadorMensajes presentador = Presentador())
        return presentador(texto, tipo);
    std::fprintf(stderr, "%s: %s\n", kTitulos[tipo], texto.toLocal8Bit().constData());
    // Fallback answers: kMensajeConfirmacionSi gives Yes (6), kMensajeConfirmacion gives No (7),
    // and the other kinds give Aceptar (1).
    if (tipo == kMensajeConfirmacionSi)
        return kRespuestaSi;
    return tipo == kMensajeConfirmacion ? kRespuestaNo : kRespuestaAceptar;
}

PresentadorMensajes EstablecerPresentadorMensajes(PresentadorMensajes presentador)
{
    // The old presenter is moved out before the new one is stored, so the caller gets back exactly
    // what was installed.
    PresentadorMensajes anterior = std::move(Presentador());
    Presentador() = std::move(presentador);
    return anterior;
}

RespondedorMensajesTemporal::RespondedorMensajesTemporal(RespondedorMensajes respondedor)
    : m_anterior(std::move(Respondedor()))
{
    Respondedor() = std::move(respondedor);
}

RespondedorMensajesTemporal::~RespondedorMensajesTemporal() { Respondedor() = std::move(m_anterior); }
