/*
 * Turns a file path into a Hoja, rows of texts. The extension picks the reader, and CSV is parsed
 * here with ';' between fields and '"' for quoting, after a size check. The number helpers turn
 * spreadsheet cell values and their format codes into the texts the form checks. Dates become
 * dd/MM/yyyy, decimals use ',' and thousands use '.'. Any fault or exceeded limit raises
 * ErrorVelmoran with a Spanish message.
 */
#include "LectorHojas.h"

#include "common/Error.h"
#include "common/Texto1252.h"
#include "validadores/Numeros.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cmath>

FormatoHoja FormatoDeRuta(const QString &ruta)
{
    // Only the part after the last dot counts, in lower case, so "Datos.XLSX" reads as a workbook.
    // A missing or unknown extension raises.
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xlsm"))
        return FormatoHoja::Xlsx;
    if (ext == QLatin1String("ods"))
        return FormatoHoja::Ods;
    if (ext == QLatin1String("xls"))
        return FormatoHoja::Xls;
    if (ext == QLatin1String("csv"))
        return FormatoHoja::Csv;
    throw ErrorVelmoran(QStringLiteral("El archivo «%1» no es una hoja de cálculo (.xlsx, .xls, .ods) ni un CSV.")
                            .arg(QFileInfo(ruta).fileName()));
}

Hoja LeerHoja(const QString &ruta, const LecturaCancelada &cancelado)
{
    // Only the .xls reader is given `cancelado`.
    switch (FormatoDeRuta(ruta)) {
    case FormatoHoja::Xlsx: return LeerXlsx(ruta);
    case FormatoHoja::Ods: return LeerOds(ruta);
    case FormatoHoja::Xls: return LeerXls(ruta, cancelado);
    case FormatoHoja::Csv: break;
    }
    // The Csv case breaks out of the switch to reach this call.
    return LeerCsv(ruta);
}

// ---- CSV

Hoja LeerCsv(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorVelmoran(QStringLiteral("No se puede abrir el archivo «%1»: %2").arg(ruta, archivo.errorString()));
    // The size is checked before reading. Then at most one byte over the limit is read and checked
    // again, so a file that grows after the first check still cannot exceed it.
    if (archivo.size() > kMaxBytesArchivo)
        throw ErrorVelmoran(QStringLiteral("El archivo «%1» es demasiado grande.").arg(ruta));
    const QByteArray bytes = archivo.read(kMaxBytesArchivo + 1);
    if (bytes.size() > kMaxBytesArchivo)
        throw ErrorVelmoran(QStringLiteral("El archivo «%1» es demasiado grande.").arg(ruta));
    return PartirCsv(bytes);
}

Hoja PartirCsv(const QByteArray &bytes)
{
    // A UTF-8 byte-order mark selects UTF-8 and is dropped; any other bytes go through De1252.
    const QString texto = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : De1252(bytes);
    Hoja registros;
    QStringList registro;
    QString campo;
    bool entreComillas = false, enRegistro = false;
    // Appends the pending field first, so a line with n separators gives n+1 fields. The record
    // limit is checked before appending, so at most kMaxFilasHoja records are kept.
    auto cerrarRegistro = [&] {
        registro.append(campo);
        campo.clear();
        if (registros.size() >= kMaxFilasHoja)
            throw ErrorVelmoran(QStringLiteral("El archivo tiene más de %1 líneas.").arg(kMaxFilasHoja));
        registros.append(registro);
        registro.clear();
        enRegistro = false;
    };
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (entreComillas) {
            // Inside quotes a doubled quote is one literal quote. A single quote ends quoting but
            // not the field, so "ab"c reads as abc.
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && texto[i + 1] == QLatin1Char('"')) {
                    campo.append(c);
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                campo.append(c);
            }
            continue;
        }
        // A quote opens quoting only at the start of a field; one in mid-field stays as text, so
        // ab"c stays ab"c.
        if (c == QLatin1Char('"') && campo.isEmpty()) {
            entreComillas = true;
            enRegistro = true;
        } else if (c == QLatin1Char(';')) {
            if (registro.size() >= kMaxColumnasHoja)
                throw ErrorVelmoran(
                    QStringLiteral("Una línea del archivo tiene más de %1 campos.").arg(kMaxColumnasHoja));
            registro.append(campo);
            campo.clear();
            enRegistro = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            cerrarRegistro();
        } else {
            campo.append(c);
            enRegistro = true;
        }
    }
    // Closes a last line with no line break, including one ending in "" or inside unclosed quotes.
    // A trailing line break leaves nothing pending, so it adds no empty record.
    if (enRegistro || entreComillas || !campo.isEmpty() || !registro.isEmpty())
        cerrarRegistro();
    return registros;
}

// ---- Numbers and dates

QString FechaDeSerie(double serie)
{
    if (!std::isfinite(serie) || serie < 0 || serie > 2958465.0)
        throw ErrorVelmoran(QStringLiteral("Una celda de fecha tiene un valor que no es una fecha."));
    // floor drops the time of day. Serial 1 gives 01/01/1900, and both 60 and 61 give 01/03/1900.
    const auto dias = static_cast<qint64>(std::floor(serie));
    // The spreadsheet calendar counts a 29/02/1900 that never was: serials before it start a day later.
    const QDate fecha = dias < 61 ? QDate(1899, 12, 31).addDays(dias) : QDate(1899, 12, 30).addDays(dias);
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString FechaDeIso(const QString &iso, const QString &siNoEsFecha)
{
    // Only the first ten characters are parsed, so a trailing time part is ignored. Text that is
    // not an ISO date is answered with `siNoEsFecha` unchanged.
    const QDate fecha = QDate::fromString(iso.left(10), Qt::ISODate);
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : siNoEsFecha;
}

bool FormatoFechaIntegrado(int id)
{
    // Built-in format ids in these ranges are read as date formats.
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

namespace {
// The format code with quoted texts, escapes, [colour/locale] parts and fill/skip letters removed.
QString SinLiterales(const QString &formato)
{
    // Quoted text is skipped to its closing quote and bracketed parts to ']'; '\\', '_' and '*'
    // drop themselves and the next character. For example, [Red]0.00" €" leaves 0.00.
    QString limpio;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c == QLatin1Char('"')) {
            while (++i < formato.size() && formato[i] != QLatin1Char('"')) {
            }
        } else if (c == QLatin1Char('[')) {
            while (++i < formato.size() && formato[i] != QLatin1Char(']')) {
            }
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else {
            limpio.append(c);
        }
    }
    return limpio;
}

QString ConMiles(const QString &entero)
{
    QString salida;
    const qsizetype n = entero.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes before each group of three digits counted from the right: "1234567" gives
        // "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            salida.append(QLatin1Char('.'));
        salida.append(entero[i]);
    }
    return salida;
}
} // namespace

bool EsFormatoFecha(const QString &formato)
{
    // Only the first section, the one for positive values, is looked at. 'm' counts as a month
    // only when no 'h' or 's' appears, since next to them it means minutes: "mm/yyyy" is a date,
    // "h:mm" is not.
    const QString m = SinLiterales(formato.section(QLatin1Char(';'), 0, 0)).trimmed().toLower();
    if (m == QLatin1String("general"))
        return false;
    return m.contains(QLatin1Char('d')) || m.contains(QLatin1Char('y'))
        || (m.contains(QLatin1Char('m')) && !m.contains(QLatin1Char('h')) && !m.contains(QLatin1Char('s')));
}

QString TextoDeNumero(double valor, const QString &formato)
{
    // NaN and infinity give the empty text.
    if (!std::isfinite(valor))
        return {};
    const QString seccion = SinLiterales(formato.section(QLatin1Char(';'), 0, 0)).trimmed();
    const QString minusculas = seccion.toLower();
    if (seccion.isEmpty() || minusculas == QLatin1String("general") || seccion == QLatin1String("@"))
        return RealATextoGeneral(valor);
    if (EsFormatoFecha(formato))
        return FechaDeSerie(valor);
    // Time-only formats fall back to the general text, not a time.
    if (minusculas.contains(QLatin1Char('h')) || minusculas.contains(QLatin1Char('s')))
        return RealATextoGeneral(valor);
    // Digit placeholders: '0' keeps a digit, '#' and '?' show it when needed; ',' groups thousands.
    const bool porcentaje = seccion.contains(QLatin1Char('%'));
    const qsizetype punto = seccion.indexOf(QLatin1Char('.'));
    const QString parteEntera = punto < 0 ? seccion : seccion.left(punto);
    const QString parteDecimal = punto < 0 ? QString() : seccion.mid(punto + 1);
    // A format with no digit placeholder, such as a bare text, falls back to the general text.
    if (!parteEntera.contains(QLatin1Char('0')) && !parteEntera.contains(QLatin1Char('#'))
        && !parteDecimal.contains(QLatin1Char('0')))
        return RealATextoGeneral(valor);
    // '0' and '#' after the point count as decimals; '?' does not. "#,##0.00" with 1234.5 gives 2
    // decimals, "1234.50", then "1.234" and finally "1.234,50".
    const int decimales = static_cast<int>(parteDecimal.count(QLatin1Char('0')) + parteDecimal.count(QLatin1Char('#')));
    const int minimoEntero = static_cast<int>(parteEntera.count(QLatin1Char('0')));
    const bool miles = parteEntera.contains(QLatin1Char(','));
    // The sign is set aside here and restored at the end; a percent format scales by 100 first.
    const double v = std::fabs(porcentaje ? valor * 100.0 : valor);
    if (v >= 1e15)
        return RealATextoGeneral(valor);
    // Decimals are capped at 15.
    QString texto = QString::number(v, 'f', qMin(decimales, 15));
    QString entero = texto.section(QLatin1Char('.'), 0, 0);
    const QString fraccion = texto.section(QLatin1Char('.'), 1, 1);
    // With no '0' before the point a zero integer part is dropped: "#.00" with 0.5 gives ",50".
    if (entero == QLatin1String("0") && minimoEntero == 0)
        entero.clear();
    entero = entero.rightJustified(minimoEntero, QLatin1Char('0'));
    if (miles)
        entero = ConMiles(entero);
    texto = fraccion.isEmpty() ? entero : entero + QLatin1Char(',') + fraccion;
    // An all-dropped text reads "0": format "#" with 0.3 rounds to "0", which is cleared, then
    // restored here.
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    // A result made only of zeros and separators takes no minus sign, so -0.001 with "0.00" gives
    // "0,00".
    const bool cero
        = texto.count(QLatin1Char('0')) + texto.count(QLatin1Char('.')) + texto.count(QLatin1Char(',')) == texto.size();
    if (valor < 0 && !cero)
        texto.prepend(QLatin1Char('-'));
    // The sign goes first and '%' last: 0.125 with "0.0%" gives "12,5%".
    if (porcentaje)
        texto.append(QLatin1Char('%'));
    return texto;
}
