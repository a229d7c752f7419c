#pragma once
// The verbs of velmoran-cli. Each takes the arguments after its name and answers the exit status.
#include <QStringList>

// validar [--json] FICHERO.pol...: 0 every file valid, 1 some file has faults, 2 a file cannot be
// read or the arguments are wrong.
int VerboValidar(const QStringList &argumentos);
int VerboBorrador(const QStringList &argumentos);
// orden O|S PÁGINA...: the Tab order and accessible names of editor pages.
int VerboOrden(const QStringList &argumentos);
// sesion FICHERO.pol: an editor without windows driven from the standard input (VerboSesion.cpp).
int VerboSesion(const QStringList &argumentos);
