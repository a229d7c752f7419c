/*
 * Parses day/month[/year] text with a small cursor, builds a QDate and checks that the date
 * exists. Text with exactly two '-' is read with '-' as '/', and the underscore form with '_' as
 * '/'. A year of one or two digits is placed in the hundred years starting 50 years before today;
 * a missing year is today's. Output is always dd/mm/yyyy with zero padding; the XML forms use
 * yyyy-mm-dd.
 */
#include "Fechas.h"

#include "Cadenas.h"
#include "ErrorConversion.h"

#include <optional>

namespace {

constexpr int kVentanaSiglo = 50;

class Lector {
public:
    explicit Lector(const QString &texto) : m_texto(texto) { }

    void SaltarBlancos()
    {
        while (m_pos < m_texto.size() && m_texto[m_pos] == u' ')
            ++m_pos;
    }
    // Up to `maximo` digits; answers the value and how many digits were read.
    bool Numero(int maximo, int &valor, int &cifras)
    {
        SaltarBlancos();
        valor = 0;
        cifras = 0;
        while (m_pos < m_texto.size() && EsDigito(m_texto[m_pos])) {
            // A run longer than maximo fails rather than stopping, so "123/4" is not a date.
            if (++cifras > maximo)
                return false;
            valor = valor * 10 + (m_texto[m_pos].unicode() - u'0');
            ++m_pos;
        }
        return cifras > 0;
    }
    // A separator right where the number ended: a blank before it makes the text no date.
    bool Caracter(QChar c)
    {
        if (m_pos < m_texto.size() && m_texto[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool AlFinal()
    {
        SaltarBlancos();
        return m_pos == m_texto.size();
    }

private:
    // A reference: the text must outlive the Lector, as it does in LeerDiaMesAnyo.
    const QString &m_texto;
    qsizetype m_pos = 0;
};

std::optional<QDate> LeerDiaMesAnyo(const QString &texto, const QDate &hoy)
{
    Lector lector(texto);
    int dia, mes, anyo, cifras, cifrasAnyo;
    // Blanks are allowed before each number and at the end, but not before a '/': " 1/ 2" is read,
    // "1 /2" is not.
    if (!lector.Numero(2, dia, cifras) || !lector.Caracter(u'/') || !lector.Numero(2, mes, cifras))
        return std::nullopt;
    if (lector.Caracter(u'/')) {
        if (!lector.Numero(4, anyo, cifrasAnyo))
            return std::nullopt;
        // With hoy in 2024 the base is 1974, so "05" gives 1905, which is below the base and
        // becomes 2005, while "80" gives 1980; years of three or four digits are taken as written.
        if (cifrasAnyo <= 2) {
            const int base = hoy.year() - kVentanaSiglo;
            anyo += base / 100 * 100;
            if (anyo < base)
                anyo += 100;
        }
    } else {
        anyo = hoy.year();
    }
    // A typed year 0 such as "1/1/0000" has four digits, so the window leaves it at 0 and it is
    // rejected here.
    if (!lector.AlFinal() || anyo < 1)
        return std::nullopt;
    const QDate fecha(anyo, mes, dia);
    // QDate rejects days that do not exist, such as 31/04 or 29/02 in a non-leap year.
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

std::optional<QDate> LeerFecha(const QString &texto, const QDate &hoy)
{
    // Only exactly two '-' change the reading; "1-2" keeps its dash and fails at the '/' check.
    if (ContarCaracter(texto, u'-') == 2)
        return LeerDiaMesAnyo(ReemplazarCaracter(texto, u'-', QStringLiteral("/")), hoy);
    return LeerDiaMesAnyo(texto, hoy);
}

ErrorConversion ErrorNoFecha(const QString &texto)
{
    return ErrorConversion(QStringLiteral("'%1' no es una fecha válida.").arg(texto));
}

QString DosCifras(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QDate TextoAFecha(const QString &texto) { return TextoAFecha(texto, QDate::currentDate()); }

QDate TextoAFecha(const QString &texto, const QDate &hoy)
{
    if (const std::optional<QDate> fecha = LeerFecha(texto, hoy))
        return *fecha;
    throw ErrorNoFecha(texto);
}

QDate TextoGuionBajoAFecha(const QString &texto)
{
    // Every underscore is replaced, whatever their count, unlike the two-dash rule in LeerFecha.
    if (const std::optional<QDate> fecha
        = LeerDiaMesAnyo(ReemplazarCaracter(texto, u'_', QStringLiteral("/")), QDate::currentDate()))
        return *fecha;
    throw ErrorNoFecha(texto);
}

QString FechaATexto(const QDate &fecha)
{
    // Raises the general error, not ErrorConversion.
    if (!fecha.isValid())
        throw ErrorVelmoran(QStringLiteral("La fecha no es válida."));
    // The year is padded to four digits: year 5 gives "0005".
    return DosCifras(fecha.day()) + u'/' + DosCifras(fecha.month()) + u'/'
        + QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

QString FechaFormularioAXML(const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    // Uses today's date for the century window; unreadable text raises ErrorConversion.
    const QDate fecha = TextoAFecha(texto);
    return QStringLiteral("%1-%2-%3")
        .arg(fecha.year(), 4, 10, QLatin1Char('0'))
        .arg(DosCifras(fecha.month()), DosCifras(fecha.day()));
}

QString FechaXMLAFormulario(const QString &texto)
{
    // Exactly four digits, '-', two digits, '-', two digits, and a date that exists.
    if (texto.size() != 10 || texto[4] != u'-' || texto[7] != u'-')
        return texto;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!EsDigito(texto[i]))
            return texto;
    const QDate fecha(texto.left(4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
    // Text that is not an existing date, such as one with month 13, is returned unchanged.
    if (!fecha.isValid() || fecha.year() < 1)
        return texto;
    return FechaATexto(fecha);
}

bool EsFechaValida(QString &texto) { return EsFechaValida(texto, QDate::currentDate()); }

bool EsFechaValida(QString &texto, const QDate &hoy)
{
    // The empty text is valid and stays empty.
    if (texto.isEmpty())
        return true;
    const std::optional<QDate> fecha = LeerFecha(texto, hoy);
    if (!fecha)
        return false;
    // The text is rewritten even when the date is before 1900: "1/1/1899" becomes "01/01/1899" and
    // the answer is false.
    texto = FechaATexto(*fecha);
    return *fecha >= QDate(1900, 1, 1);
}
