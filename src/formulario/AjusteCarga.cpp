#include "AjusteCarga.h"

#include "Experiencia.h"
#include "FormModel.h"
#include "ReglasCampos.h"
#include "TablasFormulario.h"
#include "Totales.h"
#include "common/Error.h"
#include "validadores/Cadenas.h"
#include "validadores/ErrorConversion.h"
#include "validadores/Fechas.h"
#include "validadores/Numeros.h"

#include <algorithm>

namespace {

QString N(const char *prefijo, int n) { return FormModel::Nombre(QLatin1String(prefijo), n); }
QString S(const char *texto) { return QString::fromLatin1(texto); }

bool TablaVacia(const FormModel &m, const QString &tabla)
{
    const QList<QStringList> &celdas = m.Campo(tabla).celdas;
    return celdas.isEmpty() || celdas.first().isEmpty() || celdas.first().first().isEmpty();
}

// An amount of a table, read as the form reads numbers; raises "1001" naming the cell.
double ImporteCelda(const QString &texto, const QString &tabla, int fila, int columna)
{
    try {
        return TextoARealCodigo(texto);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("%1: el importe «%2» de %3 (fila %4, columna %5) no se puede leer.")
                                .arg(e.mensaje(), texto, tabla)
                                .arg(fila + 1)
                                .arg(columna));
    }
}

// The old rental layout: five rows of (company, amount, type, units) under each year box.
QStringList FilaAntigua(const FormModel &m, int fila)
{
    return {m.Texto(N("Eempresa", fila)), m.Texto(N("Eimporte", fila)), m.Texto(N("Etipo", fila)),
            m.Texto(N("Eunidades", fila))};
}

// An empty rental table takes the older rental rows of every year shown, so a file of the
// older layout keeps its rows and annual totals; a year whose rows give no amount keeps its
// annual total as the amount of its first row.
void TraerAlquileresAntiguos(FormModel &m)
{
    const QString tabla = S("Smateriales");
    if (!TablaVacia(m, tabla))
        return;
    QList<QStringList> filas;
    for (int k = 1; k <= 5; ++k) {
        const QString anyo = m.Texto(N("E5bano", k));
        if (!AnyoDeTexto(anyo))
            continue;
        const qsizetype desde = filas.size();
        bool conImporte = false;
        for (int fila = 5 * k - 4; fila <= 5 * k; ++fila) {
            const QStringList antigua = FilaAntigua(m, fila);
            if (std::all_of(antigua.cbegin(), antigua.cend(), [](const QString &t) { return t.isEmpty(); }))
                continue;
            conImporte = conImporte || !antigua[1].isEmpty();
            filas.append(QStringList{anyo} + antigua);
        }
        const QString anual = m.Texto(N("Ealquiler", k));
        const std::optional<double> total = LeerImporte(anual);
        if (!conImporte && total && *total != 0) {
            if (filas.size() > desde)
                filas[desde][2] = anual;
            else
                filas.append({anyo, QString(), anual, QString(), QString()});
        }
    }
    if (!filas.isEmpty())
        m.EstablecerCeldas(tabla, filas);
}

// The annual rental of each year shown that has rows in the table: the sum of their amounts.
// A year without rows keeps the total the file gave.
void TotalesAlquiler(FormModel &m)
{
    const QString tabla = S("Smateriales");
    const QList<QStringList> &celdas = m.Campo(tabla).celdas;
    for (int k = 1; k <= 5; ++k) {
        const QString anyo = m.Texto(N("E5bano", k));
        if (anyo.isEmpty())
            continue;
        bool alguna = false;
        double suma = 0;
        for (qsizetype f = 0; f < celdas.size(); ++f) {
            const QStringList &fila = celdas[f];
            if (fila.size() < 3 || fila[0] != anyo)
                continue;
            alguna = true;
            if (!fila[2].isEmpty())
                suma += ImporteCelda(fila[2], tabla, static_cast<int>(f), 2);
        }
        if (alguna)
            m.EstablecerTexto(N("Ealquiler", k), RealATextoGeneral(suma));
    }
}

// An integer of the yearly-works page: '.' removed, empty counts 0; nothing when not an integer.
std::optional<qint64> EnteroObras(const QString &texto)
{
    QString t = texto;
    t.remove(QLatin1Char('.'));
    t = t.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void TotalesObrasCargadas(FormModel &m)
{
    for (int n = 1; n <= 5; ++n) {
        if (m.Texto(N("E6bano", n)).isEmpty())
            continue;
        const std::optional<qint64> admon = EnteroObras(m.Texto(N("Eadmon", n)));
        const std::optional<qint64> particular = EnteroObras(m.Texto(N("Eparticular", n)));
        if (admon && particular && *admon != 0 && *particular != 0)
            m.EstablecerTexto(N("Etotal", n), QString::number(*admon + *particular));
    }
    const bool obras = m.Texto(S("Etiposol")) == QLatin1String("O");
    m.EstablecerTexto(S("Etotaleuros1"), RealATextoEntero(SumarPorAnyos(m, S("Eadmon"), obras)));
    m.EstablecerTexto(S("Etotaleuros2"), RealATextoEntero(SumarPorAnyos(m, S("Eparticular"), obras)));
    m.EstablecerTexto(S("Etotaleuros3"), RealATextoEntero(SumarPorAnyos(m, S("etotal"), obras)));
}

// The net-worth block of an older file in the present layout. A column that holds nothing is left empty.
void MigrarFinanzas(FormModel &m)
{
    for (int n = 1; n <= 3; ++n) {
        const QStringList campos = CamposFinancieros(n);
        if (std::all_of(campos.cbegin(), campos.cend(), [&m](const QString &c) { return m.Texto(c).isEmpty(); }))
            continue;
        m.EstablecerTexto(N("Efondospropios", n), RealATextoEntero(SumarCampos(m, campos.mid(0, 10))));
        const QString resre = N("Eresre", n), res = N("Eres", n);
        // The older row of Eres held reserves: they join III. Reservas.
        if (!m.Texto(resre).isEmpty() || !m.Texto(res).isEmpty()) {
            m.EstablecerTexto(resre, RealATextoEntero(SumarCampos(m, {resre, res})));
            m.EstablecerTexto(res, S("0"));
        }
        m.EstablecerTexto(N("Eaccprop", n), m.Texto(N("Edivacuen", n)));
        m.EstablecerTexto(N("Edivacuen", n), m.Texto(N("Epergan", n)));
        m.EstablecerTexto(N("Epergan", n), S("0"));
        for (const char *c : {"Eotrosinstrumentos", "Eajustescambio", "Esubvenciones"})
            m.EstablecerTexto(N(c, n), S("0"));
    }
}

} // namespace

std::optional<int> AnyoDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 4 || !SoloCifras(t))
        return std::nullopt;
    return t.toInt();
}

bool VersionAnteriorA2009(const QString &versionform)
{
    if (versionform.trimmed().isEmpty())
        return true;
    try {
        return TextoGuionBajoAFecha(versionform) < TextoGuionBajoAFecha(S("18_11_2009"));
    } catch (const ErrorConversion &) {
        return true; // unreadable: older
    }
}

void AjustarFormularioTrasCarga(FormModel &m, ReglasFormulario &reglas, const QString &versionform)
{
    VentanasAnyos &anyos = reglas.Anyos();
    const std::optional<int> pbedit = AnyoDeTexto(m.Texto(S("PBEdit1")));
    const int referencia = pbedit ? *pbedit : m.Posicion(S("UpDown1"));
    // A block's up-down takes its first year; when no handler had to run (same position) and the
    // boxes still hold no year, the block is placed directly.
    const auto Colocar
        = [&](const char *caja, const char *contador, int primero, const std::function<bool(int)> &bloque) {
              m.EstablecerPosicion(S(contador), primero);
              if (!AnyoDeTexto(m.Texto(S(caja))))
                  bloque(m.Posicion(S(contador)));
          };

    // 1. Company type, NIF labels and the exits of the first pages.
    reglas.ABChange();
    const QString nif = m.Texto(S("Eanif"));
    if (!nif.isEmpty())
        reglas.PonerNIF(nif);
    // A value they refuse is kept as stored: opening a file never empties it.
    reglas.SalidasDeCarga({S("Eanif"), S("Encomercial"), S("Efirma"), S("Elugar"), S("Efecha")});

    // 2. The staff average of the older staff layout.
    if (const std::optional<int> y = AnyoDeTexto(m.Texto(S("Eanomed1"))))
        m.EstablecerPosicion(S("UDEanomed1"), *y);

    // 3. Totals that follow the tables.
    TraerAlquileresAntiguos(m);
    TotalesPersonal(m);
    TotalesMaquinaria(m);
    TotalesAlquiler(m);

    // 4. Long tables (the others are left alone).
    for (const DefinicionTabla &d : DefinicionesTablas())
        AjustarAnchoTabla(m, d.tabla);

    // 5. Yearly works totals.
    TotalesObrasCargadas(m);

    // 6. The yearly-works window. Without a year it ends at the reference year.
    if (const std::optional<int> y = AnyoDeTexto(m.Texto(S("E6bano1"))))
        m.EstablecerPosicion(S("UDE6bano1"), *y);
    else
        Colocar("E6bano1", "UDE6bano1", referencia - 4, [&](int n) { return anyos.Obras(n); });

    // 7. Turnover cache (a column without a year is not stored).
    anyos.GuardarNegocio();

    // 8. Net-worth block of older files.
    if (VersionAnteriorA2009(versionform))
        MigrarFinanzas(m);

    // 9. Financial cache.
    anyos.GuardarFinanzas();

    // 10. Financial window.
    if (const std::optional<int> y = AnyoDeTexto(m.Texto(S("E3aano1")))) {
        reglas.TotalesFondos();
        m.EstablecerPosicion(S("UDE3aano1"), *y);
        if (*y >= m.Minimo(S("UDE3aano1")))
            m.EstablecerPosicion(S("UDE3bano1"), *y);
    } else {
        Colocar("E3aano1", "UDE3aano1", referencia - 2, [&](int n) { return anyos.BloqueA(n); });
    }
    reglas.TotalesFondos();

    // 11. Experience cache.
    anyos.GuardarExperiencia();

    // 12. Yearly-works cache.
    anyos.obras.Guardar(QString::number(m.Posicion(S("UDE6bano1"))),
                        {m.Texto(S("Eadmon1")), m.Texto(S("Eparticular1"))});
    for (int n = 2; n <= 5; ++n)
        if (!m.Texto(N("E6bano", n)).isEmpty())
            anyos.obras.Guardar(m.Texto(N("E6bano", n)), {m.Texto(N("Eadmon", n)), m.Texto(N("Eparticular", n))});

    // 13. Experience window.
    if (const std::optional<int> y = AnyoDeTexto(m.Texto(S("E6aano1"))))
        m.EstablecerPosicion(S("UDE6aano1"), *y);
    else
        Colocar("E6aano1", "UDE6aano1", referencia - 4, [&](int n) { return anyos.Experiencia(n); });

    // 14. Rental cache.
    anyos.GuardarAlquiler();

    // 15. Rental window.
    if (const std::optional<int> y = AnyoDeTexto(m.Texto(S("E5bano1"))))
        m.EstablecerPosicion(S("UDE5bano1"), *y);
    else
        Colocar("E5bano1", "UDE5bano1", referencia - 4, [&](int n) { return anyos.Alquiler(n); });

    // The shown years continue their first years and the reference year follows the financial block.
    anyos.Ajustar();

    // 16. Experience check.
    ComprobarExperiencia(m);
}
