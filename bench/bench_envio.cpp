// Submission against the local service (velmoran-servicio on 127.0.0.1): the exchange of a fully
// filled application; the whole "Enviar datos" from the validated application to the final PDF
// written with the real converter; and how long "Cancelar" takes to close the connection dialog
// during a slow answer.
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "config/Configuracion.h"
#include "dialogs/TFSocket.h"
#include "document/FicheroSolicitud.h"
#include "draft/GenerarPDF.h"
#include "envio/EnvioSolicitud.h"
#include "formulario/CargaSinVentana.h"
#include "formulario/FormModel.h"
#include "formulario/InterfazUsuario.h"
#include "net/ThttpRTC.h"

#include "Humo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QString g_bin;
quint16 g_puerto = 0;
const QString kFixture = QStringLiteral(VELMORAN_SOURCE_DIR "/tests/data/solicitudes/obras.pol");

// The editor's side: the fixture is valid, stored as it is; the PDF is the real one.
class Editor : public InterfazEnvio {
public:
    bool Validar() override { return true; }
    // A new pending file each time, held by this editor alone.
    bool BloqueoVigente() override { return true; }
    QByteArray TextoVisto() override { return {}; }
    // Stores the fixture as it is, as the editor stores what it shows, and answers its text.
    QByteArray Guardar(const QString &ruta) override
    {
        const QByteArray texto = LeerTextoFicheroSolicitud(kFixture);
        EscribirTextoFicheroSolicitud(texto, ruta);
        return texto;
    }
    void Conectar(TfConexion &c) override
    {
        ThttpRTC cliente;
        EjecutarConexion(c, cliente);
    }
    void GenerarPdfFinal(const QString &solicitud, const QString &expediente, const QString &pdf) override
    {
        FormModel modelo;
        UsuarioAusente nadie;
        CargarSinVentana(modelo, solicitud, nadie);
        GenerarDocumentoPDF(modelo, g_bin + QStringLiteral("velmoran-conv"), pdf, ModoImpresion::Final, expediente);
    }
    void MostrarPagina(const QByteArray &) override { }
    void CerrarEditor() override { }
};

TfConexion Conexion(const QString &escenario)
{
    TfConexion c;
    c.Servidor = QStringLiteral("127.0.0.1");
    c.Puerto = QString::number(g_puerto);
    c.Ruta = QStringLiteral("/c/") + escenario;
    const Envio envio = PrepararEnvio(kFixture);
    c.Parametros = {QStringLiteral("versionform=02_10_2019"), QStringLiteral("versionproy=velmoran"),
                    QStringLiteral("url=http://127.0.0.1/c/"), QStringLiteral("hash=") + envio.digesto,
                    QStringLiteral("xml=") + QString::fromLatin1(envio.base64)};
    return c;
}

void BM_Intercambio(benchmark::State &estado)
{
    TfConexion plantilla = Conexion(QStringLiteral("normal"));
    for (auto _ : estado) {
        TfConexion c = plantilla;
        ThttpRTC cliente;
        EjecutarConexion(c, cliente);
        if (!c.RespuestaServidor)
            estado.SkipWithError(qPrintable(c.TextoError));
    }
}
BENCHMARK(BM_Intercambio)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EnviarHastaElPdf(benchmark::State &estado)
{
    QTemporaryDir raiz;
    PrepararCarpetaPrograma(raiz.path(), CarpetaInstalacion());
    const CarpetasTemporales carpetas(raiz.path(), CarpetaInstalacion());
    std::optional<TXMLConfType> conf = CargarConf(RutaConf(), true, false);
    TXMLServletType s = conf->Servlet();
    s.SetSsl(QStringLiteral("False"));
    s.SetServidor(QStringLiteral("127.0.0.1"));
    s.SetPuerto(QString::number(g_puerto));
    s.SetContexto(QStringLiteral("/c"));
    s.SetEnviar(QStringLiteral("/normal"));
    GuardarConf(*conf, RutaConf(), true, false);
    // Every submission is of the same company: "Sí" to sending it again, as the office would.
    const RespondedorMensajesTemporal callado(
        [](const QString &, int tipo) { return int(EsPregunta(tipo) ? kRespuestaSi : kRespuestaAceptar); });
    int n = 0;
    for (auto _ : estado) {
        Editor editor;
        const QString fichero = CarpetaPrograma() + QStringLiteral("pendientes/bench%1.pol").arg(++n);
        try {
            EnviarSolicitud(editor, fichero);
        } catch (const ErrorVelmoran &e) {
            estado.SkipWithError(qPrintable(e.mensaje()));
        }
        if (!QFile::exists(CarpetaPrograma() + QStringLiteral("enviados/bench%1.pdf").arg(n)))
            estado.SkipWithError("no se ha generado el PDF definitivo");
    }
}
BENCHMARK(BM_EnviarHastaElPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Veces(5));

// From the click on "Cancelar" to the dialog closed, while the service delays its answer 5 s.
void BM_CancelarCierra(benchmark::State &estado)
{
    for (auto _ : estado) {
        TfConexion c = Conexion(QStringLiteral("lento"));
        TFSocket dialogo(c);
        QElapsedTimer reloj;
        QTimer::singleShot(300, &dialogo, [&] {
            reloj.start();
            dialogo.BCancelar->click();
        });
        dialogo.exec();
        estado.SetIterationTime(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CancelarCierra)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Veces(5));

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    g_bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    EstablecerCarpetaInstalacion(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmoran"));
    QTemporaryDir registro;
    QProcess servicio;
    servicio.start(g_bin + QStringLiteral("velmoran-servicio"),
                   {QStringLiteral("--vigilar-entrada"), QStringLiteral("--registro"), registro.path(),
                    QStringLiteral("--demora-ms"), QStringLiteral("5000")});
    QByteArray salida;
    while (!salida.contains("listo\n") && servicio.waitForReadyRead(30000))
        salida += servicio.readAllStandardOutput();
    for (const QByteArray &linea : salida.split('\n'))
        if (linea.startsWith("servicio http://"))
            g_puerto = static_cast<quint16>(linea.mid(linea.lastIndexOf(':') + 1).toUInt());
    if (g_puerto == 0) {
        std::fprintf(stderr, "no arranca velmoran-servicio\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    servicio.closeWriteChannel();
    servicio.waitForFinished(5000);
    return 0;
}
