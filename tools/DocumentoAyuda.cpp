/*
 * Turns a Markdown help text into an A4 PDF. A QTextDocument is printed onto a QPdfWriter that
 * fills an in-memory buffer. Only after the whole document is composed are the bytes handed to
 * GuardarArchivo, so the destination is touched only once a PDF exists.
 */
#include "DocumentoAyuda.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

void EscribirDocumentoAyuda(const QByteArray &markdown, const QString &destino)
{
    // Trimming first means a text of only blanks and line breaks is refused as empty.
    const QString texto = QString::fromUtf8(markdown).trimmed();
    if (texto.isEmpty())
        throw ErrorVelmoran(QStringLiteral("el documento de ayuda está vacío."));
    QByteArray pdf;
    {
        QBuffer salida(&pdf);
        salida.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&salida);
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                           QPageLayout::Millimeter));
        escritor.setCreator(QStringLiteral("velmoran"));
        // The PDF title is the first line with every '#' removed and trimmed, so "# Ayuda" gives
        // "Ayuda".
        escritor.setTitle(texto.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('#')).trimmed());
        QTextDocument documento;
        documento.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
        documento.setMarkdown(texto);
        documento.print(&escritor);
    }
    // The braces end the writer and the buffer before the bytes are checked; an empty buffer means
    // nothing was composed, and nothing is written then.
    if (pdf.isEmpty())
        throw ErrorVelmoran(QStringLiteral("no se ha podido componer el documento de ayuda."));
    GuardarArchivo(destino, pdf);
}
