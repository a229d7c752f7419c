#pragma once
// The one way every message reaches the user: MostrarMensaje(texto, tipo). This layer has no
// widgets: the text goes to the installed presenter. The GUI installs the message box
// (dialogs/CajaMensajes.h, InstalarCajasMensaje) when it starts; tests and batch runs answer
// instead of a person with a RespondedorMensajesTemporal. With neither (command-line tools) the
// text is written to the standard error output, never lost silently, and a question is
// answered with its default button (No, or Yes for kMensajeConfirmacionSi).
#include <QString>
#include <functional>

// Kinds of message.
enum TipoMensaje : int {
    kMensajeInformacion = 0, // "Información", OK
    kMensajeConfirmacion = 1, // "Confirmación", Yes/No, No is the default
    kMensajeError = 2, // "Error", OK
    kMensajeAdvertencia = 3, // "Advertencia", OK
    // "Confirmación", Yes/No, Yes is the default: for questions where Enter must keep the
    // user's work ("¿Desea guardar los datos?").
    kMensajeConfirmacionSi = 4,
};

// True for both Yes/No kinds.
inline bool EsPregunta(int tipo) { return tipo == kMensajeConfirmacion || tipo == kMensajeConfirmacionSi; }

// Answers (the button pressed); -1 when nothing was shown.
enum RespuestaMensaje : int { kRespuestaAceptar = 1, kRespuestaSi = 6, kRespuestaNo = 7 };

// Shows the message and answers the button pressed (-1 for an unknown kind).
int MostrarMensaje(const QString &texto, int tipo);

using PresentadorMensajes = std::function<int(const QString &texto, int tipo)>;
// Installs the presenter (the GUI's message box) and answers the previous one.
PresentadorMensajes EstablecerPresentadorMensajes(PresentadorMensajes presentador);

// While a responder is set, MostrarMensaje calls it and shows nothing. The guard restores the
// previous responder on every path out of its scope.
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
