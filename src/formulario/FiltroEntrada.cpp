#include "FiltroEntrada.h"

#include "common/Texto1252.h"

ReglasEntrada ReglasEntrada::De(const DefinicionCampo &d)
{
    ReglasEntrada r;
    r.maximo = d.maximo;
    r.mayusculas = d.banderas & kMayusculas;
    r.digitos = d.banderas & kDigitos;
    r.importe = d.banderas & kImporte;
    r.digitosPunto = d.banderas & kDigitosPunto;
    r.multilinea = d.tipo == TipoCampo::Memo;
    return r;
}

namespace {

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
            || c == QLatin1Char('-');
    if (r.digitosPunto)
        return (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.');
    return true;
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
    bool hayPunto = r.digitosPunto
        && (anterior.left(prefijo).contains(QLatin1Char('.')) || anterior.right(sufijo).contains(QLatin1Char('.')));
    for (QChar c : insertado) {
        if (r.mayusculas)
            c = c.toUpper();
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
        const qsizetype resto = anterior.size() - quitado.size();
        const qsizetype cabe = std::max<qsizetype>(0, r.maximo - resto);
        if (aceptado.size() > cabe)
            aceptado.truncate(cabe);
    }
    ResultadoEdicion resultado;
    resultado.texto = anterior.left(prefijo) + aceptado + anterior.right(sufijo);
    resultado.cursor = static_cast<int>(prefijo + aceptado.size());
    resultado.cambiado = resultado.texto != propuesto;
    return resultado;
}
