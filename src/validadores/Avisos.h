#pragma once
// The process-wide switch that silences the validators' own messages.
//
// A validator that shows its own message calls Avisar(texto). While MostrarAvisos() is off the
// call does nothing; otherwise the text is shown as information through MostrarMensaje
// (common/Mensajes.h), which reaches the message box, a test's responder or the error output.
#include <QString>
#include <functional>

// Initially on.
bool MostrarAvisos();
void EstablecerMostrarAvisos(bool mostrar);

// Sets the switch for the lifetime of the guard and restores the previous value on every path
// out of the scope, exceptions included.
class MostrarAvisosTemporal {
public:
    explicit MostrarAvisosTemporal(bool mostrar);
    ~MostrarAvisosTemporal();
    MostrarAvisosTemporal(const MostrarAvisosTemporal &) = delete;
    MostrarAvisosTemporal &operator=(const MostrarAvisosTemporal &) = delete;

private:
    bool m_anterior;
};

// Shows a validator's own message when the switch is on; returns after the user closed it.
void Avisar(const QString &texto);
