#pragma once
// The message box behind MostrarMensaje (common/Mensajes.h): a modal box owned by the active
// window, with the kind's caption and buttons in Spanish.
#include "common/Mensajes.h"

// Shows the box and answers the button pressed (-1 for an unknown kind).
int CajaMensaje(const QString &texto, int tipo);

// Makes CajaMensaje the presenter of MostrarMensaje. Every program with windows calls it once
// at start; calling it again changes nothing.
void InstalarCajasMensaje();
