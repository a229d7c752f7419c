/*
 * Lays out the validation report's lines on pages and prints them. DistribuirLineas computes each
 * line's page and top from plain numbers, with no device. PintarInforme measures the painter's
 * font on the device, takes that layout and draws each line, starting a new page whenever the page
 * index changes. ImprimirInforme picks the default printer and hands over to ImprimirEn, which
 * begins the painter, calls PintarInforme and ends the painter, reporting each failure with
 * MostrarMensaje.
 */
#include "ListaErroresImpresion.h"

#include "common/Mensajes.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

const QString kTituloInformeImpreso = QStringLiteral("Informe errores validación.");

QList<PosicionLinea> DistribuirLineas(int lineas, int altoPagina, int margen, int altoLinea)
{
    QList<PosicionLinea> posiciones;
    if (lineas <= 0)
        return posiciones;
    posiciones.reserve(lineas);
    // limite is the lowest y a line may reach. For example, with altoPagina 1000, margen 50 and
    // altoLinea 100, limite is 950, so lines go at y 50, 150 … 850 (nine lines, the last ending at
    // 950) and the tenth goes to page 1 at y 50.
    const int limite = altoPagina - margen;
    int pagina = 0;
    int y = margen;
    bool paginaVacia = true;
    for (int i = 0; i < lineas; ++i) {
        // paginaVacia lets the first line of a page stay there even when it does not fit, so a
        // line taller than the printable height takes one page and the loop never emits empty
        // pages.
        if (!paginaVacia && y + altoLinea > limite) {
            ++pagina;
            y = margen;
        }
        posiciones.append({pagina, y});
        paginaVacia = false;
        y += altoLinea;
    }
    return posiciones;
}

void PintarInforme(QPainter &pintor, QPagedPaintDevice &dispositivo, const QStringList &lineas)
{
    const int ancho = dispositivo.width();
    const int alto = dispositivo.height();
    // The one margin, in device pixels, serves every side: 5 % of the width, rounded down (a width
    // of 4960 gives 248).
    const int margen = ancho * 5 / 100;
    // At least 1, so that DistribuirLineas always moves y forward.
    const int altoLinea = std::max(1, QFontMetrics(pintor.font(), &dispositivo).height());
    const QList<PosicionLinea> posiciones = DistribuirLineas(static_cast<int>(lineas.size()), alto, margen, altoLinea);
    // Nothing is painted right of the right margin, so an overlong line is cut there.
    pintor.setClipRect(QRect(0, 0, ancho - margen, alto));
    int pagina = 0;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // The first page is the one begun with the painter; newPage is called only when the layout
        // moves to the next page index.
        if (posiciones[i].pagina != pagina) {
            dispositivo.newPage();
            pagina = posiciones[i].pagina;
        }
        pintor.drawText(QRect(margen, posiciones[i].y, ancho - 2 * margen, altoLinea),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lineas[i]);
    }
}

bool ImprimirInforme(const QStringList &lineas)
{
    // With no lines it answers false before any printer is looked up, and it shows no message.
    if (lineas.isEmpty())
        return false;
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (predeterminada.isNull()) {
        MostrarMensaje(QStringLiteral("No hay ninguna impresora predeterminada; no se puede "
                                      "imprimir el informe de errores."),
                       kMensajeError);
        return false;
    }
    // At high resolution the device reports printer pixels, so the margin and the line height are
    // measured in that unit too.
    QPrinter impresora(predeterminada, QPrinter::HighResolution);
    return ImprimirEn(impresora, lineas);
}

bool ImprimirEn(QPrinter &impresora, const QStringList &lineas)
{
    // The document name is the job's name on the printer.
    impresora.setDocName(kTituloInformeImpreso);
    QPainter pintor;
    if (!pintor.begin(&impresora)) {
        MostrarMensaje(QStringLiteral("No se ha podido imprimir el informe de errores en la "
                                      "impresora \"%1\".")
                           .arg(impresora.printerName()),
                       kMensajeError);
        return false;
    }
    PintarInforme(pintor, impresora, lineas);
    // The job is handed over when the painter ends: a refusal there is a failed print too.
    const bool terminado = pintor.end();
    // The printer state is also checked after end, so a job the printer rejects or cancels is
    // still reported as a failure.
    if (!terminado || impresora.printerState() == QPrinter::Error || impresora.printerState() == QPrinter::Aborted) {
        MostrarMensaje(QStringLiteral("La impresión del informe de errores en la impresora \"%1\" ha fallado; "
                                      "el informe no se ha impreso.")
                           .arg(impresora.printerName()),
                       kMensajeError);
        return false;
    }
    return true;
}
