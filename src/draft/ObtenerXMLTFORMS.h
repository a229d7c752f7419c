#pragma once
// Builds the print document of the application held in a form model: the templates of its kind
// with every placeholder "#name#" replaced by the value of the field of that name.
//
// Substitution is one pass over each template: a typed value is escaped and never read again, so
// a value holding "#Enombre#" or a row locator cannot change the page. By field kind:
//   edit, list, radio group: the shown text, escaped;   label: its caption, escaped;
//   check box: "S" or "N";   memo: one paragraph per line (the template paragraph, repeated);
//   grid G: the table row holding "#G_1#" is repeated for every row, "#G_c#" being column c.
// A placeholder without a field stays as it is. Annex pages carry labels and their annex grid.
#include "DocumentoImpresion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class FormModel;

enum class ModoImpresion { Borrador, Final };

// The six working texts (Windows-1252): pages 1 to 3 of the kind, then the staff, assistance
// and machinery annexes.
struct PlantillasImpresion {
    std::array<QByteArray, 3> paginas;
    std::array<QByteArray, 3> anexos;
};

// The nine encrypted templates under Plantillas/, in the order they are checked.
QStringList NombresPlantillas();
// The first of the nine that is missing from `carpeta` (the installation data), or empty.
QString PlantillaQueFalta(const QString &carpeta);
// Raises ErrorVelmoran "la plantilla '<name>' no existe." naming PlantillaQueFalta(carpeta), if any.
void ComprobarPlantillas(const QString &carpeta);
// Decrypts, in memory, the templates of the kind ("O": works, anything else: services) from
// `carpeta`/Plantillas/. Raises ErrorVelmoran naming a template that cannot be read.
PlantillasImpresion LeerPlantillasImpresion(const QString &carpeta, const QString &tipo);

// The text the final document's barcode encodes: VersionFormulario + "-" + the file number.
QString TextoCodigoBarras(const QString &codigoExpediente);
// Raises ErrorVelmoran (Spanish) when the barcode of the file number cannot be drawn as it is
// (a character outside code set A, such as a lower-case letter, or too long for the picture).
void ComprobarCodigoExpediente(const QString &codigoExpediente);
// Why the number cannot be drawn (the message ComprobarCodigoExpediente raises; an empty number
// has no barcode either), or empty when it can. Raises nothing.
QString MotivoCodigoNoDibujable(const QString &codigoExpediente);
bool CodigoExpedienteDibujable(const QString &codigoExpediente);

// Pieces of the builder, exposed for their own checks.
// The paragraph ("<p " .. "</p>") that holds the first occurrence of the placeholder, or empty.
QString ObtenerParrafoCampo(const QString &marcador, const QString &pagina);
// 1-based position of the last occurrence of sub in texto; 0 when there is none.
qsizetype LastPos(const QString &sub, const QString &texto);
// The page with the picture's Base64 put into the `content` after `<name>nombre</name>`;
// unchanged when that name or the following "</content>" is missing.
QString AsignarImagenCodBarra(const QString &pagina, const QString &nombre, const QByteArray &jpeg);

// Builds the print document: pages 1, 2, 3, then each annex page whose annex holds rows. In final
// mode the barcode of the file number goes into page 1 when it can be drawn
// (CodigoExpedienteDibujable); otherwise page 1 has none and the number is left to the header text.
// Reads the model only. `latido`, when given, is called between pages and every hundred grid rows
// (the caller keeps its event loop turning there). Each template is parsed once; the pages built
// from it are not parsed again, being well-formed by construction (placeholders stand in text or
// attribute values; values are escaped, control characters printed as blanks). Raises
// ErrorVelmoran "Error al abrir el XML del proceso: ..." when a template is not well-formed XML,
// or a grid's row template or a memo's paragraph it repeats is not whole; and when a value cannot
// be written in Windows-1252. Nothing is answered then.
TXMLTFORMS ObtenerXMLTFORMS(const FormModel &modelo, const PlantillasImpresion &plantillas, ModoImpresion modo,
                            const QString &codigoExpediente = QString(), const std::function<void()> &latido = {});
