// The draft PDF: building the print document of an application at every limit (1,008
// experience rows, 1,000 rows in each annex), and "Generar Borrador" from the model to the PDF
// written, with the real converter runtime, for that application and for a typical fixture.
// The counter congelacion_ms is the longest the event loop went without turning during a run
// (the wait bar's animation runs on it).
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "draft/GenerarPDF.h"
#include "draft/ObtenerXMLTFORMS.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/FormModel.h"
#include "hojas/AnexosModelo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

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

// The works fixture with every table at its limit.
std::unique_ptr<FormModel> AlLimite()
{
    auto m = Fixture("obras.pol");
    m->EstablecerCeldas(QStringLiteral("Sexperiencia"),
                        Filas(m->Columnas(QStringLiteral("Sexperiencia")), 1008, "Obra"));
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
BENCHMARK(BM_GenerarBorrador_AlLimite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GenerarBorrador_Obras(benchmark::State &estado)
{
    const auto m = Fixture("obras.pol");
    Borrador(estado, *m);
}
BENCHMARK(BM_GenerarBorrador_Obras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacion(argc, argv);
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
