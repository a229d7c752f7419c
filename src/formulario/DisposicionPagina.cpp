/*
 * Reads the text description of one printed page into a DisposicionPagina. Each line is split into
 * words, and an optional "O:" or "S:" prefix drops lines meant for the other kind. The first word
 * then picks a handler from kInstrucciones; the handler pulls its arguments through a per-line
 * Lector and appends drawing elements or control placements to the shared layout. A set of placed
 * names, shared by all lines, refuses a control placed twice. Any bad line raises an error naming
 * the source and the 1-based line, and a layout without a valid "pagina" line is refused.
 */
#include "DisposicionPagina.h"

#include "CatalogoCampos.h"
#include "common/Error.h"
#include "common/PalabrasLinea.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

ErrorVelmoran ErrorLinea(const QString &origen, int linea, const QString &texto)
{
    return ErrorVelmoran(QStringLiteral("%1, línea %2: %3").arg(origen).arg(linea).arg(texto));
}

// Cursor over the words of one line. pos starts at 1 because word 0 is the instruction. Running
// out of words, or reading a word that is not an integer, clears ok instead of throwing, so a
// handler reads all its arguments and the caller reports a single error for the line.
struct Lector {
    const QStringList &p;
    int pos = 1;
    bool ok = true;
    int Entero()
    {
        if (pos >= p.size()) {
            ok = false;
            return 0;
        }
        bool bien = false;
        const int v = p[pos++].toInt(&bien);
        ok = ok && bien;
        return v;
    }
    QString Texto()
    {
        if (pos >= p.size()) {
            ok = false;
            return {};
        }
        return p[pos++];
    }
    QRect Rect()
    {
        const int x = Entero(), y = Entero(), w = Entero(), h = Entero();
        // A zero or negative width or height marks the line as bad, so "marco 10 10 0 5" fails.
        if (w <= 0 || h <= 0)
            ok = false;
        return QRect(x, y, w, h);
    }
    bool Queda() const { return pos < p.size(); }
};

// One line of a layout being read: its words, where it is, and the layout it adds to.
struct Linea {
    Lector &l;
    DisposicionPagina &d;
    QSet<QString> &colocados;
    const QString &origen;
    int numero;

    [[noreturn]] void Error(const QString &texto) const { throw ErrorLinea(origen, numero, texto); }

    // The trailing options of a text: a size, "n" (bold), "d" (right-aligned).
    void Opciones(ElementoDibujo &e)
    {
        // Options take every word left on the line, so they must come last. For "texto 10 20 Total
        // 12 n d" the result is size 12, bold and right-aligned. Zero, a negative number or any
        // other word marks the line as bad.
        while (l.Queda()) {
            const QString o = l.Texto();
            bool esNumero = false;
            const int tam = o.toInt(&esNumero);
            if (esNumero && tam > 0)
                e.tamano = tam;
            else if (o == QLatin1String("n"))
                e.negrita = true;
            else if (o == QLatin1String("d"))
                e.derecha = true;
            else
                l.ok = false;
        }
    }

    // Places a visible control of the catalogue once per page.
    void Colocar(const QString &nombre, const QRect &rect)
    {
        // Hidden and kSinControl entries have no widget, so they cannot be placed. Error throws,
        // so the lines after it run only for a known visible name not yet placed.
        const DefinicionCampo *def = BuscarDefinicion(nombre);
        if (!def || !def->tieneControl())
            Error(QStringLiteral("«%1» no es un control visible del formulario.").arg(nombre));
        if (colocados.contains(nombre))
            Error(QStringLiteral("«%1» ya está colocado.").arg(nombre));
        colocados.insert(nombre);
        d.campos.append({nombre, rect});
    }
};

void Pagina(Linea &x)
{
    // A later "pagina" line overwrites the picture number and size. LeerDisposicion checks the
    // size at the end to see that a valid page line was read.
    x.d.imagen = x.l.Entero();
    const int w = x.l.Entero(), h = x.l.Entero();
    x.d.tamano = QSize(w, h);
    if (w <= 0 || h <= 0)
        x.l.ok = false;
}

void Cabecera(Linea &x)
{
    ElementoDibujo e;
    e.tipo = ElementoDibujo::Cabecera;
    e.texto = x.l.Texto();
    e.subtexto = x.l.Texto();
    x.d.dibujo.append(e);
}

void Titulo(Linea &x, ElementoDibujo::Tipo tipo)
{
    ElementoDibujo e;
    e.tipo = tipo;
    e.rect = x.l.Rect();
    e.texto = x.l.Texto();
    x.d.dibujo.append(e);
}

void Texto(Linea &x)
{
    ElementoDibujo e;
    e.tipo = ElementoDibujo::Texto;
    const int px = x.l.Entero(), py = x.l.Entero();
    e.texto = x.l.Texto();
    x.Opciones(e);
    // A text has only an anchor point, so its box is 1 wide with a fixed height of 18; no width
    // comes from the file.
    e.rect = QRect(px, py, 1, 18);
    x.d.dibujo.append(e);
}

void Parrafo(Linea &x)
{
    ElementoDibujo e;
    e.tipo = ElementoDibujo::Parrafo;
    e.rect = x.l.Rect();
    e.texto = x.l.Texto();
    x.Opciones(e);
    x.d.dibujo.append(e);
}

void Marco(Linea &x)
{
    ElementoDibujo e;
    e.tipo = ElementoDibujo::Marco;
    e.rect = x.l.Rect();
    x.d.dibujo.append(e);
}

void Raya(Linea &x)
{
    ElementoDibujo e;
    e.tipo = ElementoDibujo::Linea;
    const int x1 = x.l.Entero(), y1 = x.l.Entero(), x2 = x.l.Entero(), y2 = x.l.Entero();
    e.linea = QLine(x1, y1, x2, y2);
    x.d.dibujo.append(e);
}

// The tax-number box: its caption drawn, and its labelled field placed to the right.
void Nif(Linea &x)
{
    ElementoDibujo e;
    e.tipo = ElementoDibujo::Nif;
    const int px = x.l.Entero(), py = x.l.Entero();
    // The box is a fixed 242 by 18 at the given point. The field takes its right part, from x +
    // 124 with width 118, and 124 + 118 = 242 makes it end where the box ends.
    e.rect = QRect(px, py, 242, 18);
    x.d.dibujo.append(e);
    const QString etiqueta = x.l.Texto();
    // Unlike Colocar, this accepts any catalogue name, hidden or not, but still only once per
    // page.
    if (!BuscarDefinicion(etiqueta) || x.colocados.contains(etiqueta))
        x.Error(QStringLiteral("etiqueta «%1» desconocida o repetida.").arg(etiqueta));
    x.colocados.insert(etiqueta);
    x.d.campos.append({etiqueta, QRect(px + 124, py, 118, 18)});
}

void Campo(Linea &x)
{
    const QString nombre = x.l.Texto();
    const QRect rect = x.l.Rect();
    // Placement is skipped once an argument is bad, so the caller reports bad arguments instead of
    // a catalogue message about a half-read name.
    if (x.l.ok)
        x.Colocar(nombre, rect);
}

// "serie patron desde hasta rect dx dy": the fields patron with @ replaced by desde..hasta, each
// moved dx, dy from the one before.
void Serie(Linea &x)
{
    const QString patron = x.l.Texto();
    const int desde = x.l.Entero(), hasta = x.l.Entero();
    const QRect rect = x.l.Rect();
    const int dx = x.l.Entero(), dy = x.l.Entero();
    // "serie Eadmon@ 1 3 10 20 60 18 0 25" places Eadmon1 at (10,20), Eadmon2 at (10,45) and
    // Eadmon3 at (10,70). A pattern without @, or hasta below desde, makes the line bad.
    if (!patron.contains(QLatin1Char('@')) || hasta < desde)
        x.l.ok = false;
    for (int n = desde; n <= hasta && x.l.ok; ++n)
        x.Colocar(QString(patron).replace(QLatin1Char('@'), QString::number(n)),
                  rect.translated(dx * (n - desde), dy * (n - desde)));
}

using Instruccion = void (*)(Linea &);
// Maps the first word of a line to its handler by linear search in LeerDisposicion. An "inserto"
// line replaces any earlier inset rectangle.
const std::pair<const char *, Instruccion> kInstrucciones[] = {
    {"pagina", Pagina},
    {"cabecera", Cabecera},
    {"titulo", [](Linea &x) { Titulo(x, ElementoDibujo::Titulo); }},
    {"subtitulo", [](Linea &x) { Titulo(x, ElementoDibujo::Subtitulo); }},
    {"texto", Texto},
    {"parrafo", Parrafo},
    {"marco", Marco},
    {"linea", Raya},
    {"nif", Nif},
    {"inserto", [](Linea &x) { x.d.inserto = x.l.Rect(); }},
    {"campo", Campo},
    {"serie", Serie},
};

} // namespace

QRect DisposicionPagina::Rect(const QString &nombre) const
{
    // This is a linear search. Names are unique in a layout read by LeerDisposicion, and an
    // unplaced name gives an empty QRect.
    for (const ColocacionCampo &c : campos)
        if (c.nombre == nombre)
            return c.rect;
    return {};
}

// For example, carpeta "pag" and imagen 4 give "pag/4.txt".
QString RutaDisposicion(const QString &carpeta, int imagen) { return carpeta + QStringLiteral("/%1.txt").arg(imagen); }

DisposicionPagina LeerDisposicion(const QByteArray &texto, const QString &tipo, const QString &origen)
{
    DisposicionPagina d;
    QSet<QString> colocados;
    const QStringList lineas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        const int numero = i + 1;
        bool comillas = false;
        QStringList p = PalabrasDeLinea(lineas[i], &comillas);
        if (comillas)
            throw ErrorLinea(origen, numero, QStringLiteral("faltan las comillas de cierre."));
        if (p.isEmpty())
            continue;
        if (p[0] == QLatin1String("O:") || p[0] == QLatin1String("S:")) {
            const bool esObras = p[0] == QLatin1String("O:");
            // With tipo "O" only "O:" lines are kept; any other tipo keeps only "S:" lines.
            // Unprefixed lines apply to both kinds.
            if (esObras != (tipo == QLatin1String("O")))
                continue;
            p.removeFirst();
            if (p.isEmpty())
                throw ErrorLinea(origen, numero, QStringLiteral("falta la instrucción."));
        }
        const QString verbo = p[0];
        const auto instruccion = std::find_if(std::begin(kInstrucciones), std::end(kInstrucciones),
                                              [&verbo](const auto &x) { return verbo == QLatin1String(x.first); });
        if (instruccion == std::end(kInstrucciones))
            throw ErrorLinea(origen, numero, QStringLiteral("instrucción desconocida «%1».").arg(verbo));
        // Each line gets a fresh Lector that starts after the verb, while the layout and the set
        // of placed names are shared across lines.
        Lector l{p};
        Linea linea{l, d, colocados, origen, numero};
        instruccion->second(linea);
        // Leftover words also count as bad arguments, so "marco 1 2 3 4 5" fails.
        if (!l.ok || l.Queda())
            throw ErrorLinea(origen, numero, QStringLiteral("argumentos incorrectos para «%1».").arg(verbo));
    }
    // A default QSize is empty, so this catches a file with no "pagina" line; bad page sizes have
    // already failed at their own line.
    if (d.tamano.isEmpty())
        throw ErrorVelmoran(QStringLiteral("%1: falta la línea «pagina».").arg(origen));
    return d;
}
