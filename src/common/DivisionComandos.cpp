// Hand-written: Qt's own QProcess::splitCommand follows shell rules and drops empty "" arguments.
#include "DivisionComandos.h"

namespace {
// Only space and tab separate arguments; a newline or any other whitespace stays inside an
// argument.
bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
} // namespace

QStringList DividirLineaComandos(const QString &linea)
{
    QStringList argumentos;
    const qsizetype n = linea.size();
    qsizetype i = 0;
    // Each turn skips leading blanks and reads one argument. Reaching the end right after the
    // blanks ends the loop, so trailing blanks add no empty argument.
    while (true) {
        while (i < n && EsBlanco(linea[i]))
            ++i;
        if (i >= n)
            break;
        QString actual;
        bool entreComillas = false;
        while (i < n) {
            const QChar c = linea[i];
            if (c == QLatin1Char('\\')) {
                // The whole run of backslashes is counted first, since its meaning depends on what
                // follows. Three backslashes then a quote give one backslash and a literal quote.
                // Four give two backslashes, and the quote still opens or closes a stretch.
                qsizetype barras = 0;
                while (i < n && linea[i] == QLatin1Char('\\')) {
                    ++barras;
                    ++i;
                }
                if (i < n && linea[i] == QLatin1Char('"')) {
                    actual += QString(barras / 2, QLatin1Char('\\'));
                    if (barras % 2 == 1) {
                        actual += QLatin1Char('"');
                        ++i;
                    }
                    // An even count leaves the quote to the branch below.
                } else {
                    actual += QString(barras, QLatin1Char('\\'));
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                // Inside a stretch, two quotes yield one literal quote and the stretch stays open.
                // A lone "" opens and closes a stretch with nothing in it.
                if (entreComillas && i + 1 < n && linea[i + 1] == QLatin1Char('"')) {
                    actual += QLatin1Char('"');
                    i += 2;
                } else {
                    entreComillas = !entreComillas;
                    ++i;
                }
                continue;
            }
            if (!entreComillas && EsBlanco(c))
                break;
            actual += c;
            ++i;
        }
        // Appended even when empty, which is how "" survives as an empty argument.
        argumentos.append(actual);
    }
    return argumentos;
}

QString CitarArgumento(const QString &argumento)
{
    // An empty argument must be quoted, or the splitter would drop it.
    bool necesita = argumento.isEmpty();
    for (QChar c : argumento)
        if (EsBlanco(c) || c == QLatin1Char('"'))
            necesita = true;
    if (!necesita)
        return argumento;
    QString r(QLatin1Char('"'));
    qsizetype barras = 0;
    for (QChar c : argumento) {
        if (c == QLatin1Char('\\')) {
            ++barras;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Backslashes before a quote are doubled, plus one that escapes the quote. One
            // backslash and a quote become three backslashes and a quote, which
            // DividirLineaComandos reads back as one backslash and a literal quote.
            r += QString(barras * 2 + 1, QLatin1Char('\\'));
            r += QLatin1Char('"');
        } else {
            r += QString(barras, QLatin1Char('\\'));
            r += c;
        }
        barras = 0;
    }
    // Trailing backslashes are doubled because the closing quote follows them; otherwise an odd
    // count would escape that quote.
    r += QString(barras * 2, QLatin1Char('\\'));
    r += QLatin1Char('"');
    return r;
}

QString UnirLineaComandos(const QStringList &argumentos)
{
    QStringList citados;
    citados.reserve(argumentos.size());
    for (const QString &a : argumentos)
        citados.append(CitarArgumento(a));
    return citados.join(QLatin1Char(' '));
}
