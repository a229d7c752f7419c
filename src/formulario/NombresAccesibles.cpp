/*
 * Derives screen-reader names and descriptions for the controls placed on a printed page, from the
 * field catalogue and the texts, titles and positions drawn on the page. A control's name comes
 * from its catalogue caption or, failing that, from the nearest drawn caption left of it, above
 * it, or its section heading. Its description is the printed page plus that section heading.
 * Controls left with equal names are then numbered by row or column, and
 * ComprobarNombresAccesibles raises ErrorVelmoran for a focusable control that ends up without a
 * usable name.
 */
#include "NombresAccesibles.h"

#include "CatalogoCampos.h"
#include "Paginas.h"
#include "common/Error.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Half-open intervals: ranges that only touch, a1 == b0, do not overlap.
bool Solapan(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

// The caption printed on the line of a control, left of it (the nearest one).
QString TextoIzquierda(const DisposicionPagina &d, const QRect &r)
{
    const ElementoDibujo *mejor = nullptr;
    for (const ElementoDibujo &e : d.dibujo) {
        if (e.tipo != ElementoDibujo::Texto && e.tipo != ElementoDibujo::Parrafo)
            continue;
        const int izquierda = e.rect.left();
        if (izquierda >= r.left())
            continue;
        // A plain text is taken as 18 pixels tall, a paragraph as tall as its box. A caption
        // counts when that band meets the control's band inset by 2 pixels at the top and 1 at the
        // bottom, or when both tops lie within 4 pixels.
        const int alto = e.tipo == ElementoDibujo::Parrafo ? e.rect.height() : 18;
        if (!Solapan(e.rect.top(), e.rect.top() + alto, r.top() + 2, r.bottom() - 1)
            && std::abs(e.rect.top() - r.top()) > 4)
            continue;
        // Of the captions starting left of the control, the one starting furthest right is the
        // nearest.
        if (!mejor || izquierda > mejor->rect.left())
            mejor = &e;
    }
    return mejor ? mejor->texto : QString();
}

// The caption printed just above a control, over its columns (within 40 pixels).
QString TextoEncima(const DisposicionPagina &d, const QRect &r)
{
    const ElementoDibujo *mejor = nullptr;
    for (const ElementoDibujo &e : d.dibujo) {
        if (e.tipo != ElementoDibujo::Texto && e.tipo != ElementoDibujo::Parrafo)
            continue;
        // Only captions whose top lies from 40 pixels above the control's top up to just above it,
        // and which start between 8 pixels left of its left edge and its right edge, count; the
        // lowest one wins.
        if (e.rect.top() >= r.top() || e.rect.top() < r.top() - 40)
            continue;
        if (e.rect.left() < r.left() - 8 || e.rect.left() > r.right())
            continue;
        if (!mejor || e.rect.top() > mejor->rect.top())
            mejor = &e;
    }
    return mejor ? mejor->texto : QString();
}

// The section heading above a control: the nearest title or subtitle over its columns.
QString Seccion(const DisposicionPagina &d, const QRect &r)
{
    const ElementoDibujo *mejor = nullptr;
    for (const ElementoDibujo &e : d.dibujo) {
        if (e.tipo != ElementoDibujo::Titulo && e.tipo != ElementoDibujo::Subtitulo)
            continue;
        // A heading counts when its top is at or above the control's top and its columns overlap
        // the control's. With equal tops the later drawn heading wins.
        if (e.rect.top() > r.top() || !Solapan(e.rect.left(), e.rect.right() + 1, r.left(), r.right() + 1))
            continue;
        if (!mejor || e.rect.top() >= mejor->rect.top())
            mejor = &e;
    }
    return mejor ? RotuloLegible(mejor->texto) : QString();
}

// The year field heading the column of a control: a field captioned "Año" above it, in its
// columns, under the same section.
QString CampoAnyo(const DisposicionPagina &d, const QString &campo, const QRect &r)
{
    const QString seccion = Seccion(d, r);
    QString mejor;
    int arriba = std::numeric_limits<int>::min();
    for (const ColocacionCampo &c : d.campos) {
        // Only fields above the control with exactly the same left edge count. Of those captioned
        // "Año" under the same section, the lowest one wins.
        if (c.nombre == campo || c.rect.top() >= r.top() || c.rect.left() != r.left())
            continue;
        const DefinicionCampo *def = BuscarDefinicion(c.nombre);
        if (!def || def->rotulo != QStringLiteral("Año") || Seccion(d, c.rect) != seccion)
            continue;
        if (c.rect.top() > arriba) {
            arriba = c.rect.top();
            mejor = c.nombre;
        }
    }
    return mejor;
}

// "¿Solicita la clasificación por primera vez?" from the paragraph beside a Sí/No box.
QString Pregunta(const QString &texto)
{
    // Cut after the first question mark; a caption without one is used whole.
    const qsizetype fin = texto.indexOf(QLatin1Char('?'));
    return fin >= 0 ? texto.left(fin + 1) : texto;
}

QString Nombre(const DisposicionPagina &d, const DefinicionCampo &def, const QRect &r)
{
    QString rotulo = def.rotulo;
    // Example: caption "No: primera vez" with no drawn text to its left gives "¿Primera vez? No";
    // with a paragraph holding a question, that question plus " No".
    for (const char *respuesta : {"Sí", "No"}) {
        const QString prefijo = QString::fromUtf8(respuesta) + QLatin1Char(':');
        if (def.tipo == TipoCampo::Casilla && rotulo.startsWith(prefijo)) {
            const QString pregunta = Pregunta(TextoIzquierda(d, r));
            QString resto = rotulo.mid(prefijo.size()).trimmed();
            if (!resto.isEmpty())
                resto[0] = resto[0].toUpper();
            return (pregunta.isEmpty() ? QStringLiteral("¿%1?").arg(resto) : pregunta) + QLatin1Char(' ')
                + QString::fromUtf8(respuesta);
        }
    }
    if (!rotulo.isEmpty())
        return RotuloLegible(rotulo);
    // Fallback order: catalogue caption, button hint, caption left of the control, caption above
    // it, and only for a table its section heading.
    if (def.tipo == TipoCampo::Boton) {
        // A button acts on the field or grid beside it: "Calendario: Fecha".
        QString hint = def.inicial;
        if (hint.isEmpty())
            return {};
        // The date field is the placed control ending left of the button whose top is within 4
        // pixels of the button's, taking the one starting furthest right.
        if (hint == QLatin1String("Calendario")) {
            // The date field it fills: the control just left of it on its line.
            const ColocacionCampo *fecha = nullptr;
            for (const ColocacionCampo &c : d.campos)
                if (c.rect.right() < r.left() && std::abs(c.rect.top() - r.top()) <= 4
                    && (!fecha || c.rect.left() > fecha->rect.left()))
                    fecha = &c;
            const DefinicionCampo *defFecha = fecha ? BuscarDefinicion(fecha->nombre) : nullptr;
            QString junto = defFecha && !defFecha->rotulo.isEmpty() ? RotuloLegible(defFecha->rotulo) : QString();
            if (junto.isEmpty())
                junto = RotuloLegible(TextoIzquierda(d, r));
            return junto.isEmpty() ? hint : hint + QStringLiteral(": ") + junto;
        }
        return hint;
    }
    QString junto = TextoIzquierda(d, r);
    if (junto.isEmpty())
        junto = TextoEncima(d, r);
    if (junto.isEmpty() && def.tipo == TipoCampo::Tabla)
        junto = Seccion(d, r);
    return RotuloLegible(junto);
}

bool TomaFoco(const DefinicionCampo &d)
{
    return d.tieneControl() && d.tipo != TipoCampo::Etiqueta && d.tipo != TipoCampo::Panel;
}

} // namespace

QString RotuloLegible(const QString &rotulo)
{
    // Example: "DATOS DE LA EMPRESA:" gives "Datos de la empresa"; "NIF DE LA EMPRESA" gives "NIF
    // de la empresa".
    QString t = rotulo.simplified();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    t = t.trimmed();
    // Texts that are not all capitals, or have no letters with case, come back only simplified and
    // without trailing colons.
    if (t.isEmpty() || t != t.toUpper() || t == t.toLower())
        return t;
    // Printed in capitals: sentence case; short words other than articles and prepositions are
    // acronyms and stay.
    static const QStringList kMenores{"de",  "del", "la", "las", "el", "los", "y",   "o",  "a",   "en",
                                      "por", "con", "al", "e",   "u",  "su",  "sus", "un", "una", "para"};
    static const QRegularExpression palabra(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    QString r = t;
    bool primera = true;
    for (auto it = palabra.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured();
        const QString minuscula = w.toLower();
        // Words of up to three characters outside kMenores keep their capitals; all other words go
        // to lower case.
        QString nueva = w.size() <= 3 && !kMenores.contains(minuscula) ? w : minuscula;
        // Only the first word that has a letter gets a capital initial, and only when it was
        // lowered; a leading number such as "2009" does not use up that turn.
        if (primera && nueva == minuscula && !nueva.isEmpty())
            nueva[0] = nueva[0].toUpper();
        if (w.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
            primera = false;
        // Match positions are in t, so a word is replaced only when lowering keeps its length;
        // otherwise later positions would no longer line up in r.
        if (nueva.size() == w.size())
            r.replace(m.capturedStart(), m.capturedLength(), nueva);
    }
    return r;
}

QString PaginaImpresa(int pagina)
{
    // An unknown page yields an empty text.
    if (pagina < 0 || pagina >= kNumeroPaginas)
        return {};
    QString pestana = QString::fromUtf8(kPaginas[static_cast<size_t>(pagina)].pestana);
    // "Pág." is removed before "Pág" so its dot goes too: a tab "Pág. 3" gives "Página 3".
    pestana.remove(QStringLiteral("Pág.")).remove(QStringLiteral("Pág"));
    return QStringLiteral("Página ") + pestana.trimmed();
}

QHash<QString, NombreAccesible> NombresAccesibles(const DisposicionPagina &d)
{
    QHash<QString, NombreAccesible> nombres;
    const QString pagina = PaginaImpresa(PaginaDeImagen(d.imagen));
    for (const ColocacionCampo &c : d.campos) {
        const DefinicionCampo *def = BuscarDefinicion(c.nombre);
        if (!def)
            continue;
        NombreAccesible n;
        n.nombre = Nombre(d, *def, c.rect);
        const QString seccion = Seccion(d, c.rect);
        n.descripcion = seccion.isEmpty() ? pagina : pagina + QStringLiteral(", ") + seccion;
        // A year field itself heads the column, so it gets no year field of its own.
        if (def->rotulo != QStringLiteral("Año"))
            n.campoAnyo = CampoAnyo(d, c.nombre, c.rect);
        nombres.insert(c.nombre, n);
    }
    // Controls that would share a name (the rows of a list printed as boxes) say their row, or
    // their column when they share the line; a year column already tells its year.
    QHash<QString, QList<const ColocacionCampo *>> iguales;
    // Only controls with a non-empty name and no year column are grouped, keyed by the name
    // itself.
    for (const ColocacionCampo &c : d.campos)
        if (nombres.contains(c.nombre) && nombres[c.nombre].campoAnyo.isEmpty() && !nombres[c.nombre].nombre.isEmpty())
            iguales[nombres[c.nombre].nombre].append(&c);
    for (auto it = iguales.begin(); it != iguales.end(); ++it) {
        QList<const ColocacionCampo *> &grupo = *it;
        if (grupo.size() < 2)
            continue;
        // A group whose tops all lie within 4 pixels of the first one's is a line and is numbered
        // by column from the left; otherwise it is numbered by row from the top, with ties keeping
        // layout order.
        const bool enLinea = std::all_of(grupo.begin(), grupo.end(), [&](const ColocacionCampo *c) {
            return std::abs(c->rect.top() - grupo.first()->rect.top()) <= 4;
        });
        std::stable_sort(grupo.begin(), grupo.end(), [enLinea](const ColocacionCampo *a, const ColocacionCampo *b) {
            return enLinea ? a->rect.left() < b->rect.left() : a->rect.top() < b->rect.top();
        });
        for (qsizetype k = 0; k < grupo.size(); ++k)
            nombres[grupo[k]->nombre].nombre
                += (enLinea ? QStringLiteral(", columna %1") : QStringLiteral(", fila %1")).arg(k + 1);
    }
    return nombres;
}

NombreAccesible NombreAccesibleSinPagina(const QString &campo)
{
    const DefinicionCampo *def = BuscarDefinicion(campo);
    NombreAccesible n;
    // UpDown1 gets a fixed name; other controls take the catalogue caption, or the initial text
    // when the caption is empty. All of them get the same description.
    if (campo == QLatin1String("UpDown1"))
        n.nombre = QStringLiteral("Cambiar el año de referencia");
    else if (def)
        n.nombre = RotuloLegible(def->rotulo.isEmpty() ? def->inicial : def->rotulo);
    n.descripcion = QStringLiteral("Año de referencia de la solicitud");
    return n;
}

void ComprobarNombresAccesibles(const DisposicionPagina &d, const QString &origen)
{
    const QHash<QString, NombreAccesible> nombres = NombresAccesibles(d);
    static const QRegularExpression letras(QStringLiteral("\\p{L}"));
    for (const ColocacionCampo &c : d.campos) {
        const DefinicionCampo *def = BuscarDefinicion(c.nombre);
        // Only focusable controls are checked: those that have a control and are neither labels
        // nor panels.
        if (!def || !TomaFoco(*def))
            continue;
        const QString nombre = nombres.value(c.nombre).nombre;
        // A name equal to the control's identifier, or with no letter at all, counts as missing
        // too; the first such control raises.
        if (nombre.isEmpty() || nombre == c.nombre || !nombre.contains(letras))
            throw ErrorVelmoran(QStringLiteral("%1: el control «%2» no tiene rótulo (ni en el catálogo ni junto a él "
                                               "en la página), y un lector de pantalla no podría nombrarlo.")
                                    .arg(origen, c.nombre));
    }
}
