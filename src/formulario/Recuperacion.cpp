#include "Recuperacion.h"

#include "ArchivoSolicitud.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// First line of the plain text of a copy; then the percent-encoded path, the base and the text.
constexpr char kCabecera[] = "velmoran-recuperacion 1";

} // namespace

QString CarpetaRecuperacion() { return CarpetaPrograma() + QStringLiteral("recuperacion/"); }

QString RutaRecuperacion(const QString &fichero)
{
    const QByteArray ruta = QFileInfo(fichero).absoluteFilePath().toUtf8();
    return CarpetaRecuperacion() + QString::fromLatin1(HuellaTexto(ruta)) + QStringLiteral(".bd");
}

QByteArray HuellaTexto(const QByteArray &texto)
{
    return QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex();
}

void EscribirRecuperacion(const CopiaRecuperacion &copia)
{
    const QString absoluto = QFileInfo(copia.fichero).absoluteFilePath();
    QByteArray plano = kCabecera;
    plano += '\n' + QUrl::toPercentEncoding(absoluto) + '\n' + copia.base + '\n' + copia.texto;
    try {
        GuardarArchivo(RutaRecuperacion(absoluto), TCrypto().Cifrar(plano));
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se ha podido guardar la copia de recuperación de %1. %2")
                                .arg(QDir::toNativeSeparators(absoluto), e.mensaje()));
    }
}

CopiaRecuperacion LeerRecuperacion(const QString &ruta)
{
    const auto fallo = [&ruta](const QString &motivo) {
        return ErrorVelmoran(QStringLiteral("La copia de recuperación %1 no se puede leer. %2")
                                 .arg(QDir::toNativeSeparators(ruta), motivo));
    };
    QByteArray plano;
    try {
        plano = TCrypto().Descifrar(LeerArchivo(ruta));
    } catch (const ErrorVelmoran &e) {
        throw fallo(e.mensaje());
    }
    // Header, path and base, each ending in a newline; the text is the rest, whatever it holds.
    qsizetype desde = 0;
    QByteArray lineas[3];
    for (QByteArray &linea : lineas) {
        const qsizetype fin = plano.indexOf('\n', desde);
        if (fin < 0)
            throw fallo(QStringLiteral("No es una copia de recuperación."));
        linea = plano.mid(desde, fin - desde);
        desde = fin + 1;
    }
    if (lineas[0] != kCabecera || lineas[1].isEmpty())
        throw fallo(QStringLiteral("No es una copia de recuperación."));
    CopiaRecuperacion copia;
    copia.fichero = QUrl::fromPercentEncoding(lineas[1]);
    copia.base = lineas[2];
    copia.texto = plano.mid(desde);
    copia.copia = ruta;
    copia.fecha = QFileInfo(ruta).lastModified();
    return copia;
}

void EliminarRecuperacion(const QString &fichero)
{
    QFile copia(RutaRecuperacion(fichero));
    if (copia.exists() && !copia.remove())
        throw ErrorVelmoran(QStringLiteral("No se puede eliminar la copia de recuperación %1. %2")
                                .arg(QDir::toNativeSeparators(copia.fileName()), copia.errorString()));
}

QStringList Recuperaciones()
{
    const QDir carpeta(CarpetaRecuperacion());
    QStringList rutas;
    for (const QFileInfo &f : carpeta.entryInfoList({QStringLiteral("*.bd")}, QDir::Files, QDir::Time | QDir::Reversed))
        rutas << f.absoluteFilePath();
    return rutas;
}

EstadoRecuperacion ClasificarRecuperacion(const CopiaRecuperacion &copia, ArchivoSolicitud &archivo)
{
    if (!QFileInfo::exists(copia.fichero))
        return EstadoRecuperacion::SinArchivo;
    QByteArray actual;
    try {
        actual = archivo.Leer(copia.fichero);
    } catch (const ErrorVelmoran &) {
        return EstadoRecuperacion::ArchivoCambiado; // unreadable now: never replaced without asking
    }
    if (archivo.Iguales(actual, copia.texto))
        return EstadoRecuperacion::Obsoleta;
    return HuellaTexto(actual) == copia.base ? EstadoRecuperacion::Pendiente : EstadoRecuperacion::ArchivoCambiado;
}

DecisionRecuperacion PreguntarRecuperacion(const CopiaRecuperacion &copia, EstadoRecuperacion estado)
{
    const QString nombre = QDir::toNativeSeparators(copia.fichero);
    const QString fecha = copia.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QString texto;
    switch (estado) {
    case EstadoRecuperacion::ArchivoCambiado:
        texto = QStringLiteral("Hay una copia de recuperación de la solicitud %1 (%2), pero el archivo ha cambiado "
                               "desde entonces. Si la recupera y la guarda, sustituirá a lo que tiene ahora el "
                               "archivo.\n¿Desea recuperarla?");
        break;
    case EstadoRecuperacion::SinArchivo:
        texto = QStringLiteral("La solicitud %1 no llegó a guardarse o su archivo ya no existe, pero hay una copia "
                               "de recuperación (%2).\n¿Desea recuperarla?");
        break;
    default:
        texto = QStringLiteral("La solicitud %1 tiene datos que no se llegaron a guardar: hay una copia de "
                               "recuperación más reciente que el archivo (%2).\n¿Desea recuperarla?");
        break;
    }
    if (MostrarMensaje(texto.arg(nombre, fecha), kMensajeConfirmacion) == kRespuestaSi)
        return DecisionRecuperacion::Recuperar;
    if (MostrarMensaje(QStringLiteral("¿Desea conservar la copia de recuperación de %1 para más adelante?\n"
                                      "Si no la conserva, se eliminará.")
                           .arg(nombre),
                       kMensajeConfirmacion)
        == kRespuestaSi)
        return DecisionRecuperacion::Conservar;
    return DecisionRecuperacion::Descartar;
}
