// The field rules on an open editor (widgets mirroring the model): moving the reference year,
// which moves all four year blocks, with a long experience table, and single exit rules.
#include "EditorBench.h"
#include "editor/TFPrincipal.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Needs an editor from EditorMostrado; when it gives none, the benchmark returns without running
// any round. The setup fills the experience table with range(0) rows, which is 1,008 as registered
// below. It also fills Ecapsus1 to Ecapsus3 and Eadmon1 to Eadmon5, so each move starts from
// filled fields rather than empty ones.
void MoverAnyoReferencia(benchmark::State &estado)
{
    auto editor = EditorMostrado(estado);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    const QString tabla = QStringLiteral("Sexperiencia");
    m.EstablecerCeldas(tabla, FilasNumeradas(m, tabla, static_cast<int>(estado.range(0))));
    for (int n = 1; n <= 3; ++n)
        m.EstablecerTexto(FormModel::Nombre(QStringLiteral("Ecapsus"), n), QString::number(n * 1000));
    for (int n = 1; n <= 5; ++n)
        m.EstablecerTexto(FormModel::Nombre(QStringLiteral("Eadmon"), n), QString::number(n * 10));
    const int anyo = m.Posicion(QStringLiteral("UpDown1"));
    int paso = 0;
    for (auto _ : estado) {
        // The year alternates between anyo + 1 (paso 1) and anyo (paso 2), so every round is a
        // real change. A false answer marks the run as failed and stops it.
        if (!m.EstablecerPosicion(QStringLiteral("UpDown1"), anyo + (++paso % 2))) {
            estado.SkipWithError("el año de referencia no se movió");
            break;
        }
    }
}
BENCHMARK(MoverAnyoReferencia)->Arg(1008)->Unit(benchmark::kMillisecond);

// The text is set again before each Salida, so every round gives the rule the same input, whatever
// the previous round's rule left in the field.
void ReglaDeSalida(benchmark::State &estado, const char *campo, const char *texto)
{
    auto editor = EditorMostrado(estado);
    if (!editor)
        return;
    // Field names are taken as Latin-1 and the typed values as UTF-8, so accented text arrives
    // intact.
    const QString nombre = QString::fromLatin1(campo), valor = QString::fromUtf8(texto);
    for (auto _ : estado) {
        editor->Modelo().EstablecerTexto(nombre, valor);
        editor->Reglas().Salida(nombre);
    }
}
// Each capture names one case and gives the field and the text typed into it before it is left.
BENCHMARK_CAPTURE(ReglaDeSalida, nombre, "Enombre", "CONSTRUCCIONES Y OBRAS DEL LEVANTE, S.L.U.")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReglaDeSalida, telefono, "Etelf", "96 123 45 67")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReglaDeSalida, cif, "Eanif", "B12345674")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReglaDeSalida, fecha, "Efecha", "1-2-2026")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReglaDeSalida, importe_fondos, "Efondospropios2", "1.234.567,89")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReglaDeSalida, obras_anuales, "Eadmon3", "12345")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReglaDeSalida, obreros, "Eobreros", "1234,5")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
