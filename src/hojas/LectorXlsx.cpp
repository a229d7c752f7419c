// The .xlsx reader: the first sheet of the workbook, with shared and inline strings and the
// number formats of the cell styles.
#include "LectorHojas.h"
#include "ZipAcotado.h"

#include "common/Error.h"

#include <QHash>

namespace {

// Excel's built-in number formats that matter for how a number looks.
QString FormatoIntegrado(int id)
{
    // Maps a built-in id to its format code. Date ids give "dd/mm/yyyy", so that EsFormatoFecha
    // and TextoDeNumero treat them as dates. Any other id gives "", the general format.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 49: return QStringLiteral("@");
    default: return FormatoFechaIntegrado(id) ? QStringLiteral("dd/mm/yyyy") : QString();
    }
}

// What the cells need from the workbook: where the first sheet is, and whether serials count from
// 1904.
struct Libro {
    QString hoja; // zip path of the first sheet
    bool fechas1904 = false;
};

// Targets are relative to xl/, the folder of workbook.xml; a leading '/' means the zip's root. For
// example, "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "/xl/s.xml" gives "xl/s.xml",
// and "./a.xml" gives "xl/a.xml".
QString RutaParte(const QString &destino)
{
    if (destino.startsWith(QLatin1Char('/')))
        return destino.mid(1);
    QString ruta = QStringLiteral("xl/") + destino;
    ruta.replace(QLatin1String("/./"), QLatin1String("/"));
    return ruta;
}

// Works in two passes. workbook.xml gives the relationship id of its first sheet element and the
// date system. The relationships part then maps that id to the sheet's path. The inner block ends
// the first parser before the second part is read.
Libro LeerLibro(ZipAcotado &zip)
{
    Libro libro;
    QString id;
    {
        XmlAcotado x(zip.Leer(QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/workbook.xml"));
        while (x.Siguiente()) {
            if (!x.r().isStartElement())
                continue;
            if (x.r().name() == QLatin1String("workbookPr")) {
                const QString v = x.Atributo(u"date1904");
                libro.fechas1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.r().name() == QLatin1String("sheet") && id.isEmpty()) {
                id = x.Atributo(u"id");
                if (id.isEmpty())
                    throw ErrorVelmoran(QStringLiteral("La primera hoja del libro no dice dónde está."));
            }
        }
    }
    if (id.isEmpty())
        throw ErrorVelmoran(QStringLiteral("El libro no tiene ninguna hoja."));
    XmlAcotado x(zip.Leer(QStringLiteral("xl/_rels/workbook.xml.rels")), QStringLiteral("xl/_rels/workbook.xml.rels"));
    while (x.Siguiente()) {
        // The first Relationship whose Id matches wins.
        if (x.r().isStartElement() && x.r().name() == QLatin1String("Relationship") && x.Atributo(u"Id") == id) {
            libro.hoja = RutaParte(x.Atributo(u"Target"));
            break;
        }
    }
    if (libro.hoja.isEmpty())
        throw ErrorVelmoran(QStringLiteral("La primera hoja del libro no está en el archivo."));
    return libro;
}

// Text of <si> items; phonetic runs (rPh) are not part of the text.
QStringList TextosCompartidos(ZipAcotado &zip)
{
    // The list index is the order of the si items, which "s" cells cite. Several t runs inside one
    // si are joined. fonetica counts open rPh elements, so text inside them is left out. Without
    // the part, the list is empty and any "s" cell raises later.
    QStringList textos;
    const QString parte = QStringLiteral("xl/sharedStrings.xml");
    if (!zip.Existe(parte))
        return textos;
    XmlAcotado x(zip.Leer(parte), parte);
    QString actual;
    bool enSi = false, enT = false;
    int fonetica = 0;
    while (x.Siguiente()) {
        auto &r = x.r();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("si")) {
                enSi = true;
                actual.clear();
            } else if (r.name() == QLatin1String("rPh")) {
                ++fonetica;
            } else if (r.name() == QLatin1String("t")) {
                enT = true;
            }
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("si")) {
                textos.append(actual);
                enSi = false;
            } else if (r.name() == QLatin1String("rPh")) {
                --fonetica;
            } else if (r.name() == QLatin1String("t")) {
                enT = false;
            }
        } else if (r.isCharacters() && enSi && enT && fonetica == 0) {
            actual.append(r.text());
        }
    }
    return textos;
}

// The number format of each cell style (index = the cell's s attribute).
QStringList FormatosDeEstilos(ZipAcotado &zip)
{
    // Custom codes from numFmt are collected by id and take precedence over built-in ones, but
    // only a numFmt met before the xf that uses it is found. enXfs limits the list to the xf items
    // of cellXfs.
    QStringList formatos;
    const QString parte = QStringLiteral("xl/styles.xml");
    if (!zip.Existe(parte))
        return formatos;
    XmlAcotado x(zip.Leer(parte), parte);
    QHash<int, QString> propios;
    bool enXfs = false;
    while (x.Siguiente()) {
        auto &r = x.r();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("numFmt"))
                propios.insert(x.Atributo(u"numFmtId").toInt(), x.Atributo(u"formatCode"));
            else if (r.name() == QLatin1String("cellXfs"))
                enXfs = true;
            else if (enXfs && r.name() == QLatin1String("xf")) {
                const int id = x.Atributo(u"numFmtId").toInt();
                formatos.append(propios.contains(id) ? propios.value(id) : FormatoIntegrado(id));
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            enXfs = false;
        }
    }
    return formatos;
}

// "BC12" → column 54 (0-based) and row 12; false when the reference is not one.
bool Referencia(const QString &ref, int &columna, int &fila)
{
    // Reads ASCII letters as base-26 digits with A = 1, either case. For example, "BC12" gives B =
    // 2 and C = 3, so 2·26 + 3 = 55, which is column 54. Past 1,000,000 the reference is refused,
    // so long letter runs cannot overflow. The row must be a positive integer, so "A0", "12" and
    // "AB" are refused.
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 1000000)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int f = ref.mid(i).toInt(&ok);
    if (!ok || f < 1)
        return false;
    columna = static_cast<int>(c - 1);
    fila = f;
    return true;
}

} // namespace

// Reads the workbook, the shared strings and the styles first, then streams the sheet until its
// sheetData ends.
Hoja LeerXlsx(const QString &ruta)
{
    ZipAcotado zip(ruta);
    const Libro libro = LeerLibro(zip);
    const QStringList compartidos = TextosCompartidos(zip);
    const QStringList formatos = FormatosDeEstilos(zip);
    XmlAcotado x(zip.Leer(libro.hoja), libro.hoja);

    Hoja hoja;
    int fila = 0, columna = -1; // 1-based row being read, 0-based column of the cell being read
    QString tipo, valor, enLinea;
    int estilo = 0;
    bool enV = false, enIs = false, enT = false, enFila = false;
    int fonetica = 0;
    // Turns the current cell into text by its t attribute. With no type or type "n", a blank value
    // is an empty cell and a non-numeric value is kept as written.
    auto celda = [&]() -> QString {
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = valor.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= compartidos.size())
                throw ErrorVelmoran(QStringLiteral("Una celda cita un texto compartido que el libro no tiene."));
            return compartidos[i];
        }
        if (tipo == QLatin1String("inlineStr"))
            return enLinea;
        if (tipo == QLatin1String("str") || tipo == QLatin1String("e"))
            return valor;
        if (tipo == QLatin1String("b"))
            return valor.trimmed() == QLatin1String("1") ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        if (tipo == QLatin1String("d"))
            return FechaDeIso(valor, valor);
        if (valor.trimmed().isEmpty())
            return {};
        bool ok = false;
        double numero = valor.trimmed().toDouble(&ok);
        if (!ok)
            return valor;
        const QString formato = estilo >= 0 && estilo < formatos.size() ? formatos[estilo] : QString();
        // Moves a 1904-system serial to the 1900 system. For example, serial 0 is 01/01/1904, and
        // 30/12/1899 + 1462 days is also 01/01/1904.
        if (libro.fechas1904 && EsFormatoFecha(formato))
            numero += 1462;
        return TextoDeNumero(numero, formato);
    };
    while (x.Siguiente()) {
        auto &r = x.r();
        if (r.isStartElement()) {
            const auto nombre = r.name();
            if (nombre == QLatin1String("row")) {
                const QString rf = x.Atributo(u"r");
                bool ok = false;
                const int n = rf.toInt(&ok);
                // A missing r, or one not above the previous row, gives the row after the previous
                // one. For example, r=3, then none gives 4, then r=2 gives 5, so rows always rise.
                fila = ok && n > fila ? n : fila + 1;
                if (fila > kMaxFilasHoja)
                    throw ErrorVelmoran(QStringLiteral("La hoja tiene más de %1 filas.").arg(kMaxFilasHoja));
                columna = -1;
                enFila = true;
            } else if (nombre == QLatin1String("c") && enFila) {
                // A cell without r takes the column after the previous cell of the row. The cell
                // is stored in the row of its row element.
                int c = columna + 1, f = fila;
                const QString ref = x.Atributo(u"r");
                if (!ref.isEmpty() && !Referencia(ref, c, f))
                    throw ErrorVelmoran(
                        QStringLiteral("Una celda de la hoja tiene una referencia no válida: «%1».").arg(ref.left(20)));
                columna = c;
                tipo = x.Atributo(u"t");
                estilo = x.Atributo(u"s").toInt();
                valor.clear();
                enLinea.clear();
            } else if (nombre == QLatin1String("v")) {
                enV = true;
            } else if (nombre == QLatin1String("is")) {
                enIs = true;
            } else if (nombre == QLatin1String("t")) {
                enT = true;
            } else if (nombre == QLatin1String("rPh")) {
                ++fonetica;
            }
        } else if (r.isEndElement()) {
            const auto nombre = r.name();
            if (nombre == QLatin1String("c") && enFila) {
                const QString texto = celda();
                // Empty cells and cells past the column limit are not stored. Missing rows are
                // added as empty lists. A later cell naming an earlier column overwrites that
                // column.
                if (!texto.isEmpty() && columna < kMaxColumnasHoja) {
                    while (hoja.size() < fila)
                        hoja.append(QStringList());
                    QStringList &celdas = hoja[fila - 1];
                    while (celdas.size() <= columna)
                        celdas.append(QString());
                    celdas[columna] = texto;
                }
            } else if (nombre == QLatin1String("row")) {
                enFila = false;
            } else if (nombre == QLatin1String("v")) {
                enV = false;
            } else if (nombre == QLatin1String("is")) {
                enIs = false;
            } else if (nombre == QLatin1String("t")) {
                enT = false;
            } else if (nombre == QLatin1String("rPh")) {
                --fonetica;
            } else if (nombre == QLatin1String("sheetData")) {
                // Reading stops at the end of sheetData; nothing after it in the sheet is read.
                break;
            }
        } else if (r.isCharacters()) {
            if (enV)
                valor.append(r.text());
            else if (enIs && enT && fonetica == 0)
                enLinea.append(r.text());
        }
    }
    return hoja;
}
