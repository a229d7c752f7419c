// velmoran-cli sesion FICHERO.pol: one clerk's editor without windows, driven line by line from
// the standard input, so that tests can run two instances of the program on one data root. It
// opens, saves, closes and sends through the same functions as the editor window: the file's
// lock (formulario/AccesoSolicitud.h), the save over what it saw (GuardarSobreLoVisto) and the
// submission (envio/EnvioSolicitud.h). Not listed in the usage: it is a tool of the tests.
//
// Orders (one per line) and the last line each one answers:
//   abrir [consultar|no]          abierta | solo lectura | no abierta    (whether to open read-only)
//   poner CAMPO VALOR             hecho
//   guardar [nueva|sobrescribir|cancelar]   sin cambios | guardada FICHERO | cancelada
//   cerrar [...as guardar]        as guardar, closing (asks whether to save; answered Yes)
//   enviar [pausa]                fin; with pausa it writes "conectando" before the exchange and
//                                 waits for a line "seguir"
//   copia                         copia escrita (the recovery copy written now, as the pause in
//                                 typing would; kept from abrir on, as the editor keeps it)
//   descartar                     descartada (closed without saving: the recovery copy goes)
//   ver CAMPO                     the field's value
//   arrancar [intro|si|no]        arrancada N: the start-up offer of recovery copies, answering
//                                 each question with its preselected button (intro), Yes or No;
//                                 a copy recovered opens in this session (one per session)
//   salir                         the lock is released and the program ends
// Every message the program shows is written as "mensaje: TEXT" (line breaks as blanks); a
// failure as "error: TEXT". Exit status 0, or 2 for wrong arguments.
#include "Verbos.h"

#include "common/Bloqueo.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "config/RutasProgramas.h"
#include "draft/GenerarPDF.h"
#include "envio/EnvioSolicitud.h"
#include "envio/RegistroPresentacion.h"
#include "formulario/AccesoSolicitud.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Autoguardado.h"
#include "formulario/CargaSinVentana.h"
#include "formulario/FormModel.h"
#include "formulario/InterfazUsuario.h"
#include "formulario/Recuperacion.h"
#include "net/ThttpRTC.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void Escribir(const QString &linea)
{
    QString una = linea;
    una.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stdout, "%s\n", una.toUtf8().constData());
    std::fflush(stdout);
}

QString LeerLinea()
{
    static QTextStream entrada(stdin);
    return entrada.readLine();
}

class Silencio : public InterfazUsuario {
public:
    void Informar(const QString &texto) override { Escribir(QStringLiteral("mensaje: ") + texto); }
    bool Confirmar(const QString &) override { return false; }
    void PedirFoco(const QString &) override { }
};

DecidirConflicto Decision(const QString &orden)
{
    return [orden](ConflictoGuardado, const QString &, const QString &) {
        if (orden == QLatin1String("nueva"))
            return DecisionConflicto::GuardarComoNueva;
        if (orden == QLatin1String("sobrescribir"))
            return DecisionConflicto::Sobrescribir;
        return DecisionConflicto::Cancelar;
    };
}

struct Sesion {
    QString fichero;
    FormModel modelo;
    ArchivoSolicitudPol archivo;
    QByteArray visto;
    std::unique_ptr<Bloqueo> bloqueo;
    std::unique_ptr<Autoguardado> autoguardado;

    // Opens `fichero` with its lock (or read-only), from the file or from a recovered text.
    bool Abrir(const QByteArray *recuperado)
    {
        std::optional<AccesoSolicitud> acceso = AccederSolicitud(fichero);
        if (!acceso)
            return false;
        bloqueo = std::move(acceso->bloqueo);
        if (bloqueo)
            Refrescos().Anadir(bloqueo->Ruta());
        else if (recuperado)
            throw ErrorVelmoran(QStringLiteral("Otra persona tiene abierta la solicitud."));
        visto = QFileInfo::exists(fichero) ? TextoVistoDe(archivo, fichero) : QByteArray();
        if (recuperado) {
            archivo.Llenar(modelo, *recuperado);
        } else {
            Silencio nadie;
            CargarSinVentana(modelo, fichero, nadie);
        }
        if (bloqueo) {
            autoguardado = std::make_unique<Autoguardado>(
                modelo, [this]() -> ArchivoSolicitud & { return archivo; }, fichero, visto);
            if (recuperado)
                autoguardado->GuardarAhora();
        }
        return true;
    }

    ResultadoGuardado Guardar(const QString &conflicto, bool cerrando)
    {
        if (!bloqueo)
            throw ErrorVelmoran(
                QStringLiteral("La solicitud está abierta solo para consultarla: no se puede guardar."));
        std::function<bool(const QString &)> confirmar;
        if (cerrando)
            confirmar = [](const QString &pregunta) {
                Escribir(QStringLiteral("mensaje: ") + pregunta);
                return true;
            };
        const QString antes = fichero;
        const ResultadoGuardado r
            = GuardarSobreLoVisto(archivo, modelo, fichero, visto, confirmar, Decision(conflicto));
        if (autoguardado && r != ResultadoGuardado::Cancelada) {
            if (r == ResultadoGuardado::Descartada)
                autoguardado->Descartar();
            else
                autoguardado->Guardado(visto);
            if (fichero != antes)
                autoguardado = std::make_unique<Autoguardado>(
                    modelo, [this]() -> ArchivoSolicitud & { return archivo; }, fichero, visto);
        }
        return r;
    }
};

class EnvioSesion : public InterfazEnvio {
public:
    EnvioSesion(Sesion &sesion, bool pausa) : m_sesion(sesion), m_pausa(pausa) { }
    bool Validar() override { return true; }
    bool BloqueoVigente() override { return m_sesion.bloqueo && m_sesion.bloqueo->Vigente(); }
    QByteArray TextoVisto() override { return m_sesion.visto; }
    QByteArray Guardar(const QString &ruta) override
    {
        if (ruta != m_sesion.fichero)
            throw ErrorVelmoran(QStringLiteral("Esta sesión no envía copias."));
        if (m_sesion.Guardar(QStringLiteral("cancelar"), false) == ResultadoGuardado::Cancelada)
            throw ErrorVelmoran(QStringLiteral("La solicitud no se ha guardado, así que no se ha enviado."));
        return m_sesion.visto;
    }
    void Conectar(TfConexion &conexion) override
    {
        if (m_pausa) {
            Escribir(QStringLiteral("conectando"));
            while (LeerLinea() != QLatin1String("seguir")) {
            }
        }
        ThttpRTC cliente;
        EjecutarConexion(conexion, cliente);
    }
    void GenerarPdfFinal(const QString &solicitud, const QString &expediente, const QString &pdf) override
    {
        FormModel modelo;
        Silencio nadie;
        CargarSinVentana(modelo, solicitud, nadie);
        const QString conversor
            = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kProgramaConversor);
        QDateTime aceptada;
        if (const auto p = LeerPresentacion(NombreEnvio(solicitud)); p && p->expediente == expediente)
            aceptada = p->fecha;
        GenerarDocumentoPDF(modelo, conversor, pdf, ModoImpresion::Final, expediente, aceptada);
    }
    void MostrarPagina(const QByteArray &) override { Escribir(QStringLiteral("mensaje: página de respuesta")); }
    void CerrarEditor() override { }

private:
    Sesion &m_sesion;
    bool m_pausa;
};

QString TextoResultado(ResultadoGuardado r, const Sesion &s)
{
    switch (r) {
    case ResultadoGuardado::SinCambios: return QStringLiteral("sin cambios");
    case ResultadoGuardado::Guardada: return QStringLiteral("guardada ") + QFileInfo(s.fichero).fileName();
    case ResultadoGuardado::Descartada: return QStringLiteral("descartada");
    case ResultadoGuardado::Cancelada: return QStringLiteral("cancelada");
    }
    return {};
}

} // namespace

int VerboSesion(const QStringList &argumentos)
{
    if (argumentos.size() != 1) {
        std::fputs("Uso: velmoran-cli sesion FICHERO.pol\n", stderr);
        return 2;
    }
    EstablecerCarpetaPrograma(RaizDatosPorDefecto());
    Sesion sesion;
    sesion.fichero = QFileInfo(argumentos[0]).absoluteFilePath();
    // How questions are answered: consultar or si (Yes), no (No), intro (the preselected button).
    QString respuestaLectura = QStringLiteral("consultar");
    const RespondedorMensajesTemporal respondedor([&respuestaLectura](const QString &texto, int tipo) {
        Escribir(QStringLiteral("mensaje: ") + texto);
        if (!EsPregunta(tipo))
            return int(kRespuestaAceptar);
        if (respuestaLectura == QLatin1String("intro"))
            return tipo == kMensajeConfirmacionSi ? int(kRespuestaSi) : int(kRespuestaNo);
        return respuestaLectura == QLatin1String("no") ? int(kRespuestaNo) : int(kRespuestaSi);
    });
    for (;;) {
        const QString linea = LeerLinea();
        if (linea.isNull())
            return 0;
        const QStringList partes = linea.split(QLatin1Char(' '));
        const QString orden = partes.value(0);
        const QString opcion = partes.value(1);
        try {
            if (orden == QLatin1String("salir")) {
                Escribir(QStringLiteral("fin"));
                return 0;
            } else if (orden == QLatin1String("abrir")) {
                respuestaLectura = opcion.isEmpty() ? QStringLiteral("consultar") : opcion;
                if (!sesion.Abrir(nullptr))
                    Escribir(QStringLiteral("no abierta"));
                else
                    Escribir(sesion.bloqueo ? QStringLiteral("abierta") : QStringLiteral("solo lectura"));
            } else if (orden == QLatin1String("poner")) {
                sesion.modelo.EstablecerTexto(opcion, linea.section(QLatin1Char(' '), 2));
                Escribir(QStringLiteral("hecho"));
            } else if (orden == QLatin1String("guardar") || orden == QLatin1String("cerrar")) {
                Escribir(TextoResultado(sesion.Guardar(opcion, orden == QLatin1String("cerrar")), sesion));
            } else if (orden == QLatin1String("ver")) {
                Escribir(sesion.modelo.Texto(opcion));
            } else if (orden == QLatin1String("copia") && sesion.autoguardado) {
                sesion.autoguardado->GuardarAhora();
                Escribir(QStringLiteral("copia escrita"));
            } else if (orden == QLatin1String("descartar") && sesion.autoguardado) {
                sesion.autoguardado->Descartar();
                sesion.autoguardado.reset();
                Refrescos().Quitar(sesion.bloqueo->Ruta());
                sesion.bloqueo.reset();
                Escribir(QStringLiteral("descartada"));
            } else if (orden == QLatin1String("arrancar")) {
                respuestaLectura = opcion.isEmpty() ? QStringLiteral("intro") : opcion;
                const QStringList recuperadas
                    = OfrecerCopiasAbandonadas(sesion.archivo, [&sesion](const CopiaRecuperacion &copia) {
                          if (copia.fichero != sesion.fichero || sesion.bloqueo)
                              throw ErrorVelmoran(QStringLiteral("Esta sesión no recupera esa solicitud."));
                          if (!sesion.Abrir(&copia.texto))
                              throw ErrorVelmoran(QStringLiteral("No se ha abierto."));
                      });
                Escribir(QStringLiteral("arrancada %1").arg(recuperadas.size()));
            } else if (orden == QLatin1String("enviar")) {
                EnvioSesion envio(sesion, opcion == QLatin1String("pausa"));
                EnviarSolicitud(envio, sesion.fichero);
                Escribir(QStringLiteral("fin"));
            } else {
                Escribir(QStringLiteral("error: orden desconocida"));
            }
        } catch (const ErrorVelmoran &e) {
            Escribir(QStringLiteral("error: ") + e.mensaje());
        }
    }
}
