/*
 * Open and save go through TXMLSolicitudType. Open reads the file and hands it to Llenar, which
 * maps it into the model only when soli has children. Save serialises a new document built from
 * the model and compares it with the file's content, decrypting that first when it is not plain,
 * before encrypting and writing. Load and write errors are raised again with the file path, in
 * native separators, in front.
 */
#include "SolicitudEnModelo.h"

#include "FicheroSolicitud.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/TCrypto.h"

#include <QDir>

namespace {

bool Llenar(FormModel &modelo, const TXMLSolicitudType &solicitud, ReglasCarga *reglas)
{
    // An empty soli means nothing typed yet; returning here, before SolicitudAFormulario, leaves
    // the model untouched.
    if (solicitud.Get_soli().Nodo().NumHijos() == 0)
        return false;
    SolicitudAFormulario(solicitud, modelo, reglas);
    return true;
}

TXMLSolicitudType Generar(const FormModel &modelo)
{
    TXMLSolicitudType nueva = NuevaSolicitud();
    FormularioASolicitud(modelo, nueva);
    return nueva;
}

} // namespace

bool AbrirSolicitudEnModelo(FormModel &modelo, const QString &fichero, ReglasCarga *reglas)
{
    // Read outside the try, so a read error reaches the caller with its own message and only
    // loading errors get the "No se puede abrir" prefix.
    const TXMLSolicitudType solicitud = LeerFicheroSolicitudOError(fichero);
    try {
        return Llenar(modelo, solicitud, reglas);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se puede abrir la solicitud %1. %2").arg(QDir::toNativeSeparators(fichero), e.mensaje()));
    }
}

ResultadoGuardado GuardarSolicitudDesdeModelo(const FormModel &modelo, const QString &fichero,
                                              const std::function<bool(const QString &)> &confirmar)
{
    const QByteArray nuevo = GenerarTextoSolicitud(modelo);
    // The stored text as written by this program is compared byte for byte; any other text (a
    // plain file, another writer's layout) through its document's root text.
    bool igual = false;
    try {
        QByteArray guardado = LeerArchivo(fichero);
        if (!EsSolicitudEnClaro(guardado)) {
            TCrypto crypto;
            guardado = crypto.Descifrar(guardado);
        }
        // Byte equality is tried first because it needs no parsing; otherwise the stored text is
        // parsed and re-serialised, so a different layout of the same tree counts as equal. A
        // parse error lands in the catch below.
        igual = guardado == nuevo || LeerSolicitud(guardado).XMLFichero() == nuevo;
    } catch (const ErrorVelmoran &) {
        igual = false;  // missing or unreadable: the content counts as changed
    }
    if (igual)
        return ResultadoGuardado::SinCambios;
    // Without confirmar, an explicit save, a change is written with no question.
    if (confirmar && !confirmar(QString::fromUtf8(kPreguntaGuardar)))
        return ResultadoGuardado::Descartada;
    EscribirTextoSolicitud(fichero, nuevo);
    return ResultadoGuardado::Guardada;
}

std::optional<QByteArray> LeerTextoSolicitud(const QString &fichero)
{
    const std::optional<TXMLSolicitudType> guardada = LeerFicheroSolicitud(fichero);
    if (!guardada)
        return std::nullopt;
    // Re-serialised, so the text compares with what GenerarTextoSolicitud gives.
    return guardada->XMLFichero();
}

bool LlenarModeloDesdeTexto(FormModel &modelo, const QByteArray &texto, ReglasCarga *reglas)
{
    return Llenar(modelo, LeerSolicitud(texto), reglas);
}

QByteArray GenerarTextoSolicitud(const FormModel &modelo)
{
    return Generar(modelo).XMLFichero();
}

void EscribirTextoSolicitud(const QString &fichero, const QByteArray &texto)
{
    try {
        // Both encryption and writing sit inside the try, so an ErrorVelmoran from either gets the
        // file name prefixed.
        TCrypto crypto;
        GuardarArchivo(fichero, crypto.Cifrar(texto));
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se ha podido guardar la solicitud %1. %2").arg(QDir::toNativeSeparators(fichero), e.mensaje()));
    }
}
