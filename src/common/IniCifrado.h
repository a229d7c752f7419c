#pragma once
// Encrypted lookup tables read as INI files (the machine types "maquinas", the groups
// "grupos_O" and "grupos_S").
//
// CargarIni decrypts <carpeta><nombre>.bd in memory: no plain copy is ever written to disk.
// When there is no .bd, the plain <carpeta><nombre>.ini is read instead; when neither exists
// the reader is empty (every read answers its default). The reader's ruta() is the .ini path
// in every case.
#include "LectorIni.h"

#include <QString>

#include <memory>

// carpeta ends with '/' (one is added when missing). Raises ErrorVelmoran when the .bd or the
// .ini exists but cannot be read or decrypted.
std::unique_ptr<LectorIni> CargarIni(const QString &carpeta, const QString &nombre);
// The same in the installation data (lookup tables come with the program).
std::unique_ptr<LectorIni> CargarIni(const QString &nombre);

// Frees the reader. Nothing is deleted from disk: CargarIni leaves no plain copy behind, and a
// plain .ini that was read is the table itself.
void LiberarIni(std::unique_ptr<LectorIni> &lector);
