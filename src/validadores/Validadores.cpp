#include "Validadores.h"

const QString kAvisoCampoRequerido = QStringLiteral("Este campo es necesario; por favor, rellénelo.");
const QString kAvisoPorcentaje = QStringLiteral("El porcentaje tiene que estar entre 0 y 100; por ejemplo: 99,9.");
const QString kAvisoEurosPositivos
    = QStringLiteral("Tiene que introducir una cantidad positiva en euros, sin separación de millares y usando la "
                     "coma \",\" del teclado alfabético como separador de decimales; por ejemplo: 12345,67.");
const QString kAvisoEuros
    = QStringLiteral("Tiene que introducir una cantidad en euros, usando la coma \",\" del teclado alfabético "
                     "como separador de decimales; por ejemplo: 12345,67.");

namespace {

// An empty view counts as all digits, so callers that need digits also check the length.
bool TodoCifras(QStringView texto)
{
    for (QChar c : texto)
        if (!EsDigito(c))
            return false;
    return true;
}

// "1.234,56": one to three digits, groups of a point and three digits, a comma and two digits.
bool TieneFormaConMillares(const QString &texto)
{
    // Example "1.234,56": the comma at index 5 leaves two digits after it, and "1.234" splits into
    // "1" and "234". At least two groups are required, so a text with no point before the comma
    // fails; ValidarEurosPositivos asks only when a point is present.
    const qsizetype coma = texto.indexOf(u',');
    if (coma < 0 || texto.size() - coma - 1 != 2 || !TodoCifras(QStringView(texto).mid(coma + 1)))
        return false;
    const QStringList grupos = texto.left(coma).split(u'.');
    if (grupos.size() < 2 || grupos.front().isEmpty() || grupos.front().size() > 3 || !TodoCifras(grupos.front()))
        return false;
    for (qsizetype i = 1; i < grupos.size(); ++i)
        if (grupos[i].size() != 3 || !TodoCifras(grupos[i]))
            return false;
    return true;
}

} // namespace

bool TieneValor(const QString &texto) { return !texto.isEmpty(); }

bool CampoRequerido(const QString &texto)
{
    if (TieneValor(texto))
        return true;
    Avisar(kAvisoCampoRequerido);
    return false;
}

bool ValidarCodigoPostal(const QString &texto) { return texto.isEmpty() || (texto.size() == 5 && TodoCifras(texto)); }

bool ValidarTelefono(QString &texto)
{
    if (texto.isEmpty())
        return true;
    texto = QuitarSeparadores(texto);
    return texto.size() == 9 && TodoCifras(texto);
}

bool ValidarCorreo(const QString &texto)
{
    if (texto.isEmpty())
        return true;
    const qsizetype arroba = texto.indexOf(u'@');
    return arroba >= 0 && texto.indexOf(u'.', arroba + 1) >= 0;
}

bool ValidarEntero(const QString &texto) { return texto.isEmpty() || LeerEntero32(texto).has_value(); }

bool ValidarRango(const QString &texto, qint32 bajo, qint32 alto)
{
    const std::optional<qint32> n = LeerEntero32(texto);
    return n && *n >= bajo && *n <= alto;
}

bool ValidarPorcentaje(const QString &texto)
{
    if (texto.isEmpty())
        return true;
    const std::optional<double> valor = LeerReal(texto);
    if (valor && *valor >= 0 && *valor <= 100)
        return true;
    Avisar(kAvisoPorcentaje);
    return false;
}

bool ValidarEurosPositivos(QString &texto)
{
    if (texto.isEmpty())
        return true;
    const std::optional<double> valor = LeerReal(texto);
    // LeerReal drops every point, so "12.34" reads as 1234; the shape test rejects such a text
    // instead of taking it as thousands.
    const bool formaAceptada = !texto.contains(u'.') || TieneFormaConMillares(texto);
    if (!valor || !formaAceptada || *valor < 0) {
        Avisar(kAvisoEurosPositivos);
        return false;
    }
    // Ties go to even here, so 0,125 becomes 0,12, before RealATextoDosDecimales adds the
    // thousands points.
    texto = RealATextoDosDecimales(RedondearDecimales(*valor, 2, ModoRedondeo::MitadesAlPar));
    return true;
}

bool ValidarEuros(QString &texto)
{
    if (texto.isEmpty())
        return true;
    const std::optional<double> valor = LeerReal(texto);
    if (!valor) {
        Avisar(kAvisoEuros);
        return false;
    }
    texto = RealATextoEntero(*valor);
    return true;
}
