// Table commands with the editor window showing the table: the delete command on row 0 of a full
// experience table (confirmation answered, rows moved up, year cache kept in step, view updated),
// and the staff and machinery totals over 1,000 rows.
#include "EditorBench.h"
#include "editor/ComandosTablas.h"
#include "editor/TFPrincipal.h"
#include "formulario/FormModel.h"
#include "formulario/InterfazUsuario.h"
#include "formulario/TablasFormulario.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct SiSiempre : InterfazUsuario {
    void Informar(const QString &) override { }
    bool Confirmar(const QString &) override { return true; }
    void PedirFoco(const QString &) override { }
};

void BorrarFilaExperiencia(benchmark::State &estado)
{
    const QString tabla = QStringLiteral("Sexperiencia");
    SiSiempre usuario;
    auto editor = EditorEnPagina(estado, tabla, &usuario);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    m.EstablecerCeldas(tabla, FilasNumeradas(m, tabla, 1008));
    QApplication::processEvents();
    for (auto _ : estado) {
        m.EstablecerFilaActual(tabla, 0);
        editor->Tablas().Borrar(tabla);
        QApplication::processEvents(); // the view repaints what changed
        estado.PauseTiming();
        m.InsertarFila(tabla, 0, FilaNumerada(m, tabla, 0));
        QApplication::processEvents();
        estado.ResumeTiming();
    }
    estado.SetLabel(std::to_string(m.Filas(tabla)) + " filas");
}
BENCHMARK(BorrarFilaExperiencia)->Unit(benchmark::kMillisecond);

// The total of a table of 1,000 rows after one of its amounts changed.
void Totales(benchmark::State &estado, const QString &tabla, int columna)
{
    SiSiempre usuario;
    auto editor = EditorEnPagina(estado, tabla, &usuario);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    m.EstablecerCeldas(tabla, FilasNumeradas(m, tabla, 1000));
    QApplication::processEvents();
    int n = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        m.EstablecerCelda(tabla, columna, 500, QString::number(++n));
        QApplication::processEvents();
        estado.ResumeTiming();
        TrasCambiarTabla(m, tabla);
        QApplication::processEvents(); // the total's box repaints
    }
    estado.SetLabel("1000 filas");
}
BENCHMARK_CAPTURE(Totales, personal, QStringLiteral("Spadmin"), 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Totales, maquinaria, QStringLiteral("Smaquinaria"), 4)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
