/*
 * Helpers for tests: paths fixed at build time through macros, whole-file reads and writes, a
 * do-nothing shell executable, and running a program with input and time limits. InstalacionPrueba
 * copies the built share folder into its temporary folder m_dir and then sets up
 * CarpetasTemporales on that copy.
 */
#include "ApoyoPruebas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString CarpetaFuentes() { return QStringLiteral(VELMORAN_SOURCE_DIR); }
QString CarpetaCompilacion() { return QStringLiteral(VELMORAN_BINARY_DIR); }
QString InstalacionCompilada() { return QStringLiteral(VELMORAN_SHARE_DIR); }
QString Programa(const QString &nombre) { return QStringLiteral(VELMORAN_BIN_DIR "/") + nombre; }

QByteArray LeerTodo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("no se puede leer %s", qPrintable(ruta));
        // An unreadable file gives an empty array, just like an empty file; only the warning tells
        // the two apart.
        return {};
    }
    return f.readAll();
}

bool EscribirTodo(const QString &ruta, const QByteArray &datos)
{
    // Missing parent folders are created first; the result is true only if the file opened and
    // every byte was written.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

QString Ejecutable(const QString &carpeta, const QString &nombre)
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    // The script holds only a shebang, so running it does nothing and exits with status 0.
    EscribirTodo(ruta, "#!/bin/sh\n");
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

int Ejecutar(const QString &programa, const QStringList &argumentos, QByteArray *salida, QByteArray *errores,
             const QByteArray &entrada)
{
    QProcess p;
    p.start(programa, argumentos);
    // -1 means the program did not start within 30 s; a crash also yields -1 below.
    if (!p.waitForStarted(30000))
        return -1;
    if (!entrada.isEmpty())
        p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (salida)
        *salida = p.readAllStandardOutput();
    if (errores)
        *errores = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

InstalacionPrueba::InstalacionPrueba()
{
    const QDir origen(QStringLiteral(VELMORAN_SHARE_DIR));
    QDirIterator it(origen.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fuente = it.next();
        const QString destino = m_dir.filePath(origen.relativeFilePath(fuente));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!QFile::copy(fuente, destino))
            qWarning("InstalacionPrueba: no se puede copiar %s", qPrintable(fuente));
        // Owner write is added to each copy so tests can change or delete it.
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
    }
    m_carpetas = std::make_unique<CarpetasTemporales>(QString(), m_dir.path());
}
