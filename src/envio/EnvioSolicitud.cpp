#include "envio/EnvioSolicitud.h"

#include "common/Bloqueo.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "draft/GenerarPDF.h"
#include "draft/ObtenerXMLTFORMS.h"
#include "envio/RegistroPresentacion.h"
#include "envio/RespuestaServicio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace {

QString Fecha(const QDateTime &fecha)
{
    return fecha.isValid() ? QLocale(QLocale::Spanish).toString(fecha.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm"))
                           : QStringLiteral("fecha desconocida");
}

// "con el número de expediente N" as a message says it; any number the service gave.
QString ConNumero(const QString &expediente)
{
    return expediente.isEmpty() ? QStringLiteral("sin número de expediente")
                                : QStringLiteral("con el número de expediente ") + ExpedienteLegible(expediente);
}

// What the user is told when the number cannot be drawn as the PDF's barcode; empty when it can.
QString AvisoSinCodigoBarras(const QString &expediente)
{
    if (CodigoExpedienteDibujable(expediente))
        return {};
    return expediente.isEmpty()
        ? QStringLiteral("\nEl servicio no ha dado número de expediente: el PDF definitivo no lleva código de barras. "
                         "Consulte el número con la administración.")
        : QStringLiteral("\nEl número de expediente no se puede representar como código de barras (%1); el PDF "
                         "definitivo lo lleva escrito como texto.")
              .arg(MotivoCodigoNoDibujable(expediente));
}

// Makes the final PDF from the record until it is made or the user gives up. Answers whether it
// was made; the record then says so.
bool PdfDesdeRegistro(InterfazEnvio &ui, const QString &nombre, const Presentacion &p)
{
    for (;;) {
        try {
            QFile::remove(RutaPdfFinal(nombre)); // only this run's PDF may count as made
            ui.GenerarPdfFinal(RutaPresentada(nombre), p.expediente, RutaPdfFinal(nombre));
            if (!QFileInfo::exists(RutaPdfFinal(nombre)))
                throw ErrorVelmoran(QStringLiteral("El PDF definitivo no se ha creado."));
            MarcarPdfHecho(nombre);
            return true;
        } catch (const ErrorVelmoran &e) {
            const QString pregunta
                = QStringLiteral("La solicitud ha quedado presentada %1, pero no se ha podido generar su PDF "
                                 "definitivo:\n%2\n\n¿Desea intentarlo de nuevo?")
                      .arg(ConNumero(p.expediente), e.mensaje());
            if (MostrarMensaje(pregunta, kMensajeConfirmacionSi) != kRespuestaSi) {
                MostrarMensaje(QStringLiteral("La solicitud no se volverá a enviar. Cuando pulse «Enviar datos» en "
                                              "ella, se le ofrecerá generar su PDF definitivo (presentada %1).")
                                   .arg(ConNumero(p.expediente)),
                               kMensajeInformacion);
                return false;
            }
        }
    }
}

void Completar(InterfazEnvio &ui, const QString &fichero, const QString &nombre, const Presentacion &p)
{
    if (!PdfDesdeRegistro(ui, nombre, p))
        return;
    QFile pendiente(fichero);
    if (pendiente.exists() && !pendiente.remove())
        MostrarMensaje(QStringLiteral("La solicitud se ha presentado, pero no se ha podido quitar de la carpeta de "
                                      "pendientes (%1). Bórrela a mano para no enviarla de nuevo.")
                           .arg(QDir::toNativeSeparators(fichero)),
                       kMensajeAdvertencia);
    MostrarMensaje(QStringLiteral("La solicitud se ha presentado %1.\nEl PDF definitivo está en %2.%3")
                       .arg(ConNumero(p.expediente), QDir::toNativeSeparators(RutaPdfFinal(nombre)),
                            AvisoSinCodigoBarras(p.expediente)),
                   kMensajeInformacion);
    ui.CerrarEditor();
}

// Whether the record of `nombre` is this application's: the pending file is no longer what the
// editor saw (it was sent and removed, or written, meanwhile), or the copy sent is what it holds.
bool RegistroDeEstaSolicitud(InterfazEnvio &ui, const QString &fichero, const QString &nombre)
{
    const QByteArray visto = ui.TextoVisto();
    const bool existe = QFileInfo::exists(fichero);
    if (existe == visto.isEmpty())
        return true;
    if (existe) {
        try {
            if (LeerTextoFicheroSolicitud(fichero) != visto)
                return true;
        } catch (const ErrorVelmoran &) {
            return true; // unreadable now: not what the editor saw
        }
    }
    try {
        return !visto.isEmpty() && LeerTextoFicheroSolicitud(RutaPresentada(nombre)) == visto;
    } catch (const ErrorVelmoran &) {
        return false; // no copy: only the record's number is left, of an earlier application
    }
}

// Takes the marker of a submission of `nombre`; raises ErrorVelmoran when another instance holds it.
void TomarMarcaEnvio(Bloqueo &marca, const QString &nombre)
{
    QDir().mkpath(QFileInfo(marca.Ruta()).absolutePath());
    Bloqueo::Intento intento = marca.Tomar();
    if (intento.resultado == Bloqueo::Resultado::Abandonado)
        intento = marca.TomarAbandonado(intento.titular); // a send that stopped halfway: the record tells
    if (intento.resultado != Bloqueo::Resultado::Tomado)
        throw ErrorVelmoran(QStringLiteral("La solicitud «%1» se está enviando en este momento (%2). No se enviará "
                                           "dos veces.")
                                .arg(nombre, QuienTieneBloqueo(intento.titular)));
}

// When a submission of the same company and kind was accepted under another file, asks whether
// to send this one too (No preselected). Answers whether to go on.
bool ConfirmarOtraDeLaEmpresa(const QByteArray &texto)
{
    const std::optional<PresentacionSemejante> otra = PresentacionMismaEmpresa(texto);
    if (!otra)
        return true;
    const QString pregunta
        = QStringLiteral("Ya se presentó una solicitud con el mismo NIF/CIF y del mismo tipo: «%1», el %2 %3.\n"
                         "¿Desea enviar también esta? La administración recibirá dos solicitudes de la empresa.")
              .arg(otra->nombre, Fecha(otra->presentacion.fecha), ConNumero(otra->presentacion.expediente));
    return MostrarMensaje(pregunta, kMensajeConfirmacion) == kRespuestaSi;
}

} // namespace

QString RutaMarcaEnvio(const QString &nombre)
{
    return CarpetaPrograma() + QStringLiteral("enviando/") + nombre + QStringLiteral(".bloqueo");
}

QString NombreEnvio(const QString &fichero) { return NombreSolicitud(fichero); }

QString RutaPdfEnsayo(const QString &nombre)
{
    return RutaPDFDeNombre(nombre + QStringLiteral(" (ensayo)"), ModoImpresion::Borrador);
}

void EnviarSolicitud(InterfazEnvio &ui, const QString &fichero, const std::optional<DestinoEnsayo> &ensayo)
{
    if (!ui.Validar())
        return;
    const QString nombre = NombreEnvio(fichero);
    if (!ui.BloqueoVigente())
        throw ErrorVelmoran(QStringLiteral("No se puede enviar la solicitud «%1»: está abierta solo para consultarla, "
                                           "u otra persona ha pasado a tenerla abierta.")
                                .arg(nombre));
    Bloqueo marca(RutaMarcaEnvio(nombre));
    if (!ensayo)
        TomarMarcaEnvio(marca, nombre); // held to the end of the command

    if (!ensayo) {
        // Accepted earlier but without its PDF: the PDF is made from the record, nothing is sent.
        const std::optional<Presentacion> anterior = LeerPresentacion(nombre);
        if (anterior && !anterior->pdfHecho && QFileInfo::exists(fichero)) {
            const QString pregunta = QStringLiteral("Esta solicitud ya se presentó el %1 %2, pero su PDF definitivo no "
                                                    "llegó a generarse.\n¿Desea generarlo ahora? La solicitud no se "
                                                    "volverá a enviar.")
                                         .arg(Fecha(anterior->fecha), ConNumero(anterior->expediente));
            if (MostrarMensaje(pregunta, kMensajeConfirmacionSi) == kRespuestaSi)
                Completar(ui, fichero, nombre, *anterior);
            return;
        }
        if (anterior && RegistroDeEstaSolicitud(ui, fichero, nombre))
            throw ErrorVelmoran(QStringLiteral("La solicitud «%1» ya se presentó el %2 %3. No se volverá a enviar.")
                                    .arg(nombre, Fecha(anterior->fecha), ConNumero(anterior->expediente)));
    }

    // A rehearsal leaves the pending file alone: its copy goes to a private temporary folder,
    // deleted on every way out.
    std::optional<QTemporaryDir> privada;
    QString almacenada = fichero;
    if (ensayo) {
        privada.emplace(QDir::tempPath() + QStringLiteral("/velmoran-ensayo-XXXXXX"));
        if (!privada->isValid())
            throw ErrorVelmoran(QStringLiteral("No se puede crear una carpeta temporal para el ensayo."));
        QFile::setPermissions(privada->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        almacenada = privada->filePath(QFileInfo(fichero).fileName());
    }
    // A failed save stops here: the older stored file is never sent. What was written is what
    // goes out and what the record keeps; the file is not read back.
    const QByteArray textoEnviado = ui.Guardar(almacenada);
    if (!ensayo && !ConfirmarOtraDeLaEmpresa(textoEnviado))
        return;
    const Envio envio = PrepararEnvio(textoEnviado, almacenada);

    QString error;
    const std::optional<TXMLConfType> conf = CargarConf(RutaConf(), true, false, &error);
    if (!conf)
        throw ErrorVelmoran(QStringLiteral("No se ha podido leer la configuración del programa: %1").arg(error));
    TfConexion conexion = ConexionDesdeConfiguracion(*conf, envio);
    if (ensayo) {
        conexion.Servidor = ensayo->servidor;
        conexion.Puerto = ensayo->puerto;
        conexion.Ruta = ensayo->ruta;
        conexion.SSL = false;
        conexion.ProxyServidor.clear();
        conexion.ProxyUsuario.clear();
        conexion.ProxyClave.clear();
    }

    // What an earlier submission under this name left is set aside now, so that this one's
    // record can be written the moment it is accepted.
    if (!ensayo)
        ApartarPresentacionAnterior(nombre);

    ui.Conectar(conexion);
    if (!conexion.RespuestaServidor) {
        MostrarMensaje(conexion.TextoError.isEmpty() ? QStringLiteral("No se ha podido enviar la solicitud.")
                                                     : conexion.TextoError,
                       kMensajeError);
        return;
    }

    const RespuestaServicio respuesta = InterpretarRespuesta(*conexion.RespuestaServidor);
    switch (respuesta.tipo) {
    case TipoRespuesta::Rehusada: MostrarMensaje(respuesta.mensaje, kMensajeInformacion); return;
    case TipoRespuesta::Pagina: ui.MostrarPagina(respuesta.pagina); return;
    case TipoRespuesta::Aceptada: break;
    }

    if (ensayo) {
        const QString pdf = RutaPdfEnsayo(nombre);
        QFile::remove(pdf);
        ui.GenerarPdfFinal(almacenada, respuesta.expediente, pdf);
        MostrarMensaje(QStringLiteral("Ensayo completado: el servicio de ensayo ha aceptado la solicitud %1. La "
                                      "solicitud NO se ha presentado.\nEl PDF de ensayo está en %2.%3")
                           .arg(ConNumero(respuesta.expediente), QDir::toNativeSeparators(pdf),
                                AvisoSinCodigoBarras(respuesta.expediente)),
                       kMensajeInformacion);
        return;
    }

    // Recorded at once, whatever the number: from here on the application is never sent again.
    try {
        RegistrarPresentacion(nombre, textoEnviado, respuesta.expediente);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("El servicio ha aceptado la solicitud %1, pero no se ha podido guardar su "
                                           "registro. Anote el número y no vuelva a enviarla.\n%2")
                                .arg(ConNumero(respuesta.expediente), e.mensaje()));
    }
    Completar(ui, fichero, nombre, *LeerPresentacion(nombre));
}
