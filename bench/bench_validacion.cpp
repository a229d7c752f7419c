// Whole-application validation and the town picker:
// - the rules on an application at every limit (66 group pairs, 1,008 experience rows, 1,000
//   machinery rows), without the report window (target: under 20 ms);
// - the real velmoran-cli validating 1,000 fully filled applications (target: under 5 s);
// - the town picker: first load (decrypting and reading the lists, building the dialog; target
//   under 100 ms), switching province (under 20 ms) and each keystroke of the search (under 5 ms).
#include "../tests/data/solicitudes/SolicitudValida.h"
#include "EditorBench.h"
#include "common/ArchivoAtomico.h"
#include "common/TCrypto.h"
#include "editor/TFpoblaciones.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/ValidarSolicitud.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>

#include "Humo.h"

#include <benchmark/benchmark.h>

namespace {

// The application is built once, outside the timing; each round times only ValidarSolicitud on the
// same model.
void ValidarEnLimites(benchmark::State &estado)
{
    FormModel m;
    relleno::RellenarValida(m, false);
    // Six group tables, Sgrupos1 to Sgrupos6, each get 11 pairs, giving 66. The second value
    // cycles 1 to 9: f = 9 gives 1 and f = 10 gives 2.
    for (int t = 1; t <= 6; ++t) {
        QList<QStringList> pares;
        for (int f = 0; f < 11; ++f)
            pares << QStringList{QStringLiteral("O"), QString::number(f % 9 + 1)};
        m.EstablecerCeldas(FormModel::Nombre(QStringLiteral("Sgrupos"), t), pares);
    }
    QList<QStringList> experiencia;
    // The first experience row of the valid fill is repeated 1,008 times, so every row carries the
    // same valid values.
    const QStringList modelo = m.Fila(QStringLiteral("Sexperiencia"), 0);
    for (int f = 0; f < 1008; ++f)
        experiencia << modelo;
    m.EstablecerCeldas(QStringLiteral("Sexperiencia"), experiencia);
    QList<QStringList> maquinas;
    // The 1,000 machinery rows each have four columns and a distinct name, from "Máquina 0" to
    // "Máquina 999".
    for (int f = 0; f < 1000; ++f)
        maquinas << QStringList{QStringLiteral("Máquina %1").arg(f), QStringLiteral("1"), QString::number(1000 + f),
                                QString::number(f)};
    m.EstablecerCeldas(QStringLiteral("Smaquinaria"), maquinas);
    for (auto _ : estado)
        benchmark::DoNotOptimize(ValidarSolicitud(m));
}
BENCHMARK(ValidarEnLimites)->Unit(benchmark::kMillisecond);

// Writes 1,000 .pol files once, before timing; each round starts the command-line program once
// with every path as arguments.
void CliMilSolicitudes(benchmark::State &estado)
{
    QTemporaryDir dir;
    ArchivoSolicitudPol archivo;
    QStringList argumentos{QStringLiteral("validar")};
    for (int i = 0; i < 1000; ++i) {
        FormModel m;
        // Even and odd i pass true and false in turn, so half the files are filled each way.
        relleno::RellenarValida(m, i % 2 == 0);
        m.EstablecerTexto(QStringLiteral("Enombre"), QStringLiteral("EMPRESA %1 SL").arg(i));
        // Names are padded to four digits, so i = 7 gives solicitud-0007.pol and the files sort in
        // creation order.
        const QString ruta = dir.filePath(QStringLiteral("solicitud-%1.pol").arg(i, 4, 10, QLatin1Char('0')));
        archivo.Escribir(ruta, archivo.Generar(m));
        argumentos << ruta;
    }
    // The command-line program is looked for in ../bin relative to the benchmark executable's
    // folder.
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/velmoran-cli");
    for (auto _ : estado) {
        QProcess cli;
        cli.start(programa, argumentos);
        // Waits up to 120 s. A timeout, a crash or a non-zero exit marks the run as failed with
        // the exit code and the first 400 bytes of standard error.
        if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
            estado.SkipWithError(qPrintable(QStringLiteral("velmoran-cli: %1 %2")
                                                .arg(cli.exitCode())
                                                .arg(QString::fromUtf8(cli.readAllStandardError().left(400)))));
            break;
        }
    }
}
// The number of rounds is fixed by Veces(3) rather than chosen by the benchmark library.
BENCHMARK(CliMilSolicitudes)->Unit(benchmark::kMillisecond)->Iterations(Veces(3));

// Each round uses a new TCrypto, reads and decrypts both list files, parses them, and builds the
// list of the initial province.
void PoblacionesPrimeraCarga(benchmark::State &estado)
{
    for (auto _ : estado) {
        TCrypto crypto;
        const DatosPoblaciones d = DatosPoblaciones::Leer(
            crypto.Descifrar(LeerArchivo(CarpetaInstalacion() + QStringLiteral("provincias.bd"))),
            crypto.Descifrar(LeerArchivo(CarpetaInstalacion() + QStringLiteral("municipios.bd"))));
        benchmark::DoNotOptimize(d.Lista(QString::fromLatin1(TFpoblaciones::kProvinciaInicial)));
    }
}
BENCHMARK(PoblacionesPrimeraCarga)->Unit(benchmark::kMillisecond);

void PoblacionesCrearDialogo(benchmark::State &estado)
{
    DatosPoblaciones::Instalados(); // the lists, as timed above
    for (auto _ : estado) {
        TFpoblaciones d;
        benchmark::DoNotOptimize(d.FilaActual());
    }
}
BENCHMARK(PoblacionesCrearDialogo)->Unit(benchmark::kMillisecond);

void PoblacionesCambiarProvincia(benchmark::State &estado)
{
    // The dialog is shown before timing, so each switch acts on a visible dialog.
    TFpoblaciones d;
    d.show();
    const int provincias = static_cast<int>(DatosPoblaciones::Instalados().Provincias().size());
    int i = 0;
    // Province indices cycle: with N provinces, round N returns to index 0.
    for (auto _ : estado)
        d.ComboBox1Select(i++ % provincias);
}
BENCHMARK(PoblacionesCambiarProvincia)->Unit(benchmark::kMillisecond);

void PoblacionesTecla(benchmark::State &estado)
{
    TFpoblaciones d;
    d.show();
    auto *busca = d.findChild<QLineEdit *>(QStringLiteral("Emunicipio"));
    const QString palabra = QStringLiteral("villanueva de la zz"); // a long walk, then no match
    int i = 0;
    for (auto _ : estado) {
        // Prefixes grow from 1 to all 19 characters, then wrap: i = 0 gives "v", i = 18 the whole
        // phrase, i = 19 "v" again.
        busca->setText(palabra.left(i++ % palabra.size() + 1));
        benchmark::DoNotOptimize(d.FilaActual());
    }
}
BENCHMARK(PoblacionesTecla)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
