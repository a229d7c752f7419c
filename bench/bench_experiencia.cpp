// The experience check on a full experience table (1,008 rows), with few pairs (many rows each)
// and with a pair per row, for works and services (target: under 10 ms); and one accept of the
// experience row editor changing a row of a 1,008-row table with the editor showing the table
// (target: under 50 ms), which includes writing the row, the table's width, keeping the year
// columns and the check.
#include "EditorBench.h"
#include "common/Mensajes.h"
#include "editor/EditoresActividad.h"
#include "editor/TFPrincipal.h"
#include "formulario/Experiencia.h"
#include "formulario/FormModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFilas = 1008;

// Rows spread over `pares` group-subgroup pairs, amounts of up to ten digits in every year.
QList<QStringList> Experiencia(int pares)
{
    QList<QStringList> filas;
    filas.reserve(kFilas);
    for (int f = 0; f < kFilas; ++f) {
        const int par = f % pares;
        QStringList fila{QString::number(f),        QString(QChar(u'A' + par % 20)),
                         QString::number(par / 20), QStringLiteral("Obra %1").arg(f),
                         QStringLiteral("Entidad"), QStringLiteral("9999999999"),
                         QStringLiteral("5000000"), QStringLiteral("24"),
                         QString::number(1000 + f)};
        for (int k = 0; k < 5; ++k)
            fila << QString::number((f * 7919 + k * 104729) % 9999999999LL);
        filas << fila;
    }
    return filas;
}

void Comprobar(benchmark::State &estado, const char *tipo)
{
    RespondedorMensajesTemporal respondedor([](const QString &, int) { return int(kRespuestaAceptar); });
    FormModel m;
    m.EstablecerTexto(QStringLiteral("Etiposol"), QString::fromLatin1(tipo));
    m.EstablecerTexto(QStringLiteral("PBEdit1"), QStringLiteral("2020"));
    const int pares = static_cast<int>(estado.range(0));
    m.EstablecerCeldas(QStringLiteral("Sexperiencia"), Experiencia(pares));
    for (auto _ : estado)
        ComprobarExperiencia(m);
    estado.SetLabel(std::to_string(kFilas) + " filas, " + std::to_string(m.Filas(QStringLiteral("Stexperiencia")))
                    + " pares");
}

void ComprobarObras(benchmark::State &estado) { Comprobar(estado, "O"); }
void ComprobarServicios(benchmark::State &estado) { Comprobar(estado, "S"); }
BENCHMARK(ComprobarObras)->Arg(6)->Arg(168)->Arg(kFilas)->Unit(benchmark::kMillisecond);
BENCHMARK(ComprobarServicios)->Arg(6)->Arg(168)->Arg(kFilas)->Unit(benchmark::kMillisecond);

void AceptarExperiencia(benchmark::State &estado)
{
    RespondedorMensajesTemporal respondedor([](const QString &, int) { return int(kRespuestaAceptar); });
    const QString tabla = QStringLiteral("Sexperiencia");
    auto editor = EditorEnPagina(estado, tabla);
    if (!editor)
        return;
    FormModel &m = editor->Modelo();
    m.EstablecerCeldas(tabla, Experiencia(168));
    QApplication::processEvents();
    TFexperiencia dialogo(*editor);
    m.EstablecerFilaActual(tabla, 500);
    dialogo.Abrir(500);
    QApplication::processEvents();
    int n = 0;
    for (auto _ : estado) {
        dialogo.Edit(QStringLiteral("Edenominacion"))->setText(QStringLiteral("Obra %1").arg(++n));
        dialogo.Baceptar()->click();
        QApplication::processEvents(); // the view repaints what changed
    }
    estado.SetLabel(std::to_string(m.Filas(tabla)) + " filas");
}
BENCHMARK(AceptarExperiencia)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return EjecutarBenchEditor(argc, argv); }
