#pragma once
// The print templates are written as plain page sources (data/impresion/) and built into the
// encrypted Plantillas/*.bd by the data tool. A source is a `tforms` page (docs/tform.md) in
// UTF-8 with two build-time elements:
//
//   <campos pagina="N" [excepto="name name ..."]/>
//       the fields of editor page N from the field catalogue, in catalogue order: one table row
//       per field ("caption | #name#"; a numbered series with one caption shares the row, one
//       cell per member), memos as paragraphs, and each grid as its own table with its column
//       titles and one row template. Fields without a widget, and fields a services application
//       hides (for kind "S"), are left out; so are the names listed in `excepto` (the source
//       prints them by hand).
//   <si tipo="O">...</si>   content kept only for that kind ("O" works, "S" services).
//
// The result is the template in Windows-1252 with its XML declaration.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Builds the template of the kind ("O" or "S"; "-" for sources without kind-dependent content).
// `disposiciones` answers the editor's layout of a page picture (data/paginas/<n>.txt); with it,
// `campos` follows the editor's page: its section titles and headings, its fields in the order
// the page shows them (top to bottom, left to right), each with the caption beside it on the
// page. Without it, the catalogue's order and captions. Either way a Sí/No question (boxes X and
// XN) is one row "#X+XN#", amounts sit in cells of class "importe".
// Raises ErrorVelmoran naming the line of a malformed directive, an unknown page or name, a
// layout that cannot be read, or when the result is not well-formed XML.
QByteArray ConstruirPlantillaImpresion(const QByteArray &fuenteUtf8, const QString &tipo,
                                       const std::function<QByteArray(int imagen)> &disposiciones = {});

// The names of fields a built template holds as placeholders ("#name#" and "#grid_1#" give
// "name" and "grid"; a question "#X+XN#" gives both boxes).
QStringList MarcadoresPlantilla(const QString &plantilla);
