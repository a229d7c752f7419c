// Keeping the recovery copy of a fully filled application (the works fixture of the tests):
// build the text the editor would save, encrypt it and write it atomically. Target: under 5 ms.
// The atomic write waits for the disk to confirm the data (fsync), so the whole write's wall time
// depends on the disk; the autosave therefore writes on a thread of its own, and the interface's
// thread only builds the text (BM_CopiaRecuperacionInterfaz).
#include "../tests/data/solicitudes/RellenoModelo.h"
#include "common/CarpetaPrograma.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Autoguardado.h"
#include "formulario/FormModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A filled application in a data root of its own, with its autosave.
struct Entorno {
    QTemporaryDir raiz;
    CarpetasTemporales carpetas{raiz.path()};
    FormModel modelo;
    ArchivoSolicitudPol archivo;
    std::unique_ptr<Autoguardado> autoguardado;
    int n = 0;
    Entorno()
    {
        relleno::RellenarModelo(modelo, true);
        autoguardado = std::make_unique<Autoguardado>(
            modelo, [this]() -> ArchivoSolicitud & { return archivo; },
            CarpetaPrograma() + QStringLiteral("pendientes/obras.pol"), QByteArray());
    }
    // One value typed since the last copy, so every round really writes.
    void Teclear() { modelo.EstablecerTexto(QStringLiteral("Enombre"), QStringLiteral("EMPRESA %1").arg(++n)); }
};

void BM_CopiaRecuperacion(benchmark::State &state)
{
    Entorno e;
    for (auto _ : state) {
        state.PauseTiming();
        e.Teclear();
        state.ResumeTiming();
        e.autoguardado->GuardarAhora();
    }
}
BENCHMARK(BM_CopiaRecuperacion)->Unit(benchmark::kMillisecond);

// What the interface's thread does when typing pauses: build the text and hand it to the writing
// thread (the write itself is waited for outside the timing).
void BM_CopiaRecuperacionInterfaz(benchmark::State &state)
{
    Entorno e;
    for (auto _ : state) {
        state.PauseTiming();
        e.autoguardado->EsperarEscritura();
        e.Teclear();
        state.ResumeTiming();
        e.autoguardado->GuardarEnSegundoPlano();
    }
    e.autoguardado->EsperarEscritura();
}
BENCHMARK(BM_CopiaRecuperacionInterfaz)->Unit(benchmark::kMillisecond);

// Only building the text (the part that runs on the interface's thread before writing).
void BM_TextoRecuperacion(benchmark::State &state)
{
    FormModel modelo;
    relleno::RellenarModelo(modelo, true);
    ArchivoSolicitudPol archivo;
    for (auto _ : state)
        benchmark::DoNotOptimize(archivo.Generar(modelo));
}
BENCHMARK(BM_TextoRecuperacion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
