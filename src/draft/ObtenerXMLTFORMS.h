#pragma once
// Builds the print document of the application held in a form model: the templates of its kind
// with every placeholder "#name#" replaced by the value of the field of that name.
//
// Substitution is one pass over each template: a typed value is escaped and never read again, so
// a value holding "#Enombre#" or a row locator cannot change the page. By field kind:
//   edit, list, radio group: the shown text, escaped (amounts as FormatoImporte writes them);
//   label: its caption, escaped;   check box: "Sí" or "No";
//   a Sí/No question "#A+B#" (boxes A and B): "Sí", "No" or nothing (TextoPregunta);
//   memo: one paragraph per line (the template paragraph, repeated);
//   grid G: the table row holding "#G_1#" is repeated for every row, "#G_c#" being column c
//   (amount columns formatted, ColumnaImporte).
// Two names are the document's own: "#rotuloexpediente#" (final: "Nº de expediente: <n>",
// rehearsal: "Nº de ensayo: <n>", draft: nothing) and "#fechaaceptacion#" (the date and time the
// service accepted it; nothing on a draft).
// A placeholder without a field stays as it is. Annex pages carry labels and their annex grid.
// A template may hold several `tform` elements (a landscape part between portrait ones): each
// becomes a page of its own, in order.
#include "DocumentoImpresion.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class FormModel;

// Draft ("Borrador"), the final document of an accepted submission, and the rehearsal's copy
// (a final document marked as a rehearsal on every sheet).
enum class ModoImpresion { Borrador, Final, Ensayo };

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

// Any number the service gave must print: control characters become blanks and characters
// outside Windows-1252 '?'. Raises nothing.
QString NumeroImprimible(const QString &codigoExpediente);
// The labelled number of a final or rehearsal document ("Nº de expediente: 12345",
// "Nº de ensayo: ENSAYO-7"), its number as NumeroImprimible prints it; empty for a draft.
QString RotuloExpediente(ModoImpresion modo, const QString &codigoExpediente);
// "Aceptada por el servicio el dd/mm/aaaa a las hh:mm" (local time; the rehearsal service for a
// rehearsal); empty for a draft or an invalid time.
QString TextoAceptacion(ModoImpresion modo, const QDateTime &aceptada);

// Pieces of the builder, exposed for their own checks.
// The paragraph ("<p " .. "</p>") that holds the first occurrence of the placeholder, or empty.
QString ObtenerParrafoCampo(const QString &marcador, const QString &pagina);
// 1-based position of the last occurrence of sub in texto; 0 when there is none.
qsizetype LastPos(const QString &sub, const QString &texto);
// The page with the picture's Base64 put into the `content` after `<name>nombre</name>`;
// unchanged when that name or the following "</content>" is missing.
QString AsignarImagenCodBarra(const QString &pagina, const QString &nombre, const QByteArray &jpeg);

// Builds the print document: pages 1, 2, 3, then each annex page whose annex holds rows. In final
// and rehearsal mode the labelled file number and the acceptance time go into page 1, and the
// barcode of the number too when it can be drawn (CodigoExpedienteDibujable; otherwise the page
// carries the labelled number alone).
// Reads the model only. `latido`, when given, is called between pages and every hundred grid rows
// (the caller keeps its event loop turning there). Each template is parsed once; the pages built
// from it are not parsed again, being well-formed by construction (placeholders stand in text or
// attribute values; values are escaped, control characters printed as blanks). Raises
// ErrorVelmoran "Error al abrir el XML del proceso: ..." when a template is not well-formed XML,
// or a grid's row template or a memo's paragraph it repeats is not whole; and when a value cannot
// be written in Windows-1252. Nothing is answered then. `aceptada`: when the service accepted it
// (final and rehearsal; an invalid time prints none).
TXMLTFORMS ObtenerXMLTFORMS(const FormModel &modelo, const PlantillasImpresion &plantillas, ModoImpresion modo,
                            const QString &codigoExpediente = QString(), const std::function<void()> &latido = {},
                            const QDateTime &aceptada = {});

// Every `tform` element of a page text, in order (the text itself, without its declaration, when
// it has none). Raises as ExtraerTform.
QStringList ExtraerTforms(const QString &textoPagina);
