#pragma once
// The annex export: a real .xlsx workbook (libxlsxwriter) with the title in A1, the headers in
// row 3 and one row per annex row from row 4, every cell written as text, so a value that
// starts with '=', '+', '-' or '@' never becomes a formula.
//
// The workbook is built in a private temporary folder (0700, deleted on every path) and written
// to its place atomically (GuardarArchivo): a failure raises ErrorVelmoran with the Spanish
// reason and leaves any file of that name as it was.
#include "Anexos.h"

#include <QDateTime>

class FormModel;

// Milliseconds from 30/12/1899 00:00 to the given local time, in decimal.
QString SelloExportacion(const QDateTime &momento);
// "personal_" + stamp + ".xlsx" and the like.
QString NombreExportacion(Anexo anexo, const QDateTime &momento);
// Where exports go: <data root>/Plantillas/Anexos/Salida.
QString CarpetaExportacion();

// Writes the rows to `ruta`. Raises ErrorVelmoran.
void EscribirAnexoXlsx(const QString &ruta, Anexo anexo, const QList<QStringList> &filas);
// Exports the annex the model holds into CarpetaExportacion() and answers the file's path.
QString ExportarAnexo(const FormModel &modelo, Anexo anexo, const QDateTime &momento = QDateTime::currentDateTime());

// The user command: exports and answers the path, or shows
// "No se ha podido realizar la exportación\r\n\r\n" + the reason and answers the empty text.
// The success message is for the caller to show after opening the file.
QString ComandoExportarAnexo(const FormModel &modelo, Anexo anexo);

extern const QString kMensajeExportacionCorrecta;
extern const QString kMensajeExportacionFallida;
