#include "RestosGuardado.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Our file kinds whose saves can leave a temporary behind.
const char *const kExtensiones[] = {".pol", ".bd"};

constexpr int kLetras = 6; // QTemporaryFile's placeholder
constexpr qint64 kEdadMinimaMs = 60 * 1000;

bool Letra(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

bool EsRestoGuardado(const QString &nombre)
{
    if (nombre.size() <= kLetras + 1 || nombre[nombre.size() - kLetras - 1] != QLatin1Char('.'))
        return false;
    for (qsizetype i = nombre.size() - kLetras; i < nombre.size(); ++i)
        if (!Letra(nombre[i]))
            return false;
    const QStringView tallo = QStringView(nombre).left(nombre.size() - kLetras - 1);
    for (const char *extension : kExtensiones) {
        const QLatin1String ext(extension);
        if (tallo.size() > ext.size() && tallo.endsWith(ext, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int LimpiarRestosGuardado(const QString &carpeta, SubcarpetasRestos subcarpetas)
{
    const QDateTime limite = QDateTime::currentDateTime().addMSecs(-kEdadMinimaMs);
    int borrados = 0;
    // The name patterns spare a look at every other file; the exact form is checked below.
    QStringList patrones;
    for (const char *extension : kExtensiones)
        patrones << QStringLiteral("*%1.??????").arg(QLatin1String(extension));
    QDirIterator it(carpeta, patrones, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    subcarpetas == SubcarpetasRestos::Si ? QDirIterator::Subdirectories
                                                         : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QFileInfo info = it.fileInfo();
        if (!EsRestoGuardado(info.fileName()) || info.isSymLink() || !info.isFile())
            continue;
        const QDateTime modificado = info.lastModified();
        if (!modificado.isValid() || modificado > limite)
            continue;
        if (QFile::remove(ruta))
            ++borrados;
    }
    return borrados;
}
