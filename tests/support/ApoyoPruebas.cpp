#include "ApoyoPruebas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString CarpetaFuentes() { return QStringLiteral(VELMORAN_SOURCE_DIR); }
QString CarpetaCompilacion() { return QStringLiteral(VELMORAN_BINARY_DIR); }
QString CarpetaInstalacion() { return QStringLiteral(VELMORAN_SHARE_DIR); }
QString Programa(const QString &nombre) { return QStringLiteral(VELMORAN_BIN_DIR "/") + nombre; }

QByteArray LeerTodo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("no se puede leer %s", qPrintable(ruta));
        return {};
    }
    return f.readAll();
}

bool EscribirTodo(const QString &ruta, const QByteArray &datos)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

int Ejecutar(const QString &programa, const QStringList &argumentos, QByteArray *salida,
             QByteArray *errores, const QByteArray &entrada)
{
    QProcess p;
    p.start(programa, argumentos);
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
