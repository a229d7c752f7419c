#pragma once
// The main window's services as the program binds them: the control panel, the new-application
// dialog and the configuration panel.
#include "TFmenu.h"

// Every entry of ServiciosMenu that a command needs is set. Raises nothing.
ServiciosMenu ServiciosMenuPrograma();
