// The application document at its largest: building it, writing it (root text and file bytes)
// and reading it back.
//
// Rows per table: the editor's row limits where it has them (groups 6 grids x 12 rows, deeds 26,
// capital 33, administrators 33, attorneys 30, management 11, staff categories 15; activity tax
// and contribution accounts 5 lines; year columns 3 (finances) or 5 (technical staff, rentals,
// works); experience at its limit of 1008 rows of 5 years; tables without a limit at generous
// sizes: machinery 200, rental details 40 per year, and 72 aggregated pairs. The annex arrays have no limit: each
// benchmark runs with N staff rows, N/5 technical-assistance rows and N machinery-annex rows,
// N = 100 (a small company) and N = 1000 (a large one; the file is then about 1.3 MB).
#include "document/UXMLsolicitud.h"

#include <benchmark/benchmark.h>

namespace {

template <class Fila>
void Llenar(Fila fila, int n)
{
    for (const QString &campo : Fila::Campos())
        fila.FijarTextoDe(campo, QStringLiteral("%1 %2 ñ").arg(campo).arg(n));
}

template <class Col>
void Filas(Col col, int n)
{
    for (int i = 0; i < n; ++i)
        Llenar(col.Add(), i);
}

TXMLSolicitudType Construir(int anexo)
{
    TXMLSolicitudType doc = NuevaSolicitud();
    TXMLSoliType soli = IniciarEscritura(doc);
    int i = 0;
    for (const QString &n : TXMLSoliType::NombresEscalares())
        soli.FijarTextoDe(n, QStringLiteral("valor %1 de %2 con € y <&>").arg(i++).arg(n));
    soli.Set_ab(1);
    soli.Set_obs(QStringLiteral("línea 1\nlínea 2\nlínea 3"));
    soli.CrearSecciones();
    Filas(soli.Get_lsubgrupo(), 72);
    Filas(soli.Get_capital(), 33);
    Filas(soli.Get_iae(), 5);
    Filas(soli.Get_ctacotiza(), 5);
    Filas(soli.Get_escritura(), 26);
    Filas(soli.Get_administra(), 33);
    Llenar(soli.Get_orgadmon().Get_reg_orgadmon(), 0);
    Filas(soli.Get_apoderado(), 30);
    Filas(soli.Get_direccion(), 11);
    Filas(soli.Get_finanzas(), 3);
    Filas(soli.Get_finanzasb(), 3);
    Filas(soli.Get_ptecnico(), 5);
    Filas(soli.Get_padmin(), 15);
    Llenar(soli.Get_personal(), 0);
    Filas(soli.Get_personal_anexo(), anexo);
    Filas(soli.Get_astecni(), anexo / 5);
    Filas(soli.Get_maquinaria(), 200);
    Filas(soli.Get_maquinaria_anexo(), anexo);
    for (int y = 0; y < 5; ++y) {
        auto alq = soli.Get_malquiler().Add();
        Llenar(alq, y);
        Filas(alq.Get_lmalquiler(), 40);
    }
    for (int e = 0; e < 1008; ++e) {
        auto exp = soli.Get_experiencia().Add();
        Llenar(exp, e);
        Filas(exp.Get_lexperiencia(), 5);
    }
    for (int e = 0; e < 72; ++e) {
        auto exp = soli.Get_experiencia_B().Add();
        Llenar(exp, e);
        Filas(exp.Get_lexperiencia_B(), 5);
    }
    Filas(soli.Get_obras(), 5);
    return doc;
}

// Reads every value back through the typed view, as the form mapping does.
qsizetype LeerTodo(TXMLSolicitudType doc)
{
    qsizetype total = 0;
    TXMLSoliType soli = doc.Get_soli();
    for (const QString &n : TXMLSoliType::NombresEscalares())
        total += soli.TextoDe(n).size();
    auto sumar = [&](auto col) {
        for (const auto &fila : col.Filas())
            for (const QString &c : std::decay_t<decltype(fila)>::Campos())
                total += fila.TextoDe(c).size();
    };
    sumar(soli.Get_lsubgrupo());
    sumar(soli.Get_capital());
    sumar(soli.Get_personal_anexo());
    sumar(soli.Get_maquinaria_anexo());
    sumar(soli.Get_maquinaria());
    for (const auto &exp : soli.Get_experiencia().Filas())
        sumar(exp.Get_lexperiencia());
    for (int i = 0; i < soli.Get_malquiler().Count(); ++i)
        sumar(soli.Get_malquiler()[i].Get_lmalquiler());
    return total;
}

void BM_Construir(benchmark::State &estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Construir(static_cast<int>(estado.range(0))));
}
BENCHMARK(BM_Construir)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

void BM_XMLRaiz(benchmark::State &estado)
{
    const TXMLSolicitudType doc = Construir(static_cast<int>(estado.range(0)));
    for (auto _ : estado)
        benchmark::DoNotOptimize(doc.XMLRaiz());
}
BENCHMARK(BM_XMLRaiz)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

void BM_XMLFichero(benchmark::State &estado)
{
    const TXMLSolicitudType doc = Construir(static_cast<int>(estado.range(0)));
    for (auto _ : estado)
        benchmark::DoNotOptimize(doc.XMLFichero());
    estado.counters["bytes"] = static_cast<double>(doc.XMLFichero().size());
}
BENCHMARK(BM_XMLFichero)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

void BM_Leer(benchmark::State &estado)
{
    const QByteArray fichero = Construir(static_cast<int>(estado.range(0))).XMLFichero();
    for (auto _ : estado)
        benchmark::DoNotOptimize(LeerSolicitud(fichero));
}
BENCHMARK(BM_Leer)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

// The target: write the file bytes and read them back, under 5 ms.
void BM_EscribirYLeer(benchmark::State &estado)
{
    const TXMLSolicitudType doc = Construir(static_cast<int>(estado.range(0)));
    for (auto _ : estado)
        benchmark::DoNotOptimize(LeerSolicitud(doc.XMLFichero()));
}
BENCHMARK(BM_EscribirYLeer)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

void BM_LeerValores(benchmark::State &estado)
{
    const TXMLSolicitudType doc = LeerSolicitud(Construir(static_cast<int>(estado.range(0))).XMLFichero());
    for (auto _ : estado)
        benchmark::DoNotOptimize(LeerTodo(doc));
}
BENCHMARK(BM_LeerValores)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
