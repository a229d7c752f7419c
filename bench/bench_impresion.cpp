// The draft PDF: building the print document of an application at every limit (1,008
// experience rows, 1,000 rows in each annex), and "Generar Borrador" from the model to the PDF
// written, with the real converter runtime, for that application and for a typical fixture.
// The counter congelacion_ms is the longest the event loop went without turning during a run
// (the wait bar's animation runs on it). The BM_Conversor benchmarks time the converter
// runtime's three runs on the works fixture's draft pages one by one.
#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/EjecutarYEsperar.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "draft/DocumentoImpresion.h"
#include "draft/GenerarPDF.h"
#include "draft/ObtenerXMLTFORMS.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Experiencia.h"
#include "formulario/FormModel.h"
#include "hojas/AnexosModelo.h"

#include "Humo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

QString g_conversor;

std::unique_ptr<FormModel> Fixture(const char *nombre)
{
    auto m = std::make_unique<FormModel>();
    ArchivoSolicitudPol archivo;
    AbrirEnModelo(archivo, *m, QStringLiteral(VELMORAN_SOURCE_DIR "/tests/data/solicitudes/") + QLatin1String(nombre));
    return m;
}

QList<QStringList> Filas(int columnas, int n, const QString &prefijo)
{
    QList<QStringList> filas;
    for (int f = 0; f < n; ++f) {
        QStringList fila;
        for (int c = 0; c < columnas; ++c)
            fila << QStringLiteral("%1 %2-%3 & <x>").arg(prefijo).arg(f).arg(c);
        filas << fila;
    }
    return filas;
}

// Experience rows over the fixture's six pairs, with amounts the experience check reads and
// texts that need escaping.
QList<QStringList> Experiencia(int n)
{
    static const char *const pares[] = {"A-1", "B-2", "C-3", "E-1", "G-4", "K-6"};
    QList<QStringList> filas;
    for (int f = 0; f < n; ++f) {
        const QString par = QString::fromLatin1(pares[f % 6]);
        QStringList fila{QString::number(f),
                         par.left(1),
                         par.mid(2),
                         QStringLiteral("Obra %1 & <x>").arg(f),
                         QStringLiteral("Entidad \"%1\"").arg(f),
                         QString::number(300000 + f),
                         QStringLiteral("24"),
                         QString::number(150000 + f)};
        for (int k = 0; k < 5; ++k)
            fila << QString::number(1000 + (f * 7919 + k * 104729) % 90000);
        filas << fila;
    }
    return filas;
}

// The works fixture with every table at its limit.
std::unique_ptr<FormModel> AlLimite()
{
    auto m = Fixture("obras.pol");
    m->EstablecerCeldas(QStringLiteral("Sexperiencia"), Experiencia(1008));
    EstablecerFilasAnexo(*m, Anexo::Personal, Filas(11, 1000, "P"));
    EstablecerFilasAnexo(*m, Anexo::Asistencia, Filas(4, 1000, "A"));
    EstablecerFilasAnexo(*m, Anexo::Maquinaria, Filas(10, 1000, "M"));
    return m;
}

void BM_DocumentoImpresion_AlLimite(benchmark::State &estado)
{
    const auto m = AlLimite();
    const PlantillasImpresion plantillas = LeerPlantillasImpresion(CarpetaInstalacion(), QStringLiteral("O"));
    for (auto _ : estado) {
        const TXMLTFORMS d = ObtenerXMLTFORMS(*m, plantillas, ModoImpresion::Borrador);
        benchmark::DoNotOptimize(d.NumDocumentos());
    }
}
BENCHMARK(BM_DocumentoImpresion_AlLimite)->Unit(benchmark::kMillisecond);

// Longest gap between two turns of the event loop while `trabajo` runs.
qint64 Congelacion(const std::function<void()> &trabajo)
{
    QElapsedTimer reloj;
    qint64 ultimo = 0, maximo = 0;
    QTimer latido;
    latido.setInterval(5);
    QObject::connect(&latido, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.elapsed();
        maximo = std::max(maximo, ahora - ultimo);
        ultimo = ahora;
    });
    reloj.start();
    latido.start();
    trabajo();
    maximo = std::max(maximo, reloj.elapsed() - ultimo);
    return maximo;
}

void Borrador(benchmark::State &estado, FormModel &m)
{
    QTemporaryDir dir;
    const QString salida = dir.filePath(QStringLiteral("borrador.pdf"));
    qint64 congelacion = 0;
    for (auto _ : estado) {
        try {
            congelacion
                = std::max(congelacion,
                           Congelacion([&] { GenerarDocumentoPDF(m, g_conversor, salida, ModoImpresion::Borrador); }));
        } catch (const ErrorVelmoran &e) {
            estado.SkipWithError(qPrintable(e.mensaje()));
            break;
        }
    }
    estado.counters["congelacion_ms"] = static_cast<double>(congelacion);
}

void BM_GenerarBorrador_AlLimite(benchmark::State &estado)
{
    const auto m = AlLimite();
    Borrador(estado, *m);
}
BENCHMARK(BM_GenerarBorrador_AlLimite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Veces(3));

void BM_GenerarBorrador_Obras(benchmark::State &estado)
{
    const auto m = Fixture("obras.pol");
    Borrador(estado, *m);
}
BENCHMARK(BM_GenerarBorrador_Obras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Veces(5));

// The works fixture's draft as GenerarPDF leaves it in its work folder before each run: page
// files, exchange document, header and overlay templates. Built and converted once.
class TrabajoObras {
public:
    TrabajoObras() : m_w(m_dir.path() + QLatin1Char('/'))
    {
        try {
            preparar();
        } catch (const ErrorVelmoran &e) {
            m_error = e.mensaje();
        }
    }

    enum class Etapa { Paginas, Union, Cabeceras };

    // Why the folder could not be prepared; empty when it was.
    const QString &error() const { return m_error; }

    // The run's exit code; pdfConv gets a fresh exchange document (it writes its answer there).
    int Ejecutar(Etapa etapa)
    {
        const QString x = OpcionMemoria(MemoriaFisicaMegas());
        const QString b = QString::fromLatin1(kBase);
        switch (etapa) {
        case Etapa::Paginas:
            GuardarArchivo(m_w + b + QStringLiteral("comunicacion.xml"), m_intercambio, CarpetaDestino::DebeExistir);
            return EjecutarYEsperar(g_conversor, ParametrosConversor(m_w, b, x, CarpetaTipos()), ModoVentana::Oculta,
                                    m_w);
        case Etapa::Union: return EjecutarYEsperar(g_conversor, ParametrosUnion(m_w, b, x), ModoVentana::Oculta, m_w);
        case Etapa::Cabeceras:
            return EjecutarYEsperar(g_conversor,
                                    ParametrosCabeceras(m_w, b, x, CarpetaTipos(), true,
                                                        m_dir.filePath(QStringLiteral("borrador.pdf")), false),
                                    ModoVentana::Oculta, m_w);
        }
        return -1;
    }

private:
    void preparar()
    {
        const auto m = Fixture("obras.pol");
        ComprobarExperiencia(*m);
        const PlantillasImpresion plantillas
            = LeerPlantillasImpresion(CarpetaInstalacion(), m->Texto(QStringLiteral("Etiposol")));
        const TXMLTFORMS documento = ObtenerXMLTFORMS(*m, plantillas, ModoImpresion::Borrador);
        QStringList paginas;
        for (int i = 0; i < documento.NumDocumentos(); ++i) {
            paginas << m_w + kBase + QStringLiteral("temp%1.xml").arg(i);
            GuardarArchivo(paginas.last(), QByteArray(kDeclaracion1252) + documento.TextoDocumento(i),
                           CarpetaDestino::DebeExistir);
        }
        m_intercambio = DocumentoIntercambio(paginas);
        const QString java = CarpetaInstalacion() + QStringLiteral("java/");
        GuardarArchivo(m_w + QStringLiteral("ini_t.xtf"),
                       LeerArchivo(java + QStringLiteral("xml_p_ini_codigo.xtf")).replace("#codivelmor#", ""),
                       CarpetaDestino::DebeExistir);
        GuardarArchivo(m_w + QStringLiteral("xml_borrador.xtf"), LeerArchivo(java + QStringLiteral("xml_borrador.xtf")),
                       CarpetaDestino::DebeExistir);
        if (Ejecutar(Etapa::Paginas) != 0 || Ejecutar(Etapa::Union) != 0)
            m_error = QStringLiteral("velmoran-conv ha fallado al preparar");
    }

    static constexpr const char *kBase = "borrador";
    QTemporaryDir m_dir;
    QString m_w;
    QByteArray m_intercambio;
    QString m_error;
};

// Processor time (user and system) of the children waited for so far, in milliseconds.
double CpuHijosMs()
{
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
}

// One of the converter's runs, repeated. cpu_ms: its processor time per run, steadier than the
// wall clock on a busy machine.
void Conversor(benchmark::State &estado, TrabajoObras::Etapa etapa)
{
    static TrabajoObras trabajo;
    if (!trabajo.error().isEmpty()) {
        estado.SkipWithError(qPrintable(trabajo.error()));
        return;
    }
    const double antes = CpuHijosMs();
    for (auto _ : estado)
        if (trabajo.Ejecutar(etapa) != 0) {
            estado.SkipWithError("velmoran-conv ha fallado");
            break;
        }
    estado.counters["cpu_ms"] = benchmark::Counter((CpuHijosMs() - antes) / static_cast<double>(estado.iterations()));
}

void BM_Conversor_Obras_Paginas(benchmark::State &estado) { Conversor(estado, TrabajoObras::Etapa::Paginas); }
BENCHMARK(BM_Conversor_Obras_Paginas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Veces(10));

void BM_Conversor_Obras_Union(benchmark::State &estado) { Conversor(estado, TrabajoObras::Etapa::Union); }
BENCHMARK(BM_Conversor_Obras_Union)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Veces(10));

void BM_Conversor_Obras_Cabeceras(benchmark::State &estado) { Conversor(estado, TrabajoObras::Etapa::Cabeceras); }
BENCHMARK(BM_Conversor_Obras_Cabeceras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Veces(10));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacion(argc, argv);
    // The experience check before printing may tell of a year over its limit: nobody is there to read it.
    const RespondedorMensajesTemporal callado([](const QString &, int) { return int(kRespuestaAceptar); });
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
    g_conversor = bin + QStringLiteral("velmoran-conv");
    EstablecerCarpetaInstalacion(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmoran"));
    if (!QFile::exists(g_conversor)) {
        std::fprintf(stderr, "no se encuentra %s\n", qPrintable(g_conversor));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
