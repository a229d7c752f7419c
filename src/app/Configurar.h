#pragma once
// The configuration pieces as the program uses them: the configuration panel of the main
// window, and the check of the outside programs' paths at start-up.
#include "config/RutasConf.h"

class TFmenu;

// This host for the paths: the runtime beside the program, programs on PATH, the browser.
RutasConf::Entorno EntornoPrograma();

// "Configuración": the configuration panel, modal, destroyed when it closes.
void AbrirConfiguracion(TFmenu &menu);

// Start-up: the viewer's path, then the runtime's, each found again and stored when the stored
// file is gone; nothing is asked when none is found (the draft says so when it needs one).
// Answers the message to show when storing them failed, or the empty text. Raises nothing.
QString ComprobarRutasArranque();

// The stored path of an outside program, searched for again when its file is gone (RutasConf).
// Empty when none was found; a failure to store a path found is shown and answers empty.
QString RutaProgramaConfigurada(ProgramaExterno programa, SiFalta siFalta = SiFalta::Preguntar);
