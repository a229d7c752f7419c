// Hand-written layout: QTextDocument's tables were too slow for a thousand rows and it cannot
// refuse what it would not draw; QTextLayout does the line breaking, this file the boxes.
#include "MaquetadorTform.h"

#include "ColumnasTform.h"
#include "UnidadesTform.h"

#include "common/Error.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
// Forced breaks (break nodes, and newlines in preserved text) are written as this separator, and
// QTextLayout ends a line at it.
constexpr QChar kSeparadorLinea(0x2028);

// A decorated area, with a background and/or borders, and its horizontal extent. Its vertical
// extent comes from the InicioCaja and FinCaja pieces that carry its index, so one box may run
// over several sheets.
struct Caja {
    double x = 0, ancho = 0;
    QColor fondo;
    std::array<BordeCss, 4> borde{};
};

struct FilaColocada;

// One vertical slice of the flow, and alto is how far it advances y. Linea points by index into a
// layout shared by all lines of its paragraph. Salto and the box marks are added with zero height.
// Espacio only moves y and is never placed on a sheet.
struct Pieza {
    enum Clase { Linea, Imagen, Fila, Espacio, Salto, InicioCaja, FinCaja };
    Clase clase = Espacio;
    double alto = 0;
    double altoRequerido = 0; // room needed below this piece on the same sheet (header rows)
    double x = 0, ancho = 0;
    std::shared_ptr<QTextLayout> layout;
    int linea = 0;
    std::optional<QColor> color; // a layout without formats draws in this colour
    double desplazamiento = 0;
    const QImage *imagen = nullptr; // null: a picture slot left blank
    std::shared_ptr<FilaColocada> fila;
    std::shared_ptr<std::vector<Pieza>> cabeceras; // rows repeated when this row starts a sheet
    int caja = -1;
    bool pegada = false; // part of a block kept with what follows it
};

// Pieces are in top-to-bottom order. Pieza::caja indexes cajas, and boxes are appended when their
// start is emitted, so an enclosing box always has a lower index than the boxes inside it.
struct Flujo {
    std::vector<Pieza> piezas;
    std::vector<Caja> cajas;
};

// contenido is laid out with x measured from the cell's inner left edge; PintarFila adds the
// cell's position and left inner margin when painting.
struct CeldaColocada {
    double x = 0, ancho = 0;
    Flujo contenido;
    double altoContenido = 0;
    QColor fondo;
    std::array<BordeCss, 4> borde{};
    std::array<double, 4> margenInterior{}; // half the border plus the padding, per side
    AlineacionVerticalCss alineacion = AlineacionVerticalCss::Arriba;
};

struct FilaColocada {
    std::vector<CeldaColocada> celdas;
};

// The piece is referenced, not copied, so the Flujo (or the shared header vector) must outlive the
// placed sheets. y is measured from the top of the sheet's usable area.
struct Colocada {
    const Pieza *pieza;
    double y;
};

struct PaginaColocada {
    std::vector<Colocada> piezas;
    std::vector<int> abiertas; // boxes that continue from the previous sheet
};

// Assigns each piece a y and starts a new sheet when a piece does not fit under limite. A piece is
// only moved when the sheet already has something above it (y > 0), so a piece taller than limite
// is still placed at the top and runs past it. With paginar false, everything lands on one sheet,
// which is how cell contents are placed. Example: limite 1000, y 980, a 30-high line goes to a new
// sheet at y 0, and y becomes 30.
std::vector<PaginaColocada> Paginar(const Flujo &flujo, double limite, bool paginar)
{
    std::vector<PaginaColocada> paginas(1);
    std::vector<int> abiertas;
    double y = 0;
    auto nueva = [&] {
        paginas.emplace_back();
        // The new sheet inherits the boxes still open, so PintarPagina draws their background and
        // sides from its top.
        paginas.back().abiertas = abiertas;
        y = 0;
    };
    auto colocar = [&](const Pieza &p) {
        paginas.back().piezas.push_back({&p, y});
        y += p.alto;
    };
    for (const Pieza &p : flujo.piezas) {
        switch (p.clase) {
        case Pieza::Salto:
            // A break at the top of a sheet, or a second break in a row, adds no blank sheet.
            if (paginar && !paginas.back().piezas.empty() && y > 0)
                nueva();
            break;
        case Pieza::Espacio:
            if (paginar && y + p.alto > limite)
                nueva(); // the rest of the space is dropped at the sheet's end
            else
                y += p.alto;
            break;
        case Pieza::InicioCaja:
            // altoRequerido is set here only by PegarConSiguiente, when a kept block opens with a
            // box: the box moves to the next sheet together with its heading.
            if (paginar && y > 0 && y + p.altoRequerido > limite)
                nueva(); // a heading's box goes on with what follows it
            paginas.back().piezas.push_back({&p, y});
            abiertas.push_back(p.caja);
            break;
        case Pieza::FinCaja:
            paginas.back().piezas.push_back({&p, y});
            // Closes the box opened by the matching InicioCaja earlier in the flow.
            abiertas.erase(std::find(abiertas.begin(), abiertas.end(), p.caja));
            break;
        default:
            // Lines, pictures and rows test the larger of their own height and their requirement,
            // so a kept heading or a table's first header row moves on when what must follow it
            // would not fit. A body row that starts a sheet is preceded by copies of its table's
            // header rows.
            if (paginar && y > 0 && y + std::max(p.alto, p.altoRequerido) > limite) {
                nueva();
                if (p.cabeceras)
                    for (const Pieza &c : *p.cabeceras)
                        colocar(c);
            }
            colocar(p);
            break;
        }
    }
    return paginas;
}

// A block kept with what follows (page-break-after: avoid) needs room on its sheet for itself
// and for the first line, picture or row after it (with that row's own requirement: a table's
// header and first row). Computed backwards, so headings in a row chain.
void PegarConSiguiente(Flujo &f)
{
    // siguiente is the room needed by the nearest following content piece; espacios is the spacing
    // between that piece and the current one. Example: a kept 20-high heading line, then a 10
    // space, then a 15-high line gives requerido 20 + 10 + 15 = 45.
    double siguiente = 0, espacios = 0;
    for (auto p = f.piezas.rbegin(); p != f.piezas.rend(); ++p) {
        switch (p->clase) {
        // After a page break, the following content is on another sheet anyway, so nothing is
        // carried across it.
        case Pieza::Salto: siguiente = espacios = 0; break;
        case Pieza::Espacio: espacios += p->alto; break;
        default:
            if (p->pegada) {
                const double requerido = p->alto + espacios + siguiente;
                p->altoRequerido = std::max(p->altoRequerido, requerido);
                siguiente = requerido;
            } else if (p->clase != Pieza::InicioCaja && p->clase != Pieza::FinCaja) {
                siguiente = std::max(p->alto, p->altoRequerido);
            } else {
                // A box mark that is not kept has no height of its own. It passes the following
                // requirement back unchanged, adding the padding or margin spacing between it and
                // that content.
                siguiente += espacios;
            }
            espacios = 0;
            break;
        }
    }
}

// Page breaks are left out, so a break inside a table cell does not grow the cell's height.
double AltoFlujo(const Flujo &f)
{
    double alto = 0;
    for (const Pieza &p : f.piezas)
        if (p.clase != Pieza::Salto)
            alto += p.alto;
    return alto;
}

// The sides are drawn in the order top, right, bottom, left, matching the indices of borde. Each
// line lies on the rectangle's edge, so half its width falls outside; cells reserve half the
// border in margenInterior for this reason.
void PintarBordes(QPainter &pintor, const QRectF &r, const std::array<BordeCss, 4> &borde)
{
    const QLineF lados[4] = {{r.topLeft(), r.topRight()},
                             {r.topRight(), r.bottomRight()},
                             {r.bottomLeft(), r.bottomRight()},
                             {r.topLeft(), r.bottomLeft()}};
    for (int i = 0; i < 4; ++i) {
        if (!borde[i].pinta())
            continue;
        QPen pluma(borde[i].color, Px(borde[i].ancho), borde[i].trazo, Qt::SquareCap);
        pintor.setPen(pluma);
        pintor.drawLine(lados[i]);
    }
}

void PintarPagina(QPainter &pintor, const Flujo &flujo, const PaginaColocada &pagina, QPointF origen);

// Each cell paints its background first, then its contents, then its borders, so the borders sit
// on top of the contents. Example: a row 60 high, top and bottom inner margins of 5, and content
// 20 high leave libre = 30; centred content starts at y = 5 + 15 = 20. Cell contents are placed on
// a single sheet, so a row is never split.
void PintarFila(QPainter &pintor, const Pieza &p, QPointF origen)
{
    for (const CeldaColocada &c : p.fila->celdas) {
        const QRectF r(origen.x() + c.x, origen.y(), c.ancho, p.alto);
        if (c.fondo.isValid())
            pintor.fillRect(r, c.fondo);
        double y = c.margenInterior[0];
        const double libre = p.alto - c.margenInterior[0] - c.margenInterior[2] - c.altoContenido;
        if (c.alineacion == AlineacionVerticalCss::Centro)
            y += std::max(0.0, libre / 2);
        else if (c.alineacion == AlineacionVerticalCss::Abajo)
            y += std::max(0.0, libre);
        const auto paginas = Paginar(c.contenido, 0, false);
        PintarPagina(pintor, c.contenido, paginas.front(), QPointF(r.x() + c.margenInterior[3], r.y() + y));
        PintarBordes(pintor, r, c.borde);
    }
}

void PintarPieza(QPainter &pintor, const Pieza &p, QPointF en)
{
    switch (p.clase) {
    case Pieza::Linea: {
        // QTextLine::draw adds the line's own position inside the layout. Subtracting l.y()
        // cancels that, so the line lands at the piece's y plus the offset that centres its
        // natural height.
        const QTextLine l = p.layout->lineAt(p.linea);
        // Only single-run layouts carry a colour here; in multi-run layouts each format range has
        // its own foreground.
        if (p.color)
            pintor.setPen(*p.color);
        l.draw(&pintor, QPointF(en.x() + p.x, en.y() + p.desplazamiento - l.y()));
        break;
    }
    case Pieza::Imagen:
        if (p.imagen)
            pintor.drawImage(QRectF(en.x() + p.x, en.y(), p.ancho, p.alto), *p.imagen);
        break;
    case Pieza::Fila: PintarFila(pintor, p, en); break;
    default: break;
    }
}

// Paints in three passes: box backgrounds, then pieces, then box borders, so backgrounds stay
// under the text and borders go over it. Boxes open at the top of the sheet start at y 0. A box
// whose end is not on this sheet reaches down to the lowest placed piece.
void PintarPagina(QPainter &pintor, const Flujo &flujo, const PaginaColocada &pagina, QPointF origen)
{
    // Box extents on this sheet: from their start (or the top) to their end (or the last piece).
    struct Tramo {
        int caja;
        double arriba, abajo = -1;
    };
    std::vector<Tramo> tramos;
    for (int c : pagina.abiertas)
        tramos.push_back({c, 0});
    double fondo = 0;
    for (const Colocada &c : pagina.piezas) {
        if (c.pieza->clase == Pieza::InicioCaja) {
            tramos.push_back({c.pieza->caja, c.y});
        } else if (c.pieza->clase == Pieza::FinCaja) {
            for (Tramo &t : tramos)
                if (t.caja == c.pieza->caja && t.abajo < 0)
                    t.abajo = c.y;
        }
        // fondo is the bottom of the lowest placed piece; spacing pieces are never placed, so they
        // do not count.
        fondo = std::max(fondo, c.y + c.pieza->alto);
    }
    for (Tramo &t : tramos)
        if (t.abajo < 0)
            t.abajo = fondo;
    // Sorting by index puts outer boxes first, so an inner box's background is painted over its
    // parent's.
    std::sort(tramos.begin(), tramos.end(), [](const Tramo &a, const Tramo &b) { return a.caja < b.caja; });
    auto rect = [&](const Tramo &t) {
        const Caja &c = flujo.cajas[t.caja];
        return QRectF(origen.x() + c.x, origen.y() + t.arriba, c.ancho, t.abajo - t.arriba);
    };
    for (const Tramo &t : tramos)
        if (flujo.cajas[t.caja].fondo.isValid() && t.abajo > t.arriba)
            pintor.fillRect(rect(t), flujo.cajas[t.caja].fondo);
    for (const Colocada &c : pagina.piezas)
        PintarPieza(pintor, *c.pieza, QPointF(origen.x(), origen.y() + c.y));
    for (const Tramo &t : tramos)
        if (t.abajo > t.arriba)
            PintarBordes(pintor, rect(t), flujo.cajas[t.caja].borde);
}

// Turns a NodoTform tree into a Flujo. The paint device is passed to every QTextLayout, so line
// breaks use the same font metrics as the PDF. m_imagenes is held by reference, and m_columnas is
// built after m_dispositivo because of the order the fields are declared in.
class Maquetador {
public:
    Maquetador(QPaintDevice *dispositivo, const QHash<QString, QImage> &imagenes)
        : m_dispositivo(dispositivo), m_imagenes(imagenes)
    {
    }

    // Consecutive inline children are gathered and laid out as one paragraph in the container's
    // own style. Any block or table child first flushes the gathered ones, so the text keeps its
    // order.
    void contenedor(const NodoTform &n, double x, double ancho, Flujo &f)
    {
        std::vector<const NodoTform *> enLinea;
        auto vaciar = [&] {
            if (!enLinea.empty())
                parrafo(enLinea, n.estilo, x, ancho, f);
            enLinea.clear();
        };
        for (const auto &h : n.hijos) {
            if (h->esEnLinea()) {
                enLinea.push_back(h.get());
                continue;
            }
            vaciar();
            if (h->tipo == NodoTform::Tabla)
                tabla(*h, x, ancho, f);
            else
                bloque(*h, x, ancho, f);
        }
        vaciar();
    }

private:
    void espacio(Flujo &f, double alto)
    {
        if (alto > 0) {
            Pieza p;
            p.clase = Pieza::Espacio;
            p.alto = alto;
            f.piezas.push_back(std::move(p));
        }
    }
    void salto(Flujo &f)
    {
        Pieza p;
        p.clase = Pieza::Salto;
        f.piezas.push_back(std::move(p));
    }
    void marcaCaja(Flujo &f, Pieza::Clase clase, int caja)
    {
        Pieza p;
        p.clase = clase;
        p.caja = caja;
        f.piezas.push_back(std::move(p));
    }

    // Emits the vertical box model in order: top margin, box start, top border and padding,
    // contents, filler up to the minimum height, bottom border and padding, box end, bottom
    // margin. Example: ancho 500 with 20 margins on each side gives cajaAncho 460. With borders of
    // 1 and padding of 4 on each side, iw = 450 and ix = x + 25.
    void bloque(const NodoTform &n, double x, double ancho, Flujo &f)
    {
        const EstiloCss &e = n.estilo;
        if (e.oculto)
            return;
        if (e.saltoAntes)
            salto(f);
        const double t = e.tamano;
        const double ml = Px(e.margen[3], ancho, t), mr = Px(e.margen[1], ancho, t);
        double cajaX = x + ml, cajaAncho = std::max(1.0, ancho - ml - mr);
        if (e.ancho.definida())
            cajaAncho = std::clamp(Px(e.ancho, cajaAncho, t), 1.0, cajaAncho);
        std::array<double, 4> b{}, r{};
        for (int i = 0; i < 4; ++i) {
            b[i] = AnchoBordePx(e.borde[i]);
            r[i] = Px(e.relleno[i], ancho, t);
        }
        espacio(f, Px(e.margen[0], ancho, t));
        // Counted after the top margin, so the margin is not kept with what follows. The box
        // start, top padding and contents are.
        const size_t antesBloque = f.piezas.size();
        const bool decorada = e.fondo.isValid() || b[0] + b[1] + b[2] + b[3] > 0;
        int caja = -1;
        if (decorada) {
            caja = static_cast<int>(f.cajas.size());
            f.cajas.push_back({cajaX, cajaAncho, e.fondo, e.borde});
            marcaCaja(f, Pieza::InicioCaja, caja);
        }
        espacio(f, b[0] + r[0]);
        const double ix = cajaX + b[3] + r[3];
        const double iw = std::max(1.0, cajaAncho - b[1] - b[3] - r[1] - r[3]);
        const size_t antes = f.piezas.size();
        if (n.tipo == NodoTform::Parrafo) {
            std::vector<const NodoTform *> hijos;
            for (const auto &h : n.hijos)
                hijos.push_back(h.get());
            parrafo(hijos, e, ix, iw, f);
        } else {
            contenedor(n, ix, iw, f);
        }
        if (e.conSiguiente)
            for (size_t i = antesBloque; i < f.piezas.size(); ++i)
                f.piezas[i].pegada = true;
        // The minimum height compares against the content only, counted from after the top border
        // and padding. Example: a height of 100 with 60 of content adds a 40 filler.
        const double altoMinimo = e.alto.definida() ? Px(e.alto, 0, t) : 0;
        double altoContenido = 0;
        for (size_t i = antes; i < f.piezas.size(); ++i)
            altoContenido += f.piezas[i].alto;
        espacio(f, std::max(0.0, altoMinimo - altoContenido));
        espacio(f, b[2] + r[2]);
        if (decorada)
            marcaCaja(f, Pieza::FinCaja, caja);
        espacio(f, Px(e.margen[2], ancho, t));
        if (e.saltoDespues)
            salto(f);
    }

    // Inline content → lines. Whitespace follows each run's white-space mode.
    struct Tirada {
        // start and length are in QChar units within the accumulated paragraph text.
        int start = 0, length = 0;
        const EstiloCss *estilo = nullptr;
    };
    struct Acumulado {
        QString texto;
        std::vector<Tirada> formatos;
        // ultimoColapsable: a collapsible blank arriving now would be dropped. ultimoEsColapsado:
        // the last character is a collapsed space that may still be trimmed at a line end.
        bool ultimoColapsable = true; // at the start, leading blanks collapse away
        bool ultimoEsColapsado = false;
    };

    // Drops a trailing collapsed space before a forced break or the paragraph's end. It also
    // shortens the last non-empty run if it reached past the new end. A run left at length 0 is
    // filtered out in lineas.
    void quitarEspacioFinal(Acumulado &a)
    {
        if (!a.ultimoEsColapsado || a.texto.isEmpty())
            return;
        a.texto.chop(1);
        for (auto r = a.formatos.rbegin(); r != a.formatos.rend(); ++r)
            if (r->length > 0) {
                if (r->start + r->length > a.texto.size())
                    --r->length;
                break;
            }
        a.ultimoEsColapsado = false;
    }

    // The normal and nowrap modes turn each stretch of blanks into one space and drop blanks at
    // the paragraph start or after a break. Example: "␣␣a␣\n␣b" at a paragraph start gives "a b".
    // The other modes keep blanks, drop CR and turn LF into the line separator.
    void anadirTexto(Acumulado &a, const NodoTform &n)
    {
        const EspaciosCss modo = n.estilo.espacios;
        const bool colapsa = modo == EspaciosCss::Normal || modo == EspaciosCss::NoWrap;
        const qsizetype inicio = a.texto.size();
        for (qsizetype i = 0; i < n.texto.size(); ++i) {
            const QChar c = n.texto[i];
            const bool blanco
                = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
            if (colapsa) {
                if (blanco) {
                    if (a.ultimoColapsable)
                        continue;
                    a.texto += QLatin1Char(' ');
                    a.ultimoColapsable = a.ultimoEsColapsado = true;
                } else {
                    a.texto += c;
                    a.ultimoColapsable = a.ultimoEsColapsado = false;
                }
                continue;
            }
            if (c == QLatin1Char('\r'))
                continue;
            a.texto += c == QLatin1Char('\n') ? kSeparadorLinea : c;
            // After a preserved newline, a blank from a following collapsing run is dropped.
            a.ultimoColapsable = c == QLatin1Char('\n');
            a.ultimoEsColapsado = false;
        }
        // A run is recorded only when text was added, so text that collapses away entirely leaves
        // no format.
        if (a.texto.size() > inicio)
            a.formatos.push_back({static_cast<int>(inicio), static_cast<int>(a.texto.size() - inicio), &n.estilo});
    }

    void recorrer(Acumulado &a, const NodoTform &n, const EstiloCss &estiloBloque, double x, double ancho, Flujo &f)
    {
        // Hidden elements are skipped with all their children; a text node's own flag is not
        // checked.
        if (n.estilo.oculto && n.tipo != NodoTform::Texto)
            return;
        switch (n.tipo) {
        case NodoTform::Texto: anadirTexto(a, n); break;
        case NodoTform::Salto:
            quitarEspacioFinal(a);
            a.texto += kSeparadorLinea;
            a.ultimoColapsable = true;
            break;
        case NodoTform::Imagen:
            // A picture ends the current paragraph. The text so far becomes lines, the accumulator
            // is reset (so blanks right after the picture collapse away), and the text after it
            // starts new lines.
            lineas(a, estiloBloque, x, ancho, f);
            a = Acumulado();
            imagen(n, estiloBloque, x, ancho, f);
            break;
        default:
            for (const auto &h : n.hijos)
                recorrer(a, *h, estiloBloque, x, ancho, f);
            break;
        }
    }

    void parrafo(const std::vector<const NodoTform *> &nodos, const EstiloCss &estiloBloque, double x, double ancho,
                 Flujo &f)
    {
        Acumulado a;
        for (const NodoTform *n : nodos)
            recorrer(a, *n, estiloBloque, x, ancho, f);
        lineas(a, estiloBloque, x, ancho, f);
    }

    void lineas(Acumulado &a, const EstiloCss &e, double x, double ancho, Flujo &f)
    {
        quitarEspacioFinal(a);
        // The paragraph's lines, built from the accumulated text. Each line becomes a Pieza that
        // shares the one layout.
        if (a.texto.isEmpty())
            return;
        // Only one trailing separator is removed; two breaks at the end still leave one empty
        // line.
        if (a.texto.endsWith(kSeparadorLinea))
            a.texto.chop(1); // a break at the end of a paragraph adds no line
        std::vector<Tirada> tiradas;
        for (const Tirada &r : a.formatos)
            if (r.length > 0 && r.start < a.texto.size())
                tiradas.push_back(
                    {r.start, std::min<int>(r.length, static_cast<int>(a.texto.size()) - r.start), r.estilo});
        // Most text is one run in one style over the whole paragraph (a table cell, say): its
        // font is then the layout's and the painter's pen its colour, with no format list to
        // build, index and free for every cell. The lines and glyphs are the same either way.
        const bool unaTirada = tiradas.size() == 1 && tiradas[0].start == 0 && tiradas[0].length == a.texto.size()
            && !tiradas[0].estilo->fondo.isValid();
        // A run with a background still needs a format range to paint it, which is why such a run
        // never takes the single-run path.
        auto layout = std::make_shared<QTextLayout>(a.texto, Fuente(unaTirada ? *tiradas[0].estilo : e), m_dispositivo);
        QTextOption opcion;
        opcion.setAlignment(e.alineacion);
        opcion.setWrapMode(e.espacios == EspaciosCss::Pre || e.espacios == EspaciosCss::NoWrap
                               ? QTextOption::NoWrap
                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
        opcion.setTabStopDistance(Px(36));
        layout->setTextOption(opcion);
        std::optional<QColor> color;
        if (unaTirada) {
            color = tiradas[0].estilo->color;
        } else {
            QList<QTextLayout::FormatRange> formatos;
            for (const Tirada &r : tiradas) {
                QTextCharFormat formato;
                formato.setFont(Fuente(*r.estilo), QTextCharFormat::FontPropertiesAll);
                formato.setForeground(r.estilo->color);
                if (r.estilo->fondo.isValid())
                    formato.setBackground(r.estilo->fondo);
                formatos.append({r.start, r.length, formato});
            }
            layout->setFormats(formatos);
        }
        layout->beginLayout();
        double y = 0;
        while (true) {
            QTextLine linea = layout->createLine();
            if (!linea.isValid())
                break;
            // Every line gets the full width, and the option's alignment places the text within
            // it.
            linea.setLineWidth(ancho);
            linea.setPosition(QPointF(0, y));
            y += linea.height();
        }
        layout->endLayout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const double natural = layout->lineAt(i).height();
            Pieza p;
            p.clase = Pieza::Linea;
            p.layout = layout;
            p.linea = i;
            p.color = color;
            p.x = x;
            p.ancho = ancho;
            // interlineado multiplies the natural height, and the extra is split above and below.
            // Example: natural 14 and interlineado 1.5 give alto 21 and desplazamiento 3.5.
            p.alto = e.interlineado > 0 ? natural * e.interlineado : natural;
            p.desplazamiento = (p.alto - natural) / 2;
            f.piezas.push_back(std::move(p));
        }
    }

    // The picture is looked up by the node's text. If it is missing, the pointer is null, but a
    // size given by style or attribute still reserves a blank slot. Natural size converts pixels
    // at 96 per inch into layout units through kPpp.
    void imagen(const NodoTform &n, const EstiloCss &estiloBloque, double x, double ancho, Flujo &f)
    {
        const auto it = m_imagenes.constFind(n.texto);
        const QImage *img = it == m_imagenes.constEnd() ? nullptr : &*it;
        const double t = n.estilo.tamano;
        const LongitudCss &lw = n.estilo.ancho.definida() ? n.estilo.ancho : n.anchoAtributo;
        const LongitudCss &lh = n.estilo.alto.definida() ? n.estilo.alto : n.altoAtributo;
        const double naturalW = img ? img->width() * kPpp / 96.0 : 0;
        const double naturalH = img ? img->height() * kPpp / 96.0 : 0;
        double w = lw.definida() ? Px(lw, ancho, t) : -1;
        double h = lh.definida() ? Px(lh, 0, t) : -1;
        // With one dimension given, the other follows the aspect ratio. Example: natural 200×100
        // with a width of 300 gives a height of 150.
        if (w < 0 && h < 0) {
            w = naturalW;
            h = naturalH;
        } else if (w < 0) {
            w = naturalH > 0 ? h * naturalW / naturalH : 0;
        } else if (h < 0) {
            h = naturalW > 0 ? w * naturalH / naturalW : 0;
        }
        // A picture wider than the line is scaled down keeping its ratio. Example: 600×300 in 400
        // of width becomes 400×200.
        if (w > ancho && w > 0) {
            h *= ancho / w;
            w = ancho;
        }
        if (w <= 0 || h <= 0)
            return;
        Pieza p;
        p.clase = Pieza::Imagen;
        p.imagen = img;
        p.alto = h;
        p.ancho = w;
        p.x = x;
        // Horizontal placement follows the enclosing block's text alignment.
        if (estiloBloque.alineacion & Qt::AlignHCenter)
            p.x += (ancho - w) / 2;
        else if (estiloBloque.alineacion & Qt::AlignRight)
            p.x += ancho - w;
        f.piezas.push_back(std::move(p));
    }

    // Gathers the visible rows, either directly or from row groups whose header flag they inherit.
    // The column count is the largest sum of colspans over any row. A table with no columns emits
    // only its margins.
    void tabla(const NodoTform &n, double x, double ancho, Flujo &f)
    {
        const EstiloCss &e = n.estilo;
        if (e.oculto)
            return;
        if (e.saltoAntes)
            salto(f);
        const double t = e.tamano;
        const double ml = Px(e.margen[3], ancho, t), mr = Px(e.margen[1], ancho, t);
        const double disponible = std::max(1.0, ancho - ml - mr);
        double tabW = disponible;
        if (e.ancho.definida())
            tabW = Px(e.ancho, disponible, t);
        else if (n.anchoAtributo.definida())
            tabW = Px(n.anchoAtributo, disponible, t);
        // Neither a style width nor an attribute width can make the table wider than the space
        // between its margins.
        tabW = std::clamp(tabW, 1.0, disponible);
        const double tabX = x + ml;

        // Rows in order, with the header flag of their group.
        std::vector<std::pair<const NodoTform *, bool>> filas;
        for (const auto &h : n.hijos) {
            if (h->estilo.oculto)
                continue;
            if (h->tipo == NodoTform::Fila)
                filas.push_back({h.get(), false});
            else
                for (const auto &r : h->hijos)
                    if (!r->estilo.oculto)
                        filas.push_back({r.get(), h->cabecera});
        }
        int columnas = 0;
        for (const auto &[fila, cab] : filas) {
            int c = 0;
            for (const auto &celda : fila->hijos)
                if (!celda->estilo.oculto)
                    c += celda->columnas;
            columnas = std::max(columnas, c);
        }
        espacio(f, Px(e.margen[0], ancho, t));
        if (columnas == 0) {
            espacio(f, Px(e.margen[2], ancho, t));
            return;
        }
        const std::vector<double> anchos = anchosColumnas(filas, columnas, tabW);

        const bool decorada = e.fondo.isValid()
            || std::any_of(e.borde.begin(), e.borde.end(), [](const BordeCss &b) { return b.pinta(); });
        int caja = -1;
        if (decorada) {
            caja = static_cast<int>(f.cajas.size());
            f.cajas.push_back({tabX, tabW, e.fondo, e.borde});
            marcaCaja(f, Pieza::InicioCaja, caja);
        }
        // Header rows go into the flow once, and copies go into this shared vector, attached to
        // each body row so that Paginar can repeat them when that row starts a sheet.
        auto cabeceras = std::make_shared<std::vector<Pieza>>();
        double altoCabeceras = 0;
        size_t primeraCabecera = SIZE_MAX;
        bool hayCuerpo = false;
        for (const auto &[fila, esCabecera] : filas) {
            Pieza p = filaColocada(*fila, anchos, tabX);
            if (esCabecera) {
                if (primeraCabecera == SIZE_MAX)
                    primeraCabecera = f.piezas.size();
                cabeceras->push_back(p);
                altoCabeceras += p.alto;
            } else {
                if (!cabeceras->empty())
                    p.cabeceras = cabeceras;
                if (!hayCuerpo && primeraCabecera != SIZE_MAX)
                    f.piezas[primeraCabecera].altoRequerido = altoCabeceras + p.alto; // keep with the first row
                hayCuerpo = true;
            }
            f.piezas.push_back(std::move(p));
        }
        if (decorada)
            marcaCaja(f, Pieza::FinCaja, caja);
        espacio(f, Px(e.margen[2], ancho, t));
        if (e.saltoDespues)
            salto(f);
    }

    std::vector<double> anchosColumnas(const std::vector<std::pair<const NodoTform *, bool>> &filas, int columnas,
                                       double tabW)
    {
        return m_columnas.Anchos(filas, columnas, tabW);
    }

    // The row height is the largest of the row's own height, each cell's minimum height, and each
    // cell's content plus its top and bottom inner margins. Cells past the last column are
    // skipped, and a span is cut off at the last column. Example: a cell spanning columns of 100
    // and 150 is 250 wide.
    Pieza filaColocada(const NodoTform &fila, const std::vector<double> &anchos, double tabX)
    {
        auto colocada = std::make_shared<FilaColocada>();
        const double t = fila.estilo.tamano;
        double alto = 0;
        if (fila.estilo.alto.definida())
            alto = Px(fila.estilo.alto, 0, t);
        else if (fila.altoAtributo.definida())
            alto = Px(fila.altoAtributo, 0, t);
        int c = 0;
        double cx = tabX;
        for (const auto &celda : fila.hijos) {
            if (celda->estilo.oculto || c >= static_cast<int>(anchos.size()))
                continue;
            const EstiloCss &e = celda->estilo;
            CeldaColocada cc;
            cc.x = cx;
            for (int k = 0; k < celda->columnas && c < static_cast<int>(anchos.size()); ++k, ++c)
                cc.ancho += anchos[c];
            cx += cc.ancho;
            // A cell without its own background takes the row's.
            cc.fondo = e.fondo.isValid() ? e.fondo : fila.estilo.fondo;
            cc.borde = e.borde;
            cc.alineacion = e.alineacionVertical;
            for (int i = 0; i < 4; ++i)
                cc.margenInterior[i] = AnchoBordePx(e.borde[i]) / 2 + Px(e.relleno[i], cc.ancho, e.tamano);
            const double interior = std::max(1.0, cc.ancho - cc.margenInterior[1] - cc.margenInterior[3]);
            // Contents are laid out from x 0; PintarFila moves them to the cell.
            contenedor(*celda, 0, interior, cc.contenido);
            cc.altoContenido = AltoFlujo(cc.contenido);
            double minimo = 0;
            if (e.alto.definida())
                minimo = Px(e.alto, 0, e.tamano);
            else if (celda->altoAtributo.definida())
                minimo = Px(celda->altoAtributo, 0, e.tamano);
            alto = std::max({alto, minimo, cc.altoContenido + cc.margenInterior[0] + cc.margenInterior[2]});
            colocada->celdas.push_back(std::move(cc));
        }
        Pieza p;
        p.clase = Pieza::Fila;
        p.alto = alto;
        p.fila = colocada;
        return p;
    }

    QPaintDevice *m_dispositivo;
    const QHash<QString, QImage> &m_imagenes;
    // Built from m_dispositivo, which is initialised before it because it is declared first.
    AjusteColumnas m_columnas{m_dispositivo};
};
} // namespace

// Renders all forms into one in-memory PDF. Each form is laid out on A4 in its own orientation.
// The writer's margins are zero: the form's margins are applied by shrinking the usable area and
// offsetting the paint origin.
QByteArray DibujarPdfTform(const std::vector<FormularioTform> &formularios, const QString &titulo)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    escritor.setResolution(static_cast<int>(kPpp));
    escritor.setCreator(QStringLiteral("velmoran"));
    escritor.setTitle(titulo);
    auto disponer = [&](const PaginaCss &p) {
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                           p.apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
    };
    // The first sheet's layout must be set before QPainter::begin, since later sheets are set just
    // before newPage.
    disponer(formularios.empty() ? PaginaCss() : formularios.front().pagina);
    QPainter pintor;
    if (!pintor.begin(&escritor))
        throw ErrorVelmoran(QStringLiteral("no se pudo empezar el documento PDF"));
    pintor.setRenderHint(QPainter::Antialiasing, false);
    bool primera = true;
    for (const FormularioTform &formulario : formularios) {
        const PaginaCss &pg = formulario.pagina;
        const QSizeF hoja = QPageSize(QPageSize::A4).size(QPageSize::Point);
        // Landscape swaps the A4 width and height; Px converts the point sizes to layout units.
        const double anchoHoja = Px(pg.apaisada ? hoja.height() : hoja.width());
        const double altoHoja = Px(pg.apaisada ? hoja.width() : hoja.height());
        const double anchoUtil = std::max(1.0, anchoHoja - Px(pg.margen[1]) - Px(pg.margen[3]));
        const double altoUtil = std::max(1.0, altoHoja - Px(pg.margen[0]) - Px(pg.margen[2]));

        // A new layout builder for each form, since each form brings its own pictures.
        Maquetador m(&escritor, formulario.imagenes);
        Flujo flujo;
        m.contenedor(*formulario.cuerpo, 0, anchoUtil, flujo);
        PegarConSiguiente(flujo);
        const auto paginas = Paginar(flujo, altoUtil, true);
        for (const PaginaColocada &p : paginas) {
            if (!primera) {
                // The page layout is set before newPage so the new sheet takes this form's
                // orientation.
                disponer(pg);
                escritor.newPage();
            }
            primera = false;
            PintarPagina(pintor, flujo, p, QPointF(Px(pg.margen[3]), Px(pg.margen[0])));
        }
    }
    if (!pintor.end())
        throw ErrorVelmoran(QStringLiteral("no se pudo terminar el documento PDF"));
    return pdf;
}
