#pragma once
// Draws the page pictures of the editor from their layouts, in the style of an official printed
// form: black lines and captions in Liberation Sans, light-grey boxes where the fields go.
// Needs a QGuiApplication (the offscreen platform is enough).
#include "formulario/DisposicionPagina.h"

#include <QImage>
#include <QString>

// The picture of one page for a kind of application, `escala` pixels per layout pixel; the
// services moves are applied to the layout beforehand by the caller (AplicarServicios).
QImage DibujarPagina(const DisposicionPagina &disposicion, const QString &tipo, int escala = 1);

// Draws every page of <carpetaDisposiciones> (1.txt, 2.txt, ...) for both kinds and writes them
// encrypted as <salidaImagenes>/Obras/<n>.bd and <salidaImagenes>/Servicios/<n>.bd, the inset
// of page 4 as <n>_1.bd beside them, the same at twice the pixels as <n>@2x.bd and <n>_1@2x.bd
// (checking first that every control can be named: NombresAccesibles), and copies the layouts to <salidaDisposiciones>.
// Raises ErrorVelmoran when a layout is missing or malformed or a file cannot be written.
void GenerarPaginas(const QString &carpetaDisposiciones, const QString &salidaImagenes,
                    const QString &salidaDisposiciones);
