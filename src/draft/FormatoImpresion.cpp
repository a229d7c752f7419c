/*
 * Print-time formatting rules for form values. FormatoImpresion reformats a typed amount only when
 * the whole text parses as one; otherwise it returns the text unchanged. Which fields and grid
 * columns count as amounts comes from an amount flag, from a fixed list of total names compared
 * after trailing digits are removed, and from a table of columns per grid. Check box answers print
 * as Sí or No, and a Sí/No pair is named by joining its two box names with '+'.
 */
#include "FormatoImpresion.h"

#include "formulario/CatalogoCampos.h"

#include <QHash>
#include <QRegularExpression>

#include <initializer_list>

namespace {

// Computed totals: no amount keys (nobody types in them) but amounts all the same.
constexpr const char *kTotales[]
    = {"Etotfon", "Etadquisicioneur", "Etactualeur", "Ealquiler", "Etotal", "Etotaleuros", "totpersact"};

// Grid columns (from 1) holding amounts or counts. Years and codes are left as typed.
struct ColumnasImporte {
    // Grid name as spelled by the form; compared exactly in ColumnaImporte.
    const char *rejilla;
    std::initializer_list<int> columnas;
};
// A grid missing from this table has no amount columns at all.
const ColumnasImporte kColumnas[] = {
    {"Scapital", {3}},
    {"Spadmin", {3}},
    {"Smaquinaria", {2, 3, 4}},
    {"Smateriales", {3, 5}},
    {"Sexperiencia", {6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {"Stexperiencia", {3, 4, 5, 6, 7, 8}},
    {"grid_maquinaria", {4, 9, 10}},
};

// Accepts only ASCII digits and rejects the empty text, so "45," (a comma with no decimals) prints
// as typed.
bool Cifras(QStringView v)
{
    if (v.isEmpty())
        return false;
    for (const QChar c : v)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Strips trailing digits so that numbered copies match their base name: "Etotal12" gives "Etotal",
// and "123" gives the empty text.
QString NombreRaiz(const QString &nombre)
{
    QString raiz = nombre;
    while (!raiz.isEmpty() && raiz.back().isDigit())
        raiz.chop(1);
    return raiz;
}

} // namespace

// Worked example "-1234,5": after trimming the sign is taken, the integer part is "1234", the
// decimals are "5", grouping gives "1.234", and the result is "-1.234,5". Every rejection returns
// the untrimmed input, while a success is built from the trimmed text.
QString FormatoImporte(const QString &texto)
{
    const QString t = texto.trimmed();
    QStringView v(t);
    const bool negativo = v.startsWith(u'-');
    if (negativo)
        v = v.mid(1);
    const qsizetype coma = v.indexOf(u',');
    const QStringView entera = coma < 0 ? v : v.left(coma);
    const QStringView decimales = coma < 0 ? QStringView() : v.mid(coma + 1);
    // Decimals must be digits: "12,3,4" fails here because its decimals are "3,4".
    if (coma >= 0 && !Cifras(decimales))
        return texto;
    QString cifras;
    // When points are present, the first group may hold one to three digits and every later group
    // exactly three, so "1234.567" and "1.20.000" are returned as typed.
    if (entera.contains(u'.')) {
        const QList<QStringView> grupos = entera.split(u'.');
        if (grupos.front().size() > 3 || !Cifras(grupos.front()))
            return texto;
        for (qsizetype i = 1; i < grupos.size(); ++i)
            if (grupos[i].size() != 3 || !Cifras(grupos[i]))
                return texto;
        cifras = entera.toString().remove(u'.');
    } else if (Cifras(entera)) {
        cifras = entera.toString();
    } else {
        return texto;
    }
    QString agrupada;
    // A point goes before each digit that has a multiple of three digits after it: for "1200000"
    // (7 digits), points go before positions 1 and 4, giving "1.200.000".
    for (qsizetype i = 0; i < cifras.size(); ++i) {
        if (i > 0 && (cifras.size() - i) % 3 == 0)
            agrupada += u'.';
        agrupada += cifras[i];
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupada
        + (coma >= 0 ? QStringLiteral(",") + decimales.toString() : QString());
}

// Only edit fields qualify; a field of another type is never an amount, even with the flag set.
bool CampoImporte(const DefinicionCampo &d)
{
    if (d.tipo != TipoCampo::Edicion)
        return false;
    if (d.banderas & kImporte)
        return true;
    const QString raiz = NombreRaiz(d.nombre);
    for (const char *t : kTotales)
        if (raiz == QLatin1String(t))
            return true;
    return false;
}

// The first entry with a matching grid name decides the result.
bool ColumnaImporte(const QString &rejilla, int columna)
{
    for (const ColumnasImporte &c : kColumnas)
        if (rejilla == QLatin1String(c.rejilla))
            return std::find(c.columnas.begin(), c.columnas.end(), columna) != c.columnas.end();
    return false;
}

QString TextoCasilla(bool marcada) { return marcada ? QStringLiteral("Sí") : QStringLiteral("No"); }

QString TextoPregunta(bool si, bool no)
{
    if (si)
        return QStringLiteral("Sí");
    return no ? QStringLiteral("No") : QString();
}

QString NombrePregunta(const QString &si, const QString &no) { return si + u'+' + no; }

// Rejects a '+' at the start or the end, or a second '+', so it reverses NombrePregunta whenever
// neither name is empty or contains '+'.
bool PartesPregunta(const QString &nombre, QString &si, QString &no)
{
    const qsizetype mas = nombre.indexOf(u'+');
    if (mas <= 0 || mas == nombre.size() - 1 || nombre.indexOf(u'+', mas + 1) >= 0)
        return false;
    si = nombre.left(mas);
    no = nombre.mid(mas + 1);
    return true;
}
