#pragma once
// Printing of the validation report: every line, nothing else (no header, no page numbers).
// The margin is 5 % of the page width on every side; a line that would cross the bottom margin
// starts a new page, and no page is begun without a line on it.
#include <QList>
#include <QStringList>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

extern const QString kTituloInformeImpreso; // "Informe errores validación."

struct PosicionLinea {
    int pagina; // from 0
    int y; // top of the line
};

// Where each of `lineas` lines of height `altoLinea` goes on pages `altoPagina` high with margin
// `margen`: from y = margen down, a line only when it ends at or above altoPagina - margen. A
// line taller than the whole printable height gets a page of its own.
QList<PosicionLinea> DistribuirLineas(int lineas, int altoPagina, int margen, int altoLinea);

// Paints the lines with a painter already begun on the device, starting new pages as needed.
void PintarInforme(QPainter &pintor, QPagedPaintDevice &dispositivo, const QStringList &lineas);

// Prints the lines on the default printer as one document. With no lines nothing is printed;
// with no default printer, or when the printer cannot start, the user is told and nothing is
// printed. Answers whether a document was sent.
bool ImprimirInforme(const QStringList &lineas);

// The same on a given printer: when it cannot start, or the job fails when it is handed over at
// the end, the user is told (kMensajeError, naming the printer) and false is answered.
bool ImprimirEn(QPrinter &impresora, const QStringList &lineas);
