#pragma once
// The main program of the editor benchmarks: a display-less application, a data root of its own
// with a blank application "pendientes/bench.pol", then every registered benchmark.
#include "common/CarpetaPrograma.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
