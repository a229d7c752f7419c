/*
 * Checks identity numbers on a normal form, upper-cased ASCII with separators removed, which each
 * public validator writes back into the caller's text. ValidarComoNIF decides by the first
 * character whether the text is a NIF or NIE. If it is, ComprobarLetraNIF rebuilds the number and
 * compares the last character with LetraNIF. ValidarNIFNIECIF falls back to ValidarCIF only when
 * the first character decides nothing.
 */
#include "ValidadoresIdentidad.h"

#include "Cadenas.h"
#include "common/Error.h"

namespace {
constexpr char16_t kLetrasNIF[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
// First letters of NIEs and special NIFs, with what each one stands for in the number.
struct Prefijo {
    char16_t letra;
    const char16_t *cifras;
};
constexpr Prefijo kPrefijos[] = {
    {u'X', u""}, {u'Y', u"1"}, {u'Z', u"2"}, {u'K', u""}, {u'L', u""}, {u'M', u""},
};
constexpr char16_t kCIFConLetra[] = u"ABCDEFGHJKLMNPQRSUVW";
// Every letter in this set is also in kCIFConLetra. For those first letters the last character
// picks which check applies.
constexpr char16_t kCIFConDigito[] = u"ABCDEFGHJUV";

const Prefijo *BuscarPrefijo(QChar c)
{
    for (const Prefijo &p : kPrefijos)
        if (c == p.letra)
            return &p;
    return nullptr;
}

bool Contiene(const char16_t *conjunto, QChar c)
{
    for (; *conjunto; ++conjunto)
        if (c == *conjunto)
            return true;
    return false;
}

QString FormaNormal(const QString &texto) { return QuitarSeparadores(MayusculasAscii(texto)); }

// A normal form that starts with a digit or a NIE prefix.
bool ComprobarLetraNIF(const QString &normal, const Prefijo *prefijo)
{
    QString numero;
    if (prefijo) {
        // Three characters is the minimum: prefix, one digit and the check letter.
        if (normal.size() < 3)
            return false;
        // mid takes what lies between the prefix and the last character, so "Y1234567X" gives "1"
        // + "1234567".
        numero = QString::fromUtf16(prefijo->cifras) + normal.mid(1, normal.size() - 2);
    } else {
        numero = normal.left(normal.size() - 1);
    }
    // Digits only: a sign is no part of an identity number.
    for (QChar c : numero)
        if (!EsDigito(c))
            return false;
    // A number that LeerEntero32 cannot read, for example one beyond 32 bits, answers not valid.
    const std::optional<qint32> n = LeerEntero32(numero);
    if (!n)
        return false;
    // Leading zeros do not change n: "00000000T" gives n = 0, and index 0 of kLetrasNIF is 'T'.
    return normal.back() == LetraNIF(*n);
}

// Answers whether the text was decided as a NIF/NIE, with the answer in `valido`.
bool ValidarComoNIF(const QString &normal, bool &valido)
{
    const QChar primera = normal.front();
    if (EsDigito(primera)) {
        valido = ComprobarLetraNIF(normal, nullptr);
        return true;
    }
    // K, L and M are also CIF first letters, but this prefix match comes first, so
    // ValidarNIFNIECIF never checks such a text as a CIF.
    if (const Prefijo *prefijo = BuscarPrefijo(primera)) {
        valido = ComprobarLetraNIF(normal, prefijo);
        return true;
    }
    return false;
}
} // namespace

QChar LetraNIF(qint64 n)
{
    if (n < 0)
        throw ErrorVelmoran(QStringLiteral("El número de un NIF no puede ser negativo."));
    return QChar(kLetrasNIF[n % 23]);
}

bool ValidarNIFNIE(QString &texto)
{
    if (texto.isEmpty())
        return true;
    texto = FormaNormal(texto);
    // A text of only separators becomes empty and counts as valid.
    if (texto.isEmpty())
        return true;
    bool valido = false;
    return ValidarComoNIF(texto, valido) && valido;
}

bool ValidarNIFNIECIF(QString &texto)
{
    if (texto.isEmpty())
        return true;
    texto = FormaNormal(texto);
    if (texto.isEmpty())
        return true;
    bool valido = false;
    if (ValidarComoNIF(texto, valido))
        return valido;
    if (EsLetraMayuscula(texto.front()))
        return ValidarCIF(texto);
    return false;
}

bool ValidarCIF(QString &texto)
{
    if (texto.isEmpty())
        return true;
    // Normalizing comes after the empty test, so a text of only separators becomes empty here and
    // fails the length check.
    texto = FormaNormal(texto);
    if (texto.size() != 9)
        return false;
    for (int i = 1; i <= 7; ++i)
        if (!EsDigito(texto[i]))
            return false;
    // cifra takes a 1-based position in the whole text, so positions 2 to 8 are the seven digits
    // checked above.
    auto cifra = [&texto](int posicion) { return texto[posicion - 1].unicode() - u'0'; };
    // Example "A1234567?": positions 3, 5 and 7 add 2 + 4 + 6 = 12. Positions 2, 4, 6 and 8 double
    // to 2, 6, 10 and 14, whose digit sums 2 + 6 + 1 + 5 = 14 bring the total to 26. Then u = 6
    // and control = 4, so the control letter is 'D' and the control digit is '4'.
    int total = cifra(3) + cifra(5) + cifra(7);
    for (int posicion : {2, 4, 6, 8}) {
        const int doble = 2 * cifra(posicion);
        total += doble % 10 + doble / 10;
    }
    const int u = total % 10;
    const int control = 10 - u;
    const QChar primera = texto[0];
    const QChar ultima = texto[8];
    if (Contiene(kCIFConLetra, primera) && EsLetraMayuscula(ultima))
        return ultima == QChar(u'A' + control - 1);
    // u = 0 gives control 10, which as a letter is 'J' and as a digit is written '0'.
    if (Contiene(kCIFConDigito, primera) && EsDigito(ultima))
        return ultima == QChar(u'0' + (u == 0 ? 0 : control));
    return false;
}
