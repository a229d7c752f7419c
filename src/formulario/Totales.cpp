/*
 * Reads amounts in the form's notation and adds up fields, grid columns and yearly series.
 * LeerImporte vets the digit grouping and only then hands the whole trimmed text, sign included,
 * to LeerReal. The sums read each text through Valor, so an empty or refused text adds 0 and none
 * of them raises.
 */
#include "Totales.h"

#include "FormModel.h"
#include "validadores/Cadenas.h"
#include "validadores/Numeros.h"

namespace {

double Valor(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    return LeerImporte(texto).value_or(0);
}

} // namespace

std::optional<double> LeerImporte(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QStringView v(t);
    if (v.startsWith(u'-'))
        v = v.mid(1);
    // Only the first comma splits integer and decimals, and what follows it must pass SoloCifras.
    // Example: "1.234,5" gives the groups "1" and "234" and the decimals "5"; "12.34" is refused
    // on a second group of two.
    const qsizetype coma = v.indexOf(u',');
    const QStringView entera = coma < 0 ? v : v.left(coma);
    if (coma >= 0 && !SoloCifras(v.mid(coma + 1)))
        return std::nullopt;
    if (entera.contains(u'.')) {
        const QList<QStringView> grupos = entera.split(u'.');
        if (grupos.front().size() > 3 || !SoloCifras(grupos.front()))
            return std::nullopt;
        for (qsizetype i = 1; i < grupos.size(); ++i)
            if (grupos[i].size() != 3 || !SoloCifras(grupos[i]))
                return std::nullopt;
    } else if (!SoloCifras(entera)) {
        return std::nullopt;
    }
    return LeerReal(t);
}

double SumarCampos(const FormModel &modelo, const QStringList &campos)
{
    double suma = 0;
    for (const QString &c : campos)
        suma += Valor(modelo.Texto(c));
    return suma;
}

double SumarColumna(const FormModel &modelo, const QString &tabla, int columna)
{
    double suma = 0;
    // Rows shorter than the column are skipped rather than counted.
    for (const QStringList &fila : modelo.Campo(tabla).celdas)
        if (columna < fila.size())
            suma += Valor(fila[columna]);
    return suma;
}

double SumarPorAnyos(const FormModel &modelo, const QString &prefijo, bool obras)
{
    QString p = prefijo;
    if (!p.isEmpty())
        p[0] = p[0].toUpper();
    double suma = 0;
    for (int n = obras ? 1 : 3; n <= 5; ++n)
        suma += Valor(modelo.Texto(FormModel::Nombre(p, n)));
    return suma;
}
