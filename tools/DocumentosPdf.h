#pragma once
// The documents of the installation (docs/*.pdf), laid out from tform pages of data/ by the
// converter runtime's page layout (the same code as `velmoran-conv pdfConv`, docs/tform.md), so
// every document of the program is made one way. Needs a QGuiApplication.
#include <QByteArray>
#include <QString>

// Writes the PDF of the tform page file atomically to `destino`; its title is the file name
// without extension. Raises ErrorVelmoran with the reason (and line) when the page is refused or
// the file cannot be written; nothing is written then.
void EscribirDocumentoPagina(const QByteArray &pagina, const QString &destino);

// The page (UTF-8) with its mark #GRUPOS# replaced by the rows of a group list (an INI text: section
// "grupos" with letter=name, then one section per letter with number=name): per group a heading
// row spanning the columns, then a row per subgroup with its code ("A-1") and name; for a
// services list a third cell says whether the pair is still admitted. Raises ErrorVelmoran when
// the page is not UTF-8, has no mark or the list has no groups.
QByteArray PaginaConGrupos(const QByteArray &pagina, const QByteArray &grupos, bool servicios);
