#include "ColumnasTform.h"

#include "UnidadesTform.h"

#include <algorithm>

// Widths from the first cell of one column that gives one. The other columns are fitted to
// their content: each gets at least its widest word that must not be split (a word of up to
// kPalabraEntera characters, or any word holding a digit: numbers and codes), and what is left
// goes to them in proportion to their text on one line.
std::vector<double> AjusteColumnas::Anchos(const std::vector<std::pair<const NodoTform *, bool>> &filas, int columnas,
                                           double tabW)
{
    std::vector<double> fijado(columnas, -1);
    for (const auto &[fila, cab] : filas) {
        int c = 0;
        for (const auto &celda : fila->hijos) {
            if (celda->estilo.oculto)
                continue;
            if (celda->columnas == 1 && fijado[c] < 0) {
                const LongitudCss &l = celda->estilo.ancho.definida() ? celda->estilo.ancho : celda->anchoAtributo;
                if (l.definida())
                    fijado[c] = Px(l, tabW, celda->estilo.tamano);
            }
            c += celda->columnas;
        }
    }
    double suma = 0;
    int libres = 0;
    for (double w : fijado) {
        if (w < 0)
            ++libres;
        else
            suma += w;
    }
    // minimo: whole words; entero: besides, a body cell's short text (a value of up to
    // kPalabraEntera characters) on one line, when every column can have that.
    std::vector<double> minimo(columnas, 0), entero(columnas, 0), maximo(columnas, 0);
    if (libres > 0)
        for (const auto &[fila, cab] : filas) {
            int c = 0;
            for (const auto &celda : fila->hijos) {
                if (celda->estilo.oculto)
                    continue;
                if (celda->columnas == 1 && c < columnas && fijado[c] < 0) {
                    const Medida m = medirCelda(*celda);
                    minimo[c] = std::max(minimo[c], m.minimo);
                    entero[c] = std::max(entero[c], m.entero);
                    maximo[c] = std::max(maximo[c], m.maximo);
                }
                c += celda->columnas;
            }
        }
    const double resto = std::max(0.0, tabW - suma);
    double sumaEntero = 0;
    for (int c = 0; c < columnas; ++c)
        if (fijado[c] < 0)
            sumaEntero += std::max(minimo[c], entero[c]);
    if (sumaEntero <= resto)
        for (int c = 0; c < columnas; ++c)
            minimo[c] = std::max(minimo[c], entero[c]);
    double sumaMin = 0, sumaMax = 0;
    for (int c = 0; c < columnas; ++c)
        if (fijado[c] < 0) {
            maximo[c] = std::max(maximo[c], minimo[c]);
            sumaMin += minimo[c];
            sumaMax += maximo[c];
        }
    std::vector<double> anchos(columnas);
    double total = 0;
    for (int c = 0; c < columnas; ++c) {
        if (fijado[c] >= 0)
            anchos[c] = fijado[c];
        else if (sumaMax <= 0)
            anchos[c] = resto / libres;
        else if (sumaMax <= resto)
            anchos[c] = maximo[c] + (resto - sumaMax) * maximo[c] / sumaMax;
        else if (sumaMin <= resto)
            anchos[c] = minimo[c] + (maximo[c] - minimo[c]) * (resto - sumaMin) / std::max(1.0, sumaMax - sumaMin);
        else
            anchos[c] = minimo[c] * resto / std::max(1.0, sumaMin);
        total += anchos[c];
    }
    if (total > 0 && (total > tabW || libres == 0))
        for (double &w : anchos)
            w *= tabW / total;
    return anchos;
}

const QFontMetricsF &AjusteColumnas::metricas(const EstiloCss &e)
{
    const QString clave = e.familias.join(u',') + QLatin1Char('|') + QString::number(e.tamano) + QLatin1Char('|')
        + QString::number(e.peso) + (e.cursiva ? u'i' : u'n');
    auto it = m_metricas.find(clave);
    if (it == m_metricas.end())
        it = m_metricas.emplace(clave, QFontMetricsF(Fuente(e), m_dispositivo)).first;
    return it->second;
}

// The least width of a cell (its widest word that must stay whole), that of a body cell
// whose whole text is short (kPalabraEntera characters at most) set on one line, and its
// width with each paragraph on one line, all with the cell's padding and border.
AjusteColumnas::Medida AjusteColumnas::medirCelda(const NodoTform &celda)
{
    qsizetype caracteres = 0;
    double minimo = 0, maximo = 0, linea = 0;
    std::vector<const NodoTform *> pila{&celda};
    while (!pila.empty()) {
        const NodoTform *n = pila.back();
        pila.pop_back();
        if (n->estilo.oculto && n->tipo != NodoTform::Texto)
            continue;
        if (n->tipo == NodoTform::Texto) {
            const QFontMetricsF &fm = metricas(n->estilo);
            const QString texto = n->texto.simplified();
            if (texto.isEmpty())
                continue;
            linea += fm.horizontalAdvance(texto) + (linea > 0 ? fm.horizontalAdvance(u' ') : 0);
            caracteres += texto.size();
            for (const QStringView palabra : QStringView(texto).split(u' ', Qt::SkipEmptyParts)) {
                const bool entera = palabra.size() <= kPalabraEntera
                    || std::any_of(palabra.begin(), palabra.end(), [](QChar c) { return c.isDigit(); });
                if (entera)
                    minimo = std::max(minimo, fm.horizontalAdvance(palabra.toString()));
            }
            continue;
        }
        if (n->tipo == NodoTform::Salto || n->tipo == NodoTform::Parrafo || n->tipo == NodoTform::Division) {
            maximo = std::max(maximo, linea);
            linea = 0;
        }
        for (auto h = n->hijos.rbegin(); h != n->hijos.rend(); ++h)
            pila.push_back(h->get());
    }
    maximo = std::max(maximo, linea);
    const EstiloCss &e = celda.estilo;
    const double margen = AnchoBordePx(e.borde[1]) / 2 + AnchoBordePx(e.borde[3]) / 2 + Px(e.relleno[1], 0, e.tamano)
        + Px(e.relleno[3], 0, e.tamano);
    const double entero = celda.etiqueta == QLatin1String("td") && caracteres <= kPalabraEntera ? maximo : 0;
    // A little slack: the layout's own measure of the same text may round up.
    return {minimo * 1.02 + margen + 1, entero * 1.02 + margen + 1, maximo * 1.02 + margen + 1};
}
