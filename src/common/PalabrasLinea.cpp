/*
 * Splits one line in a single pass with two flags: whether a word is open and whether a quote is
 * open. Quotes only toggle the mode and are never copied. Blanks close a word, and '#' stops
 * reading outside quotes.
 */
#include "PalabrasLinea.h"

QStringList PalabrasDeLinea(const QString &linea, bool *comillasSinCerrar)
{
    QStringList palabras;
    QString actual;
    bool enPalabra = false;
    bool entreComillas = false;
    for (const QChar c : linea) {
        if (entreComillas) {
            if (c == QLatin1Char('"'))
                entreComillas = false;
            else
                actual += c;
        } else if (c == QLatin1Char('"')) {
            // A quote opens a word even with nothing in it, so "" yields one empty word. Quotes
            // inside a word join its parts: ab"c d"e yields "abc de".
            entreComillas = enPalabra = true;
        } else if (c == QLatin1Char('#')) {
            // This branch runs only outside quotes, so a '#' between quotes stays in the word.
            break;
        } else if (c.isSpace()) {
            if (enPalabra)
                palabras.append(actual);
            actual.clear();
            enPalabra = false;
        } else {
            actual += c;
            enPalabra = true;
        }
    }
    // A word still open at the end is kept, including one whose quote was never closed.
    if (enPalabra)
        palabras.append(actual);
    *comillasSinCerrar = entreComillas;
    return palabras;
}
