/*
 * Describes the three annexes that can be imported into the application's grids, and reads their
 * rows from a CSV file or a spreadsheet. LeerFilasAnexo picks the reader by extension. FilasDeCsv
 * and FilasDeHoja fit each record to the annex's column count and pass it to Anadir, which checks
 * code page 1252 text first and then the annex's own rules. The first refused row raises
 * ErrorVelmoran naming it, so a read yields either every row or none. The checks may rewrite
 * whole-number fields as plain decimal before a row is kept.
 */
#include "Anexos.h"

#include "common/Error.h"
#include "common/Texto1252.h"
#include "validadores/Validadores.h"

#include <QFileInfo>

// Put before the reader's message whenever the spreadsheet cannot be read.
const QString kAvisoAbierto = QStringLiteral("Compruebe que el archivo no esté abierto en otra aplicación.");

namespace {
// Definicion indexes this array by the Anexo value, so the entries must stay in the order of that
// enumeration.
const DefinicionAnexo kDefiniciones[] = {
    {Anexo::Personal,
     QStringLiteral("personal"),
     QStringLiteral("grid_personal"),
     QStringLiteral("Etranumhojas"),
     QStringLiteral("Plantilla de medios personales de la empresa. Anexo"),
     {QStringLiteral("TIPO-ID"), QStringLiteral("IPF"), QStringLiteral("NAF"), QStringLiteral("APELLIDOS"),
      QStringLiteral("NOMBRE"), QStringLiteral("GC"), QStringLiteral("O"), QStringLiteral("OCUPACION"),
      QStringLiteral("CODIGOOCUPACION"), QStringLiteral("EXPERIENCIA"), QStringLiteral("TITULACION")},
     {QStringLiteral("Tipo de Identificador de Persona Física"), QStringLiteral("Identificador de Persona Física"),
      QStringLiteral("Número de afiliación a la Seguridad Social"), QStringLiteral("Apellidos"),
      QStringLiteral("Nombre"), QStringLiteral("Grupo de cotización"),
      QStringLiteral("Código de ocupación Seg. Social"), QStringLiteral("Ocupación"),
      QStringLiteral("Código de ocupación"), QStringLiteral("Años de experiencia profesional"),
      QStringLiteral("Titulación académica")},
     11,
     QStringLiteral("personal_"),
     QStringLiteral("personal-anexo-entrada.xlsx"),
     QStringLiteral("personal-anexo.pdf")},
    {Anexo::Asistencia,
     QStringLiteral("asistencia"),
     QStringLiteral("grid_asistencia"),
     QStringLiteral("Easinumhojas"),
     QStringLiteral("Asistencia técnica contratada. Anexo"),
     {QStringLiteral("DENOMINACIÓN"), QStringLiteral("ESPECIALIZACIÓN"), QStringLiteral("FECHA"),
      QStringLiteral("CONTRATO")},
     {QStringLiteral("Denominación o filiación del colaborador"), QStringLiteral("Especialización del colaborador"),
      QStringLiteral("Fecha del contrato"),
      QStringLiteral("Denominación o núm. certificado de los trabajos en que ha intervenido")},
     4,
     QStringLiteral("asistenciaTecnica_"),
     QStringLiteral("asistencia-tecnica-entrada.xlsx"),
     QStringLiteral("asistencia-tecnica.pdf")},
    {Anexo::Maquinaria,
     QStringLiteral("maquinaria"),
     QStringLiteral("grid_maquinaria"),
     QStringLiteral("Emaqnumhojas"),
     QStringLiteral("Plantilla de maquinaria, material y equipo técnico. Anexo"),
     {QStringLiteral("ID"), QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("UNIDADES"),
      QStringLiteral("MODALIDAD"), QStringLiteral("DESCRIPCION"), QStringLiteral("FABRICACION"),
      QStringLiteral("ADQUISICION"), QStringLiteral("PRECIO"), QStringLiteral("VALOR")},
     {QStringLiteral("Identificador de la máquina"), QStringLiteral("Código del grupo de maquinaria"),
      QStringLiteral("Código del subgrupo de maquinaria"), QStringLiteral("Número de unidades"),
      QStringLiteral("Modalidad de disposición"), QStringLiteral("Descripción"), QStringLiteral("Año de fabricación"),
      QStringLiteral("Año de adquisición o inicio de uso"), QStringLiteral("Precio de adquisición"),
      QStringLiteral("Valor estimativo actual")},
     10,
     QStringLiteral("maquinaria_"),
     QStringLiteral("maquinaria-anexo-entrada.xlsx"),
     QStringLiteral("maquinaria-anexo.pdf")},
};

QString Incorrecto(const QString &etiqueta)
{
    return QStringLiteral(" · El valor del campo \"") + etiqueta + QStringLiteral("\" es incorrecto");
}

bool UnoDe(const QString &valor, std::initializer_list<const char *> validos, bool sinMayusculas = false)
{
    // Exact match against the list, optionally ignoring case; "1" does not match "01".
    for (const char *v : validos)
        if (valor.compare(QLatin1String(v), sinMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return true;
    return false;
}

// Not empty and a 32-bit whole number; rewritten in plain decimal.
bool EnteroNormalizado(QString &valor)
{
    const std::optional<qint32> n = LeerEntero32(valor);
    if (!n)
        return false;
    // The field is replaced by the decimal text of the parsed value, so the stored row and the
    // price comparison below both see that form.
    valor = QString::number(*n);
    return true;
}

QString ComprobarPersonal(QStringList &c, const DefinicionAnexo &d)
{
    // Checks stop at the first refused column; columns 1, 3, 4, 7 and 8 are not checked here. The
    // group in column 5 must have two digits: "1" is refused and "01" is taken.
    if (!UnoDe(c[0], {"1", "2", "6", "9"}, true))
        return Incorrecto(d.etiquetas[0]);
    if (c[2].size() != 12)
        return Incorrecto(d.etiquetas[2]);
    if (!UnoDe(c[5], {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}))
        return Incorrecto(d.etiquetas[5]);
    if (c[6].size() != 1)
        return Incorrecto(d.etiquetas[6]);
    if (!ValidarEntero(c[9]))
        return Incorrecto(d.etiquetas[9]);
    if (!UnoDe(c[10], {"1", "2", "3", "4"}))
        return Incorrecto(d.etiquetas[10]);
    return {};
}

QString ComprobarAsistencia(QStringList &c, const DefinicionAnexo &d, const QDate &hoy)
{
    // Lengths count UTF-16 units. The name and the date are required; specialisation and contract
    // may be empty.
    if (c[0].isEmpty() || c[0].size() > 75)
        return Incorrecto(d.etiquetas[0]);
    if (c[1].size() > 75)
        return Incorrecto(d.etiquetas[1]);
    if (c[2].isEmpty() || !EsFechaValida(c[2], hoy))
        return Incorrecto(d.etiquetas[2]);
    if (c[3].size() > 50)
        return Incorrecto(d.etiquetas[3]);
    return {};
}

QString ComprobarMaquinaria(QStringList &c, const DefinicionAnexo &d, const QDate &hoy)
{
    if (!ValidarEntero(c[1]))
        return Incorrecto(d.etiquetas[1]);
    if (!ValidarEntero(c[2]))
        return Incorrecto(d.etiquetas[2]);
    if (!EnteroNormalizado(c[3]))
        return Incorrecto(d.etiquetas[3]);
    if (!UnoDe(c[4], {"1", "2"}))
        return Incorrecto(d.etiquetas[4]);
    // Both years must lie between 1900 and the year of hoy.
    if (!ValidarRango(c[6], 1900, hoy.year()))
        return Incorrecto(d.etiquetas[6]);
    if (!ValidarRango(c[7], 1900, hoy.year()))
        return Incorrecto(d.etiquetas[7]);
    if (!EnteroNormalizado(c[8]))
        return Incorrecto(d.etiquetas[8]);
    if (!EnteroNormalizado(c[9]))
        return Incorrecto(d.etiquetas[9]);
    // Compares the normalised texts: price "1000" with value "1200" is refused, and the whole
    // sentence stands as the field's label.
    if (c[9].toLongLong() > c[8].toLongLong())
        return Incorrecto(
            QStringLiteral("Valor estimativo actual debe ser menor o igual que el Precio de adquisición"));
    return {};
}

// Text the application file cannot hold is refused here, where it enters.
QString Comprobar1252(const QStringList &campos, const DefinicionAnexo &d)
{
    // Reports only the first field holding a character the file cannot store. The message gives
    // its label, its column letter ('A' plus the index, so index 2 is C) and the character itself,
    // taking two units when it is a surrogate pair.
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const qsizetype p = PrimerNoRepresentable1252(campos[i]);
        if (p >= 0)
            return QStringLiteral(
                       " · El campo \"%1\" (columna %2) contiene el carácter «%3», que no se puede guardar en la "
                       "solicitud")
                .arg(d.etiquetas[i])
                .arg(QChar(u'A' + static_cast<char16_t>(i)))
                .arg(campos[i].mid(p, campos[i][p].isHighSurrogate() ? 2 : 1));
    }
    return {};
}

QStringList Registro(const QStringList &celdas, int n)
{
    // Keeps the first n cells and pads with empty strings, so a short record still has every
    // column; extra cells are dropped.
    QStringList r = celdas.mid(0, n);
    while (r.size() < n)
        r.append(QString());
    return r;
}

bool Vacia(const QStringList &fila)
{
    for (const QString &c : fila)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

void Anadir(Anexo anexo, QList<QStringList> &filas, QStringList registro, const QDate &hoy)
{
    const DefinicionAnexo &d = Definicion(anexo);
    // The encoding check runs first, so its message wins over a value check on the same row.
    QString motivo = Comprobar1252(registro, d);
    if (motivo.isEmpty())
        motivo = ComprobarFilaAnexo(anexo, registro, hoy);
    // The row number is one more than the count of rows already accepted, so the first data row is
    // row 1.
    if (!motivo.isEmpty())
        throw ErrorVelmoran(ErrorEnFila(static_cast<int>(filas.size()) + 1, motivo));
    filas.append(registro);
}
} // namespace

QString ErrorEnFila(int fila, const QString &motivo)
{
    return QStringLiteral("Error en la fila ") + QString::number(fila) + QStringLiteral(" del fichero de importación")
        + QStringLiteral("\r\n") + motivo;
}

const DefinicionAnexo &Definicion(Anexo anexo) { return kDefiniciones[static_cast<int>(anexo)]; }

std::optional<Anexo> AnexoDeTipo(const QString &tipo)
{
    for (const DefinicionAnexo &d : kDefiniciones)
        if (d.tipo == tipo)
            return d.anexo;
    return std::nullopt;
}

// Lower-cases the name, drops its first character and removes every "btn". Example:
// "Bbtnmaquinaria" becomes "maquinaria", a type AnexoDeTipo knows.
QString TipoDeBoton(const QString &boton) { return boton.toLower().mid(1).remove(QStringLiteral("btn")); }

QString ComprobarFilaAnexo(Anexo anexo, QStringList &campos, const QDate &hoy)
{
    const DefinicionAnexo &d = Definicion(anexo);
    // Padding to the header count lets every check index any column without a bounds test.
    while (campos.size() < d.cabeceras.size())
        campos.append(QString());
    switch (anexo) {
    case Anexo::Personal: return ComprobarPersonal(campos, d);
    case Anexo::Asistencia: return ComprobarAsistencia(campos, d, hoy);
    case Anexo::Maquinaria: break;
    }
    return ComprobarMaquinaria(campos, d, hoy);
}

QList<QStringList> FilasDeHoja(Anexo anexo, const Hoja &hoja, const QDate &hoy)
{
    const int n = static_cast<int>(Definicion(anexo).cabeceras.size());
    QList<QStringList> filas;
    // Data starts at the fourth row (index 3). The first data row is always checked, even when the
    // sheet is shorter; reading then goes on while the next row's column A is written.
    qsizetype r = 3;
    do {
        Anadir(anexo, filas, Registro(r < hoja.size() ? hoja[r] : QStringList(), n), hoy);
        // After the loop, r is the index where reading stopped, and index 3 is row 1, so the later
        // check names row r - 2. Example: data at indexes 3 to 5 and column A empty at index 6
        // names row 4.
        ++r;
    } while (r < hoja.size() && !hoja[r].value(0).isEmpty());
    // A row without column A ends the data: rows with data after it would be lost unseen.
    for (qsizetype s = r; s < hoja.size(); ++s)
        if (!Vacia(Registro(hoja[s], n)))
            throw ErrorVelmoran(
                ErrorEnFila(static_cast<int>(r - 2),
                            QStringLiteral(" · El campo \"") + Definicion(anexo).etiquetas[0]
                                + QStringLiteral("\" está vacío y hay filas con datos después de ella")));
    return filas;
}

QList<QStringList> FilasDeCsv(Anexo anexo, const Hoja &registros, const QDate &hoy)
{
    const DefinicionAnexo &d = Definicion(anexo);
    QList<QStringList> filas;
    // Records also start at index 3, but a file with no records there yields no rows, not one
    // checked empty row as a sheet does.
    for (qsizetype i = 3; i < registros.size(); ++i) {
        // A record with fewer fields than camposCsv is refused before any value check.
        if (registros[i].size() < d.camposCsv)
            throw ErrorVelmoran(ErrorEnFila(static_cast<int>(filas.size()) + 1,
                                            QStringLiteral(" · El número de columnas es incorrecto")));
        Anadir(anexo, filas, Registro(registros[i], static_cast<int>(d.cabeceras.size())), hoy);
    }
    return filas;
}

QList<QStringList> LeerFilasAnexo(Anexo anexo, const QString &ruta, const QDate &hoy, const LecturaCancelada &cancelado)
{
    // The extension is compared case-sensitively, so only a lower-case "csv" takes the CSV reader.
    // CSV errors pass through without the notice.
    if (QFileInfo(ruta).suffix() == QLatin1String("csv"))
        return FilasDeCsv(anexo, LeerCsv(ruta), hoy);
    Hoja hoja;
    try {
        hoja = LeerHoja(ruta, cancelado);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(kAvisoAbierto + QStringLiteral("\r\n") + e.mensaje());
    }
    // Row errors from FilasDeHoja are outside the try, so they reach the caller without the
    // notice.
    return FilasDeHoja(anexo, hoja, hoy);
}
