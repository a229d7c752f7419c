#pragma once
// The one message box of the program. Every form shows its messages through MostrarMensaje;
// the validators' own messages (Avisos.h) arrive here too, as information boxes.
#include <QString>
#include <functional>

// Kinds of message.
enum TipoMensaje : int {
    kMensajeInformacion = 0,  // "Información", OK
    kMensajeConfirmacion = 1, // "Confirmación", Yes/No, No is the default
    kMensajeError = 2,        // "Error", OK
    kMensajeAdvertencia = 3,  // "Advertencia", OK
};

// Answers (the button pressed); -1 when nothing was shown.
enum RespuestaMensaje : int { kRespuestaAceptar = 1, kRespuestaSi = 6, kRespuestaNo = 7 };

// Shows a modal box owned by the active window and answers the button pressed.
int MostrarMensaje(const QString &texto, int tipo);

// Tests (and batch runs) answer the boxes instead of a person: while a responder is set,
// MostrarMensaje calls it and shows nothing. The guard restores the previous responder.
using RespondedorMensajes = std::function<int(const QString &texto, int tipo)>;
class RespondedorMensajesTemporal {
public:
    explicit RespondedorMensajesTemporal(RespondedorMensajes respondedor);
    ~RespondedorMensajesTemporal();
    RespondedorMensajesTemporal(const RespondedorMensajesTemporal &) = delete;
    RespondedorMensajesTemporal &operator=(const RespondedorMensajesTemporal &) = delete;

private:
    RespondedorMensajes m_anterior;
};
