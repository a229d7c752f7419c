#pragma once
// The input templates of the annexes, built from plain sources (data/anexos/*.txt) by the data
// tool. A template's first sheet is the one the import reads: the title in A1, the headers in
// row 3, and the data range from row 4 with every column formatted as text, so codes such as
// "01" keep their leading zeros. A second sheet, "Ejemplo", shows the same headers with an
// example row, out of the data range.
//
// Source: UTF-8 lines "clave=valor" ('#' starts a comment):
//   anexo=personal|asistencia|maquinaria
//   anchos=<column widths, ';'-separated, one per column>
//   ejemplo=<the example row, ';'-separated, one per column>
#include <QByteArray>
#include <QString>

// Writes the template (atomically) to `destino`. Raises ErrorVelmoran with the fault of the
// source (unknown annex, wrong number of widths or example fields) or of the write.
void EscribirPlantillaAnexo(const QByteArray &fuente, const QString &destino);
