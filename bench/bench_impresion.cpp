// The draft PDF: building the print document of an application at every limit (1,008
// experience rows, 1,000 rows in each annex), and "Generar Borrador" from the model to the PDF
// written, with the real converter runtime, for that application and for a typical fixture.
// The counter congelacion_ms is the longest the event loop went without turning during a run
// (the wait bar's animation runs on it).
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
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
