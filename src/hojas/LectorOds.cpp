// The .ods reader: the first table of content.xml. Each cell reads as the text the file shows
// for it (text:p), which is what a person sees; dates are rewritten as dd/mm/yyyy.
#include "LectorHojas.h"
#include "ZipAcotado.h"

#include "common/Error.h"

namespace {
const QString kTabla = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kTexto = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

// Reads a repeat-count attribute in the table namespace. A missing, non-numeric, zero, negative or
// 1 value gives 1. Larger values are clamped to 2^30 so they fit an int, and the callers cap them
// again by columns or rows. For example, "3" gives 3, "0" gives 1, and "5000000000" gives
// 1073741824.
int Repeticiones(const QXmlStreamReader &r, const QString &atributo)
{
    bool ok = false;
    const qint64 n = r.attributes().value(kTabla, atributo).toLongLong(&ok);
    return ok && n > 1 ? static_cast<int>(qMin<qint64>(n, 1 << 30)) : 1;
}
} // namespace

Hoja LeerOds(const QString &ruta)
{
    ZipAcotado zip(ruta);
    XmlAcotado x(zip.Leer(QStringLiteral("content.xml")), QStringLiteral("content.xml"));
    Hoja hoja;
    // enTabla is true while the first table is being read, and tablaLeida becomes true once it has
    // closed, so every later table in content.xml is skipped.
    bool enTabla = false, tablaLeida = false;
    int filasVacias = 0; // empty rows not yet added (only added when a row with content follows)
    QStringList fila;
    // celdasVacias holds back empty cells the way filasVacias holds back empty rows: they are
    // added only when a non-empty cell follows, so trailing empty cells of a row never appear.
    int celdasVacias = 0, repFila = 1, repCelda = 1, parrafos = 0, profundidadTabla = 0;
    QString texto, fecha;
    bool enCelda = false;
    // Takes a qint64 so that the row count plus held-back and repeated rows cannot overflow before
    // being compared with the limit.
    auto llegarA = [&](qint64 filas) {
        if (filas > kMaxFilasHoja)
            throw ErrorVelmoran(QStringLiteral("La hoja tiene más de %1 filas.").arg(kMaxFilasHoja));
    };
    while (x.Siguiente()) {
        auto &r = x.r();
        const auto ns = r.namespaceUri();
        if (r.isStartElement()) {
            if (ns == kTabla && r.name() == QLatin1String("table")) {
                // Only the first table starts reading. Its depth is recorded so that the end of a
                // table nested inside it does not end the read.
                if (!enTabla && !tablaLeida) {
                    enTabla = true;
                    profundidadTabla = x.Profundidad();
                }
            } else if (!enTabla) {
                continue;
            } else if (ns == kTabla && r.name() == QLatin1String("table-row")) {
                fila.clear();
                celdasVacias = 0;
                // Kept until the row's end, where the finished row is appended this many times.
                repFila = Repeticiones(r, QStringLiteral("number-rows-repeated"));
            } else if (ns == kTabla
                       && (r.name() == QLatin1String("table-cell")
                           || r.name() == QLatin1String("covered-table-cell"))) {
                enCelda = true;
                texto.clear();
                parrafos = 0;
                repCelda = Repeticiones(r, QStringLiteral("number-columns-repeated"));
                // For a date cell, the ISO value replaces the shown text at the cell's end. If
                // that value is not a valid ISO date, the shown text stays.
                fecha = r.attributes().value(kOffice, QStringLiteral("value-type")) == QLatin1String("date")
                    ? r.attributes().value(kOffice, QStringLiteral("date-value")).toString()
                    : QString();
            } else if (enCelda && ns == kTexto && r.name() == QLatin1String("p")) {
                // Paragraphs after the first are joined with a newline. Characters count only once
                // a paragraph has opened (parrafos > 0).
                if (parrafos++ > 0)
                    texto.append(QLatin1Char('\n'));
            } else if (enCelda && ns == kTexto && r.name() == QLatin1String("s")) {
                bool ok = false;
                const int c = r.attributes().value(kTexto, QStringLiteral("c")).toInt(&ok);
                // text:s stands for c spaces, 1 when c is absent or not a number. It is bounded to
                // 1..1000 so one element cannot add unbounded text.
                texto.append(QString(ok ? qBound(1, c, 1000) : 1, QLatin1Char(' ')));
            } else if (enCelda && ns == kTexto && r.name() == QLatin1String("tab")) {
                texto.append(QLatin1Char('\t'));
            } else if (enCelda && ns == kTexto && r.name() == QLatin1String("line-break")) {
                texto.append(QLatin1Char('\n'));
            }
        } else if (r.isEndElement() && enTabla) {
            if (ns == kTabla && r.name() == QLatin1String("table") && x.Profundidad() < profundidadTabla) {
                enTabla = false;
                tablaLeida = true;
            } else if (ns == kTabla
                       && (r.name() == QLatin1String("table-cell")
                           || r.name() == QLatin1String("covered-table-cell"))) {
                enCelda = false;
                if (!fecha.isEmpty())
                    texto = FechaDeIso(fecha, texto);
                if (texto.isEmpty()) {
                    // An empty cell is only counted, capped at the column limit. For example, two
                    // empty cells followed by "x" repeated twice give ["", "", "x", "x"], while
                    // "x" followed by 1000 empty repeated cells gives just ["x"].
                    celdasVacias = static_cast<int>(qMin<qint64>(qint64(celdasVacias) + repCelda, kMaxColumnasHoja));
                } else {
                    for (int i = 0; i < celdasVacias && fila.size() < kMaxColumnasHoja; ++i)
                        fila.append(QString());
                    celdasVacias = 0;
                    for (int i = 0; i < repCelda && fila.size() < kMaxColumnasHoja; ++i)
                        fila.append(texto);
                }
            } else if (ns == kTabla && r.name() == QLatin1String("table-row")) {
                if (fila.isEmpty()) {
                    // An empty row is only counted, capped one above the row limit so that llegarA
                    // still raises if content follows. Empty rows repeated at the end of the sheet
                    // are never materialised.
                    filasVacias = static_cast<int>(qMin<qint64>(qint64(filasVacias) + repFila, kMaxFilasHoja + 1));
                } else {
                    // Checked before anything is appended. For example, 10 rows read, 5 held-back
                    // empty rows and a row repeated 3 times ask for 18 rows.
                    llegarA(qint64(hoja.size()) + filasVacias + repFila);
                    for (int i = 0; i < filasVacias; ++i)
                        hoja.append(QStringList());
                    filasVacias = 0;
                    for (int i = 0; i < repFila; ++i)
                        hoja.append(fila);
                }
            }
        } else if (r.isCharacters() && enCelda && parrafos > 0) {
            texto.append(r.text());
        }
    }
    // Raises only when no table ever started. A first table that never closes still returns the
    // rows read so far.
    if (!tablaLeida && !enTabla)
        throw ErrorVelmoran(QStringLiteral("El libro no tiene ninguna hoja."));
    return hoja;
}
