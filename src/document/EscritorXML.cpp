#include "EscritorXML.h"

#include "NodoXML.h"
#include "common/Error.h"

#include <algorithm>
#include <cstring>

namespace {

QString CodigoU(char32_t c)
{
    return QString::number(static_cast<uint>(c), 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

[[noreturn]] void CaracterNoValido(const NodoXML &nodo, char32_t c)
{
    if (c < 0x20)
        throw ErrorVelmoran(QStringLiteral("El valor de «%1» contiene un carácter de control (U+%2) "
                                           "que no se puede guardar en el archivo.")
                                .arg(nodo.Nombre(), CodigoU(c)));
    throw ErrorVelmoran(QStringLiteral("El valor de «%1» contiene un carácter no válido (U+%2) "
                                       "que no se puede guardar en el archivo.")
                            .arg(nodo.Nombre(), CodigoU(c)));
}

// Writes the decimal reference of `c` at `p`; answers the new end.
char *Referencia(char *p, char32_t c)
{
    char cifras[8];
    int n = 0;
    do {
        cifras[n++] = static_cast<char>('0' + c % 10);
        c /= 10;
    } while (c);
    *p++ = '&';
    *p++ = '#';
    while (n)
        *p++ = cifras[--n];
    *p++ = ';';
    return p;
}

char *Copiar(char *p, const char *texto, int n)
{
    std::memcpy(p, texto, static_cast<size_t>(n));
    return p + n;
}

// Longest serialisation of one UTF-16 unit: "&#1114111;" for half a pair, so 10 bytes.
constexpr qsizetype kMaximoPorUnidad = 10;

char *Texto(const NodoXML &nodo, char *p)
{
    const QString &texto = nodo.Texto();
    const qsizetype n = texto.size();
    const char16_t *d = reinterpret_cast<const char16_t *>(texto.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c >= 0x20 && c <= 0xFF && c != u'&' && c != u'<' && c != u'>') {
            *p++ = static_cast<char>(c);
            continue;
        }
        switch (c) {
        case u'&': p = Copiar(p, "&amp;", 5); continue;
        case u'<': p = Copiar(p, "&lt;", 4); continue;
        case u'>': p = Copiar(p, "&gt;", 4); continue;
        case u'\r': p = Copiar(p, "&#13;", 5); continue;
        case u'\t':
        case u'\n': *p++ = static_cast<char>(c); continue;
        default: break;
        }
        if (c < 0x20)
            CaracterNoValido(nodo, c);
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(d[i + 1]))
                CaracterNoValido(nodo, c);
            p = Referencia(p, QChar::surrogateToUcs4(c, d[i + 1]));
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            CaracterNoValido(nodo, c);
        } else {
            p = Referencia(p, c);
        }
    }
    return p;
}

char *Nombre(const NodoXML &nodo, char *p)
{
    const QString &nombre = nodo.Nombre();
    for (QChar c : nombre) {
        if (c.unicode() > 0xFF)
            throw ErrorVelmoran(QStringLiteral("El nombre de elemento «%1» no se puede escribir en "
                                               "ISO-8859-1.")
                                    .arg(nombre));
        *p++ = static_cast<char>(c.unicode());
    }
    return p;
}

void Elemento(const NodoXML &nodo, QByteArray &salida)
{
    // Room for the start tag, the text and the end tag; the children grow it in turn.
    const qsizetype antes = salida.size();
    const qsizetype maximo = 2 * nodo.Nombre().size() + 5 + kMaximoPorUnidad * nodo.Texto().size();
    if (salida.capacity() < antes + maximo)
        salida.reserve(std::max(2 * salida.capacity(), antes + maximo));
    salida.resize(antes + maximo);
    char *p = salida.data() + antes;
    *p++ = '<';
    p = Nombre(nodo, p);
    if (nodo.Texto().isEmpty() && nodo.NumHijos() == 0) {
        *p++ = '/';
        *p++ = '>';
        salida.truncate(p - salida.constData());
        return;
    }
    *p++ = '>';
    p = Texto(nodo, p);
    if (nodo.NumHijos() > 0) {
        salida.truncate(p - salida.constData());
        for (qsizetype i = 0; i < nodo.NumHijos(); ++i)
            Elemento(*nodo.Hijo(i), salida);
        const qsizetype ahora = salida.size();
        salida.resize(ahora + nodo.Nombre().size() + 3);
        p = salida.data() + ahora;
    }
    *p++ = '<';
    *p++ = '/';
    p = Nombre(nodo, p);
    *p++ = '>';
    salida.truncate(p - salida.constData());
}

}  // namespace

void EscribirElementoXML(const NodoXML &nodo, QByteArray &salida)
{
    Elemento(nodo, salida);
}
