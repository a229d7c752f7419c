#pragma once
// The main program of the editor benchmarks: a display-less application, a data root of its own
// with a blank application "pendientes/bench.pol", then every registered benchmark.
#include "common/CarpetaPrograma.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/TFPrincipal.h"
#include "formulario/InterfazUsuario.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// A works editor on "pendientes/bench.pol", shown at 1200 x 900 on the page of `tabla`; the
// rules speak to `usuario` when given. Nothing (and the benchmark skipped) when it cannot open.
inline std::unique_ptr<TFPrincipal> EditorEnPagina(benchmark::State &estado, const QString &tabla,
                                                   InterfazUsuario *usuario = nullptr)
{
    auto editor = std::make_unique<TFPrincipal>();
    editor->EstablecerTipoSolicitud(QStringLiteral("O"));
    editor->NoGuardarAlCerrar = true;
    if (!editor->AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/bench.pol"))) {
        estado.SkipWithError(qPrintable(editor->UltimoError()));
        return nullptr;
    }
    if (usuario)
        editor->EstablecerInterfaz(usuario);
    editor->resize(1200, 900);
    editor->show();
    editor->PageControl1()->setCurrentIndex(editor->Modelo().Campo(tabla).definicion->pagina);
    QApplication::processEvents();
    return editor;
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
