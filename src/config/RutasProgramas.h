#pragma once
// Where the outside programs are: the converter runtime (the configuration's "Java" entry) and
// the PDF viewer. The lookups read an AlmacenClaves; AlmacenSistema builds the one of this host.
//
// Keys read (values in brackets):
//   conversor/instalacion [CurrentVersion]          the runtime installed beside the program
//   conversor/instalacion/<version> [JavaHome]      its folder
//   conversor/ruta [CurrentVersion], conversor/ruta/<version> [JavaHome]   the one on PATH
//   visores/<programa> [Path]                       a viewer of the preference list, its folder
//   visor-versiones/<version>/Instalador [Path]     a viewer installed by versions, its program
//   visor-completo/<version>, visor-completo-instalacion/<version>/InstallPath [default]
//                                                   a full PDF suite by versions, its folder
//   visores/xdg-open [Path]                         the desktop's opener, the last resort
#include "AlmacenClaves.h"

#include <QString>
#include <QStringList>

// The converter runtime's program name and the version this build installs.
inline constexpr const char *kProgramaConversor = "velmoran-conv";
inline constexpr const char *kVersionConversor = "3.2";
// The PDF suite's program name inside its folder.
inline constexpr const char *kProgramaSuitePdf = "lector-pdf";

// Viewers in order of preference (the desktop's opener, xdg-open, comes after all of them).
QStringList VisoresPreferidos();

// The full path of the converter runtime of at least `minima` (compared as numbers), or empty.
// The one beside the program is tried first, then the one on PATH. Raises nothing.
QString ObtenerRutaConversor(const QString &minima, const AlmacenClaves &almacen);

// The full path of the PDF viewer, or empty; `inicial` is the lowest version a versioned install
// must pass (empty counts as "0.0"). Raises nothing.
QString ObtenerRutaVisorPdf(const QString &inicial, const AlmacenClaves &almacen);

// The keys of this host: the runtime in `carpetaPrograma` (the program's own folder) and the
// programs found in the folders of `rutasBusqueda` (empty: the PATH of the environment).
AlmacenMemoria AlmacenSistema(const QString &carpetaPrograma, const QStringList &rutasBusqueda = {});
