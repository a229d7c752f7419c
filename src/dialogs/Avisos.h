#pragma once
// The process-wide switch that silences the validators' own messages, and the way those
// messages reach the user without the core library depending on widgets.
//
// A validator that shows its own message calls Avisar(texto). While MostrarAvisos() is off the
// call does nothing. Otherwise the message goes to the installed presenter: the GUI library
// installs one when it starts (Mensajes.cpp shows the text with MostrarMensaje as information),
// and a test may install its own. Without any presenter (command-line tools) the text is written
// to the standard error output, so a message is never lost silently.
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

using PresentadorAvisos = std::function<void(const QString &texto)>;
// Installs the presenter and answers the previous one (empty when none).
PresentadorAvisos EstablecerPresentadorAvisos(PresentadorAvisos presentador);

// Shows a validator's own message when the switch is on; returns after the user closed it.
void Avisar(const QString &texto);
