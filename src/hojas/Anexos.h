#pragma once
// The three annexes of an application (staff, contracted technical assistance, machinery): what
// each holds, the checks of one row, and reading a spreadsheet or CSV file into checked rows.
// Widget-free; nothing here touches the form (AnexosModelo.h does).
//
// Reading is all or nothing: the file is read and every row checked into a new list, and the
// first fault raises ErrorVelmoran with the message to show after "No se ha podido realizar la
// importación." ("Error en la fila N del fichero de importación\r\n · El valor del campo ...").
#include "LectorHojas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class Anexo { Personal, Asistencia, Maquinaria };

struct DefinicionAnexo {
    Anexo anexo;
    QString tipo; // "personal", "asistencia", "maquinaria"
    QString rejilla; // the model's hidden grid holding the rows
    QString contador; // the count box
    QString titulo; // A1 of an export
    QStringList cabeceras; // row 3 of an export, one per field
    QStringList etiquetas; // each field's label in messages
    int camposCsv; // fields a CSV line needs at least
    QString prefijoExportacion; // export file name stem, before the stamp
    QString plantilla; // the input template's file name
    QString ayuda; // the help document's file name
};

inline constexpr Anexo kAnexos[] = {Anexo::Personal, Anexo::Asistencia, Anexo::Maquinaria};
const DefinicionAnexo &Definicion(Anexo anexo);
// The annex of a type text ("personal", ...), or nothing.
std::optional<Anexo> AnexoDeTipo(const QString &tipo);
// The type text of an annex button: its name in lower case without its first character and
// with every "btn" removed (iMaquinariaBtn gives "maquinaria").
QString TipoDeBoton(const QString &boton);

// Checks one row (fields in column order; missing fields read as empty) and rewrites the fields
// the checks normalise. Answers the empty text when valid, otherwise
// " · El valor del campo \"<label>\" es incorrecto" for the first failing check. `hoy` gives
// the current year and date rules.
QString ComprobarFilaAnexo(Anexo anexo, QStringList &campos, const QDate &hoy);

// The checked rows of a sheet (row 4 on, up to the first row whose column A is empty; row 4 is
// always read). A filled row after that empty one is a fault too. Raises ErrorVelmoran.
QList<QStringList> FilasDeHoja(Anexo anexo, const Hoja &hoja, const QDate &hoy);
// The checked rows of CSV records (the first three skipped). Raises ErrorVelmoran.
QList<QStringList> FilasDeCsv(Anexo anexo, const Hoja &registros, const QDate &hoy);
// Reads the file: by the CSV rules when its extension is exactly ".csv", otherwise as a
// workbook. Raises ErrorVelmoran; a workbook that cannot be read gives
// "Compruebe que el archivo no esté abierto en otra aplicación." followed by the reason.
// `cancelado` as LeerHoja takes it.
QList<QStringList> LeerFilasAnexo(Anexo anexo, const QString &ruta, const QDate &hoy = QDate::currentDate(),
                                  const LecturaCancelada &cancelado = {});

// Message texts.
extern const QString kAvisoAbierto;
QString ErrorEnFila(int fila, const QString &motivo);
