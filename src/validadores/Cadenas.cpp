/*
 * Implements the text helpers with explicit loops over UTF-16 code units, so only ASCII
 * separators, digits and letters are recognised and no locale is involved.
 */
#include "Cadenas.h"

#include <limits>

bool EsSeparador(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'\\':
    case u'_': return true;
    default: return false;
    }
}

QString QuitarSeparadores(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto)
        if (!EsSeparador(c))
            resultado.append(c);
    return resultado;
}

QString QuitarPuntos(const QString &texto)
{
    QString resultado = texto;
    resultado.remove(u'.');
    // Only a result that became exactly "0" is emptied: "1.000" gives "1000", "0." gives empty,
    // but "0.0" gives "00".
    if (resultado == u"0" && texto != u"0")
        return QString();
    return resultado;
}

QString ReemplazarCaracter(const QString &texto, QChar viejo, const QString &nuevo)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto) {
        if (c == viejo)
            resultado.append(nuevo);
        else
            resultado.append(c);
    }
    return resultado;
}

int ContarCaracter(const QString &texto, QChar c) { return static_cast<int>(texto.count(c)); }

QString MayusculasAscii(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return resultado;
}

PartesDos SepararDos(const QString &linea, const QString &separador)
{
    // An empty separator counts as absent rather than matching at position 0.
    const qsizetype i = separador.isEmpty() ? -1 : linea.indexOf(separador);
    if (i < 0)
        return {linea, QString()};
    // "a=b=c" with "=" gives "a" and "b=c".
    return {linea.left(i), linea.mid(i + separador.size())};
}

PartesTres SepararTres(const QString &linea, const QString &separador)
{
    const PartesDos primera = SepararDos(linea, separador);
    // With fewer than two separators the missing parts are empty: "a=b" gives "a", "b", "".
    const PartesDos resto = SepararDos(primera.despues, separador);
    return {primera.antes, resto.antes, resto.despues};
}

void PartirCampos(QChar separador, const QString &texto, QStringList &campos)
{
    campos.clear();
    // Checked first, because splitting the empty text would give one empty field.
    if (texto.isEmpty())
        return;
    campos = texto.split(separador, Qt::KeepEmptyParts);
}

std::optional<qint32> LeerEntero32(const QString &texto)
{
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    // A lone sign or the empty text is not a number.
    if (i == texto.size())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits; stop as soon as it cannot fit.
    const qint64 limite
        = negativo ? -static_cast<qint64>(std::numeric_limits<qint32>::min()) : std::numeric_limits<qint32>::max();
    qint64 valor = 0;
    for (; i < texto.size(); ++i) {
        if (!EsDigito(texto[i]))
            return std::nullopt;
        valor = valor * 10 + (texto[i].unicode() - u'0');
        // Checking after every digit keeps valor below ten times the limit, so the 64-bit sum
        // never overflows however long the text is.
        if (valor > limite)
            return std::nullopt;
    }
    return static_cast<qint32>(negativo ? -valor : valor);
}

bool SoloCifras(QStringView texto)
{
    // The empty text is rejected even though it holds no non-digit.
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!EsDigito(c))
            return false;
    return true;
}
