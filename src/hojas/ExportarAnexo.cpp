/*
 * Writes an annex's rows to an .xlsx workbook with libxlsxwriter. LibroXlsx owns the workbook
 * handle so it is closed on every path, and Escribir writes one text cell, turning a library error
 * into ErrorVelmoran. EscribirAnexoXlsx builds the whole workbook inside a temporary folder,
 * closes it, then hands its bytes to GuardarArchivo for the destination. ExportarAnexo names the
 * file from a time stamp, and ComandoExportarAnexo turns a failure into a message.
 */
#include "ExportarAnexo.h"

#include "AnexosModelo.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

const QString kMensajeExportacionCorrecta = QStringLiteral("Se ha realizado correctamente la exportación");
const QString kMensajeExportacionFallida = QStringLiteral("No se ha podido realizar la exportación\r\n\r\n");

// Whole days from 30/12/1899 times 86,400,000, plus milliseconds since local midnight. For
// example, 31/12/1899 at 00:00:01 gives 1 × 86400000 + 1000 = "86401000".
QString SelloExportacion(const QDateTime &momento)
{
    const QDateTime local = momento.toLocalTime();
    const qint64 dias = QDate(1899, 12, 30).daysTo(local.date());
    return QString::number(dias * 86400000LL + local.time().msecsSinceStartOfDay());
}

QString NombreExportacion(Anexo anexo, const QDateTime &momento)
{
    return Definicion(anexo).prefijoExportacion + SelloExportacion(momento) + QStringLiteral(".xlsx");
}

QString CarpetaExportacion() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("Plantillas/Anexos/Salida")); }

namespace {
class LibroXlsx {
public:
    LibroXlsx(const QByteArray &ruta, const QByteArray &temporales)
    {
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_FALSE;
        // Points the library's temporary files at the private folder; `temporales` must stay alive
        // while the workbook is created.
        opciones.tmpdir = const_cast<char *>(temporales.constData());
        m_libro = workbook_new_opt(ruta.constData(), &opciones);
        if (!m_libro)
            throw ErrorVelmoran(QStringLiteral("No se ha podido crear el libro de la exportación."));
    }
    // Closes only a workbook Cerrar has not already closed. On an error path the half-written file
    // is simply left for the temporary folder's removal.
    ~LibroXlsx()
    {
        if (m_libro)
            workbook_close(m_libro);
    }
    LibroXlsx(const LibroXlsx &) = delete;
    LibroXlsx &operator=(const LibroXlsx &) = delete;
    lxw_workbook *get() const { return m_libro; }
    void Cerrar()
    {
        const lxw_error e = workbook_close(m_libro);
        // Cleared before the check so the destructor never closes the same workbook twice, even
        // when this throws.
        m_libro = nullptr;
        if (e != LXW_NO_ERROR)
            throw ErrorVelmoran(QStringLiteral("No se ha podido escribir el libro de la exportación (%1).")
                                    .arg(QString::fromUtf8(lxw_strerror(e))));
    }

private:
    lxw_workbook *m_libro = nullptr;
};

void Escribir(lxw_worksheet *hoja, int fila, int columna, const QString &texto, lxw_format *formato)
{
    const QByteArray utf8 = texto.toUtf8();
    // Errors are reported with the row counted from 1 and the column as a letter: row 2, column 1
    // reads "fila 3, columna B". The letter is 'A' plus the index, so it reads as a letter only
    // for the first 26 columns.
    const lxw_error e = worksheet_write_string(hoja, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna),
                                               utf8.constData(), formato);
    if (e != LXW_NO_ERROR)
        throw ErrorVelmoran(QStringLiteral("No se ha podido escribir la celda de la fila %1, columna %2 (%3).")
                                .arg(fila + 1)
                                .arg(QChar(u'A' + static_cast<char16_t>(columna)))
                                .arg(QString::fromUtf8(lxw_strerror(e))));
}
} // namespace

void EscribirAnexoXlsx(const QString &ruta, Anexo anexo, const QList<QStringList> &filas)
{
    const DefinicionAnexo &d = Definicion(anexo);
    // Data starts at zero-based row 3. With the maximum 1,048,572 rows, the last lands on row
    // 1,048,574, inside a sheet's 1,048,576 rows.
    if (filas.size() > 1048576 - 4)
        throw ErrorVelmoran(QStringLiteral("El anexo tiene más filas de las que cabe en una hoja de cálculo."));
    QTemporaryDir privada; // 0700, removed with everything in it on every path
    if (!privada.isValid())
        throw ErrorVelmoran(QStringLiteral("No se ha podido crear la carpeta temporal de la exportación."));
    const QString libroTemporal = privada.filePath(QStringLiteral("anexo.xlsx"));
    {
        LibroXlsx libro(QFile::encodeName(libroTemporal), QFile::encodeName(privada.path()));
        lxw_worksheet *hoja = workbook_add_worksheet(libro.get(), "Anexo");
        lxw_format *texto = workbook_add_format(libro.get());
        format_set_num_format(texto, "@");
        lxw_format *negrita = workbook_add_format(libro.get());
        format_set_bold(negrita);
        format_set_num_format(negrita, "@");
        // The three creations are checked together, before any cell is written.
        if (!hoja || !texto || !negrita)
            throw ErrorVelmoran(QStringLiteral("No se ha podido crear el libro de la exportación."));
        Escribir(hoja, 0, 0, d.titulo, negrita);
        for (int c = 0; c < d.cabeceras.size(); ++c) {
            Escribir(hoja, 2, c, d.cabeceras[c], negrita);
            // Width is the header length plus 4, never under 12: an 8-character header gets 12, a
            // 20-character one 24. The whole column also defaults to text format.
            worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 qMax<double>(12, d.cabeceras[c].size() + 4), texto);
        }
        // Fields beyond the header count are not written, and empty fields leave their cell
        // unwritten.
        for (int f = 0; f < filas.size(); ++f)
            for (int c = 0; c < d.cabeceras.size() && c < filas[f].size(); ++c)
                if (!filas[f][c].isEmpty())
                    Escribir(hoja, f + 3, c, filas[f][c], texto);
        libro.Cerrar();
    }
    // The whole temporary file is read into memory and given to GuardarArchivo; only then is the
    // temporary folder removed.
    GuardarArchivo(ruta, LeerArchivo(libroTemporal));
}

QString ExportarAnexo(const FormModel &modelo, Anexo anexo, const QDateTime &momento)
{
    const QString ruta = QDir(CarpetaExportacion()).filePath(NombreExportacion(anexo, momento));
    EscribirAnexoXlsx(ruta, anexo, FilasAnexo(modelo, anexo));
    return ruta;
}

QString ComandoExportarAnexo(const FormModel &modelo, Anexo anexo)
{
    try {
        // Only ErrorVelmoran is caught; the empty path is how the caller tells a failure.
        return ExportarAnexo(modelo, anexo);
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(kMensajeExportacionFallida + e.mensaje(), kMensajeError);
        return {};
    }
}
