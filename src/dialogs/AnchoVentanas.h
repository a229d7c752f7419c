#pragma once
// Windows wide enough for their caption and their fields. A desktop frame cuts a caption that
// does not fit its title bar ("Admini… lmoran"), and a layout gives an edit the same width
// whatever it may hold: these measures say what a window and an edit need.
#include <QString>

class QApplication;
class QWidget;

// The caption as the desktop's frame shows it: the window's caption followed by " — " and the
// program's display name, unless the caption already names the program.
QString TituloEnMarco(const QWidget &ventana);
// The width a window needs so that TituloEnMarco fits its frame's title bar: the caption in a
// bold title font plus room for the frame's icon and its buttons.
int AnchoParaTitulo(const QWidget &ventana);
// The width an edit needs to show `caracteres` characters of average width of its font, with its
// frame and margins.
int AnchoParaCaracteres(const QWidget &campo, int caracteres);

// Every window of the program (dialogs, tool windows, message boxes) that is about to show
// narrower than AnchoParaTitulo is widened to it, fixed-size windows too. One filter for the
// whole program, owned by `app`; raises nothing.
void InstalarAnchoTitulos(QApplication &app);
