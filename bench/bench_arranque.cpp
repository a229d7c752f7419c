// Start-up of the real program, as a user sees it: from starting bin/velmoran to its main window
// shown ("ventana"), and to the control panel shown ("panel", which opens by itself on the first
// activation of the main window). The program prints each milestone and ends at the one asked
// for (VELMORAN_MEDIR_ARRANQUE, app/MedidaArranque.h). The data root holds a few applications.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Humo.h"

#include <benchmark/benchmark.h>

namespace {

QString Programa() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/velmoran"); }

void Arranque(benchmark::State &estado, const char *hito)
{
    QTemporaryDir raiz;
    QDir().mkpath(raiz.filePath(QStringLiteral("pendientes")));
    for (int i = 0; i < 5; ++i) {
        QFile f(raiz.filePath(QStringLiteral("pendientes/Solicitud %1.pol").arg(i)));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the data root");
        f.write("x");
    }
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("VELMORAN_DIR"), raiz.path());
    entorno.insert(QStringLiteral("VELMORAN_MEDIR_ARRANQUE"), QString::fromLatin1(hito));
    for (auto _ : estado) {
        QProcess proceso;
        proceso.setProcessEnvironment(entorno);
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer reloj;
        reloj.start();
        proceso.start(Programa(), {});
        bool alcanzado = false;
        while (!alcanzado && proceso.waitForReadyRead(10000))
            while (proceso.canReadLine())
                alcanzado = alcanzado || proceso.readLine().trimmed() == hito;
        const double segundos = reloj.nsecsElapsed() / 1e9;
        if (!alcanzado) {
            estado.SkipWithError("the program did not reach the milestone");
            proceso.kill();
            proceso.waitForFinished();
            break;
        }
        estado.SetIterationTime(segundos);
        proceso.waitForFinished(10000);
    }
}

} // namespace

BENCHMARK_CAPTURE(Arranque, ventana, "ventana")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Veces(10));
BENCHMARK_CAPTURE(Arranque, panel, "panel")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Veces(10));

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
