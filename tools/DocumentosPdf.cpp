/*
 * Makes installation PDFs from tform pages. EscribirDocumentoPagina parses a page with
 * LeerPaginaTform and lays it out with DibujarPdfTform, titled after the destination's base name.
 * PaginaConGrupos prepares such a page beforehand by splicing HTML table rows, built from an INI
 * group list, in place of its #GRUPOS# mark. Celda builds each escaped cell. For services lists,
 * each subgroup also gets an admitted or not admitted cell, taken from ParNoAdmitidoServicios.
 */
#include "DocumentosPdf.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "conv/DocumentoTform.h"
#include "conv/MaquetadorTform.h"
#include "formulario/GruposServicios.h"

#include <QFileInfo>

namespace {

const QByteArray kMarca = QByteArrayLiteral("#GRUPOS#");

// The text is HTML-escaped. The colspan attribute appears only above one column: columnas 3 gives
// <td class="grupo" colspan="3">.
QString Celda(const QString &texto, const char *clase, int columnas = 1)
{
    const QString extension = columnas > 1 ? QStringLiteral(" colspan=\"%1\"").arg(columnas) : QString();
    return QStringLiteral("<td class=\"%1\"%2>%3</td>").arg(QLatin1String(clase), extension, texto.toHtmlEscaped());
}

} // namespace

void EscribirDocumentoPagina(const QByteArray &pagina, const QString &destino)
{
    const std::vector<FormularioTform> formularios = LeerPaginaTform(pagina);
    // completeBaseName drops only the last extension, so "docs/lista.obras.pdf" is titled
    // "lista.obras".
    GuardarArchivo(destino, DibujarPdfTform(formularios, QFileInfo(destino).completeBaseName()));
}

QByteArray PaginaConGrupos(const QByteArray &pagina, const QByteArray &grupos, bool servicios)
{
    // The page must read the same through DecodificarXml as through plain UTF-8, because the rows
    // are spliced in below as UTF-8 bytes.
    if (DecodificarXml(pagina) != QString::fromUtf8(pagina))
        throw ErrorVelmoran(QStringLiteral("la página de una lista de grupos debe estar en UTF-8."));
    // Only the first occurrence of the mark is replaced; any later one stays in the page as
    // written.
    const qsizetype marca = pagina.indexOf(kMarca);
    if (marca < 0)
        throw ErrorVelmoran(QStringLiteral("la página no tiene la marca %1.").arg(QString::fromLatin1(kMarca)));
    const LectorIni lista(grupos, QString());
    const QList<std::pair<QString, QString>> letras = lista.ValoresSeccion(QStringLiteral("grupos"));
    if (letras.isEmpty())
        throw ErrorVelmoran(QStringLiteral("la lista de grupos no tiene la sección «grupos»."));
    // Services pages carry a third status column, so the group heading spans three cells there and
    // two otherwise.
    const int columnas = servicios ? 3 : 2;
    QString filas;
    for (const auto &[letra, nombre] : letras) {
        filas += QStringLiteral("<tr>") + Celda(QStringLiteral("Grupo %1. %2").arg(letra, nombre), "grupo", columnas)
            + QStringLiteral("</tr>\n");
        // Each letter of the "grupos" section names its own section of subgroups; a letter with an
        // empty or absent section stops the whole page.
        const QList<std::pair<QString, QString>> subgrupos = lista.ValoresSeccion(letra);
        if (subgrupos.isEmpty())
            throw ErrorVelmoran(QStringLiteral("el grupo %1 no tiene subgrupos en la lista.").arg(letra));
        for (const auto &[numero, descripcion] : subgrupos) {
            filas += QStringLiteral("<tr>") + Celda(letra + QLatin1Char('-') + numero, "codigo")
                + Celda(descripcion, "nombre");
            if (servicios)
                filas += ParNoAdmitidoServicios(letra, numero) ? Celda(QStringLiteral("No admitido"), "retirado")
                                                               : Celda(QStringLiteral("Admitido"), "vigente");
            filas += QStringLiteral("</tr>\n");
        }
    }
    QByteArray resultado = pagina;
    // marca is a byte offset into the raw page, so the replacement is done on bytes rather than on
    // decoded text.
    resultado.replace(marca, kMarca.size(), filas.toUtf8());
    return resultado;
}
