/*
 * Builds and recognizes the names of save temporaries and deletes the ones left behind. Both
 * cleanup functions go through Borrar, which walks a folder with a glob pattern as a coarse
 * filter, then applies an exact name test and skips links and files changed in the last minute.
 * LimpiarRestosGuardado works only in folders that EsCarpetaPropia accepts. LimpiarRestosAntiguos
 * runs once per root, guarded by a record file written after the pass.
 */
#include "RestosGuardado.h"
#include "CarpetaPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>

namespace {

// Our file kinds whose saves in older versions could leave a temporary behind.
const char *const kExtensiones[] = {".pol", ".bd"};

constexpr int kLetras = 6;
constexpr qint64 kEdadMinimaMs = 60 * 1000;
const QLatin1String kPrefijoTemporal(".velmoran-");
const QLatin1String kSufijoTemporal(".tmp");

bool Letra(QChar c)
{
    // Plain ASCII ranges, matching the 52-letter alphabet used for drawing.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool SonLetras(QStringView texto)
{
    if (texto.size() != kLetras)
        return false;
    for (const QChar c : texto)
        if (!Letra(c))
            return false;
    return true;
}

// Deletes the regular files of `carpeta` whose names match `patron` and `esResto` and that were
// last modified before the limit.
int Borrar(const QString &carpeta, const QString &patron, const std::function<bool(const QString &)> &esResto,
           SubcarpetasRestos subcarpetas)
{
    // The limit is fixed once before iterating, so every file is judged against the same moment.
    const QDateTime limite = QDateTime::currentDateTime().addMSecs(-kEdadMinimaMs);
    int borrados = 0;
    QDirIterator it(carpeta, {patron}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    subcarpetas == SubcarpetasRestos::Si ? QDirIterator::Subdirectories
                                                         : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QFileInfo info = it.fileInfo();
        // The glob '?' matches any character, so esResto rechecks the exact form; links and
        // non-regular files are rechecked here too.
        if (!esResto(info.fileName()) || info.isSymLink() || !info.isFile())
            continue;
        const QDateTime modificado = info.lastModified();
        // Files with an unknown time, or modified within the last minute, are kept.
        if (!modificado.isValid() || modificado > limite)
            continue;
        // A failed removal is neither counted nor reported.
        if (QFile::remove(ruta))
            ++borrados;
    }
    return borrados;
}

} // namespace

QString NombreTemporalGuardado(const QString &nombre, const QString &aleatorio)
{
    return nombre + kPrefijoTemporal + aleatorio + kSufijoTemporal;
}

QString ParteAleatoriaGuardado()
{
    static const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString parte;
    for (int i = 0; i < kLetras; ++i)
        parte += QLatin1Char(kAlfabeto[QRandomGenerator::system()->bounded(52)]);
    return parte;
}

bool EsTemporalGuardado(const QString &nombre)
{
    // cola is 10 + 6 + 4 = 20; the strict comparison demands at least one character of name before
    // it. For example, "a.pol.velmoran-AbCdEf.tmp" (25 characters) passes.
    const qsizetype cola = kPrefijoTemporal.size() + kLetras + kSufijoTemporal.size();
    if (nombre.size() <= cola || !nombre.endsWith(kSufijoTemporal))
        return false;
    const QStringView resto = QStringView(nombre).right(cola);
    return resto.startsWith(kPrefijoTemporal) && SonLetras(resto.sliced(kPrefijoTemporal.size(), kLetras));
}

bool EsRestoAntiguo(const QString &nombre)
{
    // For example, with "sol.pol.AbCdEf" (14 characters), position 7 is the dot and the last six
    // characters are letters.
    if (nombre.size() <= kLetras + 1 || nombre[nombre.size() - kLetras - 1] != QLatin1Char('.'))
        return false;
    if (!SonLetras(QStringView(nombre).right(kLetras)))
        return false;
    const QStringView tallo = QStringView(nombre).left(nombre.size() - kLetras - 1);
    for (const char *extension : kExtensiones) {
        const QLatin1String ext(extension);
        // The stem must be longer than the extension, so ".pol.AbCdEf" alone is not matched.
        if (tallo.size() > ext.size() && tallo.endsWith(ext, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int LimpiarRestosGuardado(const QString &carpeta, SubcarpetasRestos subcarpetas)
{
    if (!EsCarpetaPropia(carpeta))
        return 0;
    return Borrar(carpeta, QStringLiteral("*%1??????%2").arg(kPrefijoTemporal, kSufijoTemporal), EsTemporalGuardado,
                  subcarpetas);
}

int LimpiarRestosAntiguos(const QString &raiz)
{
    const QString marca = QDir(raiz).filePath(QLatin1String(kMarcaRestosAntiguos));
    // Returns without writing the record when it already exists or when raiz is not a folder.
    if (QFileInfo::exists(marca) || !QFileInfo(raiz).isDir())
        return 0;
    int borrados = 0;
    // The empty entry stands for raiz itself.
    QStringList carpetas{QString()};
    carpetas << CarpetasPropias();
    for (const QString &carpeta : carpetas)
        for (const char *extension : kExtensiones)
            borrados += Borrar(carpeta.isEmpty() ? raiz : QDir(raiz).filePath(carpeta),
                               QStringLiteral("*%1.??????").arg(QLatin1String(extension)), EsRestoAntiguo,
                               SubcarpetasRestos::No);
    // The record is written even if some removals failed; if it cannot be opened, the next call
    // searches again.
    QFile registro(marca);
    if (registro.open(QIODevice::WriteOnly))
        registro.close();
    return borrados;
}
