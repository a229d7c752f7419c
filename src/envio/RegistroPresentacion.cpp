/*
 * Keeps the record of accepted submissions in the presentadas/ folder. RegistrarPresentacion
 * writes the sent copy and then an encrypted key=value record. LeerPresentacion parses that record
 * back, and MarcarPdfHecho rewrites it once the final PDF exists, so the record must come first.
 * ApartarPresentacionAnterior renames an earlier copy, record and PDF under one shared marker so
 * they stay paired. PresentacionMismaEmpresa scans every record, set-aside ones included, for the
 * latest whose copy matches a company and kind.
 */
#include "envio/RegistroPresentacion.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/MotivoArchivo.h"
#include "common/TCrypto.h"
#include "document/FicheroSolicitud.h"
#include "document/UXMLsolicitud.h"
#include "draft/GenerarPDF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

QString Carpeta(const QString &sub) { return CarpetaPrograma() + sub + u'/'; }

// One key=value per line, for example expediente=A-7, fecha=<ISO date>, pdf=0.
QByteArray TextoRegistro(const Presentacion &p)
{
    return "expediente=" + p.expediente.toUtf8() + "\nfecha=" + p.fecha.toString(Qt::ISODate).toUtf8()
        + "\npdf=" + (p.pdfHecho ? "1" : "0") + '\n';
}

// The whole record is rewritten each time, which lets MarcarPdfHecho change pdf while keeping the
// number and date.
void EscribirRegistro(const QString &nombre, const Presentacion &p)
{
    GuardarArchivo(RutaRegistroPresentacion(nombre), TCrypto().Cifrar(TextoRegistro(p)));
}

// A free name "<base> (<marca>)<ext>" in the folder of `ruta`, numbered when taken.
QString NombreApartado(const QString &ruta, const QString &marca)
{
    const QFileInfo info(ruta);
    const QString base = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(" (") + marca;
    const QString ext = u'.' + info.suffix();
    // For presentadas/a.pol and marca "expediente 7" this gives "a (expediente 7).pol", then "a
    // (expediente 7, 2).pol", "a (expediente 7, 3).pol" while each is taken.
    QString destino = base + u')' + ext;
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = base + QStringLiteral(", %1)").arg(n) + ext;
    return destino;
}

// The number as part of a file name: letters, digits, '.', '-', '_' and blanks kept, anything
// else '-', at most 40 characters (the record keeps it whole).
QString MarcaExpediente(const QString &expediente)
{
    QString marca;
    // The number is cut before it is mapped, so this part of the name never exceeds 40 characters.
    for (const QChar c : expediente.left(40))
        marca += c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u' ' ? c : QChar(u'-');
    return marca;
}

void Apartar(const QString &ruta, const QString &marca)
{
    // A first submission, or one whose final PDF was never made, has nothing here to set aside.
    if (!QFileInfo::exists(ruta))
        return;
    const QString destino = NombreApartado(ruta, marca);
    QFile f(ruta);
    // Cleared first so that ErrorSistema reports the rename's own failure, not an earlier one.
    BorrarErrorSistema();
    if (!f.rename(destino)) {
        const int numero = ErrorSistema();
        throw ErrorVelmoran(QStringLiteral("No se ha podido apartar el archivo %1 de un envío anterior. %2")
                                .arg(QDir::toNativeSeparators(ruta),
                                     MotivoErrorArchivo(numero, OperacionArchivo::Escribir, f.errorString())));
    }
}

// The company NIF/CIF and the kind of an application text, the NIF in a comparable form.
std::pair<QString, QString> EmpresaYTipo(const QByteArray &texto)
{
    TXMLSolicitudType solicitud = LeerSolicitud(texto);
    TXMLSoliType soli = solicitud.Get_soli();
    // Normalised so that "b-12 345" and "B12345" compare equal.
    QString nif = soli.Get_nif().toUpper();
    nif.remove(u' ');
    nif.remove(u'-');
    return {nif, soli.Get_codtipo().trimmed()};
}

} // namespace

QString RutaPresentada(const QString &nombre) { return Carpeta(QStringLiteral("presentadas")) + nombre + ".pol"; }
QString RutaRegistroPresentacion(const QString &nombre)
{
    return Carpeta(QStringLiteral("presentadas")) + nombre + ".expediente";
}
QString RutaPdfFinal(const QString &nombre) { return RutaPDFDeNombre(nombre, ModoImpresion::Final); }

std::optional<Presentacion> LeerPresentacion(const QString &nombre)
{
    const QString ruta = RutaRegistroPresentacion(nombre);
    // A missing record is the normal case of no submission, kept apart from a record that is
    // present but damaged.
    if (!QFileInfo::exists(ruta))
        return std::nullopt;
    const QByteArray texto = TCrypto().Descifrar(LeerArchivo(ruta));
    Presentacion p;
    bool conExpediente = false;
    for (const QByteArray &linea : texto.split('\n')) {
        // Lines without '=' and unknown keys are ignored, and the value is everything after the
        // first '='. A missing fecha leaves an invalid date, and pdf is false unless it is exactly
        // "1".
        const qsizetype igual = linea.indexOf('=');
        if (igual < 0)
            continue;
        const QByteArray clave = linea.left(igual), valor = linea.mid(igual + 1);
        if (clave == "expediente") {
            p.expediente = QString::fromUtf8(valor);
            conExpediente = true;
        } else if (clave == "fecha") {
            p.fecha = QDateTime::fromString(QString::fromUtf8(valor), Qt::ISODate);
        } else if (clave == "pdf") {
            p.pdfHecho = valor == "1";
        }
    }
    if (!conExpediente) // an empty number is a number as the service gave it
        throw ErrorVelmoran(QStringLiteral("El registro del envío %1 está dañado: no contiene el número de expediente.")
                                .arg(QDir::toNativeSeparators(ruta)));
    return p;
}

void ApartarPresentacionAnterior(const QString &nombre)
{
    QString marca;
    std::optional<Presentacion> anterior;
    try {
        anterior = LeerPresentacion(nombre);
    } catch (const ErrorVelmoran &) {
        anterior.reset(); // a damaged record is set aside like the rest, under a date stamp
    }
    // The marker is read from the record before anything moves and shared by all three files, so
    // the set-aside copy, record and PDF keep a common name. For example, number 2024/5 gives
    // "expediente 2024-5".
    if (anterior && !anterior->expediente.isEmpty())
        marca = QStringLiteral("expediente ") + MarcaExpediente(anterior->expediente);
    else
        marca = QStringLiteral("anterior ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Apartar(RutaPresentada(nombre), marca);
    Apartar(RutaRegistroPresentacion(nombre), marca);
    Apartar(RutaPdfFinal(nombre), marca);
}

void RegistrarPresentacion(const QString &nombre, const QByteArray &textoEnviado, const QString &expediente)
{
    // The record is written only after the copy call returns.
    EscribirTextoFicheroSolicitud(textoEnviado, RutaPresentada(nombre), true);
    Presentacion p;
    p.expediente = expediente;
    p.fecha = QDateTime::currentDateTimeUtc();
    try {
        EscribirRegistro(nombre, p);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(
            QStringLiteral("No se ha podido guardar el número de expediente %1. %2").arg(expediente, e.mensaje()));
    }
}

void MarcarPdfHecho(const QString &nombre)
{
    // Without a record this raises rather than create one.
    std::optional<Presentacion> p = LeerPresentacion(nombre);
    if (!p)
        throw ErrorVelmoran(QStringLiteral("No se encuentra el registro del envío de %1.").arg(nombre));
    p->pdfHecho = true;
    EscribirRegistro(nombre, *p);
}

std::optional<PresentacionSemejante> PresentacionMismaEmpresa(const QByteArray &texto)
{
    // Computed outside the loop's try, so a text that is not an application raises to the caller
    // instead of being skipped.
    const auto [nif, tipo] = EmpresaYTipo(texto);
    if (nif.isEmpty())
        return std::nullopt;
    std::optional<PresentacionSemejante> ultima;
    const QDir carpeta(Carpeta(QStringLiteral("presentadas")));
    for (const QFileInfo &registro : carpeta.entryInfoList({QStringLiteral("*.expediente")}, QDir::Files)) {
        // For a set-aside record this is, for example, "a (expediente 7)", the same name its copy
        // was set aside under.
        const QString nombre = registro.completeBaseName();
        try {
            const std::optional<Presentacion> p = LeerPresentacion(nombre);
            if (!p || EmpresaYTipo(LeerTextoFicheroSolicitud(RutaPresentada(nombre))) != std::pair{nif, tipo})
                continue;
            // Only a strictly later date replaces the current one, so among equal dates the first
            // listed stays.
            if (!ultima || p->fecha > ultima->presentacion.fecha)
                ultima = PresentacionSemejante{nombre, *p};
        } catch (const ErrorVelmoran &) {
            continue; // a damaged record or copy tells nothing about the company
        }
    }
    return ultima;
}
