/*
 * Serialises a NodoXML tree into a QByteArray through the recursive Elemento, writing straight
 * through the raw pointer held by Salida. Before writing an element's own bytes, Elemento reserves
 * their worst case with Salida::Asegurar, so Nombre, Texto and Referencia write without bounds
 * checks; each child reserves its own room in turn. Any ErrorVelmoran raised for a name or a text
 * unwinds through Salida, whose destructor cuts the array back to its size on entry. Only after a
 * complete pass does EscribirElementoXML mark the output as finished.
 */
#include "EscritorXML.h"

#include "NodoXML.h"
#include "common/Error.h"

#include <algorithm>
#include <cstring>

namespace {

QString CodigoU(char32_t c)
{
    // Hex code used in messages, in upper case and at least four digits long: 0x1 gives 0001, and
    // 0x1F600 gives 1F600.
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
    // Eight places are enough, because the largest code point, 1114111, has seven digits.
    char cifras[8];
    int n = 0;
    do {
        // Digits come out lowest first and are then copied back in reverse: 8364 fills the array
        // with 4, 6, 3, 8 and writes &#8364;.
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
        // Printable Latin-1 goes out as its own byte, for example U+00E9 as 0xE9; only the markup
        // characters fall through to the switch.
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
        // A valid pair becomes one reference to the combined code point and consumes both units:
        // U+D83D U+DE00 gives &#128512;.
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
    const qsizetype n = nombre.size();
    const char16_t *d = reinterpret_cast<const char16_t *>(nombre.constData());
    char16_t todos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        todos |= d[i];
        // Bytes are stored before the check, and on failure Salida's destructor discards them. The
        // OR of all units exceeds 0xFF exactly when some unit does.
        p[i] = static_cast<char>(d[i]);
    }
    if (todos > 0xFF)
        throw ErrorVelmoran(QStringLiteral("El nombre de elemento «%1» no se puede escribir en "
                                           "ISO-8859-1.")
                                .arg(nombre));
    return p + n;
}

// The output buffer, written through a raw pointer and grown only when an element may not fit.
// Left as it was when the writing fails.
struct Salida {
    QByteArray &bytes;
    const qsizetype inicio;
    char *p;
    char *limite;
    bool terminada = false;

    // Starts from the array's capacity or from 64 KiB past the existing content, whichever is
    // larger. Until the destructor trims the array, its size marks the write limit, not the
    // content.
    explicit Salida(QByteArray &b) : bytes(b), inicio(b.size())
    {
        bytes.resize(std::max(bytes.capacity(), inicio + qsizetype(64 * 1024)));
        p = bytes.data() + inicio;
        limite = bytes.data() + bytes.size();
    }
    Salida(const Salida &) = delete;
    Salida &operator=(const Salida &) = delete;
    ~Salida() { bytes.truncate(terminada ? p - bytes.constData() : inicio); }
    void Asegurar(qsizetype n)
    {
        if (limite - p >= n)
            return;
        const qsizetype usado = p - bytes.constData();
        // Doubling keeps regrowth rare, and usado + n still covers an element larger than the
        // whole array.
        bytes.resize(std::max(2 * bytes.size(), usado + n));
        p = bytes.data() + usado;
        limite = bytes.data() + bytes.size();
    }
};

void Elemento(const NodoXML &nodo, Salida &salida)
{
    // Room for the start tag, the text and the end tag; the children make their own room.
    const qsizetype nombre = nodo.Nombre().size();
    // For the name cp and the text 28001, this reserves 2*2+5 = 9 bytes of tags plus 10*5 = 50
    // bytes for the text, 59 in all; the empty form <cp/> needs only 5.
    salida.Asegurar(2 * nombre + 5 + kMaximoPorUnidad * nodo.Texto().size());
    char *p = salida.p;
    *p++ = '<';
    // The end tag copies the name from the start tag (the buffer may move: an offset).
    const qsizetype enNombre = p - salida.bytes.constData();
    p = Nombre(nodo, p);
    if (nodo.Texto().isEmpty() && nodo.NumHijos() == 0) {
        *p++ = '/';
        *p++ = '>';
        salida.p = p;
        return;
    }
    *p++ = '>';
    p = Texto(nodo, p);
    if (nodo.NumHijos() > 0) {
        // Children may reallocate the array, so p is handed back before them and reread after
        // them. The nombre + 3 bytes reserved afterwards hold </, the name and >.
        salida.p = p;
        for (qsizetype i = 0; i < nodo.NumHijos(); ++i)
            Elemento(*nodo.Hijo(i), salida);
        salida.Asegurar(nombre + 3);
        p = salida.p;
    }
    *p++ = '<';
    *p++ = '/';
    std::memcpy(p, salida.bytes.constData() + enNombre, static_cast<size_t>(nombre));
    p += nombre;
    *p++ = '>';
    salida.p = p;
}

} // namespace

void EscribirElementoXML(const NodoXML &nodo, QByteArray &salida)
{
    Salida escritura(salida);
    Elemento(nodo, escritura);
    escritura.terminada = true;
}
