#pragma once
// The record of an accepted submission, written the moment the service accepts it and before
// anything else can fail: the copy of the application exactly as sent (presentadas/<name>.pol,
// encrypted like every application file) and its file number exactly as the service gave it,
// whatever it is, even empty (presentadas/<name>.expediente, encrypted). The record says whether the final PDF (enviados/<name>.pdf) was made; until it
// was, the application is never sent again: the PDF is made again from the record.
//
// An earlier submission under the same name is never overwritten: its files are set aside under
// names that carry its file number (ApartarPresentacionAnterior).
#include <QDateTime>
#include <QString>
#include <optional>

struct Presentacion {
    QString expediente;
    QDateTime fecha; // when the service accepted it (UTC)
    bool pdfHecho = false;
};

// Paths under the data root for an application named `nombre` (file name without ".pol").
QString RutaPresentada(const QString &nombre);
QString RutaRegistroPresentacion(const QString &nombre);
QString RutaPdfFinal(const QString &nombre);

// The record of `nombre`, or nothing when there is none. Raises ErrorVelmoran when it exists but
// cannot be read.
std::optional<Presentacion> LeerPresentacion(const QString &nombre);

// Sets aside what an earlier submission under `nombre` left (copy, record, final PDF) by renaming
// each to "<nombre> (expediente <number>)" (the number made fit for a file name) or, without a
// record or number, "<nombre> (anterior <stamp>)".
// Raises ErrorVelmoran with the reason when a file cannot be moved; what was moved stays moved.
void ApartarPresentacionAnterior(const QString &nombre);

// Writes the copy as sent (plain file text, stored encrypted), then the record with pdfHecho
// false. Raises ErrorVelmoran "No se ha podido guardar ..." with the reason.
void RegistrarPresentacion(const QString &nombre, const QByteArray &textoEnviado, const QString &expediente);

// An accepted submission of the same company and kind as an application about to be sent.
struct PresentacionSemejante {
    QString nombre; // the name it was recorded under (set-aside records included)
    Presentacion presentacion;
};
// The latest recorded submission whose copy as sent holds the same company NIF/CIF (soli/nif,
// compared in upper case without blanks or hyphens) and the same kind (soli/codtipo) as the
// application text `texto`; nothing when there is none or `texto` has no NIF. Records that cannot
// be read are passed over. Raises ErrorVelmoran when `texto` is not an application text.
std::optional<PresentacionSemejante> PresentacionMismaEmpresa(const QByteArray &texto);

// Marks the record's final PDF as made. Raises ErrorVelmoran when the record cannot be written.
void MarcarPdfHecho(const QString &nombre);
