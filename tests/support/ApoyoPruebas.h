#pragma once
// Shared helpers of the test programs.
#include "common/CarpetaPrograma.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Folders of the build, fixed at configure time.
QString CarpetaFuentes(); // the source tree
QString CarpetaCompilacion(); // the build tree
QString InstalacionCompilada(); // build/share/velmoran
QString Programa(const QString &nombre); // build/bin/<nombre>

// Reads a whole file; fails the test (QVERIFY-style message on stderr) and answers empty when missing.
QByteArray LeerTodo(const QString &ruta);
// Writes a whole file, creating its folder.
bool EscribirTodo(const QString &ruta, const QByteArray &datos);
// Writes a small shell script `nombre` in `carpeta`, executable by its owner only, and answers
// its path (what it holds does not matter to the lookups that find it).
QString Ejecutable(const QString &carpeta, const QString &nombre);

// Runs a program to its end with an explicit argument list; answers its exit code
// (-1 when it could not start). Standard output and error are returned through the pointers.
int Ejecutar(const QString &programa, const QStringList &argumentos, QByteArray *salida = nullptr,
             QByteArray *errores = nullptr, const QByteArray &entrada = {});

// A data root of its own, prepared as at start-up, in use while the fixture lives; the
// installation data of the build. The previous folders come back when it ends.
class RaizPrueba {
public:
    RaizPrueba() : m_carpetas(m_dir.path(), QStringLiteral(VELMORAN_SHARE_DIR))
    {
        PrepararCarpetaPrograma(m_dir.path(), CarpetaInstalacion());
    }
    QString Carpeta() const { return m_dir.path(); }
    QString Ruta(const QString &relativa) const { return m_dir.filePath(relativa); }

private:
    QTemporaryDir m_dir;
    CarpetasTemporales m_carpetas;
};

// A copy of the build's installation data that a test may change, in use while the fixture
// lives; the previous installation folder comes back when it ends.
class InstalacionPrueba {
public:
    InstalacionPrueba();
    QString Ruta(const QString &relativa) const { return m_dir.filePath(relativa); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CarpetasTemporales> m_carpetas;
};
