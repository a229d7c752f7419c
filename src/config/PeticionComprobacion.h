#pragma once
// The installation check: the request document check.xml (root CheckConfig) built from the
// configuration, and running the installation's checker on it.
#include "Configuracion.h"
#include "common/EjecutarYEsperar.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The checker program of the installation, beside the program.
inline constexpr const char *kProgramaComprobador = "velmoran-comprobar";
inline constexpr const char *kNombrePeticion = "check.xml";

// The request's text (UTF-8, with its declaration): idioma "es"; Acrobat and Java with check
// "S" and versions "5.0" and "1.4"; conf_internet with proxy "S" and the proxy's host, port, user
// and password when proxy/activo is "si", otherwise only proxy "N"; urls with the two service
// addresses (ssl "N" exactly when servlet/ssl is "False"), each fetched with GET. Raises nothing.
QByteArray PeticionComprobacion(const TXMLConfType &conf);

// Runs the checker: program, parameter text, working folder; raises ErrorVelmoran on failure.
using EjecutorComprobador
    = std::function<void(const QString &programa, const QString &parametros, const QString &carpeta)>;

// The default: EjecutarYEsperar of `programa` with its window shown, the data root handed over
// in VELMORAN_DIR and no time limit (the checker is interactive); an exit code other than 0 (all
// passed) or 1 (faults found, shown by the checker) raises ErrorVelmoran.
void EjecutarComprobador(const QString &programa, const QString &parametros, const QString &carpeta);
// The options EjecutarComprobador runs the checker with.
OpcionesEjecucion OpcionesComprobador();

// The whole check: reads `rutaConf`, writes the request as check.xml, readable by its owner only,
// into a private temporary folder (it holds the proxy password), runs the checker there with the
// parameter "check.xml" and deletes the request and its folder on every path, whatever the
// checker did. Raises ErrorVelmoran (Spanish message) when the configuration cannot be read, the
// request cannot be written or the checker fails.
void ComprobarInstalacion(const QString &rutaConf, const QString &programa,
                          const EjecutorComprobador &ejecutar = EjecutarComprobador);
