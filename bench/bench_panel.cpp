// The control panel with 10,000 pending applications and 2,000 sent PDFs: opening it (listing
// every file into the grid and showing it) and a header press (sorting the whole list).
#include "app/PanelDatos.h"
#include "app/PanelModelo.h"
#include "app/TFpanel.h"
#include "common/CarpetaPrograma.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPendientes = 10000;
constexpr int kEnviadas = 2000;

void CrearArchivos(const QString &raiz)
{
    QDir().mkpath(raiz + "/pendientes");
    QDir().mkpath(raiz + "/enviados");
    QRandomGenerator azar(42);
    const QDateTime base(QDate(2015, 1, 1), QTime(0, 0));
    auto crear = [&](const QString &ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(ruta));
        f.write("x");
        f.setFileTime(base.addSecs(azar.bounded(300000000)), QFileDevice::FileModificationTime);
    };
    for (int i = 0; i < kPendientes; ++i)
        crear(raiz + QStringLiteral("/pendientes/Solicitud %1 %2.pol").arg(azar.bounded(100000)).arg(i));
    for (int i = 0; i < kEnviadas; ++i)
        crear(raiz + QStringLiteral("/enviados/Enviada %1 %2.pdf").arg(azar.bounded(100000)).arg(i));
}

ServiciosPanel SinServicios()
{
    return {}; // nothing is opened: the listing and sorting need no outside service
}

void ListarCarpetas(benchmark::State &estado)
{
    for (auto _ : estado) {
        ListadoPanel l = ListarSolicitudes(CarpetaPrograma(), true, true);
        if (l.filas.size() != kPendientes + kEnviadas)
            estado.SkipWithError("wrong count");
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(ListarCarpetas)->Unit(benchmark::kMillisecond);

// Creation lists every file; the panel is then shown and painted once.
void AbrirPanel(benchmark::State &estado)
{
    for (auto _ : estado) {
        TFpanel panel(SinServicios());
        panel.resize(800, 600);
        panel.show();
        panel.repaint();
        QApplication::processEvents();
        if (panel.Modelo().rowCount() != kPendientes + kEnviadas)
            estado.SkipWithError("wrong row count");
    }
}
BENCHMARK(AbrirPanel)->Unit(benchmark::kMillisecond);

// One header press on the given column (the direction alternates), with the grid repainted.
void PulsarCabecera(benchmark::State &estado)
{
    TFpanel panel(SinServicios());
    panel.resize(800, 600);
    panel.show();
    QApplication::processEvents();
    const int columna = static_cast<int>(estado.range(0));
    for (auto _ : estado) {
        emit panel.cuadros->horizontalHeader()->sectionPressed(columna);
        panel.cuadros->viewport()->repaint();
    }
}
BENCHMARK(PulsarCabecera)->Arg(kColSolicitud)->Arg(kColFecha)->Arg(kColEnviada)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    QTemporaryDir raiz;
    CrearArchivos(raiz.path());
    EstablecerCarpetaPrograma(raiz.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
