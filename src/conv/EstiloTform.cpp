// Hand-written CSS subset: Qt has no public CSS parser, and the page format must refuse what it
// does not draw instead of ignoring it.
#include "EstiloTform.h"

#include "common/Error.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {
const double kPuntosPorMm = 72.0 / 25.4;

[[noreturn]] void Invalido(const QString &propiedad, const QString &valor)
{
    throw ErrorVelmoran(QStringLiteral("el valor «%1» no es válido para «%2»").arg(valor, propiedad));
}

QStringList Partes(const QString &valor) { return valor.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QColor LeerColor(const QString &propiedad, const QString &valor)
{
    const QString v = valor.trimmed().toLower();
    if (v == QLatin1String("transparent"))
        return QColor();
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
    if (hex.match(v).hasMatch() || nombre.match(v).hasMatch()) {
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
    const QStringList p = Partes(valor);
    if (p.isEmpty() || p.size() > 4)
        Invalido(propiedad, valor);
    std::array<T, 4> r;
    QList<T> v;
    for (const QString &s : p)
        v.append(leer(s));
    switch (v.size()) {
    case 1: r = {v[0], v[0], v[0], v[0]}; break;
    case 2: r = {v[0], v[1], v[0], v[1]}; break;
    case 3: r = {v[0], v[1], v[2], v[1]}; break;
    default: r = {v[0], v[1], v[2], v[3]}; break;
    }
    return r;
}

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

bool EsTrazo(const QString &v)
{
    static const QStringList trazos{"none", "hidden", "solid", "dashed", "dotted"};
    return trazos.contains(v.toLower());
}

void AplicarTrazo(BordeCss &b, const QString &v)
{
    const QString t = v.toLower();
    b.visible = t != QLatin1String("none") && t != QLatin1String("hidden");
    b.trazo = t == QLatin1String("dashed") ? Qt::DashLine : t == QLatin1String("dotted") ? Qt::DotLine : Qt::SolidLine;
}

bool PareceAncho(const QString &v)
{
    static const QRegularExpression re(QStringLiteral("^([0-9.]|thin$|medium$|thick$)"));
    return re.match(v.toLower()).hasMatch();
}

// "border: 1pt solid black" and the side variants: width, style and colour in any order.
void AplicarBordeCompleto(const QString &propiedad, const QString &valor, BordeCss &b)
{
    BordeCss nuevo;
    nuevo.ancho = 1;
    bool trazo = false;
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

int Lado(const QString &nombre)
{
    static const QStringList lados{"top", "right", "bottom", "left"};
    return static_cast<int>(lados.indexOf(nombre));
}

int LineaEn(const QString &texto, qsizetype pos, int lineaInicial)
{
    return lineaInicial + static_cast<int>(texto.left(pos).count(QLatin1Char('\n')));
}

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
    static const QRegularExpression re(QStringLiteral("^(-?(?:\\d+\\.?\\d*|\\.\\d+))(pt|px|mm|cm|in|pc|em|%)?$"));
    const QString t = texto.trimmed().toLower();
    const auto m = re.match(t);
    if (!m.hasMatch())
        throw ErrorVelmoran(QStringLiteral("«%1» no es una longitud").arg(texto));
    const double v = m.captured(1).toDouble();
    const QString u = m.captured(2);
    LongitudCss l;
    l.unidad = LongitudCss::Puntos;
    if (u.isEmpty()) {
        if (v != 0)
            throw ErrorVelmoran(QStringLiteral("a la longitud «%1» le falta la unidad").arg(texto));
        l.valor = 0;
    } else if (u == QLatin1String("pt")) {
        l.valor = v;
    } else if (u == QLatin1String("px")) {
        l.valor = v * 72.0 / 96.0;
    } else if (u == QLatin1String("mm")) {
        l.valor = v * kPuntosPorMm;
    } else if (u == QLatin1String("cm")) {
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

void AplicarDeclaracion(const QString &propiedad, const QString &valor, EstiloCss &e)
{
    const QString v = valor.trimmed();
    const QString vl = v.toLower();
    auto longitud = [&](const QString &s) {
        try {
            return LeerLongitud(s);
        } catch (const ErrorVelmoran &) {
            Invalido(propiedad, valor);
        }
    };
    auto noNegativa = [&](const QString &s) {
        const LongitudCss l = longitud(s);
        if (l.valor < 0)
            Invalido(propiedad, valor);
        return l;
    };

    if (propiedad == QLatin1String("font-family")) {
        QStringList familias;
        for (QString f : v.split(QLatin1Char(','))) {
            f = f.trimmed();
            if (f.size() >= 2 && (f.front() == QLatin1Char('"') || f.front() == QLatin1Char('\''))
                && f.back() == f.front())
                f = f.mid(1, f.size() - 2);
            if (f.isEmpty())
                Invalido(propiedad, valor);
            familias.append(f);
        }
        e.familias = familias;
    } else if (propiedad == QLatin1String("font-size")) {
        const LongitudCss l = noNegativa(v);
        e.tamano = l.puntos(e.tamano, e.tamano);
        if (e.tamano <= 0 || e.tamano > 1000)
            Invalido(propiedad, valor);
    } else if (propiedad == QLatin1String("font-weight")) {
        bool ok = false;
        const int n = vl.toInt(&ok);
        if (vl == QLatin1String("normal"))
            e.peso = 400;
        else if (vl == QLatin1String("bold"))
            e.peso = 700;
        else if (ok && n >= 100 && n <= 900 && n % 100 == 0)
            e.peso = n;
        else
            Invalido(propiedad, valor);
    } else if (propiedad == QLatin1String("font-style")) {
        if (vl == QLatin1String("normal"))
            e.cursiva = false;
        else if (vl == QLatin1String("italic") || vl == QLatin1String("oblique"))
            e.cursiva = true;
        else
            Invalido(propiedad, valor);
    } else if (propiedad == QLatin1String("text-decoration")) {
        bool sub = false, tach = false;
        for (const QString &p : Partes(vl)) {
            if (p == QLatin1String("underline"))
                sub = true;
            else if (p == QLatin1String("line-through"))
                tach = true;
            else if (p != QLatin1String("none"))
                Invalido(propiedad, valor);
        }
        e.subrayado = sub;
        e.tachado = tach;
    } else if (propiedad == QLatin1String("color")) {
        const QColor c = LeerColor(propiedad, v);
        if (!c.isValid())
            Invalido(propiedad, valor);
        e.color = c;
    } else if (propiedad == QLatin1String("background-color") || propiedad == QLatin1String("background")) {
        e.fondo = LeerColor(propiedad, v);
    } else if (propiedad == QLatin1String("text-align")) {
        if (vl == QLatin1String("left"))
            e.alineacion = Qt::AlignLeft;
        else if (vl == QLatin1String("right"))
            e.alineacion = Qt::AlignRight;
        else if (vl == QLatin1String("center"))
            e.alineacion = Qt::AlignHCenter;
        else if (vl == QLatin1String("justify"))
            e.alineacion = Qt::AlignJustify;
        else
            Invalido(propiedad, valor);
    } else if (propiedad == QLatin1String("white-space")) {
        if (vl == QLatin1String("normal"))
            e.espacios = EspaciosCss::Normal;
        else if (vl == QLatin1String("pre"))
            e.espacios = EspaciosCss::Pre;
        else if (vl == QLatin1String("nowrap"))
            e.espacios = EspaciosCss::NoWrap;
        else if (vl == QLatin1String("pre-wrap"))
            e.espacios = EspaciosCss::PreWrap;
        else
            Invalido(propiedad, valor);
        e.espaciosFijados = true;
    } else if (propiedad == QLatin1String("line-height")) {
        bool ok = false;
        double f = vl.toDouble(&ok);
        if (!ok && vl.endsWith(QLatin1Char('%'))) {
            f = vl.chopped(1).toDouble(&ok) / 100.0;
        }
        if (vl == QLatin1String("normal")) {
            f = 0;
            ok = true;
        }
        if (!ok || f < 0 || f > 10)
            Invalido(propiedad, valor);
        e.interlineado = f;
    } else if (propiedad == QLatin1String("margin") || propiedad == QLatin1String("padding")) {
        auto &destino = propiedad == QLatin1String("margin") ? e.margen : e.relleno;
        destino = Lados<LongitudCss>(propiedad, v,
                                     propiedad == QLatin1String("margin")
                                         ? std::function<LongitudCss(const QString &)>(longitud)
                                         : std::function<LongitudCss(const QString &)>(noNegativa));
    } else if ((propiedad.startsWith(QLatin1String("margin-")) || propiedad.startsWith(QLatin1String("padding-")))
               && Lado(propiedad.section(QLatin1Char('-'), 1)) >= 0) {
        const bool margen = propiedad.startsWith(QLatin1String("margin-"));
        const int lado = Lado(propiedad.section(QLatin1Char('-'), 1));
        (margen ? e.margen : e.relleno)[lado] = margen ? longitud(v) : noNegativa(v);
    } else if (propiedad == QLatin1String("border")) {
        BordeCss b;
        AplicarBordeCompleto(propiedad, v, b);
        e.borde = {b, b, b, b};
    } else if (propiedad.startsWith(QLatin1String("border-")) && Lado(propiedad.mid(7)) >= 0) {
        AplicarBordeCompleto(propiedad, v, e.borde[Lado(propiedad.mid(7))]);
    } else if (propiedad == QLatin1String("border-width")) {
        const auto anchos = Lados<double>(propiedad, v, [&](const QString &s) { return AnchoBorde(propiedad, s); });
        for (int i = 0; i < 4; ++i)
            e.borde[i].ancho = anchos[i];
    } else if (propiedad == QLatin1String("border-style")) {
        const auto trazos = Lados<QString>(propiedad, v, [&](const QString &s) {
            if (!EsTrazo(s))
                Invalido(propiedad, valor);
            return s;
        });
        for (int i = 0; i < 4; ++i)
            AplicarTrazo(e.borde[i], trazos[i]);
    } else if (propiedad == QLatin1String("border-color")) {
        const auto colores = Lados<QColor>(propiedad, v, [&](const QString &s) { return LeerColor(propiedad, s); });
        for (int i = 0; i < 4; ++i)
            e.borde[i].color = colores[i];
    } else if (propiedad == QLatin1String("border-collapse")) {
        if (vl != QLatin1String("collapse") && vl != QLatin1String("separate"))
            Invalido(propiedad, valor); // cell borders are always drawn collapsed
    } else if (propiedad == QLatin1String("width") || propiedad == QLatin1String("height")) {
        LongitudCss l;
        if (vl != QLatin1String("auto"))
            l = noNegativa(v);
        (propiedad == QLatin1String("width") ? e.ancho : e.alto) = l;
    } else if (propiedad == QLatin1String("vertical-align")) {
        if (vl == QLatin1String("top"))
            e.alineacionVertical = AlineacionVerticalCss::Arriba;
        else if (vl == QLatin1String("middle"))
            e.alineacionVertical = AlineacionVerticalCss::Centro;
        else if (vl == QLatin1String("bottom"))
            e.alineacionVertical = AlineacionVerticalCss::Abajo;
        else
            Invalido(propiedad, valor);
    } else if (propiedad == QLatin1String("page-break-before") || propiedad == QLatin1String("page-break-after")) {
        const bool despues = propiedad == QLatin1String("page-break-after");
        if (vl != QLatin1String("always") && vl != QLatin1String("auto") && !(despues && vl == QLatin1String("avoid")))
            Invalido(propiedad, valor);
        (despues ? e.saltoDespues : e.saltoAntes) = vl == QLatin1String("always");
        if (despues)
            e.conSiguiente = vl == QLatin1String("avoid");
    } else if (propiedad == QLatin1String("display")) {
        if (vl == QLatin1String("none"))
            e.oculto = true;
        else if (vl == QLatin1String("block") || vl == QLatin1String("inline") || vl == QLatin1String("table")
                 || vl == QLatin1String("table-row") || vl == QLatin1String("table-cell"))
            e.oculto = false;
        else
            Invalido(propiedad, valor);
    } else {
        throw ErrorVelmoran(QStringLiteral("la propiedad de estilo «%1» no está admitida").arg(propiedad));
    }
}

QList<QPair<QString, QString>> LeerDeclaracionesSinComprobar(const QString &texto, int linea, QList<int> *lineasDe)
{
    QList<int> propias;
    QList<int> &lineas = lineasDe ? *lineasDe : propias;
    QList<QPair<QString, QString>> r;
    qsizetype pos = 0;
    for (const QString &d : texto.split(QLatin1Char(';'))) {
        const qsizetype inicio = pos;
        pos += d.size() + 1;
        if (d.trimmed().isEmpty())
            continue;
        const int l = LineaEn(texto, PrimeraNoBlanca(texto, inicio, inicio + d.size()), linea);
        const qsizetype dosPuntos = d.indexOf(QLatin1Char(':'));
        if (dosPuntos < 0)
            throw ErrorVelmoran(
                QStringLiteral("la declaración de estilo «%1» no tiene «:» (línea %2)").arg(d.trimmed()).arg(l));
        const QString propiedad = d.left(dosPuntos).trimmed().toLower();
        const QString valor = d.mid(dosPuntos + 1).trimmed();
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
    const QString css = SinComentarios(cssOriginal);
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
        const qsizetype cierre = css.indexOf(QLatin1Char('}'), llave);
        const int lineaSelector = LineaEn(css, PrimeraNoBlanca(css, i, llave), lineaInicial);
        if (cierre < 0)
            throw ErrorVelmoran(
                QStringLiteral("a una regla de la hoja de estilo le falta «}» (línea %1)").arg(lineaSelector));
        const QString selectores = css.mid(i, llave - i).trimmed();
        const QString cuerpo = css.mid(llave + 1, cierre - llave - 1);
        const int lineaCuerpo = LineaEn(css, llave + 1, lineaInicial);
        i = cierre + 1;

        if (selectores.compare(QLatin1String("@page"), Qt::CaseInsensitive) == 0) {
            anadirPagina(cuerpo, lineaCuerpo);
            continue;
        }
        if (selectores.startsWith(QLatin1Char('@')))
            throw ErrorVelmoran(QStringLiteral("la regla «%1» no está admitida (línea %2)")
                                    .arg(selectores, QString::number(lineaSelector)));
        const auto declaraciones = LeerDeclaraciones(cuerpo, lineaCuerpo);
        for (QString s : selectores.split(QLatin1Char(','))) {
            s = s.trimmed();
            const auto m = selectorValido.match(s);
            if (s.isEmpty() || !m.hasMatch())
                throw ErrorVelmoran(
                    QStringLiteral("el selector «%1» no está admitido (línea %2)").arg(s).arg(lineaSelector));
            ReglaCss regla;
            regla.etiqueta = m.captured(1) == QLatin1String("*") ? QString() : m.captured(1);
            regla.clases = m.captured(2).split(QLatin1Char('.'), Qt::SkipEmptyParts);
            regla.especificidad = (regla.etiqueta.isEmpty() ? 0 : 1) + 10 * static_cast<int>(regla.clases.size());
            regla.orden = static_cast<int>(m_reglas.size());
            regla.declaraciones = declaraciones;
            m_reglas.append(regla);
        }
    }
    std::stable_sort(m_reglas.begin(), m_reglas.end(), [](const ReglaCss &a, const ReglaCss &b) {
        return a.especificidad != b.especificidad ? a.especificidad < b.especificidad : a.orden < b.orden;
    });
}

void HojaEstilo::anadirPagina(const QString &cuerpo, int linea)
{
    for (const auto &[propiedad, valor] : LeerDeclaracionesSinComprobar(cuerpo, linea)) {
        const QString vl = valor.toLower().simplified();
        try {
            if (propiedad == QLatin1String("size")) {
                if (vl == QLatin1String("a4") || vl == QLatin1String("a4 portrait") || vl == QLatin1String("portrait"))
                    m_pagina.apaisada = false;
                else if (vl == QLatin1String("a4 landscape") || vl == QLatin1String("landscape"))
                    m_pagina.apaisada = true;
                else
                    Invalido(propiedad, valor);
            } else if (propiedad == QLatin1String("margin") || propiedad.startsWith(QLatin1String("margin-"))) {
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
    for (const ReglaCss &r : m_reglas) {
        if (!r.etiqueta.isEmpty() && r.etiqueta != etiqueta)
            continue;
        if (!std::all_of(r.clases.begin(), r.clases.end(), [&](const QString &c) { return clases.contains(c); }))
            continue;
        for (const auto &[propiedad, valor] : r.declaraciones)
            AplicarDeclaracion(propiedad, valor, estilo);
    }
}
