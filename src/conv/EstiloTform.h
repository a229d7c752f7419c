#pragma once
// Style sheets of the tform page format: a small CSS subset (simple selectors, the properties
// listed in docs/tform.md) and the computed style of each element. Lengths are kept in points.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// A length as written: absolute (converted to points), a percentage, or a multiple of the font size.
struct LongitudCss {
    enum Unidad { Ninguna, Puntos, Porcentaje, Em };
    Unidad unidad = Ninguna;
    double valor = 0;
    bool definida() const { return unidad != Ninguna; }
    // Points; percentages are of `base`, em of `tamanoLetra`.
    double puntos(double base, double tamanoLetra) const;
};

struct BordeCss {
    double ancho = 0; // points
    bool visible = false;
    Qt::PenStyle trazo = Qt::SolidLine;
    QColor color = Qt::black;
    bool pinta() const { return visible && ancho > 0; }
};

enum class EspaciosCss { Normal, Pre, NoWrap, PreWrap };
enum class AlineacionVerticalCss { Arriba, Centro, Abajo };

// Computed style of one element. Sides are ordered top, right, bottom, left.
struct EstiloCss {
    // Inherited.
    QStringList familias{QStringLiteral("Arial")};
    double tamano = 10; // points
    int peso = 400;
    bool cursiva = false;
    bool subrayado = false;
    bool tachado = false;
    QColor color = Qt::black;
    Qt::Alignment alineacion = Qt::AlignLeft;
    EspaciosCss espacios = EspaciosCss::Normal;
    bool espaciosFijados = false; // white-space given by a rule (xml:space does not override it)
    double interlineado = 0; // 0: natural line height; otherwise a factor of it
    // Not inherited.
    QColor fondo; // invalid: none
    std::array<LongitudCss, 4> margen{};
    std::array<LongitudCss, 4> relleno{};
    std::array<BordeCss, 4> borde{};
    LongitudCss ancho, alto;
    AlineacionVerticalCss alineacionVertical = AlineacionVerticalCss::Arriba;
    bool saltoAntes = false, saltoDespues = false;
    bool conSiguiente = false; // page-break-after: avoid (a heading stays with what follows)
    bool oculto = false;

    // The style a child starts from: inherited properties kept, the others reset.
    EstiloCss heredado() const;
};

struct ReglaCss {
    QString etiqueta; // empty: any element
    QStringList clases; // all must be present
    int especificidad = 0; // element 1, each class 10
    int orden = 0;
    QList<QPair<QString, QString>> declaraciones; // checked when the sheet was read
};

// Page settings of an @page rule: margins in points and the orientation of the A4 sheet.
struct PaginaCss {
    std::array<double, 4> margen{72.0 * 25 / 25.4, 72.0 * 20 / 25.4, 72.0 * 25 / 25.4, 72.0 * 20 / 25.4};
    bool apaisada = false;
};

class HojaEstilo {
public:
    // Reads a style sheet; `lineaInicial` is the line of the sheet's first character in its file,
    // used in messages. Raises ErrorVelmoran naming the fault and its line.
    void anadir(const QString &css, int lineaInicial);
    // Applies the matching rules (by specificity, then order) to `estilo`.
    void aplicar(const QString &etiqueta, const QStringList &clases, EstiloCss &estilo) const;
    const PaginaCss &pagina() const { return m_pagina; }

private:
    void anadirPagina(const QString &cuerpo, int linea);
    QList<ReglaCss> m_reglas;
    PaginaCss m_pagina;
};

// Parses an inline style attribute; raises ErrorVelmoran on an unsupported property or value.
QList<QPair<QString, QString>> LeerDeclaraciones(const QString &texto, int linea);

// Splits declarations without checking them; `lineas` receives the line of each.
QList<QPair<QString, QString>> LeerDeclaracionesSinComprobar(const QString &texto, int linea,
                                                             QList<int> *lineas = nullptr);

// Applies one declaration; raises ErrorVelmoran (without line) on an unsupported property or value.
void AplicarDeclaracion(const QString &propiedad, const QString &valor, EstiloCss &estilo);

// Parses a length ("12pt", "3mm", "50%", "1.5em", "0"); raises ErrorVelmoran when it is not one.
LongitudCss LeerLongitud(const QString &texto);
