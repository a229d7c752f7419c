// Hand-written CSS subset: Qt has no public CSS parser, and the page format must refuse what it
// does not draw instead of ignoring it.
#include "EstiloTform.h"

#include "common/Error.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {
// Points per millimetre: 72 points to the inch divided by 25.4 mm to the inch, so 10mm comes to
// about 28.35pt.
const double kPuntosPorMm = 72.0 / 25.4;

// Every rejected value of a known property ends here, so all such messages share one form. It
// always throws and never returns.
[[noreturn]] void Invalido(const QString &propiedad, const QString &valor)
{
    throw ErrorVelmoran(QStringLiteral("el valor «%1» no es válido para «%2»").arg(valor, propiedad));
}

// simplified() collapses any run of whitespace first, so "1pt  solid\tred" yields three parts. A
// blank value yields an empty list.
QStringList Partes(const QString &valor) { return valor.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Accepts "transparent" (returned as an invalid QColor), rgb() with three integer channels, #rgb
// or #rrggbb, or one word that QColor knows as a name; anything else throws. The input is
// lower-cased first, so "#FFF" and "RED" are accepted.
QColor LeerColor(const QString &propiedad, const QString &valor)
{
    const QString v = valor.trimmed().toLower();
    if (v == QLatin1String("transparent"))
        return QColor();
    // Only integer channels of at most three digits match, so percentages, rgba() and fractions
    // fall through to the final rejection. "rgb(300,0,0)" matches the pattern but is refused by
    // the range check.
    static const QRegularExpression rgb(
        QStringLiteral("^rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)$"));
    if (const auto m = rgb.match(v); m.hasMatch()) {
        const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
        if (r > 255 || g > 255 || b > 255)
            Invalido(propiedad, valor);
        return QColor(r, g, b);
    }
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6})$"));
    static const QRegularExpression nombre(QStringLiteral("^[a-z]+$"));
    // These patterns narrow what reaches QColor::fromString, so other forms it would also read,
    // such as eight-digit hex, are refused.
    if (hex.match(v).hasMatch() || nombre.match(v).hasMatch()) {
        // A word such as "blu" passes the name pattern but gives an invalid QColor, so it falls
        // through to the error below.
        const QColor c = QColor::fromString(v);
        if (c.isValid())
            return c;
    }
    Invalido(propiedad, valor);
}

// One to four values → top, right, bottom, left, as CSS spreads them.
template <typename T, typename F>
std::array<T, 4> Lados(const QString &propiedad, const QString &valor, F leer)
{
    // More than four parts, or none, is invalid. Each part goes through `leer`, which throws on a
    // bad item, so one bad part rejects the whole value.
    const QStringList p = Partes(valor);
    if (p.isEmpty() || p.size() > 4)
        Invalido(propiedad, valor);
    std::array<T, 4> r;
    QList<T> v;
    for (const QString &s : p)
        v.append(leer(s));
    // Missing sides are copied as in CSS. For example, "1pt 2pt 3pt" gives top 1, right 2, bottom
    // 3, and left 2, because left takes the right value.
    switch (v.size()) {
    case 1: r = {v[0], v[0], v[0], v[0]}; break;
    case 2: r = {v[0], v[1], v[0], v[1]}; break;
    case 3: r = {v[0], v[1], v[2], v[1]}; break;
    default: r = {v[0], v[1], v[2], v[3]}; break;
    }
    return r;
}

// Keywords map to fixed widths in points. Otherwise the value must be an absolute length:
// percentages, em and negatives are refused. Malformed text throws LeerLongitud's own message, not
// the property one.
double AnchoBorde(const QString &propiedad, const QString &valor)
{
    const QString v = valor.toLower();
    if (v == QLatin1String("thin"))
        return 0.5;
    if (v == QLatin1String("medium"))
        return 1;
    if (v == QLatin1String("thick"))
        return 2;
    const LongitudCss l = LeerLongitud(valor);
    if (l.unidad == LongitudCss::Porcentaje || l.unidad == LongitudCss::Em || l.valor < 0)
        Invalido(propiedad, valor);
    return l.valor;
}

// The five border-style keywords, compared without regard to case.
bool EsTrazo(const QString &v)
{
    static const QStringList trazos{"none", "hidden", "solid", "dashed", "dotted"};
    return trazos.contains(v.toLower());
}

// "none" and "hidden" make the side invisible. Any other word draws: dashed and dotted map to the
// Qt dash styles, and everything else maps to solid. Width and colour are left as they are.
void AplicarTrazo(BordeCss &b, const QString &v)
{
    const QString t = v.toLower();
    b.visible = t != QLatin1String("none") && t != QLatin1String("hidden");
    b.trazo = t == QLatin1String("dashed") ? Qt::DashLine : t == QLatin1String("dotted") ? Qt::DotLine : Qt::SolidLine;
}

// Decides whether a part of a border shorthand is a width. It matches anything starting with a
// digit or a dot, or exactly one of the three keywords. "-1pt" does not match, so it is tried as a
// colour and refused there.
bool PareceAncho(const QString &v)
{
    static const QRegularExpression re(QStringLiteral("^([0-9.]|thin$|medium$|thick$)"));
    return re.match(v.toLower()).hasMatch();
}

// "border: 1pt solid black" and the side variants: width, style and colour in any order.
void AplicarBordeCompleto(const QString &propiedad, const QString &valor, BordeCss &b)
{
    // Starts from a fresh border: width 1pt, colour black, not visible. Parts that are not given
    // are reset rather than kept from `b`. `b` is written only after every part has parsed, so a
    // failing value leaves it unchanged.
    BordeCss nuevo;
    nuevo.ancho = 1;
    bool trazo = false;
    // Parts may come in any order and may repeat; the last one wins. For example, "2mm dotted red"
    // gives about 5.67pt, a dotted line and red, and "solid dashed" ends up dashed.
    for (const QString &p : Partes(valor)) {
        if (EsTrazo(p)) {
            AplicarTrazo(nuevo, p);
            trazo = true;
        } else if (PareceAncho(p)) {
            nuevo.ancho = AnchoBorde(propiedad, p);
        } else {
            nuevo.color = LeerColor(propiedad, p);
        }
    }
    if (!trazo)
        Invalido(propiedad, valor); // CSS draws no border without a style
    b = nuevo;
}

// Returns lineaInicial plus the newlines before `pos`, so a position on the first line gives
// lineaInicial itself. Each call counts from the start of the text.
int LineaEn(const QString &texto, qsizetype pos, int lineaInicial)
{
    return lineaInicial + static_cast<int>(texto.left(pos).count(QLatin1Char('\n')));
}

// Returns the first non-space index in [desde, hasta), or hasta if the range is all blank.
// Messages then name the line where the text starts, not the line where the leading blank lines
// begin.
qsizetype PrimeraNoBlanca(const QString &texto, qsizetype desde, qsizetype hasta)
{
    while (desde < hasta && texto[desde].isSpace())
        ++desde;
    return desde;
}

QString SinComentarios(const QString &css)
{
    // Comments become blanks of the same length, so positions (and lines) stay.
    QString r = css;
    qsizetype i = 0;
    while ((i = r.indexOf(QLatin1String("/*"), i)) >= 0) {
        qsizetype fin = r.indexOf(QLatin1String("*/"), i + 2);
        fin = fin < 0 ? r.size() : fin + 2;
        for (qsizetype k = i; k < fin; ++k)
            if (r[k] != QLatin1Char('\n'))
                r[k] = QLatin1Char(' ');
        i = fin;
    }
    return r;
}
} // namespace

// Ninguna (unset, as after "auto") resolves to 0. For example, 150% with base 10 gives 15, and
// 1.5em with tamanoLetra 12 gives 18.
double LongitudCss::puntos(double base, double tamanoLetra) const
{
    switch (unidad) {
    case Puntos: return valor;
    case Porcentaje: return base * valor / 100.0;
    case Em: return tamanoLetra * valor;
    case Ninguna: break;
    }
    return 0;
}

LongitudCss LeerLongitud(const QString &texto)
{
    // Allows an optional minus sign, then digits with an optional fraction or a fraction with a
    // leading dot, then one optional unit. A plus sign, exponents and spaces between the number
    // and the unit do not match.
    static const QRegularExpression re(QStringLiteral("^(-?(?:\\d+\\.?\\d*|\\.\\d+))(pt|px|mm|cm|in|pc|em|%)?$"));
    const QString t = texto.trimmed().toLower();
    const auto m = re.match(t);
    if (!m.hasMatch())
        throw ErrorVelmoran(QStringLiteral("«%1» no es una longitud").arg(texto));
    const double v = m.captured(1).toDouble();
    const QString u = m.captured(2);
    LongitudCss l;
    l.unidad = LongitudCss::Puntos;
    // A bare number is allowed only when it is zero ("0", "0.0"). It becomes 0 points, not
    // Ninguna, so it counts as defined.
    if (u.isEmpty()) {
        if (v != 0)
            throw ErrorVelmoran(QStringLiteral("a la longitud «%1» le falta la unidad").arg(texto));
        l.valor = 0;
    } else if (u == QLatin1String("pt")) {
        l.valor = v;
    } else if (u == QLatin1String("px")) {
        // One CSS pixel is 1/96 inch, so 96px gives 72pt.
        l.valor = v * 72.0 / 96.0;
    } else if (u == QLatin1String("mm")) {
        l.valor = v * kPuntosPorMm;
    } else if (u == QLatin1String("cm")) {
        // 1cm equals 10mm, about 28.35pt. 1in equals 72pt, and one pica equals 12pt.
        l.valor = v * 10 * kPuntosPorMm;
    } else if (u == QLatin1String("in")) {
        l.valor = v * 72.0;
    } else if (u == QLatin1String("pc")) {
        l.valor = v * 12.0;
    } else if (u == QLatin1String("em")) {
        l.unidad = LongitudCss::Em;
        l.valor = v;
    } else {
        l.unidad = LongitudCss::Porcentaje;
        l.valor = v;
    }
    return l;
}

// Copies the inherited group field by field. Every field not listed keeps the default of a fresh
// EstiloCss, so background, margins, padding, borders, sizes, breaks and display reset for the
// child. An inherited field added to EstiloCss needs a line here too.
EstiloCss EstiloCss::heredado() const
{
    EstiloCss h;
    h.familias = familias;
    h.tamano = tamano;
    h.peso = peso;
    h.cursiva = cursiva;
    h.subrayado = subrayado;
    h.tachado = tachado;
    h.color = color;
    h.alineacion = alineacion;
    h.espacios = espacios;
    h.espaciosFijados = espaciosFijados;
    h.interlineado = interlineado;
    return h;
}

namespace {

// One declaration being applied: the property, its value as written, trimmed and lower-cased,
// and the style it changes.
struct Declaracion {
    // References to the caller's property name, raw value and target style. A Declaracion lives
    // for a single call of AplicarDeclaracion, during which they stay valid.
    const QString &propiedad;
    const QString &valor;
    // `v` is the trimmed value with its case kept, as font names need. `vl` is the same value
    // lower-cased, for keyword comparisons.
    QString v, vl;
    EstiloCss &e;

    [[noreturn]] void Invalida() const { Invalido(propiedad, valor); }
    // Replaces LeerLongitud's generic message with the "not valid for property" message that names
    // the property.
    LongitudCss Longitud(const QString &s) const
    {
        try {
            return LeerLongitud(s);
        } catch (const ErrorVelmoran &) {
            Invalida();
        }
    }
    // Only the sign is checked. Percentages and em pass and are resolved later through puntos().
    LongitudCss NoNegativa(const QString &s) const
    {
        const LongitudCss l = Longitud(s);
        if (l.valor < 0)
            Invalida();
        return l;
    }
    // A keyword property: the value of the entry whose word is the value; invalid otherwise.
    template <typename T>
    T Palabra(std::initializer_list<std::pair<const char *, T>> palabras) const
    {
        // Exact match against the whole lower-cased value, so "bold italic" matches no entry.
        for (const auto &[palabra, x] : palabras)
            if (vl == QLatin1String(palabra))
                return x;
        Invalida();
    }
};

using Aplicacion = std::function<void(const Declaracion &)>;

void FamiliasDeLetra(const Declaracion &d)
{
    QStringList familias;
    // Splits at every comma, including one inside quotes. A single matching pair of outer quotes
    // is stripped, and an empty name throws, so "Arial, , serif" and a trailing comma are refused.
    for (QString f : d.v.split(QLatin1Char(','))) {
        f = f.trimmed();
        if (f.size() >= 2 && (f.front() == QLatin1Char('"') || f.front() == QLatin1Char('\'')) && f.back() == f.front())
            f = f.mid(1, f.size() - 2);
        if (f.isEmpty())
            d.Invalida();
        familias.append(f);
    }
    d.e.familias = familias;
}

void TamanoDeLetra(const Declaracion &d)
{
    // Percentages and em resolve against the size the style already has. For example, 150% of 10pt
    // gives 15pt, and 2em of 12pt gives 24pt. The result must be above 0 and at most 1000pt.
    d.e.tamano = d.NoNegativa(d.v).puntos(d.e.tamano, d.e.tamano);
    if (d.e.tamano <= 0 || d.e.tamano > 1000)
        d.Invalida();
}

void Peso(const Declaracion &d)
{
    bool ok = false;
    const int n = d.vl.toInt(&ok);
    // Numeric weights from 100 to 900 in steps of 100 are kept. Otherwise "normal" gives 400 and
    // "bold" gives 700; "bolder" or "650" throw.
    if (ok && n >= 100 && n <= 900 && n % 100 == 0)
        d.e.peso = n;
    else
        d.e.peso = d.Palabra<int>({{"normal", 400}, {"bold", 700}});
}

void Decoracion(const Declaracion &d)
{
    bool sub = false, tach = false;
    // Words may be combined in any order. "none" adds nothing, so "none underline" still
    // underlines. Each declaration replaces both flags, so a later "underline" drops an earlier
    // line-through.
    for (const QString &p : Partes(d.vl)) {
        if (p == QLatin1String("underline"))
            sub = true;
        else if (p == QLatin1String("line-through"))
            tach = true;
        else if (p != QLatin1String("none"))
            d.Invalida();
    }
    d.e.subrayado = sub;
    d.e.tachado = tach;
}

void Color(const Declaracion &d)
{
    const QColor c = LeerColor(d.propiedad, d.v);
    // "transparent" gives an invalid colour and is refused for text, although background accepts
    // it.
    if (!c.isValid())
        d.Invalida();
    d.e.color = c;
}

void Interlineado(const Declaracion &d)
{
    bool ok = false;
    // Accepts a unitless factor or a percentage: "1.5" and "150%" both give 1.5. "normal" gives 0,
    // the natural height. A length such as "14pt" fails both conversions and is refused.
    double f = d.vl.toDouble(&ok);
    if (!ok && d.vl.endsWith(QLatin1Char('%')))
        f = d.vl.chopped(1).toDouble(&ok) / 100.0;
    if (d.vl == QLatin1String("normal")) {
        f = 0;
        ok = true;
    }
    if (!ok || f < 0 || f > 10)
        d.Invalida();
    d.e.interlineado = f;
}

void Medida(const Declaracion &d, LongitudCss EstiloCss::*medida)
{
    LongitudCss l;
    // "auto" stores an unset length, so a later "auto" clears an earlier width or height.
    // Percentages and em are kept for later resolution.
    if (d.vl != QLatin1String("auto"))
        l = d.NoNegativa(d.v);
    d.e.*medida = l;
}

void SaltoDePagina(const Declaracion &d, bool despues)
{
    // Both properties accept "always" and "auto"; only page-break-after also accepts "avoid". For
    // example, "avoid" leaves saltoDespues false and sets conSiguiente. page-break-before never
    // touches conSiguiente.
    if (d.vl != QLatin1String("always") && d.vl != QLatin1String("auto")
        && !(despues && d.vl == QLatin1String("avoid")))
        d.Invalida();
    (despues ? d.e.saltoDespues : d.e.saltoAntes) = d.vl == QLatin1String("always");
    if (despues)
        d.e.conSiguiente = d.vl == QLatin1String("avoid");
}

void Presentacion(const Declaracion &d)
{
    // Only "none" hides the element. The other listed display types are accepted and only clear
    // the flag, and any further value is refused.
    d.e.oculto = d.Palabra<bool>({{"none", true},
                                  {"block", false},
                                  {"inline", false},
                                  {"table", false},
                                  {"table-row", false},
                                  {"table-cell", false}});
}

// Every property the page format draws, by name. The four sides of margin, padding and border
// each have an entry of their own.
const QHash<QString, Aplicacion> &Propiedades()
{
    // Built once, on the first call. Lookup is by exact name: AplicarDeclaracion does not
    // lower-case the name, but LeerDeclaracionesSinComprobar already has.
    static const QHash<QString, Aplicacion> tabla = [] {
        QHash<QString, Aplicacion> t{
            {QStringLiteral("font-family"), FamiliasDeLetra},
            {QStringLiteral("font-size"), TamanoDeLetra},
            {QStringLiteral("font-weight"), Peso},
            {QStringLiteral("font-style"),
             [](const Declaracion &d) {
                 d.e.cursiva = d.Palabra<bool>({{"normal", false}, {"italic", true}, {"oblique", true}});
             }},
            {QStringLiteral("text-decoration"), Decoracion},
            {QStringLiteral("color"), Color},
            {QStringLiteral("background-color"), [](const Declaracion &d) { d.e.fondo = LeerColor(d.propiedad, d.v); }},
            {QStringLiteral("background"), [](const Declaracion &d) { d.e.fondo = LeerColor(d.propiedad, d.v); }},
            {QStringLiteral("text-align"),
             [](const Declaracion &d) {
                 d.e.alineacion = d.Palabra<Qt::Alignment>({{"left", Qt::AlignLeft},
                                                            {"right", Qt::AlignRight},
                                                            {"center", Qt::AlignHCenter},
                                                            {"justify", Qt::AlignJustify}});
             }},
            {QStringLiteral("white-space"),
             [](const Declaracion &d) {
                 d.e.espacios = d.Palabra<EspaciosCss>({{"normal", EspaciosCss::Normal},
                                                        {"pre", EspaciosCss::Pre},
                                                        {"nowrap", EspaciosCss::NoWrap},
                                                        {"pre-wrap", EspaciosCss::PreWrap}});
                 d.e.espaciosFijados = true;
             }},
            {QStringLiteral("line-height"), Interlineado},
            {QStringLiteral("margin"),
             [](const Declaracion &d) {
                 // Margins may be negative; padding uses NoNegativa and may not.
                 d.e.margen = Lados<LongitudCss>(d.propiedad, d.v, [&d](const QString &s) { return d.Longitud(s); });
             }},
            {QStringLiteral("padding"),
             [](const Declaracion &d) {
                 d.e.relleno = Lados<LongitudCss>(d.propiedad, d.v, [&d](const QString &s) { return d.NoNegativa(s); });
             }},
            {QStringLiteral("border"),
             [](const Declaracion &d) {
                 BordeCss b;
                 AplicarBordeCompleto(d.propiedad, d.v, b);
                 // The shorthand gives all four sides the same border. Parts left out return to
                 // the defaults set in AplicarBordeCompleto.
                 d.e.borde = {b, b, b, b};
             }},
            {QStringLiteral("border-width"),
             [](const Declaracion &d) {
                 // Lados reads every value before anything is assigned, so one bad width leaves
                 // all four sides untouched. Only the width of each side changes.
                 const auto anchos
                     = Lados<double>(d.propiedad, d.v, [&d](const QString &s) { return AnchoBorde(d.propiedad, s); });
                 for (int i = 0; i < 4; ++i)
                     d.e.borde[i].ancho = anchos[i];
             }},
            {QStringLiteral("border-style"),
             [](const Declaracion &d) {
                 // Each word is checked here and returned as written; AplicarTrazo lower-cases it.
                 const auto trazos = Lados<QString>(d.propiedad, d.v, [&d](const QString &s) {
                     if (!EsTrazo(s))
                         d.Invalida();
                     return s;
                 });
                 for (int i = 0; i < 4; ++i)
                     AplicarTrazo(d.e.borde[i], trazos[i]);
             }},
            {QStringLiteral("border-color"),
             [](const Declaracion &d) {
                 const auto colores
                     = Lados<QColor>(d.propiedad, d.v, [&d](const QString &s) { return LeerColor(d.propiedad, s); });
                 for (int i = 0; i < 4; ++i)
                     d.e.borde[i].color = colores[i];
             }},
            // Cell borders are always drawn collapsed: both words are accepted.
            {QStringLiteral("border-collapse"),
             [](const Declaracion &d) {
                 // The result is discarded; the call only refuses any word other than these two.
                 d.Palabra<bool>({{"collapse", true}, {"separate", true}});
             }},
            {QStringLiteral("width"), [](const Declaracion &d) { Medida(d, &EstiloCss::ancho); }},
            {QStringLiteral("height"), [](const Declaracion &d) { Medida(d, &EstiloCss::alto); }},
            {QStringLiteral("vertical-align"),
             [](const Declaracion &d) {
                 d.e.alineacionVertical = d.Palabra<AlineacionVerticalCss>({{"top", AlineacionVerticalCss::Arriba},
                                                                            {"middle", AlineacionVerticalCss::Centro},
                                                                            {"bottom", AlineacionVerticalCss::Abajo}});
             }},
            {QStringLiteral("page-break-before"), [](const Declaracion &d) { SaltoDePagina(d, false); }},
            {QStringLiteral("page-break-after"), [](const Declaracion &d) { SaltoDePagina(d, true); }},
            {QStringLiteral("display"), Presentacion},
        };
        // Adds the twelve side entries (margin-*, padding-*, border-*), using the side order of
        // the arrays in EstiloCss: top, right, bottom, left. border-top and its siblings replace
        // just that one side.
        const char *const lados[] = {"top", "right", "bottom", "left"};
        for (int lado = 0; lado < 4; ++lado) {
            const QString sufijo = QLatin1Char('-') + QLatin1String(lados[lado]);
            t.insert(QStringLiteral("margin") + sufijo,
                     [lado](const Declaracion &d) { d.e.margen[lado] = d.Longitud(d.v); });
            t.insert(QStringLiteral("padding") + sufijo,
                     [lado](const Declaracion &d) { d.e.relleno[lado] = d.NoNegativa(d.v); });
            t.insert(QStringLiteral("border") + sufijo,
                     [lado](const Declaracion &d) { AplicarBordeCompleto(d.propiedad, d.v, d.e.borde[lado]); });
        }
        return t;
    }();
    return tabla;
}

} // namespace

void AplicarDeclaracion(const QString &propiedad, const QString &valor, EstiloCss &e)
{
    // An unknown name throws before its value is looked at. The value is trimmed for `v` and `vl`,
    // but the raw value goes into messages.
    const auto &propiedades = Propiedades();
    const auto aplicar = propiedades.constFind(propiedad);
    if (aplicar == propiedades.cend())
        throw ErrorVelmoran(QStringLiteral("la propiedad de estilo «%1» no está admitida").arg(propiedad));
    const QString v = valor.trimmed();
    aplicar.value()(Declaracion{propiedad, valor, v, v.toLower(), e});
}

QList<QPair<QString, QString>> LeerDeclaracionesSinComprobar(const QString &texto, int linea, QList<int> *lineasDe)
{
    QList<int> propias;
    QList<int> &lineas = lineasDe ? *lineasDe : propias;
    QList<QPair<QString, QString>> r;
    qsizetype pos = 0;
    // Splits at every ';' with no regard for quotes, so a ';' inside a quoted font name splits the
    // declaration. `pos` tracks the offset of each piece, which is its length plus one for the
    // separator. Blank pieces, such as after a trailing ';', are skipped.
    for (const QString &d : texto.split(QLatin1Char(';'))) {
        const qsizetype inicio = pos;
        pos += d.size() + 1;
        if (d.trimmed().isEmpty())
            continue;
        const int l = LineaEn(texto, PrimeraNoBlanca(texto, inicio, inicio + d.size()), linea);
        // Splits at the first colon only, so any later colon stays in the value. The property is
        // lower-cased, and the value keeps its case.
        const qsizetype dosPuntos = d.indexOf(QLatin1Char(':'));
        if (dosPuntos < 0)
            throw ErrorVelmoran(
                QStringLiteral("la declaración de estilo «%1» no tiene «:» (línea %2)").arg(d.trimmed()).arg(l));
        const QString propiedad = d.left(dosPuntos).trimmed().toLower();
        const QString valor = d.mid(dosPuntos + 1).trimmed();
        // "!important" anywhere in the value is refused, in any case.
        if (valor.contains(QLatin1String("!important"), Qt::CaseInsensitive))
            throw ErrorVelmoran(QStringLiteral("«!important» no está admitido (línea %1)").arg(l));
        r.append({propiedad, valor});
        lineas.append(l);
    }
    return r;
}

QList<QPair<QString, QString>> LeerDeclaraciones(const QString &texto, int linea)
{
    QList<int> lineas;
    // Each declaration is tried on a fresh default style so its error can carry its own line. The
    // pairs are returned unchanged and applied to real styles later.
    const auto r = LeerDeclaracionesSinComprobar(texto, linea, &lineas);
    for (qsizetype i = 0; i < r.size(); ++i) {
        try {
            EstiloCss prueba;
            AplicarDeclaracion(r[i].first, r[i].second, prueba);
        } catch (const ErrorVelmoran &e) {
            throw ErrorVelmoran(QStringLiteral("%1 (línea %2)").arg(e.mensaje()).arg(lineas[i]));
        }
    }
    return r;
}

void HojaEstilo::anadir(const QString &cssOriginal, int lineaInicial)
{
    // Comments are blanked first, keeping positions, so lines counted on `css` match the original
    // text.
    const QString css = SinComentarios(cssOriginal);
    // A selector is an optional tag (lower-case letter, then lower-case letters or digits) or "*",
    // followed by any number of ".class". Spaces, ids, attributes, combinators and upper-case tags
    // do not match. The empty string matches here but is refused below.
    static const QRegularExpression selectorValido(
        QStringLiteral("^(\\*|[a-z][a-z0-9]*)?((\\.[A-Za-z_][A-Za-z0-9_-]*)*)$"));
    qsizetype i = 0;
    while (true) {
        const qsizetype llave = css.indexOf(QLatin1Char('{'), i);
        if (llave < 0) {
            if (!css.mid(i).trimmed().isEmpty())
                throw ErrorVelmoran(QStringLiteral("la hoja de estilo tiene texto sin regla «%1» (línea %2)")
                                        .arg(css.mid(i).trimmed().left(40))
                                        .arg(LineaEn(css, PrimeraNoBlanca(css, i, css.size()), lineaInicial)));
            break;
        }
        // The first '}' after the '{' ends the rule, with no nesting. Every rule must be followed
        // by one; trailing text without a '{' must be blank.
        const qsizetype cierre = css.indexOf(QLatin1Char('}'), llave);
        const int lineaSelector = LineaEn(css, PrimeraNoBlanca(css, i, llave), lineaInicial);
        if (cierre < 0)
            throw ErrorVelmoran(
                QStringLiteral("a una regla de la hoja de estilo le falta «}» (línea %1)").arg(lineaSelector));
        const QString selectores = css.mid(i, llave - i).trimmed();
        const QString cuerpo = css.mid(llave + 1, cierre - llave - 1);
        const int lineaCuerpo = LineaEn(css, llave + 1, lineaInicial);
        i = cierre + 1;

        // Only a bare "@page" (any case) goes to the page settings. "@page :first" and every other
        // at-rule are refused.
        if (selectores.compare(QLatin1String("@page"), Qt::CaseInsensitive) == 0) {
            anadirPagina(cuerpo, lineaCuerpo);
            continue;
        }
        if (selectores.startsWith(QLatin1Char('@')))
            throw ErrorVelmoran(QStringLiteral("la regla «%1» no está admitida (línea %2)")
                                    .arg(selectores, QString::number(lineaSelector)));
        // Declarations are checked once per rule, before its selectors, so a bad declaration is
        // reported before a bad selector. Each selector in a comma list becomes its own ReglaCss
        // with a copy of the declarations.
        const auto declaraciones = LeerDeclaraciones(cuerpo, lineaCuerpo);
        for (QString s : selectores.split(QLatin1Char(','))) {
            s = s.trimmed();
            const auto m = selectorValido.match(s);
            if (s.isEmpty() || !m.hasMatch())
                throw ErrorVelmoran(
                    QStringLiteral("el selector «%1» no está admitido (línea %2)").arg(s).arg(lineaSelector));
            ReglaCss regla;
            // Both "*" and a selector with classes only give an empty tag, which matches any
            // element.
            regla.etiqueta = m.captured(1) == QLatin1String("*") ? QString() : m.captured(1);
            regla.clases = m.captured(2).split(QLatin1Char('.'), Qt::SkipEmptyParts);
            // For example, "p.a.b" gives 1 + 20 = 21, ".a" gives 10, and "*" gives 0.
            regla.especificidad = (regla.etiqueta.isEmpty() ? 0 : 1) + 10 * static_cast<int>(regla.clases.size());
            // The index across all rules ever added, so rules from a later call of anadir come
            // after earlier ones when their specificity is equal.
            regla.orden = static_cast<int>(m_reglas.size());
            regla.declaraciones = declaraciones;
            m_reglas.append(regla);
        }
    }
    // aplicar walks the rules in this order, so a more specific rule, or a later rule of equal
    // specificity, overwrites earlier values.
    std::stable_sort(m_reglas.begin(), m_reglas.end(), [](const ReglaCss &a, const ReglaCss &b) {
        return a.especificidad != b.especificidad ? a.especificidad < b.especificidad : a.orden < b.orden;
    });
}

void HojaEstilo::anadirPagina(const QString &cuerpo, int linea)
{
    // Only "size" and the margin properties are accepted. Every error is reported with the line
    // where the body begins.
    for (const auto &[propiedad, valor] : LeerDeclaracionesSinComprobar(cuerpo, linea)) {
        const QString vl = valor.toLower().simplified();
        try {
            if (propiedad == QLatin1String("size")) {
                // Only A4 is accepted, in either orientation. "portrait" or "landscape" alone also
                // means A4.
                if (vl == QLatin1String("a4") || vl == QLatin1String("a4 portrait") || vl == QLatin1String("portrait"))
                    m_pagina.apaisada = false;
                else if (vl == QLatin1String("a4 landscape") || vl == QLatin1String("landscape"))
                    m_pagina.apaisada = true;
                else
                    Invalido(propiedad, valor);
            } else if (propiedad == QLatin1String("margin") || propiedad.startsWith(QLatin1String("margin-"))) {
                // Reuses the margin parsing on a scratch style and skips the sides it left unset,
                // so "margin-left: 15mm" changes only the left page margin. Percentages, em and
                // negatives are refused. "0" is defined as 0 points.
                EstiloCss e;
                AplicarDeclaracion(propiedad, valor, e);
                for (int lado = 0; lado < 4; ++lado) {
                    if (!e.margen[lado].definida())
                        continue;
                    if (e.margen[lado].unidad != LongitudCss::Puntos || e.margen[lado].valor < 0)
                        Invalido(propiedad, valor);
                    m_pagina.margen[lado] = e.margen[lado].valor;
                }
            } else {
                throw ErrorVelmoran(QStringLiteral("la propiedad «%1» no está admitida en @page").arg(propiedad));
            }
        } catch (const ErrorVelmoran &e) {
            throw ErrorVelmoran(QStringLiteral("%1 (línea %2)").arg(e.mensaje()).arg(linea));
        }
    }
}

void HojaEstilo::aplicar(const QString &etiqueta, const QStringList &clases, EstiloCss &estilo) const
{
    // Every class of a rule must be among `clases`; extra classes on the element do not matter.
    // Tags are compared exactly. AplicarDeclaracion can still throw here even though the sheet was
    // checked. For example, "font-size: 200%" passed against the 10pt default but goes above 1000
    // on a 600pt style.
    for (const ReglaCss &r : m_reglas) {
        if (!r.etiqueta.isEmpty() && r.etiqueta != etiqueta)
            continue;
        if (!std::all_of(r.clases.begin(), r.clases.end(), [&](const QString &c) { return clases.contains(c); }))
            continue;
        for (const auto &[propiedad, valor] : r.declaraciones)
            AplicarDeclaracion(propiedad, valor, estilo);
    }
}
