/*
 * Builds an annex input template as an .xlsx workbook from a "clave=valor" source text. Claves
 * turns the source into a map; EscribirPlantillaAnexo looks up the annex definition and checks
 * that "anchos" and "ejemplo" give one value per header. It then writes two sheets with
 * libxlsxwriter inside a private temporary folder. Write errors are recorded rather than raised,
 * so the workbook is always closed before any error surfaces. Only then is the finished file read
 * back and handed to GuardarArchivo.
 */
#include "PlantillaAnexo.h"

#include "Anexos.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {
// Skips blank and '#' lines and trims keys and values, so "anchos = 10;20" gives key "anchos" and
// value "10;20". A repeated key keeps its last value, because QHash::insert replaces.
QHash<QString, QString> Claves(const QByteArray &fuente)
{
    QHash<QString, QString> claves;
    for (const QString &linea : QString::fromUtf8(fuente).split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        // `igual` is -1 when there is no '=' and 0 for an empty key like "=x"; both are rejected.
        if (igual <= 0)
            throw ErrorVelmoran(QStringLiteral("línea sin «clave=valor»: «%1».").arg(l));
        claves.insert(l.left(igual).trimmed(), l.mid(igual + 1).trimmed());
    }
    return claves;
}

// Converts a libxlsxwriter status into ErrorVelmoran, with the library's own text for the code.
void Comprobar(lxw_error e)
{
    if (e != LXW_NO_ERROR)
        throw ErrorVelmoran(
            QStringLiteral("no se ha podido escribir la plantilla (%1).").arg(QString::fromUtf8(lxw_strerror(e))));
}
} // namespace

void EscribirPlantillaAnexo(const QByteArray &fuente, const QString &destino)
{
    const QHash<QString, QString> claves = Claves(fuente);
    const std::optional<Anexo> anexo = AnexoDeTipo(claves.value(QStringLiteral("anexo")));
    if (!anexo)
        throw ErrorVelmoran(QStringLiteral("anexo desconocido «%1».").arg(claves.value(QStringLiteral("anexo"))));
    const DefinicionAnexo &d = Definicion(*anexo);
    // Each list must split into exactly one entry per header. For example, three headers need
    // something like "12;30;8".
    const QStringList anchos = claves.value(QStringLiteral("anchos")).split(QLatin1Char(';'));
    const QStringList ejemplo = claves.value(QStringLiteral("ejemplo")).split(QLatin1Char(';'));
    if (anchos.size() != d.cabeceras.size() || ejemplo.size() != d.cabeceras.size())
        throw ErrorVelmoran(QStringLiteral("«anchos» y «ejemplo» deben tener %1 valores.").arg(d.cabeceras.size()));

    // The folder and everything in it are removed when `privada` goes out of scope, including when
    // a throw leaves early. The library's own scratch files are directed here through `tmpdir`.
    QTemporaryDir privada;
    if (!privada.isValid())
        throw ErrorVelmoran(QStringLiteral("no se ha podido crear una carpeta temporal."));
    const QString ruta = privada.filePath(QStringLiteral("plantilla.xlsx"));
    const QByteArray temporales = QFile::encodeName(privada.path());
    lxw_workbook_options opciones{};
    // The options struct takes a non-const char pointer. It points into `temporales`, which lives
    // until the function returns.
    opciones.tmpdir = const_cast<char *>(temporales.constData());
    lxw_workbook *libro = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    if (!libro)
        throw ErrorVelmoran(QStringLiteral("no se ha podido crear la plantilla."));
    lxw_format *texto = workbook_add_format(libro);
    // "@" is the text number format. It is applied to whole columns so codes such as "01" keep
    // their leading zeros.
    format_set_num_format(texto, "@");
    lxw_format *negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    format_set_num_format(negrita, "@");
    format_set_bg_color(negrita, 0xD9E1F2);
    lxw_format *titulo = workbook_add_format(libro);
    format_set_bold(titulo);
    format_set_font_size(titulo, 14);
    lxw_worksheet *datos = workbook_add_worksheet(libro, "Datos");
    lxw_worksheet *muestra = workbook_add_worksheet(libro, "Ejemplo");
    lxw_error error = LXW_NO_ERROR;
    // Once one write fails, later writes are skipped. The first failure is therefore the one
    // reported.
    auto escribir = [&](lxw_worksheet *hoja, int fila, int columna, const QString &valor, lxw_format *formato) {
        if (error == LXW_NO_ERROR)
            error = worksheet_write_string(hoja, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna),
                                           valor.toUtf8().constData(), formato);
    };
    // Both sheets get the same layout: title in A1, headers in row 3 (index 2), and per-column
    // widths with text format. Freezing at row index 3 keeps rows 1–3 visible while scrolling.
    for (lxw_worksheet *hoja : {datos, muestra}) {
        escribir(hoja, 0, 0, d.titulo, titulo);
        for (int c = 0; c < d.cabeceras.size(); ++c) {
            escribir(hoja, 2, c, d.cabeceras[c], negrita);
            worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), anchos[c].toDouble(),
                                 texto);
        }
        worksheet_freeze_panes(hoja, 3, 0);
    }
    escribir(muestra, 1, 0,
             QStringLiteral(
                 "Ejemplo de fila (esta hoja no se importa: escriba los datos en la hoja «Datos» desde la fila 4)"),
             nullptr);
    // Row index 3 is row 4, the same row where data starts on "Datos".
    for (int c = 0; c < ejemplo.size(); ++c)
        escribir(muestra, 3, c, ejemplo[c], texto);
    // Closing comes before both checks so the workbook is finalised even after a failed write. A
    // write error is reported ahead of a close error.
    const lxw_error cierre = workbook_close(libro);
    Comprobar(error);
    Comprobar(cierre);
    GuardarArchivo(destino, LeerArchivo(ruta));
}
