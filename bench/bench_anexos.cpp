// Annex spreadsheets with the editor window showing page 12 (target: each under 1 s): importing
// a 10,000-row staff sheet from .xlsx and from .csv into the editor's model, and exporting it.
#include "EditorBench.h"
#include "editor/TFPrincipal.h"
#include "hojas/AnexosModelo.h"
#include "hojas/ExportarAnexo.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
// Rows in the staff sheet. The check after the import loop compares the annex's row count with
// this.
constexpr int kFilas = 10000;

// Builds kFilas rows of 11 cells. The identifying cells change with i: for i = 5 they are
// "10000005Z", "281000000005", "APELLIDO5 SEGUNDO" and "NOMBRE5", and the tenth cell is 5 % 40 =
// 5. The other cells are the same in every row.
QList<QStringList> Personal()
{
    QList<QStringList> filas;
    for (int i = 0; i < kFilas; ++i)
        filas.append({"1", QStringLiteral("%1Z").arg(10000000 + i), QStringLiteral("28%1").arg(1000000000 + i),
                      QStringLiteral("APELLIDO%1 SEGUNDO").arg(i), QStringLiteral("NOMBRE%1").arg(i), "01", "A",
                      "OFICIAL DE PRIMERA", "2431", QString::number(i % 40), "2"});
    return filas;
}

// The sheet file of the rows, made once per format.
QString Fichero(const QString &extension)
{
    const QString ruta = CarpetaPrograma() + QStringLiteral("personal-bench.") + extension;
    // The data root is the temporary folder made by EjecutarBenchEditor, so each format is written
    // once per program run and then reused by later runs of the benchmark.
    if (QFile::exists(ruta))
        return ruta;
    if (extension == QLatin1String("xlsx")) {
        EscribirAnexoXlsx(ruta, Anexo::Personal, Personal());
    } else {
        // Three lines come before the data rows: a title, a blank line and a header. Rows are
        // joined with ';', end in CRLF and are converted to Latin-1.
        QByteArray csv = "titulo\r\n\r\ncabeceras\r\n";
        for (const QStringList &f : Personal())
            csv += f.join(QLatin1Char(';')).toLatin1() + "\r\n";
        QFile f(ruta);
        // A failed open or a short write ends the whole program through qFatal, not just this
        // benchmark.
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            qFatal("no se pudo escribir %s", qPrintable(ruta));
    }
    return ruta;
}

void Importar(benchmark::State &estado, const QString &extension)
{
    auto editor = EditorEnPagina(estado, QStringLiteral("grid_personal"));
    if (!editor)
        return;
    const QString ruta = Fichero(extension);
    // Every iteration imports the same file into the same model again. The check below then
    // requires kFilas rows, not a multiple of it.
    for (auto _ : estado) {
        ImportarAnexo(editor->Modelo(), Anexo::Personal, ruta);
        QApplication::processEvents();
    }
    // Skipping with an error makes the smoke run fail.
    if (FilasAnexo(editor->Modelo(), Anexo::Personal).size() != kFilas)
        estado.SkipWithError("la importación no dio las filas esperadas");
}

void ImportarXlsx(benchmark::State &estado) { Importar(estado, QStringLiteral("xlsx")); }
void ImportarCsv(benchmark::State &estado) { Importar(estado, QStringLiteral("csv")); }

void Exportar(benchmark::State &estado)
{
    auto editor = EditorEnPagina(estado, QStringLiteral("grid_personal"));
    if (!editor)
        return;
    // The rows are set and the view's events are handled before the loop, so only the export is
    // timed.
    EstablecerFilasAnexo(editor->Modelo(), Anexo::Personal, Personal());
    QApplication::processEvents();
    int n = 0;
    for (auto _ : estado)
        ExportarAnexo(editor->Modelo(), Anexo::Personal, QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addMSecs(++n));
}
} // namespace

BENCHMARK(ImportarXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportarCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(Exportar)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
