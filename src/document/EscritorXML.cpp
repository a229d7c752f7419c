#include "EscritorXML.h"

#include "NodoXML.h"
#include "common/Error.h"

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

void AnadirReferencia(QByteArray &salida, char32_t c)
{
    salida.append("&#", 2);
    salida.append(QByteArray::number(static_cast<uint>(c)));
    salida.append(';');
}

void EscribirTexto(const NodoXML &nodo, QByteArray &salida)
{
    const QString &texto = nodo.Texto();
    const qsizetype n = texto.size();
    const char16_t *d = reinterpret_cast<const char16_t *>(texto.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        switch (c) {
        case u'&': salida.append("&amp;", 5); continue;
        case u'<': salida.append("&lt;", 4); continue;
        case u'>': salida.append("&gt;", 4); continue;
        case u'\r': salida.append("&#13;", 5); continue;
        case u'\t':
        case u'\n': salida.append(static_cast<char>(c)); continue;
        default: break;
        }
        if (c < 0x20)
            CaracterNoValido(nodo, c);
        if (c <= 0xFF) {
            salida.append(static_cast<char>(c));
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(d[i + 1]))
                CaracterNoValido(nodo, c);
            AnadirReferencia(salida, QChar::surrogateToUcs4(c, d[i + 1]));
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            CaracterNoValido(nodo, c);
        } else {
            AnadirReferencia(salida, c);
        }
    }
}

void EscribirNombre(const NodoXML &nodo, QByteArray &salida)
{
    const QString &nombre = nodo.Nombre();
    for (QChar c : nombre) {
        if (c.unicode() > 0xFF)
            throw ErrorVelmoran(QStringLiteral("El nombre de elemento «%1» no se puede escribir en "
                                               "ISO-8859-1.")
                                    .arg(nombre));
        salida.append(static_cast<char>(c.unicode()));
    }
}

}  // namespace

void EscribirElementoXML(const NodoXML &nodo, QByteArray &salida)
{
    salida.append('<');
    EscribirNombre(nodo, salida);
    if (nodo.Texto().isEmpty() && nodo.NumHijos() == 0) {
        salida.append("/>", 2);
        return;
    }
    salida.append('>');
    EscribirTexto(nodo, salida);
    for (qsizetype i = 0; i < nodo.NumHijos(); ++i)
        EscribirElementoXML(*nodo.Hijo(i), salida);
    salida.append("</", 2);
    EscribirNombre(nodo, salida);
    salida.append('>');
}
