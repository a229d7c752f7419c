// Table changes with the editor window showing the table: deleting the first row of a full
// experience table, filling the machinery table as an annex import does, and setting one cell
// of a large table. Each figure includes the view's update and the repaint of what changed.
#include "EditorBench.h"
#include "editor/TFPrincipal.h"
#include "formulario/FormModel.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BorrarPrimeraFila(benchmark::State &estado)
{
    const QString tabla = QStringLiteral("Sexperiencia");
    auto editor = EditorEnPagina(estado, tabla);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    m.EstablecerCeldas(tabla, FilasNumeradas(m, tabla, 1008));
    QApplication::processEvents();
    for (auto _ : estado) {
        m.EliminarFila(tabla, 0);
        QApplication::processEvents(); // the view repaints what changed
        estado.PauseTiming();
        m.InsertarFila(tabla, 0, FilaNumerada(m, tabla, 0));
        QApplication::processEvents();
        estado.ResumeTiming();
    }
    estado.SetLabel(std::to_string(m.Filas(tabla)) + " filas");
}
BENCHMARK(BorrarPrimeraFila)->Unit(benchmark::kMillisecond);

// Row after row inside one batch, as an import fills a table.
void LlenarMaquinaria(benchmark::State &estado)
{
    const QString tabla = QStringLiteral("Smaquinaria");
    auto editor = EditorEnPagina(estado, tabla);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    const QList<QStringList> filas = FilasNumeradas(m, tabla, 1000);
    for (auto _ : estado) {
        {
            LoteCambios lote(m);
            for (int f = 0; f < filas.size(); ++f)
                m.EstablecerFila(tabla, f, filas[f]);
        }
        QApplication::processEvents(); // the view repaints what changed
        estado.PauseTiming();
        m.EstablecerFilas(tabla, 1);
        m.EstablecerFila(tabla, 0, {});
        QApplication::processEvents();
        estado.ResumeTiming();
    }
    estado.SetLabel("1000 filas");
}
BENCHMARK(LlenarMaquinaria)->Unit(benchmark::kMillisecond);

void UnaCelda(benchmark::State &estado)
{
    const QString tabla = QStringLiteral("Sexperiencia");
    auto editor = EditorEnPagina(estado, tabla);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    const int filas = static_cast<int>(estado.range(0));
    m.EstablecerCeldas(tabla, FilasNumeradas(m, tabla, filas));
    QApplication::processEvents();
    int n = 0;
    for (auto _ : estado) {
        m.EstablecerCelda(tabla, 1, 3, QString::number(++n));
        QApplication::processEvents(); // the view repaints what changed
    }
    estado.SetLabel(std::to_string(filas) + " filas");
}
BENCHMARK(UnaCelda)->Arg(10)->Arg(1008)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
