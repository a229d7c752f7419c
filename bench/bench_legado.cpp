// Older applications: the adjustment every load runs, on an open editor whose tables are all at
// their limits, and the import of a legacy INI file with a long experience table.
#include "EditorBench.h"
#include "common/Mensajes.h"
#include "editor/TFPrincipal.h"
#include "formulario/ImportarSolicitudIni.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "Humo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Every table at its limit (the machinery, rental and experience tables, which have none, with
// `range(0)` rows) and every amount of the year blocks filled.
void AjustarTrasCarga(benchmark::State &estado)
{
    auto editor = EditorMostrado(estado);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    const int largas = static_cast<int>(estado.range(0));
    const std::pair<const char *, int> kTablas[] = {
        {"Sescrituras", 26},     {"Scapital", 33},        {"Scadmin", 33},          {"Sapoderados", 30},
        {"Sdireccion", 11},      {"Spadmin", 15},         {"Sgrupos1", 12},         {"Sgrupos2", 12},
        {"Sgrupos3", 12},        {"Sgrupos4", 12},        {"Sgrupos5", 12},         {"Sgrupos6", 12},
        {"Smaquinaria", largas}, {"Smateriales", largas}, {"Sexperiencia", largas},
    };
    for (const auto &[tabla, filas] : kTablas)
        m.EstablecerCeldas(QLatin1String(tabla), FilasNumeradas(m, QLatin1String(tabla), filas));
    for (int n = 1; n <= 3; ++n)
        for (const char *c : {"Ecapsus", "Eresre", "Eres", "Epergan", "Edivacuen", "Eingresos"})
            m.EstablecerTexto(FormModel::Nombre(QLatin1String(c), n), QString::number(n * 1000));
    for (int n = 1; n <= 5; ++n)
        for (const char *c : {"Eadmon", "Eparticular"})
            m.EstablecerTexto(FormModel::Nombre(QLatin1String(c), n), QString::number(n * 10));
    // Each run finds every year window one year away from its boxes, so every handler runs.
    const char *const kVentanas[][2]
        = {{"UDE3aano1", "E3aano1"}, {"UDE5bano1", "E5bano1"}, {"UDE6aano1", "E6aano1"}, {"UDE6bano1", "E6bano1"}};
    for (auto _ : estado) {
        estado.PauseTiming();
        for (const auto &v : kVentanas) {
            const QString contador = QLatin1String(v[0]), caja = QLatin1String(v[1]);
            const QString anyo = m.Texto(caja);
            m.EstablecerPosicion(contador, m.Posicion(contador) - 1);
            m.EstablecerTexto(caja, anyo);
        }
        estado.ResumeTiming();
        editor->Reglas().FijarCargando(true);
        editor->Reglas().AjustarTrasCarga(QString()); // older than 2009: the migration runs too
        editor->Reglas().FijarCargando(false);
    }
}
BENCHMARK(AjustarTrasCarga)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A legacy file with every key group and `range(0)` experience rows, in thousands of pesetas.
QByteArray FicheroLegado(int experiencia)
{
    QByteArray t = "[edit]\nEnombre=CONSTRUCCIONES RIBERA SL\nEcapsus1=1.000\nE6aano1=2020\n"
                   "[checkbox]\nC3pts1=1\nC6apts=1\nC6apts1=1\nCsoli1=1\n"
                   "[memo]\nMobjsocial0=2\nMobjsocial1=OBRAS\nMobjsocial2=Y SERVICIOS\n"
                   "[combo]\nAB=1\nbtvia=6\n[altres]\norgano=1\ngrupos=72\n";
    for (int i = 1; i <= 72; ++i)
        t += "grupo" + QByteArray::number(i) + "=C\nsubgrupo" + QByteArray::number(i) + "=" + QByteArray::number(i % 9)
            + ".Subgrupo\n";
    t += "escrituras=26\n";
    for (int i = 1; i <= 26; ++i)
        t += "escritura" + QByteArray::number(i) + "=Escritura\ninscripcion" + QByteArray::number(i) + "=01/01/2000\n";
    t += "padmin=15\n";
    for (int i = 0; i < 15; ++i)
        t += "categoria" + QByteArray::number(i) + "=Oficial\n";
    t += "maquinaria=100\n";
    for (int i = 1; i <= 100; ++i)
        t += "tipo" + QByteArray::number(i) + "=Grua\nunidades" + QByteArray::number(i) + "=2\nadquisicionpts"
            + QByteArray::number(i) + "=1.500\nactualpts" + QByteArray::number(i) + "=700\n";
    t += "experiencia=" + QByteArray::number(experiencia) + "\n";
    for (int i = 1; i <= experiencia; ++i) {
        const QByteArray n = QByteArray::number(i);
        t += "6agrupo" + n + "=C\n6asubgrupo" + n + "=" + QByteArray::number(i % 9) + "\ndenomi" + n + "=Obra numero "
            + n + "\ncontratante" + n + "=Ayuntamiento\ncontrato" + n + "=1.500.000\ncert" + n + "=C-" + n
            + "\nimportea" + n + "=100.000\nimporteb" + n + "=200.000\nimportec" + n + "=\n";
    }
    t += "anual=5\n";
    for (int i = 1; i <= 5; ++i)
        t += "6bano" + QByteArray::number(i) + "=" + QByteArray::number(2015 + i) + "\nadmonpts" + QByteArray::number(i)
            + "=1.000\notraspts" + QByteArray::number(i) + "=500\n";
    return t;
}

void ImportarLegado(benchmark::State &estado)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("antigua.ini"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(FicheroLegado(static_cast<int>(estado.range(0)))) < 0) {
        estado.SkipWithError("no se pudo escribir el fichero");
        return;
    }
    f.close();
    for (auto _ : estado) {
        estado.PauseTiming();
        auto editor = EditorMostrado(estado);
        estado.ResumeTiming();
        if (!editor)
            break;
        if (!editor->ImportarSolicitudIni(ruta)) {
            estado.SkipWithError(qPrintable(editor->UltimoError()));
            break;
        }
        estado.PauseTiming();
        editor.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(ImportarLegado)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(Veces(5));

} // namespace

int main(int argc, char **argv)
{
    // The version message of every import is answered without a window.
    RespondedorMensajesTemporal respondedor([](const QString &, int) { return int(kRespuestaAceptar); });
    return EjecutarBenchEditor(argc, argv);
}
