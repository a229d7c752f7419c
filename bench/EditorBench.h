#pragma once
// The editor benchmarks' set-up: the editor opened on the blank application, numbered table rows,
// and the main program (a display-less application, a data root of its own with a blank
// application "pendientes/bench.pol", then every registered benchmark).
#include "common/CarpetaPrograma.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/TFPrincipal.h"
#include "formulario/FormModel.h"
#include "formulario/InterfazUsuario.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// A works editor opened on "pendientes/bench.pol", not yet shown; the rules speak to `usuario`
// when given. Nothing (and the benchmark skipped) when it cannot open.
inline std::unique_ptr<TFPrincipal> EditorBench(benchmark::State &estado, InterfazUsuario *usuario = nullptr)
{
    auto editor = std::make_unique<TFPrincipal>();
    editor->EstablecerTipoSolicitud(QStringLiteral("O"));
    editor->DescartarAlCerrar();
    if (!editor->AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/bench.pol"))) {
        estado.SkipWithError(qPrintable(editor->UltimoError()));
        return nullptr;
    }
    if (usuario)
        editor->EstablecerInterfaz(usuario);
    return editor;
}

// The same editor shown at its own size, its first events handled.
inline std::unique_ptr<TFPrincipal> EditorMostrado(benchmark::State &estado)
{
    auto editor = EditorBench(estado);
    if (!editor)
        return nullptr;
    editor->show();
    QApplication::processEvents();
    return editor;
}

// The same editor shown at 1200 x 900 on the page of `tabla`.
inline std::unique_ptr<TFPrincipal> EditorEnPagina(benchmark::State &estado, const QString &tabla,
                                                   InterfazUsuario *usuario = nullptr)
{
    auto editor = EditorBench(estado, usuario);
    if (!editor)
        return nullptr;
    editor->resize(1200, 900);
    editor->show();
    editor->PageControl1()->setCurrentIndex(editor->Modelo().Campo(tabla).definicion->pagina);
    QApplication::processEvents();
    return editor;
}

// Row `n` of `tabla` with a number in every cell (100 n + column).
inline QStringList FilaNumerada(const FormModel &m, const QString &tabla, int n)
{
    QStringList fila;
    for (int c = 0; c < m.Columnas(tabla); ++c)
        fila << QString::number(n * 100 + c);
    return fila;
}

// The first `filas` numbered rows of `tabla`.
inline QList<QStringList> FilasNumeradas(const FormModel &m, const QString &tabla, int filas)
{
    QList<QStringList> celdas;
    for (int f = 0; f < filas; ++f)
        celdas << FilaNumerada(m, tabla, f);
    return celdas;
}

inline int EjecutarBenchEditor(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    QTemporaryDir raiz;
    PrepararCarpetaPrograma(raiz.path(), DirectorioInstalacion());
    EstablecerCarpetaPrograma(raiz.path());
    EscribirTextoFicheroSolicitud(TextoSolicitudVacia(), CarpetaPrograma() + QStringLiteral("pendientes/bench.pol"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
