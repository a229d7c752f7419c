// Opening and saving an application file in the editor's model.
//
// Open: read the file, decrypt, parse, check and fill a fresh model. Save: read and parse the
// stored file, build the new document from the model, compare, and (when it changed) encrypt and
// write atomically. Two applications: the works fixture of the tests (every table filled with a
// few rows) and a large one at the editor's row limits (66 groups, 33 capital holders, 26 deeds,
// 33 administrators, 30 attorneys, 11 managers, 15 staff categories, 200 machines, 40 rentals a
// year, 1008 experience rows, 1000 staff-annex, 200 assistance and 1000 machinery-annex rows).
#include "../tests/data/solicitudes/RellenoModelo.h"
#include "common/CarpetaPrograma.h"
#include "common/TCrypto.h"
#include "document/FicheroSolicitud.h"
#include "formulario/ArchivoSolicitudPol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString Fuentes() { return QStringLiteral(VELMORAN_SOURCE_DIR); }

void Filas(FormModel &m, const QString &tabla, int filas, const std::function<QString(int c, int f)> &celda)
{
    m.EstablecerFilas(tabla, filas);
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < m.Columnas(tabla); ++c)
            m.EstablecerCelda(tabla, c, f, celda(c, f));
}

void RellenarGrande(FormModel &m)
{
    relleno::RellenarModelo(m, true);
    for (int g = 1; g <= 6; ++g)
        Filas(m, FormModel::Nombre(QStringLiteral("Sgrupos"), g), 11,
              [](int c, int f) { return c == 0 ? QString(QChar(u'A' + f)) : QString::number(f % 9 + 1); });
    const auto Texto = [](int c, int f) { return QStringLiteral("Texto %1 de la fila %2, con ñ y €").arg(c).arg(f); };
    Filas(m, QStringLiteral("Scapital"), 33, [&](int c, int f) { return c == 2 ? QStringLiteral("3") : Texto(c, f); });
    Filas(m, QStringLiteral("Sescrituras"), 26,
          [&](int c, int f) { return c == 1 ? QStringLiteral("02/04/1998") : Texto(c, f); });
    Filas(m, QStringLiteral("Scadmin"), 33, Texto);
    Filas(m, QStringLiteral("Sapoderados"), 30,
          [&](int c, int f) { return c == 4 ? QStringLiteral("10/01/2020") : Texto(c, f); });
    Filas(m, QStringLiteral("Sdireccion"), 11, Texto);
    Filas(m, QStringLiteral("Spadmin"), 15,
          [&](int c, int f) { return c == 2 ? QString::number(f + 1) : Texto(c, f); });
    Filas(m, QStringLiteral("Smaquinaria"), 200, [&](int c, int f) {
        switch (c) {
        case 0: return f % 2 ? QStringLiteral("01.01.Excavadora hidráulica de cadenas") : Texto(c, f);
        case 1: return QStringLiteral("3");
        case 2: return QStringLiteral("100000");
        case 3: return QStringLiteral("50000");
        case 4: return QStringLiteral("300000");
        default: return QStringLiteral("150000");
        }
    });
    Filas(m, QStringLiteral("Smateriales"), 200, [&](int c, int f) {
        return c == 0 ? QString::number(2021 + f / 40) : c == 2 || c == 4 ? QString::number(f + 1) : Texto(c, f);
    });
    Filas(m, QStringLiteral("Sexperiencia"), 1008,
          [&](int c, int f) { return c >= 5 && c != 7 ? QString::number(1000 + f) : Texto(c, f); });
    Filas(m, QStringLiteral("grid_personal"), 1000, Texto);
    Filas(m, QStringLiteral("grid_asistencia"), 200,
          [&](int c, int f) { return c == 2 ? QStringLiteral("03/03/2024") : Texto(c, f); });
    Filas(m, QStringLiteral("grid_maquinaria"), 1000, Texto);
    m.EstablecerTexto(QStringLiteral("Etranumhojas"), QStringLiteral("1000"));
    m.EstablecerTexto(QStringLiteral("Easinumhojas"), QStringLiteral("200"));
    m.EstablecerTexto(QStringLiteral("Emaqnumhojas"), QStringLiteral("1000"));
}

struct Entorno {
    QTemporaryDir raiz;
    CarpetasTemporales carpetas{raiz.path(), raiz.path()}; // the machine catalogue is made here
    ArchivoSolicitudPol pol;
    QString fixtura, grande;
    Entorno()
    {
        TCrypto c;
        c.CifrarArchivo(Fuentes() + QStringLiteral("/data/maquinas.ini"), raiz.filePath(QStringLiteral("maquinas.bd")));
        fixtura = Fuentes() + QStringLiteral("/tests/data/solicitudes/obras.pol");
        grande = raiz.filePath(QStringLiteral("pendientes/grande.pol"));
        FormModel m;
        RellenarGrande(m);
        GuardarDesdeModelo(pol, m, grande);
    }
};
Entorno &Datos()
{
    static Entorno e;
    return e;
}
QString Fichero(int cual) { return cual == 0 ? Datos().fixtura : Datos().grande; }

void BM_Abrir(benchmark::State &state)
{
    const QString ruta = Fichero(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<FormModel>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(AbrirEnModelo(Datos().pol, *m, ruta));
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    state.SetLabel(QFileInfo(ruta).fileName().toStdString() + ", " + std::to_string(QFileInfo(ruta).size() / 1024)
                   + " KiB");
}
BENCHMARK(BM_Abrir)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Save of an unchanged application (read, build, compare) and of a changed one (also encrypt
// and write).
void BM_Guardar(benchmark::State &state)
{
    const QString origen = Fichero(static_cast<int>(state.range(0)));
    const bool cambia = state.range(1) != 0;
    const QString ruta = Datos().raiz.filePath(QStringLiteral("pendientes/guardar.pol"));
    QFile::remove(ruta);
    QFile::copy(origen, ruta);
    FormModel m;
    AbrirEnModelo(Datos().pol, m, ruta);
    GuardarDesdeModelo(Datos().pol, m, ruta);
    int n = 0;
    for (auto _ : state) {
        if (cambia) {
            state.PauseTiming();
            m.EstablecerTexto(QStringLiteral("Elugar"), QStringLiteral("Toledo %1").arg(++n));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(GuardarDesdeModelo(Datos().pol, m, ruta));
    }
    state.SetLabel(cambia ? "con cambios" : "sin cambios");
}
BENCHMARK(BM_Guardar)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The two halves of a save: reading the stored document, and building the new one.
void BM_LeerGuardada(benchmark::State &state)
{
    const QString ruta = Fichero(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LeerFicheroSolicitud(ruta));
}
BENCHMARK(BM_LeerGuardada)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Generar(benchmark::State &state)
{
    FormModel m;
    AbrirEnModelo(Datos().pol, m, Fichero(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(Datos().pol.Generar(m));
}
BENCHMARK(BM_Generar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
