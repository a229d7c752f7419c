#pragma once
// Icons of the tool bars and windows: the desktop's icon theme first (freedesktop names), then
// the copies bundled with the program (data/iconos, compiled in as the resource :/iconos/), so
// every command has a clear picture, enabled and disabled, on any desktop. Raises nothing.
#include <QIcon>

// The theme's icon of that freedesktop name, or the bundled one (an empty icon for a name
// neither holds).
QIcon IconoTema(const char *nombre);

// The program's own icon (windows, task bar).
QIcon IconoPrograma();
