#pragma once
// The program's icon in the sizes of the hicolor icon theme, drawn from its SVG source.
#include <QList>
#include <QString>

// The pixel sizes drawn (square): <size>x<size>/apps/<name>.png.
QList<int> TamanosIcono();

// Draws the SVG `origen` at every size into <hicolor>/<size>x<size>/apps/<nombre>.png and copies
// it to <hicolor>/scalable/apps/<nombre>.svg, each file written atomically. Answers the number
// of files written. Raises ErrorVelmoran when the SVG cannot be read or is not a valid picture,
// or a file cannot be written.
int DibujarIconos(const QString &origen, const QString &hicolor, const QString &nombre);
