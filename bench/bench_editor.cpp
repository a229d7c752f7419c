// The editor: opening a blank application of either kind (creation of every page and widget,
// the kind's layout, the pictures read and decrypted, the first one decoded and shown) and
// changing page (the page's picture decoded and shown, the previous one dropped).
#include "EditorBench.h"
#include "editor/TFPrincipal.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void AbrirEditor(benchmark::State &estado, const char *tipo)
{
    for (auto _ : estado) {
        TFPrincipal editor;
        editor.EstablecerTipoSolicitud(QString::fromLatin1(tipo));
        if (!editor.AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/bench.pol"))) {
            estado.SkipWithError(qPrintable(editor.UltimoError()));
            break;
        }
        editor.show();
        QApplication::processEvents();
        editor.DescartarAlCerrar();
    }
}
BENCHMARK_CAPTURE(AbrirEditor, obras, "O")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AbrirEditor, servicios, "S")->Unit(benchmark::kMillisecond);

void CambiarPagina(benchmark::State &estado)
{
    TFPrincipal editor;
    editor.EstablecerTipoSolicitud(QStringLiteral("O"));
    if (!editor.AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/bench.pol"))) {
        estado.SkipWithError(qPrintable(editor.UltimoError()));
        return;
    }
    editor.resize(1200, 900);
    editor.show();
    const int paginas[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19};
    size_t i = 0;
    for (auto _ : estado) {
        editor.PageControl1()->setCurrentIndex(paginas[++i % std::size(paginas)]);
        editor.repaint();
    }
    editor.DescartarAlCerrar();
}
BENCHMARK(CambiarPagina)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
