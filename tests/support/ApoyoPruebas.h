#pragma once
// Shared helpers of the test programs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Folders of the build, fixed at configure time.
QString CarpetaFuentes();      // the source tree
QString CarpetaCompilacion();  // the build tree
QString CarpetaInstalacion();  // build/share/velmoran
QString Programa(const QString &nombre);  // build/bin/<nombre>

// Reads a whole file; fails the test (QVERIFY-style message on stderr) and answers empty when missing.
QByteArray LeerTodo(const QString &ruta);
// Writes a whole file, creating its folder.
bool EscribirTodo(const QString &ruta, const QByteArray &datos);

// Runs a program to its end with an explicit argument list; answers its exit code
// (-1 when it could not start). Standard output and error are returned through the pointers.
int Ejecutar(const QString &programa, const QStringList &argumentos, QByteArray *salida = nullptr,
             QByteArray *errores = nullptr, const QByteArray &entrada = {});
