/*
 * Turns a UTF-8 template source into a Windows-1252 print template. It keeps or drops each `<si
 * tipo>` block by the application kind, then replaces each `<campos pagina excepto/>` instruction
 * with generated XHTML for that page's fields, checks that the result is well-formed XML and puts
 * the Windows-1252 declaration in front. Field markup comes from the page's layout
 * (CamposDisposicion) when the callback supplies one for the page's image, and from the catalogue
 * alone (CamposCatalogo) otherwise. Both builders gather values into Grupo rows, which TablaCampos
 * writes as "datos" tables, and write grids with TablaRejilla; every value is a "#name#"
 * placeholder made by Valor. MarcadoresPlantilla lists the field names that a template's
 * placeholders refer to.
 */
#include "PlantillaImpresion.h"

#include "DocumentoImpresion.h"

#include "FormatoImpresion.h"
#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/Paginas.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Series members sharing a row are set out in rows of at most this many values.
constexpr int kValoresPorFila = 6;

// Linear scan of the services movements; only entries flagged `ocultar` hide a field.
bool OcultoEnServicios(const QString &nombre)
{
    for (const MovimientoServicios &m : MovimientosServicios())
        if (m.ocultar && nombre == QLatin1String(m.campo))
            return true;
    return false;
}

// Removes every digit wherever it stands, so "Importe1" and "Importe12" both give "Importe" and
// compare as one series.
QString Raiz(QString nombre)
{
    nombre.remove(QRegularExpression(QStringLiteral("[0-9]")));
    return nombre;
}

// Only these six kinds print, and only when the field has a control; any other kind never gets a
// placeholder here.
bool Impreso(const DefinicionCampo &d)
{
    switch (d.tipo) {
    case TipoCampo::Edicion:
    case TipoCampo::Memo:
    case TipoCampo::Casilla:
    case TipoCampo::Lista:
    case TipoCampo::Radio:
    case TipoCampo::Tabla: return d.tieneControl();
    default: return false;
    }
}

// xml:space="preserve" keeps the blanks of the substituted value, e.g. Valor("Enombre") wraps
// "#Enombre#".
QString Valor(const QString &nombre)
{
    return QStringLiteral("<span class=\"texto7\" xml:space=\"preserve\">#%1#</span>").arg(nombre);
}

// The cell of a value: amounts right-aligned.
QString AbreCelda(bool importe, int span = 1)
{
    QString t = QStringLiteral("<td");
    if (importe)
        t += QStringLiteral(" class=\"importe\"");
    if (span > 1)
        t += QStringLiteral(" colspan=\"%1\"").arg(span);
    return t + QLatin1Char('>');
}

// Writes a heading row and a single body row of "#G_c#" placeholders, c being the 1-based column
// index; the builder repeats the row that holds "#G_1#". Skipped columns keep their original
// index, so columns "A", "", "C" give #G_1# and #G_3#. Column 0 is never skipped, so that locator
// is present whenever the grid has a column. Callers working from the layout pass conRotulo false.
QString TablaRejilla(const DefinicionCampo &d, bool conRotulo = true)
{
    // The caption heads the table unless its first column already says it.
    QString t = !conRotulo || d.elementos.value(0) == d.rotulo
        ? QString()
        : QStringLiteral("<p class=\"subtitulo\">%1</p>\n").arg(EscaparXML(d.rotulo));
    t += QStringLiteral("<table class=\"rejilla\">\n<thead><tr>");
    QString fila = QStringLiteral("<tr>");
    for (qsizetype c = 0; c < d.elementos.size(); ++c) {
        // Untitled columns after the first are working columns of the editor.
        if (c > 0 && d.elementos[c].isEmpty())
            continue;
        t += QStringLiteral("<th>%1</th>").arg(EscaparXML(d.elementos[c]));
        fila += AbreCelda(ColumnaImporte(d.nombre, static_cast<int>(c) + 1))
            + Valor(QStringLiteral("%1_%2").arg(d.nombre).arg(c + 1)) + QStringLiteral("</td>");
    }
    return t + QStringLiteral("</tr></thead>\n<tbody>\n") + fila + QStringLiteral("</tr>\n</tbody>\n</table>\n");
}

// One row label and the values set out after it; tipo keeps memo values in their own rows.
struct Grupo {
    QString rotulo;
    TipoCampo tipo;
    QStringList nombres;
};

// All rows get the same width: there are as many value columns as the widest group has values (at
// most six), and each row's last cell spans what is left. Example: groups of 2 and 9 names give 6
// columns; the 9 print as rows of 6 and 3, the second with an empty label and a last cell spanning
// 4; the 2-name row's second cell spans 5. An empty list gives nothing, so flushing twice is
// harmless.
QString TablaCampos(const QList<Grupo> &grupos)
{
    if (grupos.isEmpty())
        return {};
    int columnas = 1;
    for (const Grupo &g : grupos)
        columnas = std::max(columnas, static_cast<int>(std::min<qsizetype>(g.nombres.size(), kValoresPorFila)));
    QString t = QStringLiteral("<table class=\"datos\">\n");
    for (const Grupo &g : grupos) {
        for (qsizetype desde = 0; desde < g.nombres.size(); desde += kValoresPorFila) {
            const QStringList trozo = g.nombres.mid(desde, kValoresPorFila);
            t += QStringLiteral("<tr><td class=\"rotulo\" width=\"38%\">%1</td>")
                     .arg(desde == 0 ? EscaparXML(g.rotulo) : QString());
            for (qsizetype i = 0; i < trozo.size(); ++i) {
                const bool ultimo = i == trozo.size() - 1;
                const int span = ultimo ? columnas - static_cast<int>(trozo.size()) + 1 : 1;
                // A name the catalogue does not know, such as a question's combined name, gets a
                // plain cell.
                const DefinicionCampo *d = BuscarDefinicion(trozo[i]);
                const QString abre = AbreCelda(d && CampoImporte(*d), span);
                // The memo's value sits inside a "<p" paragraph, which is the paragraph the
                // builder repeats for each line.
                if (g.tipo == TipoCampo::Memo)
                    t += abre + QStringLiteral("<p class=\"memo\">") + Valor(trozo[i]) + QStringLiteral("</p></td>");
                else
                    t += abre + Valor(trozo[i]) + QStringLiteral("</td>");
            }
            t += QStringLiteral("</tr>\n");
        }
    }
    return t + QStringLiteral("</table>\n");
}

// The other box of a Sí/No question ("Csoli1" -> "Csoli1N" on the same page), or nothing.
const DefinicionCampo *CasillaNo(const DefinicionCampo &d)
{
    // The No box counts only when it is a printed check box on the same page; otherwise d prints
    // as an ordinary box.
    if (d.tipo != TipoCampo::Casilla)
        return nullptr;
    const DefinicionCampo *no = BuscarDefinicion(d.nombre + QLatin1Char('N'));
    return no && no->tipo == TipoCampo::Casilla && no->pagina == d.pagina && Impreso(*no) ? no : nullptr;
}

// True only for the box that its Sí partner's CasillaNo returns, so a name merely ending in N
// still prints alone. Both builders skip it because its value is printed as part of the question.
bool EsCasillaNo(const DefinicionCampo &d)
{
    if (d.tipo != TipoCampo::Casilla || !d.nombre.endsWith(QLatin1Char('N')))
        return false;
    const DefinicionCampo *si = BuscarDefinicion(d.nombre.chopped(1));
    return si && CasillaNo(*si) == &d;
}

// `excepto` comes from the instruction's attribute; kind "S" also drops the fields the services
// movements hide.
bool Imprimible(const DefinicionCampo &d, const QSet<QString> &excepto, const QString &tipo)
{
    return Impreso(d) && !excepto.contains(d.nombre) && !(tipo == QLatin1String("S") && OcultoEnServicios(d.nombre));
}

// The fields of a page from the catalogue alone, in catalogue order.
QString CamposCatalogo(int pagina, const QSet<QString> &excepto, const QString &tipo)
{
    QString salida;
    QList<Grupo> grupos;
    for (const DefinicionCampo &d : CatalogoCampos()) {
        if (d.pagina != pagina || !Imprimible(d, excepto, tipo) || EsCasillaNo(d))
            continue;
        // Pending groups are written before the grid so the output keeps catalogue order.
        if (d.tipo == TipoCampo::Tabla) {
            salida += TablaCampos(grupos);
            grupos.clear();
            salida += TablaRejilla(d);
            continue;
        }
        if (const DefinicionCampo *no = CasillaNo(d)) {
            QString rotulo = d.rotulo;
            // e.g. "Sí: ¿Tiene empleados?" becomes "¿Tiene empleados?"; the question always forms
            // a group of its own.
            rotulo.remove(QRegularExpression(QStringLiteral("^Sí:\\s*")));
            grupos.append({rotulo, d.tipo, {NombrePregunta(d.nombre, no->nombre)}});
            continue;
        }
        // Members of one numbered series (same caption, same name but for its digits) share a row.
        const bool serie = !grupos.isEmpty() && grupos.last().rotulo == d.rotulo && grupos.last().tipo == d.tipo
            && d.tipo != TipoCampo::Memo && !d.rotulo.isEmpty() && Raiz(grupos.last().nombres.last()) == Raiz(d.nombre);
        if (serie)
            grupos.last().nombres << d.nombre;
        else
            grupos.append({d.rotulo.isEmpty() ? d.nombre : d.rotulo, d.tipo, {d.nombre}});
    }
    return salida + TablaCampos(grupos);
}

// Six grids of one series on one line (the groups and subgroups) print side by side.
QString RejillasJuntas(const QList<const DefinicionCampo *> &rejillas)
{
    // Widths are split evenly, e.g. three grids get "33.3%" each; callers pass at least two grids.
    QString t = QStringLiteral("<table class=\"datos\">\n<tr>");
    const QString ancho = QString::number(100.0 / rejillas.size(), 'f', 1);
    for (const DefinicionCampo *d : rejillas)
        t += QStringLiteral("<td class=\"junta\" width=\"%1%\">").arg(ancho) + TablaRejilla(*d, false)
            + QStringLiteral("</td>");
    return t + QStringLiteral("</tr>\n</table>\n");
}

// Pixels between a check box and the caption written right after it.
constexpr int kCercaCasilla = 30;
// Pixels between a column's heading and a value set out under it.
constexpr int kCercaColumna = 40;

// What has been printed so far of the layouts: the last section title (a title repeated with
// "(continuación)" on the next page is not printed again).
struct EstadoDisposicion {
    // One value per ConstruirPlantillaImpresion call, so a continued title is recognised across
    // the `campos` instructions of one template.
    QString titulo;
};

// e.g. "Datos del titular (continuación)" gives "Datos del titular".
QString QuitarContinuacion(QString titulo)
{
    titulo.remove(QRegularExpression(QStringLiteral("\\s*\\(continuación\\)\\s*$")));
    return titulo;
}

// The fields of a page in the order the editor's page shows them, each with the caption beside
// it on the page (the catalogue's when none is), under the page's own section titles. A heading
// prints only when fields follow it.
QString CamposDisposicion(int pagina, const QSet<QString> &excepto, const QString &tipo,
                          const DisposicionPagina &disposicion, EstadoDisposicion &estado)
{
    // Layout items reduced to four classes; texts and paragraphs both count as captions, and other
    // drawing kinds are dropped.
    struct Elemento {
        QRect rect;
        enum Clase { Titulo, Subtitulo, Texto, Campo } clase;
        QString texto;
        const DefinicionCampo *campo = nullptr;
    };
    std::vector<Elemento> elementos;
    for (const ElementoDibujo &e : disposicion.dibujo) {
        switch (e.tipo) {
        case ElementoDibujo::Titulo: elementos.push_back({e.rect, Elemento::Titulo, e.texto}); break;
        case ElementoDibujo::Subtitulo: elementos.push_back({e.rect, Elemento::Subtitulo, e.texto}); break;
        case ElementoDibujo::Texto:
        case ElementoDibujo::Parrafo: elementos.push_back({e.rect, Elemento::Texto, e.texto}); break;
        default: break;
        }
    }
    // Unknown names, fields of other pages and fields that are not printable are left out.
    for (const ColocacionCampo &c : disposicion.campos) {
        const DefinicionCampo *d = BuscarDefinicion(c.nombre);
        if (d && d->pagina == pagina && Imprimible(*d, excepto, tipo))
            elementos.push_back({c.rect, Elemento::Campo, {}, d});
    }
    // Orders by top, then left; the stable sort keeps layout order on ties.
    std::stable_sort(elementos.begin(), elementos.end(), [](const Elemento &a, const Elemento &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });

    QString salida;
    QStringList encabezados; // waiting for a field
    QList<Grupo> grupos;
    auto vaciarGrupos = [&] {
        salida += TablaCampos(grupos);
        grupos.clear();
    };
    auto emitirEncabezados = [&] {
        if (encabezados.isEmpty())
            return;
        vaciarGrupos();
        salida += encabezados.join(QString());
        encabezados.clear();
    };
    QSet<QString> hechos;
    size_t i = 0;
    while (i < elementos.size()) {
        // One line of the page: everything whose middle lies within the first element's height.
        const QRect primera = elementos[i].rect;
        size_t fin = i + 1;
        while (fin < elementos.size()) {
            const QRect r = elementos[fin].rect;
            const int medio = r.top() + r.height() / 2;
            // Stops at the first element lying clearly below: its middle is under the first
            // element's bottom and the first element's middle is above its top. Example: the first
            // element has top 100 and height 20 (bottom 119, middle 110); one at top 105, height
            // 20 (middle 115) joins; one at top 112, height 20 (middle 122, with 110 < 112) starts
            // the next line.
            if (medio > primera.bottom() && primera.top() + primera.height() / 2 < r.top())
                break;
            ++fin;
        }
        std::vector<Elemento> linea(elementos.begin() + static_cast<qsizetype>(i),
                                    elementos.begin() + static_cast<qsizetype>(fin));
        // Left-to-right reading order within the line.
        std::stable_sort(linea.begin(), linea.end(),
                         [](const Elemento &a, const Elemento &b) { return a.rect.left() < b.rect.left(); });
        i = fin;

        // A line of captions alone over lines that start with a field heads columns: those
        // lines print as a table of their own, each caption or value under the heading nearest
        // to it (the IAE rows, the amounts by client).
        const auto soloTextos = [](const std::vector<Elemento> &l) {
            return l.size() >= 2
                && std::all_of(l.begin(), l.end(), [](const Elemento &e) { return e.clase == Elemento::Texto; });
        };
        // Heads columns only when the line has at least two captions and the next element is a
        // field.
        if (soloTextos(linea) && i < elementos.size() && elementos[i].clase == Elemento::Campo) {
            std::vector<int> columnas;
            QString tabla = QStringLiteral("<table class=\"datos\">\n<thead><tr>");
            for (const Elemento &e : linea) {
                columnas.push_back(e.rect.left());
                tabla += QStringLiteral("<th>%1</th>").arg(EscaparXML(e.texto.simplified()));
            }
            tabla += QStringLiteral("</tr></thead>\n<tbody>\n");
            int filas = 0;
            while (i < elementos.size()) {
                size_t f = i + 1;
                const QRect r0 = elementos[i].rect;
                while (f < elementos.size()) {
                    const QRect r = elementos[f].rect;
                    if (r.top() + r.height() / 2 > r0.bottom() && r0.top() + r0.height() / 2 < r.top())
                        break;
                    ++f;
                }
                std::vector<Elemento> fila(elementos.begin() + static_cast<qsizetype>(i),
                                           elementos.begin() + static_cast<qsizetype>(f));
                // Each element under its own heading, or the table ends here.
                std::vector<int> posicion;
                bool encaja = true;
                for (const Elemento &e : fila) {
                    if (e.clase == Elemento::Titulo || e.clase == Elemento::Subtitulo
                        || (e.clase == Elemento::Campo
                            && (e.campo->tipo == TipoCampo::Tabla || e.campo->tipo == TipoCampo::Memo))) {
                        encaja = false;
                        break;
                    }
                    // Takes the nearest heading whose left edge lies within 40 px: with headings
                    // at 50 and 200, a value at 230 goes under 200, while one at 260 ends the
                    // table. Titles, grids, memos and two elements under one heading end it too,
                    // and that line is then read as an ordinary line.
                    int mejor = -1;
                    for (size_t c = 0; c < columnas.size(); ++c)
                        if (std::abs(columnas[c] - e.rect.left()) <= kCercaColumna
                            && (mejor < 0
                                || std::abs(columnas[c] - e.rect.left())
                                    < std::abs(columnas[static_cast<size_t>(mejor)] - e.rect.left())))
                            mejor = static_cast<int>(c);
                    if (mejor < 0 || std::find(posicion.begin(), posicion.end(), mejor) != posicion.end()) {
                        encaja = false;
                        break;
                    }
                    posicion.push_back(mejor);
                }
                if (!encaja || fila.empty())
                    break;
                // Unfilled columns stay as empty cells so every row matches the heading row.
                QStringList celdas(static_cast<qsizetype>(columnas.size()), QStringLiteral("<td></td>"));
                for (size_t k = 0; k < fila.size(); ++k) {
                    const Elemento &e = fila[k];
                    QString &celda = celdas[posicion[k]];
                    if (e.clase == Elemento::Texto) {
                        celda = QStringLiteral("<td class=\"rotulo\">%1</td>").arg(EscaparXML(e.texto.simplified()));
                    } else if (!hechos.contains(e.campo->nombre)) {
                        hechos.insert(e.campo->nombre);
                        celda = AbreCelda(CampoImporte(*e.campo)) + Valor(e.campo->nombre) + QStringLiteral("</td>");
                    }
                }
                tabla += QStringLiteral("<tr>") + celdas.join(QString()) + QStringLiteral("</tr>\n");
                ++filas;
                i = f;
            }
            if (filas > 0) {
                // Pending headings and groups are written before the table so the output follows
                // the page.
                emitirEncabezados();
                vaciarGrupos();
                salida += tabla + QStringLiteral("</tbody>\n</table>\n");
            }
            continue;
        }

        // Cleared after each field, so a caption labels only the field that follows it.
        QString rotulo; // the caption that opens the current group on this line
        bool grupoAbierto = false;
        QList<const DefinicionCampo *> rejillas;
        // The grids of one line are collected; those of one series (same Raiz) print side by side.
        auto vaciarRejillas = [&] {
            if (rejillas.isEmpty())
                return;
            emitirEncabezados();
            vaciarGrupos();
            salida += rejillas.size() > 1 ? RejillasJuntas(rejillas) : TablaRejilla(*rejillas.front(), false);
            rejillas.clear();
        };
        for (size_t k = 0; k < linea.size(); ++k) {
            const Elemento &e = linea[k];
            switch (e.clase) {
            case Elemento::Titulo: {
                vaciarRejillas();
                const QString base = QuitarContinuacion(e.texto);
                // A title replaces pending headings, so a title with no field after it is not
                // printed; a repeated base title is not printed either.
                encabezados.clear();
                if (base != estado.titulo)
                    encabezados << QStringLiteral("<p class=\"seccion\">%1</p>\n").arg(EscaparXML(base));
                estado.titulo = base;
                grupoAbierto = false;
                break;
            }
            case Elemento::Subtitulo:
                vaciarRejillas();
                encabezados << QStringLiteral("<p class=\"apartado\">%1</p>\n").arg(EscaparXML(e.texto));
                grupoAbierto = false;
                break;
            // A caption closes the open group, so the next field starts a new row labelled by it.
            case Elemento::Texto:
                vaciarRejillas();
                rotulo = e.texto.simplified();
                grupoAbierto = false;
                break;
            case Elemento::Campo: {
                const DefinicionCampo &d = *e.campo;
                // `continue` moves on in the for loop. No boxes print within their question.
                if (hechos.contains(d.nombre) || EsCasillaNo(d))
                    continue;
                hechos.insert(d.nombre);
                if (d.tipo == TipoCampo::Tabla) {
                    // A grid of another series writes out the ones collected so far.
                    if (!rejillas.isEmpty() && Raiz(rejillas.last()->nombre) != Raiz(d.nombre))
                        vaciarRejillas();
                    rejillas << &d;
                    grupoAbierto = false;
                    continue;
                }
                vaciarRejillas();
                emitirEncabezados();
                QString nombre = d.nombre;
                if (const DefinicionCampo *no = CasillaNo(d)) {
                    nombre = NombrePregunta(d.nombre, no->nombre);
                    // The pair prints as one value; marking the No box done keeps it from printing
                    // again.
                    hechos.insert(no->nombre);
                } else if (d.tipo == TipoCampo::Casilla && k + 1 < linea.size() && linea[k + 1].clase == Elemento::Texto
                           && linea[k + 1].rect.left() <= e.rect.right() + kCercaCasilla) {
                    // A check box's caption stands right after it.
                    rotulo = linea[k + 1].texto.simplified();
                    grupoAbierto = false;
                    ++k;
                }
                // Fields with no caption between them extend the open group; memos always start a
                // row of their own.
                if (grupoAbierto && d.tipo != TipoCampo::Memo && grupos.last().tipo != TipoCampo::Memo) {
                    grupos.last().nombres << nombre;
                } else {
                    // The label is the caption on the page if any, else the catalogue's caption,
                    // else the field name.
                    const QString propio = rotulo.isEmpty() ? (d.rotulo.isEmpty() ? d.nombre : d.rotulo) : rotulo;
                    grupos.append({propio, d.tipo, {nombre}});
                    grupoAbierto = true;
                }
                rotulo.clear();
                break;
            }
            }
        }
        vaciarRejillas();
    }
    vaciarGrupos();
    return salida;
}

int Linea(const QString &texto, qsizetype pos)
{
    // Line numbers are 1-based and count the newlines before pos in the text as already expanded.
    return static_cast<int>(QStringView(texto).left(pos).count(QLatin1Char('\n'))) + 1;
}

} // namespace

QByteArray ConstruirPlantillaImpresion(const QByteArray &fuenteUtf8, const QString &tipo,
                                       const std::function<QByteArray(int imagen)> &disposiciones)
{
    EstadoDisposicion estado;
    QString texto = QString::fromUtf8(fuenteUtf8);
    // Removed because the Windows-1252 declaration is put in front at the end.
    texto.remove(QRegularExpression(QStringLiteral(R"(^\s*<\?xml[^>]*\?>\s*)")));

    static const QRegularExpression si(QStringLiteral(R"re(<si tipo="([^"]*)">(.*?)</si>)re"),
                                       QRegularExpression::DotMatchesEverythingOption);
    // The search resumes where the block stood, so the kept content is searched again.
    for (auto m = si.match(texto); m.hasMatch(); m = si.match(texto, m.capturedStart())) {
        const QString t = m.captured(1);
        if (t != QLatin1String("O") && t != QLatin1String("S"))
            throw ErrorVelmoran(QStringLiteral("Línea %1: tipo de solicitud desconocido «%2».")
                                    .arg(Linea(texto, m.capturedStart()))
                                    .arg(t));
        // e.g. with tipo "S", a `<si tipo="O">` block is removed and a `<si tipo="S">` block is
        // replaced by its content.
        texto.replace(m.capturedStart(), m.capturedLength(), t == tipo ? m.captured(2) : QString());
    }

    static const QRegularExpression campos(
        QStringLiteral(R"re(<campos\s+pagina="(\d+)"(?:\s+excepto="([^"]*)")?\s*/>)re"));
    // Every name in `excepto` must exist in the catalogue, or the build raises.
    for (auto m = campos.match(texto); m.hasMatch(); m = campos.match(texto, m.capturedStart())) {
        const int pagina = m.captured(1).toInt();
        QSet<QString> excepto;
        for (const QString &n : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!BuscarDefinicion(n))
                throw ErrorVelmoran(
                    QStringLiteral("Línea %1: el campo «%2» no existe.").arg(Linea(texto, m.capturedStart())).arg(n));
            excepto.insert(n);
        }
        QString generado;
        // Pages outside the table get image 0, which means no layout: the catalogue is used.
        const int imagen = pagina >= 0 && pagina < kNumeroPaginas ? kPaginas[static_cast<size_t>(pagina)].imagen : 0;
        if (disposiciones && imagen > 0) {
            const bool servicios = tipo == QLatin1String("S");
            // Any kind other than "S" reads the layout as works ("O").
            DisposicionPagina disposicion
                = LeerDisposicion(disposiciones(imagen), servicios ? tipo : QStringLiteral("O"),
                                  QStringLiteral("paginas/%1.txt").arg(imagen));
            if (servicios)
                AplicarServicios(disposicion); // the fields where a services application shows them
            generado = CamposDisposicion(pagina, excepto, tipo, disposicion, estado);
        } else
            generado = CamposCatalogo(pagina, excepto, tipo);
        // An instruction that generates nothing is an error rather than an empty place.
        if (generado.isEmpty())
            throw ErrorVelmoran(QStringLiteral("Línea %1: la página %2 no tiene campos que imprimir.")
                                    .arg(Linea(texto, m.capturedStart()))
                                    .arg(pagina));
        texto.replace(m.capturedStart(), m.capturedLength(), generado);
    }
    // Leftover markers mean an instruction the patterns did not match; std::max passes over the -1
    // of the absent one.
    if (texto.contains(QLatin1String("<campos")) || texto.contains(QLatin1String("<si ")))
        throw ErrorVelmoran(
            QStringLiteral("Línea %1: instrucción mal escrita.")
                .arg(Linea(texto,
                           std::max(texto.indexOf(QLatin1String("<campos")), texto.indexOf(QLatin1String("<si "))))));

    // The check runs after expansion, so faults in both the template and the generated markup are
    // caught; its line numbers refer to the expanded text.
    QXmlStreamReader lector(texto);
    while (!lector.atEnd())
        lector.readNext();
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("La plantilla no es XML válido (línea %1): %2")
                                .arg(lector.lineNumber())
                                .arg(lector.errorString()));
    return QByteArray(kDeclaracion1252) + "\r\n" + A1252(texto);
}

// Placeholder names in first-seen order without duplicates; a question "A+B" yields both box
// names, and a name the catalogue does not know loses a trailing "_digits", so "G_3" gives "G".
QStringList MarcadoresPlantilla(const QString &plantilla)
{
    static const QRegularExpression marcador(QStringLiteral(R"(#([A-Za-z0-9_+]+)#)"));
    QStringList nombres;
    for (auto it = marcador.globalMatch(plantilla); it.hasNext();) {
        const QString hallado = it.next().captured(1);
        QString si, no;
        const QStringList partes = PartesPregunta(hallado, si, no) ? QStringList{si, no} : QStringList{hallado};
        for (QString n : partes) {
            static const QRegularExpression columna(QStringLiteral(R"(_\d+$)"));
            if (!BuscarDefinicion(n))
                n.remove(columna);
            if (!nombres.contains(n))
                nombres << n;
        }
    }
    return nombres;
}
