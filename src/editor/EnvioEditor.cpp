// The editor's "Enviar datos" and "Ensayar envío": the submission's flow (envio/) with this
// editor's windows: its validation, its save, the connection dialog, the final PDF made from the
// copy that was sent, and the answer page viewer.
#include "TFPrincipal.h"

#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "dialogs/TFRespuesta.h"
#include "dialogs/TFSocket.h"
#include "draft/GenerarPDF.h"
#include "draft/Imprime.h"
#include "envio/EnvioSolicitud.h"
#include "envio/RegistroPresentacion.h"
#include "envio/ServicioEnsayo.h"
#include "formulario/CargaSinVentana.h"
#include "validadores/Avisos.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// Adapts InterfazEnvio to this editor for EnviarSolicitud. It covers validation with the input
// block, saving the sent copy, the connection dialog, the final or rehearsal PDF and the answer
// page. A request to close is only recorded in cerrar, and Enviar acts on it after the run.
class EnvioDelEditor : public InterfazEnvio {
public:
    EnvioDelEditor(TFPrincipal &editor, const ServiciosEditor &servicios,
                   std::function<QByteArray(const QString &)> guardarCopia, bool ensayo)
        : m_editor(editor), m_servicios(servicios), m_guardarCopia(std::move(guardarCopia)), m_ensayo(ensayo)
    {
    }
    // Set by CerrarEditor during the run and read by Enviar once EnviarSolicitud has returned.
    bool cerrar = false;

    bool Validar() override
    {
        if (!m_editor.ValidarSolicitudEditor(false))
            return false;
        // From the save to the end the editor takes no input: what is sent and printed is what
        // was validated.
        m_bloqueo.emplace(m_editor);
        return true;
    }
    bool BloqueoVigente() override { return m_editor.BloqueoVigente(); }
    QByteArray TextoVisto() override { return m_editor.TextoVisto(); }
    QByteArray Guardar(const QString &ruta) override
    {
        QByteArray guardado;
        // The editor's own file goes through the normal save, and either a cancel or a save under
        // a new name stops the submission with an error. Any other path is written from the model
        // by m_guardarCopia.
        if (ruta == m_editor.FicheroSolicitud()) {
            if (m_editor.GuardarSolicitud(&guardado) == ResultadoGuardado::Cancelada)
                throw ErrorVelmoran(QStringLiteral("La solicitud no se ha guardado, así que no se ha enviado."));
            // The save renamed the file, so what would be sent is not the pending application that
            // was validated.
            if (m_editor.FicheroSolicitud() != ruta)
                throw ErrorVelmoran(QStringLiteral("Sus datos se han guardado como la solicitud nueva «%1» y no se han "
                                                   "enviado. Revísela y envíela desde allí.")
                                        .arg(QFileInfo(m_editor.FicheroSolicitud()).completeBaseName()));
        } else
            guardado = m_guardarCopia(ruta);
        return guardado;
    }
    void Conectar(TfConexion &conexion) override { MostrarConexion(conexion, &m_editor); }
    void GenerarPdfFinal(const QString &solicitud, const QString &expediente, const QString &pdf) override
    {
        // An unset service or an empty path both stop the PDF with an error before anything is
        // loaded.
        const QString conversor = m_servicios.rutaConversor ? m_servicios.rutaConversor() : QString();
        if (conversor.isEmpty())
            throw ErrorVelmoran(QStringLiteral("No se ha indicado el programa que genera los PDF (Configuración, "
                                               "Rutas)."));
        // The PDF is built from the file that was sent, loaded into a fresh model, not from the
        // editor's live model.
        FormModel modelo;
        {
            // Notices are silenced and no user is asked while loading; both guards end with this
            // block.
            const MostrarAvisosTemporal silencio(false);
            UsuarioAusente nadie; // its notices were seen when it was edited
            CargarSinVentana(modelo, solicitud, nadie);
        }
        {
            // Only the show and hide wait services are given, so the wait indicator lasts exactly
            // the generation.
            const ServiciosImpresion espera{{}, {}, m_servicios.mostrarEspera, m_servicios.ocultarEspera, {}, {}};
            const EsperaGeneracion enPantalla(espera);
            // The time of acceptance is the record's (now for a rehearsal, which keeps none).
            QDateTime aceptada;
            // Only a real submission reads its record, and only a record with the same expediente
            // gives its date; otherwise aceptada stays null.
            if (!m_ensayo)
                if (const auto p = LeerPresentacion(NombreEnvio(solicitud)); p && p->expediente == expediente)
                    aceptada = p->fecha;
            GenerarDocumentoPDF(modelo, conversor, pdf, m_ensayo ? ModoImpresion::Ensayo : ModoImpresion::Final,
                                expediente, aceptada);
        }
        const QString visor = m_servicios.rutaVisor ? m_servicios.rutaVisor() : QString();
        // An empty path or "0" means no viewer. A viewer that fails is only a warning, because the
        // PDF is already written.
        if (!visor.isEmpty() && visor != QLatin1String("0") && !AbrirEnVisor(visor, pdf))
            MostrarMensaje(QStringLiteral("No se ha podido abrir el visor de PDF. El documento está en %1.")
                               .arg(QDir::toNativeSeparators(pdf)),
                           kMensajeAdvertencia);
    }
    void MostrarPagina(const QByteArray &pagina) override
    {
        // Modal: the run waits here until the user closes the answer page.
        TFRespuesta vista(pagina, &m_editor);
        vista.exec();
    }
    void CerrarEditor() override { cerrar = true; }

private:
    TFPrincipal &m_editor;
    const ServiciosEditor &m_servicios;
    std::function<QByteArray(const QString &)> m_guardarCopia;
    std::optional<TFPrincipal::EntradaBloqueada> m_bloqueo;
    bool m_ensayo;
};

} // namespace

void TFPrincipal::TBEnviarDatosClick()
{
    EjecutarComando([this] { EnviarSolicitudEditor(); });
}

void TFPrincipal::EnsayarEnvioClick()
{
    const QStringList respuestas
        = {QStringLiteral("Aceptada, con un número de expediente de ensayo"),
           QStringLiteral("Rechazada, con un mensaje del servicio"), QStringLiteral("Una página de respuesta")};
    bool elegida = false;
    const QString respuesta = QInputDialog::getItem(
        this, QStringLiteral("Ensayar envío"),
        QStringLiteral("La solicitud se enviará al servicio de ensayo del programa, no a la administración.\n"
                       "¿Qué respuesta desea ensayar?"),
        respuestas, 0, false, &elegida);
    if (!elegida)
        return;
    // The position in the list is cast to ServicioEnsayo::Respuesta in EnsayarEnvio, so the order
    // of respuestas has to follow that enum.
    const int indice = static_cast<int>(respuestas.indexOf(respuesta));
    EjecutarComando([this, indice] { EnsayarEnvio(indice); });
}

void TFPrincipal::EnviarSolicitudEditor() { Enviar(std::nullopt); }

void TFPrincipal::EnsayarEnvio(int respuesta)
{
    // The service lives until this function returns, so it stays running through the whole of
    // Enviar. Its port and the path of the chosen answer form the destination that makes Enviar a
    // rehearsal.
    ServicioEnsayo servicio(m_servicios.programaEnsayo);
    servicio.Arrancar();
    DestinoEnsayo destino;
    destino.puerto = QString::number(servicio.Puerto());
    destino.ruta = ServicioEnsayo::Ruta(static_cast<ServicioEnsayo::Respuesta>(respuesta));
    Enviar(destino);
}

void TFPrincipal::Enviar(const std::optional<DestinoEnsayo> &ensayo)
{
    // The copy saver writes the model straight to the given path with GuardarDesdeModelo and
    // returns the bytes written.
    EnvioDelEditor ui(
        *this, m_servicios,
        [this](const QString &ruta) {
            QByteArray guardado;
            GuardarDesdeModelo(*m_archivo, m_modelo, ruta, {}, &guardado);
            return guardado;
        },
        ensayo.has_value());
    {
        // The guard is scoped so it has ended before any close is requested.
        const GeneracionEnCurso enCurso; // one run at a time; the editor cannot close meanwhile
        EnviarSolicitud(ui, m_fichero, ensayo);
    }
    // Closing only after the guard is released keeps the close from running during a generation.
    if (ui.cerrar)
        CerrarTrasEnviar();
}

void TFPrincipal::CerrarTrasEnviar()
{
    // The application now lives in presentadas/: nothing is saved back to the pending file.
    m_descartarAlCerrar = true;
    // The autosave is discarded too, so nothing is written back for this application.
    if (m_autoguardado)
        m_autoguardado->Descartar();
    // Inside an MDI area the sub-window is closed, otherwise the editor itself. The close is
    // queued to the event loop, so it runs after the current command has returned.
    QWidget *ventana = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    QTimer::singleShot(0, ventana, &QWidget::close);
}
