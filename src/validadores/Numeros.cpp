/*
 * Converts between doubles and the form's decimal-comma text by rounding a decimal digit string
 * rather than a binary value. Descomponer turns a finite double into a Decimal built from its
 * shortest round-trip scientific text, and RedondearCifras rounds those digits in place.
 * PartesFijas and ConSigno then lay the digits out as text: Fijo chains them for a fixed number of
 * decimals, and RealATextoGeneral for significant digits. RedondearDecimales reads the rounded
 * digits back into a double. LeerReal goes the other way, rebuilding a display-format number as a
 * C-locale ASCII string for std::from_chars.
 */
#include "Numeros.h"

#include "Cadenas.h"
#include "ErrorConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A finite value as sign, significant digits and exponent: value = 0.cifras × 10^exponente.
// Zero has no digits. The digits never start or end with '0'.
struct Decimal {
    bool negativo = false;
    std::string cifras;
    int exponente = 0;
};

// Restores the Decimal rules after digits are built or rounded. Each leading zero removed lowers
// the exponent, so digits "0012" with exponent 0 become "12" with exponent -2, still 0.0012.
// Trailing zeros are cut without changing the value. A string of only zeros, or no digits, becomes
// the zero form with exponent 0.
void Ajustar(Decimal &d)
{
    const auto primera = d.cifras.find_first_not_of('0');
    if (primera == std::string::npos) {
        d.cifras.clear();
        d.exponente = 0;
        return;
    }
    d.cifras.erase(0, primera);
    d.exponente -= static_cast<int>(primera);
    d.cifras.erase(d.cifras.find_last_not_of('0') + 1);
}

void ExigirFinito(double x)
{
    if (!std::isfinite(x))
        throw ErrorVelmoran(QStringLiteral("El valor no es un número finito."));
}

// Example: 123.45 gives "1.2345e+02", digits "12345" and exponent 2 + 1 = 3, since d.dddd × 10^2
// equals 0.ddddd × 10^3. Zero, negative zero included, keeps no digits but keeps the sign bit,
// which ConSigno ignores.
Decimal Descomponer(double x)
{
    ExigirFinito(x);
    Decimal d;
    d.negativo = std::signbit(x);
    if (x == 0)
        return d;
    char buffer[64];
    // Shortest round-trip form, "d.ddde±XX".
    const auto fin = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific).ptr;
    const std::string texto(buffer, fin);
    const auto e = texto.find('e');
    std::string mantisa = texto.substr(0, e);
    mantisa.erase(std::remove(mantisa.begin(), mantisa.end(), '.'), mantisa.end());
    d.cifras = mantisa;
    d.exponente = std::stoi(texto.substr(e + 1)) + 1;
    Ajustar(d);
    return d;
}

// Keeps `conservar` leading digits (it may be zero or negative), rounding the rest.
void RedondearCifras(Decimal &d, int conservar, ModoRedondeo modo)
{
    // Zero and a request to keep every digit return unchanged. A negative count means the value
    // lies below a tenth of the last kept unit, so it becomes zero: 0.004 to 0 decimals has digits
    // "4", exponent -2 and conservar -2.
    if (d.cifras.empty() || conservar >= static_cast<int>(d.cifras.size()))
        return;
    if (conservar < 0) {
        d.cifras.clear();
        d.exponente = 0;
        return;
    }
    const std::string resto = d.cifras.substr(conservar);
    std::string guardadas = d.cifras.substr(0, conservar);
    // Example: 0.125 to 2 decimals has digits "125", exponent 0 and conservar 2, and the rest "5"
    // alone is an exact tie. MitadesAlPar keeps "12" because 2 is even; MitadesLejosDeCero makes
    // "13". A tie with no kept digits goes to zero under MitadesAlPar.
    bool subir;
    if (resto[0] != '5')
        subir = resto[0] > '5';
    else if (resto.size() > 1) // digits never end in '0': more than a half
        subir = true;
    else if (modo == ModoRedondeo::MitadesLejosDeCero)
        subir = true;
    else
        subir = !guardadas.empty() && (guardadas.back() - '0') % 2 == 1;
    // The carry turns '9' into '0' from right to left and prepends '1' when it passes the first
    // digit. Example: 9.995 to 2 decimals keeps "999", carries to "1000" with exponent 2, and
    // Ajustar trims that to "1", which is 10.
    if (subir) {
        int i = static_cast<int>(guardadas.size()) - 1;
        while (i >= 0 && guardadas[i] == '9')
            guardadas[i--] = '0';
        if (i >= 0) {
            ++guardadas[i];
        } else {
            guardadas.insert(guardadas.begin(), '1');
            ++d.exponente;
        }
    }
    d.cifras = guardadas;
    Ajustar(d);
}

// The digits of the integer part ("0" when there is none) and `decimales` decimal digits.
void PartesFijas(const Decimal &d, int decimales, std::string &entera, std::string &fraccion)
{
    // The integer part is the first exponente digits, padded with '0': digits "12" with exponent 4
    // give "1200". Positions before the first digit are zeros, so 0.012 (digits "12", exponent -1)
    // with 3 decimals reads positions -1, 0 and 1, giving "012".
    entera.clear();
    fraccion.clear();
    const int n = static_cast<int>(d.cifras.size());
    for (int i = 0; i < d.exponente; ++i)
        entera.push_back(i < n ? d.cifras[i] : '0');
    if (entera.empty())
        entera = "0";
    for (int i = 0; i < decimales; ++i) {
        const int posicion = d.exponente + i; // index into the digits
        fraccion.push_back(posicion >= 0 && posicion < n ? d.cifras[posicion] : '0');
    }
}

// The minus sign is written only when digits remain, so -0.001 shown with two decimals is "0,00".
QString ConSigno(const Decimal &d, const std::string &texto)
{
    const QString resultado = QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
    return d.negativo && !d.cifras.empty() ? QStringLiteral("-") + resultado : resultado;
}

// conservar is exponente + decimales, the number of digits before the wanted cut: 1234.567 has
// exponent 4, so 2 decimals keep 6 digits.
QString Fijo(double x, int decimales, bool millares)
{
    Decimal d = Descomponer(x);
    RedondearCifras(d, d.exponente + decimales, ModoRedondeo::MitadesLejosDeCero);
    std::string entera, fraccion;
    PartesFijas(d, decimales, entera, fraccion);
    // Points are inserted from the right so earlier positions stay valid, and none goes at
    // position 0: "1234567" gets one at 4 and then at 1, giving "1.234.567".
    if (millares)
        for (int i = static_cast<int>(entera.size()) - 3; i > 0; i -= 3)
            entera.insert(entera.begin() + i, '.');
    return ConSigno(d, fraccion.empty() ? entera : entera + ',' + fraccion);
}

QString ErrorNoNumero(const QString &texto) { return QStringLiteral("'%1' no es un número válido.").arg(texto); }

} // namespace

// std::from_chars reads neither ',' nor a leading '+', so the text is rebuilt without them.
// Example: " -1.234,5e2 " loses its points and blanks, becomes "-1234.5e2" and reads -123450.
std::optional<double> LeerReal(const QString &texto)
{
    const QString limpio = QuitarPuntos(texto);
    qsizetype i = 0, fin = limpio.size();
    // Only the space character is trimmed, and only at the ends; a blank inside the number is
    // rejected by the final i != fin check.
    while (i < fin && limpio[i] == u' ')
        ++i;
    while (fin > i && limpio[fin - 1] == u' ')
        --fin;
    std::string ascii;
    if (i < fin && (limpio[i] == u'+' || limpio[i] == u'-')) {
        if (limpio[i] == u'-')
            ascii.push_back('-');
        ++i;
    }
    // Digits on either side of the comma count, so "5," and ",5" are read, but a lone "," is not.
    int cifrasMantisa = 0;
    auto copiarCifras = [&]() {
        int cuantas = 0;
        for (; i < fin && EsDigito(limpio[i]); ++i, ++cuantas)
            ascii.push_back(static_cast<char>(limpio[i].unicode()));
        return cuantas;
    };
    cifrasMantisa += copiarCifras();
    if (i < fin && limpio[i] == u',') {
        ascii.push_back('.');
        ++i;
        cifrasMantisa += copiarCifras();
    }
    if (cifrasMantisa == 0)
        return std::nullopt;
    if (i < fin && (limpio[i] == u'e' || limpio[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < fin && (limpio[i] == u'+' || limpio[i] == u'-'))
            ascii.push_back(static_cast<char>(limpio[i++].unicode()));
        if (copiarCifras() == 0)
            return std::nullopt;
    }
    if (i != fin)
        return std::nullopt;
    double valor = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valor);
    if (ec != std::errc() || ptr != ascii.data() + ascii.size() || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

double TextoAReal(const QString &texto)
{
    if (const std::optional<double> valor = LeerReal(texto))
        return *valor;
    throw ErrorConversion(ErrorNoNumero(texto));
}

double TextoARealCodigo(const QString &texto)
{
    if (const std::optional<double> valor = LeerReal(texto))
        return *valor;
    throw ErrorVelmoran(QStringLiteral("1001"));
}

// Rounding to 15 significant digits hides binary noise. Example: 0.1 + 0.2 has the 17-digit
// shortest form 0.30000000000000004, which rounds to digits "3", exponent 0, shown as "0,3".
QString RealATextoGeneral(double x)
{
    Decimal d = Descomponer(x);
    RedondearCifras(d, 15, ModoRedondeo::MitadesLejosDeCero);
    if (d.cifras.empty())
        return QStringLiteral("0");
    const int exponente10 = d.exponente - 1; // x = d.ddd × 10^exponente10
    // Examples: 1.5e-6 has digits "15" and exponent -5, so exponente10 is -6 and the text is
    // "1,5E-6". 1e20 gives "1E20". 1234.5 has exponente10 3 and takes the fixed branch.
    if (exponente10 < -5 || exponente10 >= 15) {
        std::string texto(1, d.cifras[0]);
        if (d.cifras.size() > 1)
            texto += ',' + d.cifras.substr(1);
        texto += 'E' + std::to_string(exponente10);
        return ConSigno(d, texto);
    }
    std::string entera, fraccion;
    // There is one decimal for each digit after the point and none when the digits end before it:
    // 1234.5 has 5 digits and exponent 4, so one decimal, giving "1234,5".
    const int decimales = std::max(0, static_cast<int>(d.cifras.size()) - d.exponente);
    PartesFijas(d, decimales, entera, fraccion);
    return ConSigno(d, fraccion.empty() ? entera : entera + ',' + fraccion);
}

QString RealATextoDosDecimales(double x) { return Fijo(x, 2, true); }

QString RealATextoEntero(double x) { return Fijo(x, 0, false); }

// The rounded digits are read back from the text "0.<digits>e<exponent>". Example: 2.675 to 2
// decimals under MitadesAlPar has digits "2675" and exponent 1; the rest "5" is a tie and '7' is
// odd, so the digits become "268", read back as 2.68. A zero result is always positive 0.0.
double RedondearDecimales(double x, int decimales, ModoRedondeo modo)
{
    Decimal d = Descomponer(x);
    RedondearCifras(d, d.exponente + decimales, modo);
    if (d.cifras.empty())
        return 0.0;
    const std::string texto = (d.negativo ? "-0." : "0.") + d.cifras + 'e' + std::to_string(d.exponente);
    double valor = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return valor;
}

QString DecimalFormularioAXML(const QString &texto)
{
    return ReemplazarCaracter(QuitarPuntos(texto), u',', QStringLiteral("."));
}

QString DecimalXMLAFormulario(const QString &texto) { return ReemplazarCaracter(texto, u'.', QStringLiteral(",")); }
