// The .xls reader: the helper velmoran-xls, fenced in, and its answer read strictly.
#include "LectorXls.h"

#include "common/CarpetaPrograma.h"
#include "common/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

namespace {

// Bounds the byte length a cell line may announce. At most 4 UTF-8 bytes per character, 32,767
// characters need 131,068 bytes, within this cap.
constexpr qsizetype kMaxBytesCelda = 256 * 1024; // a cell holds at most 32,767 characters
// Every header and cell-description line must fit in this many bytes, so Linea never returns an
// unbounded line.
constexpr qsizetype kMaxLineaCabecera = 64;

// A function-local static holding the helper set by LectorXlsTemporal. When it is empty,
// LectorXlsActual looks the helper up on disk.
std::optional<LectorXlsExterno> &LectorFijado()
{
    static std::optional<LectorXlsExterno> lector;
    return lector;
}

// The answer, read front to back; every fault raises the same Spanish reason.
class Respuesta {
public:
    // Keeps references to the answer and the path, so both must outlive the object. In
    // LeerRespuestaXls they are that function's own parameters.
    Respuesta(const QByteArray &bytes, const QString &ruta) : m_bytes(bytes), m_ruta(ruta) { }

    [[noreturn]] void NoValida(const char *detalle) const
    {
        throw ErrorVelmoran(QStringLiteral("El lector de libros .xls ha dado una respuesta no válida con «%1» (%2).")
                                .arg(m_ruta, QLatin1String(detalle)));
    }
    bool AlFinal() const { return m_pos == m_bytes.size(); }
    // The next line without its '\n'.
    QByteArray Linea()
    {
        // A missing '\n', or a line longer than kMaxLineaCabecera, raises.
        const qsizetype fin = m_bytes.indexOf('\n', m_pos);
        if (fin < 0 || fin - m_pos > kMaxLineaCabecera)
            NoValida("línea incompleta");
        const QByteArray linea = m_bytes.mid(m_pos, fin - m_pos);
        m_pos = fin + 1;
        return linea;
    }
    // Takes n value bytes and requires a '\n' right after them, which is consumed too. Remaining
    // bytes are checked before at() is called. For example, with "abc\n" at position 0 and n = 3,
    // the check 3 > 3 is false and byte 3 is '\n', so the result is "abc" and the position becomes
    // 4.
    QByteArray Bytes(qsizetype n)
    {
        if (n > m_bytes.size() - m_pos - 1 || m_bytes.at(m_pos + n) != '\n')
            NoValida("valor incompleto");
        const QByteArray valor = m_bytes.mid(m_pos, n);
        m_pos += n + 1;
        return valor;
    }
    // A decimal number of at most ten digits, nothing else, not above `maximo`.
    qint64 Numero(const QByteArray &texto, qint64 maximo) const
    {
        // Ten digits fit a qint64 without overflow (at most 9,999,999,999). A sign or space is
        // refused; leading zeros are accepted.
        if (texto.isEmpty() || texto.size() > 10)
            NoValida("número");
        qint64 n = 0;
        for (const char c : texto) {
            if (c < '0' || c > '9')
                NoValida("número");
            n = n * 10 + (c - '0');
        }
        if (n > maximo)
            NoValida("número fuera de límites");
        return n;
    }

private:
    const QByteArray &m_bytes;
    const QString &m_ruta;
    qsizetype m_pos = 0;
};

// Decodes strictly: malformed UTF-8 raises instead of turning into replacement characters.
QString Texto(Respuesta &r, const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    if (utf8.hasError())
        r.NoValida("texto que no es UTF-8");
    return texto;
}

// Turns a cell value by its one-letter type: 'e' is an integer, 'r' a real in the general number
// format, 'f' an ISO date shown as dd/mm/yyyy (or kept as text when not a valid date), and 't' and
// 'h' are text.
QString Valor(Respuesta &r, char tipo, const QByteArray &bytes)
{
    switch (tipo) {
    case 'e': {
        bool ok = false;
        const qlonglong n = bytes.toLongLong(&ok);
        // A leading '+' or any space is refused explicitly, so only the plain written form of an
        // integer passes.
        if (!ok || bytes.startsWith('+') || bytes.contains(' '))
            r.NoValida("entero");
        return QString::number(n);
    }
    case 'r': {
        bool ok = false;
        const double v = bytes.toDouble(&ok);
        // NaN and infinity are refused, so TextoDeNumero only receives finite values.
        if (!ok || !std::isfinite(v) || bytes.contains(' '))
            r.NoValida("número");
        return TextoDeNumero(v, QString());
    }
    case 'f': {
        const QString texto = Texto(r, bytes);
        return FechaDeIso(texto, texto);
    }
    case 't':
    case 'h': return Texto(r, bytes);
    // NoValida never returns, so no type falls off the end of the function.
    default: r.NoValida("tipo de celda");
    }
}

} // namespace

LimitesProceso LimitesXls()
{
    LimitesProceso limites;
    limites.tiempo = std::chrono::seconds(20);
    limites.segundosCpu = 10;
    return limites;
}

// The order is: the helper set by a guard, then the one beside the running executable, then the
// one in the installation's bin folder. The last path is not checked; when no program is there,
// LeerXls reports that it cannot start.
LectorXlsExterno LectorXlsActual()
{
    if (LectorFijado())
        return *LectorFijado();
    QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmoran-xls"));
    if (!QFileInfo(programa).isExecutable())
        programa = QDir::cleanPath(CarpetaInstalacion() + QStringLiteral("../../bin/velmoran-xls"));
    return {programa, LimitesXls()};
}

// Saves the previous setting and restores it in the destructor, so nested guards unwind in reverse
// order.
LectorXlsTemporal::LectorXlsTemporal(LectorXlsExterno lector) : m_antes(LectorFijado())
{
    LectorFijado() = std::move(lector);
}

LectorXlsTemporal::~LectorXlsTemporal() { LectorFijado() = m_antes; }

// The answer is the line "velmoran-xls 1", then either "error <kind>" and nothing more, or "hoja
// <rows> <columns>", then lines "c <row> <column> <type> <n>" each followed by n bytes and '\n',
// then "fin" and the end. For example, "velmoran-xls 1\nhoja 2 3\nc 1 2 t 2\nab\nfin\n" gives an
// empty row 0 and row 1 ["", "", "ab"].
Hoja LeerRespuestaXls(const QByteArray &respuesta, const QString &ruta)
{
    Respuesta r(respuesta, ruta);
    if (r.Linea() != "velmoran-xls 1")
        r.NoValida("cabecera");
    const QList<QByteArray> hoja = r.Linea().split(' ');
    // An error answer must end right after its line. Each known kind maps to its own reason; any
    // other kind is an invalid answer.
    if (hoja.size() == 2 && hoja[0] == "error") {
        if (!r.AlFinal())
            r.NoValida("datos tras el error");
        if (hoja[1] == "abrir")
            throw ErrorVelmoran(QStringLiteral("El archivo «%1» no es un libro .xls válido o está dañado.").arg(ruta));
        if (hoja[1] == "hoja")
            throw ErrorVelmoran(QStringLiteral("El libro «%1» no tiene ninguna hoja legible.").arg(ruta));
        if (hoja[1] == "filas")
            throw ErrorVelmoran(QStringLiteral("La hoja tiene más de %1 filas.").arg(kMaxFilasHoja));
        if (hoja[1] == "celda")
            throw ErrorVelmoran(QStringLiteral("El libro «%1» está dañado.").arg(ruta));
        r.NoValida("error desconocido");
    }
    if (hoja.size() != 3 || hoja[0] != "hoja")
        r.NoValida("tamaño de la hoja");
    // The declared size is bounded by the readers' limits, and every cell's row and column must
    // fall inside it.
    const qint64 filas = r.Numero(hoja[1], kMaxFilasHoja);
    const qint64 columnas = r.Numero(hoja[2], kMaxColumnasHoja);

    Hoja celdas;
    // The key must rise strictly from cell to cell, so cells come in row-major order without
    // duplicates. That lets each value simply be appended after padding.
    qint64 anterior = -1; // row * columnas + column of the last cell
    for (;;) {
        const QByteArray linea = r.Linea();
        if (linea == "fin")
            break;
        const QList<QByteArray> partes = linea.split(' ');
        if (partes.size() != 5 || partes[0] != "c" || partes[3].size() != 1)
            r.NoValida("celda");
        const qint64 fila = r.Numero(partes[1], filas - 1);
        const qint64 columna = r.Numero(partes[2], columnas - 1);
        // A sheet declared with zero rows or columns can hold no cell.
        if (filas == 0 || columnas == 0 || fila * columnas + columna <= anterior)
            r.NoValida("celdas fuera de orden");
        anterior = fila * columnas + columna;
        const QString valor = Valor(r, partes[3].at(0), r.Bytes(r.Numero(partes[4], kMaxBytesCelda)));
        while (celdas.size() <= fila)
            celdas.append(QStringList());
        QStringList &enFila = celdas[fila];
        // Pads with empty texts up to the cell's column. The order check guarantees the column
        // lies past every cell already in this row.
        while (enFila.size() < columna)
            enFila.append(QString());
        enFila.append(valor);
    }
    // Nothing may follow "fin".
    if (!r.AlFinal())
        r.NoValida("datos tras el final");
    // Empty texts at the end of a row, and empty rows at the end of the sheet, are removed, so
    // trailing empties are missing as with the other readers.
    for (QStringList &fila : celdas)
        while (!fila.isEmpty() && fila.constLast().isEmpty())
            fila.removeLast();
    while (!celdas.isEmpty() && celdas.constLast().isEmpty())
        celdas.removeLast();
    return celdas;
}

// The file is checked before the helper is started, and the helper gets its absolute path. Each
// outcome of EjecutarAcotado raises its own reason. Only a normal end with exit code 0 leads to
// the answer being parsed.
Hoja LeerXls(const QString &ruta, const LecturaCancelada &cancelado)
{
    const QFileInfo info(ruta);
    if (!info.isFile())
        throw ErrorVelmoran(QStringLiteral("No se encuentra el archivo «%1».").arg(ruta));
    if (info.size() > kMaxBytesArchivo)
        throw ErrorVelmoran(QStringLiteral("El archivo «%1» es demasiado grande.").arg(ruta));
    const LectorXlsExterno lector = LectorXlsActual();
    const ResultadoProceso r = EjecutarAcotado(lector.programa, {info.absoluteFilePath()}, lector.limites, cancelado);
    switch (r.fin) {
    case FinProceso::Normal: break;
    case FinProceso::NoArranca:
        throw ErrorVelmoran(QStringLiteral("No se puede arrancar el lector de libros .xls (%1).")
                                .arg(QDir::toNativeSeparators(lector.programa)));
    case FinProceso::Anormal:
        throw ErrorVelmoran(
            QStringLiteral("El lector de libros .xls se ha detenido de forma anormal con «%1»: el libro puede estar "
                           "dañado o ser demasiado grande.")
                .arg(ruta));
    case FinProceso::TiempoAgotado:
        throw ErrorVelmoran(
            QStringLiteral("El lector de libros .xls no ha terminado en %1 segundos con «%2» y se ha detenido.")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(lector.limites.tiempo).count())
                .arg(ruta));
    case FinProceso::Cancelado: throw ErrorVelmoran(QStringLiteral("Se ha cancelado la lectura de «%1».").arg(ruta));
    case FinProceso::SalidaExcesiva:
        throw ErrorVelmoran(
            QStringLiteral(
                "El lector de libros .xls ha dado más datos de los que cabe esperar de «%1» y se ha detenido.")
                .arg(ruta));
    }
    if (r.codigo != 0)
        throw ErrorVelmoran(
            QStringLiteral("El lector de libros .xls no ha podido leer «%1» (código %2).").arg(ruta).arg(r.codigo));
    return LeerRespuestaXls(r.salida, ruta);
}
