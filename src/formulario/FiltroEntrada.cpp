/*
 * Turns a field definition into typing rules and applies them to each edit of a control's text.
 * ReglasEntrada::De copies the catalogue flags and adds rules chosen by name: unsigned amounts,
 * the euro sign becoming 'E', and the line limit of M6obs. AplicarEdicion compares the old and
 * proposed texts to find the inserted piece and filters it through Aceptado. It then trims it to
 * the length and line limits and rebuilds the text, with the cursor after the kept insertion.
 * Amount fields take a separate path that keeps a key or paste whole or drops it.
 */
#include "FiltroEntrada.h"

#include "common/Texto1252.h"

namespace {

// Amounts typed without a sign.
const char *const kImportesSinSigno[] = {"Ecasocial", "Ereservas", "Eobreros"};
// Series match a prefix followed only by digits, so "Eadmon3" counts but "Eadmon" and "EadmonX" do
// not.
const char *const kSeriesSinSigno[] = {"Eadmon", "Eparticular", "Etotal", "Eimporte", "Ealquiler"};
// Memos where the euro sign becomes 'E'.
const char *const kMemosEuro[] = {"Mobjsocial", "Morigen", "M6obs", "Mindicual"};

bool EsSerie(const QString &nombre, const char *prefijo)
{
    const QLatin1String p(prefijo);
    if (!nombre.startsWith(p) || nombre.size() == p.size())
        return false;
    for (qsizetype i = p.size(); i < nombre.size(); ++i)
        if (!nombre[i].isDigit())
            return false;
    return true;
}

// Lines are counted as newlines plus one, so an empty text counts as one line.
int Lineas(const QString &texto) { return static_cast<int>(texto.count(QLatin1Char('\n'))) + 1; }

} // namespace

ReglasEntrada ReglasEntrada::De(const DefinicionCampo &d, bool servicios)
{
    ReglasEntrada r;
    r.maximo = d.maximo;
    r.mayusculas = d.banderas & kMayusculas;
    r.digitos = d.banderas & kDigitos;
    r.importe = d.banderas & kImporte;
    r.digitosPunto = d.banderas & kDigitosPunto;
    r.multilinea = d.tipo == TipoCampo::Memo;
    r.lineas = d.lineas;
    // M6obs overrides its catalogue limit: 36 lines in services applications and 33 otherwise.
    if (d.nombre == QLatin1String("M6obs"))
        r.lineas = servicios ? 36 : 33;
    for (const char *n : kImportesSinSigno)
        r.sinSigno = r.sinSigno || d.nombre == QLatin1String(n);
    for (const char *p : kSeriesSinSigno)
        r.sinSigno = r.sinSigno || EsSerie(d.nombre, p);
    for (const char *n : kMemosEuro)
        r.euroAE = r.euroAE || d.nombre == QLatin1String(n);
    return r;
}

namespace {

// A newline passes only in memos. Control characters and anything Representable1252 rejects are
// refused before any flag rule. The flag checks run in order, so kDigitos wins over kImporte, and
// only ASCII digits count as digits.
bool Aceptado(QChar c, const ReglasEntrada &r)
{
    if (c == QLatin1Char('\n'))
        return r.multilinea;
    if (c.category() == QChar::Other_Control || !Representable1252(QString(c)))
        return false;
    if (r.digitos)
        return c.isDigit() && c.unicode() < 128;
    if (r.importe)
        return (c.isDigit() && c.unicode() < 128) || c == QLatin1Char(',') || c == QLatin1Char('.')
            || (c == QLatin1Char('-') && !r.sinSigno);
    if (r.digitosPunto)
        return (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.');
    return true;
}

// What an amount field keeps of an insertion: a typed key after the key rules, a paste whole
// or nothing.
QString InsertadoImporte(const QString &insertado, const QString &resto, const ReglasEntrada &r)
{
    const QString limpio = insertado.trimmed();
    // A paste of more than one character is kept trimmed only if every character passes; otherwise
    // all of it is dropped.
    if (insertado.size() > 1) {
        for (const QChar c : limpio)
            if (!Aceptado(c, r))
                return {};
        return limpio;
    }
    QChar c = insertado.isEmpty() ? QChar() : insertado[0];
    // A typed '.' becomes ','. A second ',' is refused, so pressing '.' in "12,5" adds nothing.
    if (c == QLatin1Char('.'))
        c = QLatin1Char(',');
    if (c.isNull() || !Aceptado(c, r) || (c == QLatin1Char(',') && resto.contains(QLatin1Char(','))))
        return {};
    return QString(c);
}

} // namespace

ResultadoEdicion AplicarEdicion(const QString &anterior, const QString &propuesto, const ReglasEntrada &r)
{
    // The unchanged head and tail; what lies between them was replaced.
    const qsizetype maxComun = std::min(anterior.size(), propuesto.size());
    qsizetype prefijo = 0;
    while (prefijo < maxComun && anterior[prefijo] == propuesto[prefijo])
        ++prefijo;
    qsizetype sufijo = 0;
    while (sufijo < maxComun - prefijo
           && anterior[anterior.size() - 1 - sufijo] == propuesto[propuesto.size() - 1 - sufijo])
        ++sufijo;
    const QString quitado = anterior.mid(prefijo, anterior.size() - prefijo - sufijo);
    const QString insertado = propuesto.mid(prefijo, propuesto.size() - prefijo - sufijo);

    QString aceptado;
    const QString fuera = anterior.left(prefijo) + anterior.right(sufijo); // what the edit kept
    if (r.importe) {
        aceptado = InsertadoImporte(insertado, fuera, r);
        // With no limit the insertion always fits. With maximo 8 and 6 characters kept, a
        // 3-character paste is dropped entirely.
        const qsizetype cabe = r.maximo > 0 ? std::max<qsizetype>(0, r.maximo - fuera.size()) : aceptado.size();
        if (aceptado.size() > cabe)
            aceptado.clear(); // an amount is never cut into another number
        ResultadoEdicion resultado;
        resultado.texto = fuera.left(prefijo) + aceptado + fuera.mid(prefijo);
        resultado.cursor = static_cast<int>(prefijo + aceptado.size());
        resultado.cambiado = resultado.texto != propuesto;
        return resultado;
    }
    // A point already in the kept text counts, so a point typed into "1.5" is dropped.
    bool hayPunto = r.digitosPunto
        && (anterior.left(prefijo).contains(QLatin1Char('.')) || anterior.right(sufijo).contains(QLatin1Char('.')));
    for (QChar c : insertado) {
        // Upper-casing and the euro change happen before the check, so Aceptado judges the changed
        // character.
        if (r.mayusculas)
            c = c.toUpper();
        if (r.euroAE && c == QChar(0x20AC))
            c = QLatin1Char('E');
        if (!Aceptado(c, r))
            continue;
        if (r.digitosPunto && c == QLatin1Char('.')) {
            if (hayPunto)
                continue;
            hayPunto = true;
        }
        aceptado += c;
    }
    if (r.maximo > 0) {
        // Other fields keep the part of the insertion that fits. With maximo 5, "abc" kept and
        // "xyz" pasted, only "xy" is inserted.
        const qsizetype resto = anterior.size() - quitado.size();
        const qsizetype cabe = std::max<qsizetype>(0, r.maximo - resto);
        if (aceptado.size() > cabe)
            aceptado.truncate(cabe);
    }
    if (r.lineas > 0 && !aceptado.isEmpty()) {
        // A memo at (or over) its limit takes no new line; a longer paste keeps the lines that fit.
        const int libres = r.lineas - Lineas(fuera);
        if (libres < 0) {
            aceptado.clear();
        } else {
            // With lineas 3 and one kept line, libres is 2. Pasting "a\nb\nc\nd" cuts at its third
            // newline and keeps "a\nb\nc".
            qsizetype corte = -1;
            int nuevas = 0;
            for (qsizetype i = 0; i < aceptado.size(); ++i)
                if (aceptado[i] == QLatin1Char('\n') && ++nuevas > libres) {
                    corte = i;
                    break;
                }
            if (corte >= 0)
                aceptado.truncate(insertado.size() == 1 ? 0 : corte);
        }
    }
    ResultadoEdicion resultado;
    resultado.texto = anterior.left(prefijo) + aceptado + anterior.right(sufijo);
    resultado.cursor = static_cast<int>(prefijo + aceptado.size());
    // cambiado tells the caller that the filtered text differs from what the control proposed, so
    // the control's text and cursor must be replaced.
    resultado.cambiado = resultado.texto != propuesto;
    return resultado;
}
