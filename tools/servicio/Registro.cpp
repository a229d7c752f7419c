/*
 * Writes each recorded request to its own file, numbered per kind by an in-memory counter starting
 * at 1.
 */
#include "Registro.h"

#include <QDir>
#include <QSaveFile>

Registro::Registro(const QString &carpeta) : m_carpeta(carpeta) { QDir().mkpath(carpeta); }

int Registro::Guardar(const QString &tipo, const QByteArray &bruta)
{
    // Example: the third proxy request goes to proxy-0003.http. A failed write only warns; the
    // number stays used.
    const int numero = ++m_cuentas[tipo];
    QSaveFile fichero(QStringLiteral("%1/%2-%3.http").arg(m_carpeta, tipo).arg(numero, 4, 10, QLatin1Char('0')));
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(bruta) != bruta.size() || !fichero.commit())
        qWarning("no se puede guardar la petición %d de %s en %s", numero, qPrintable(tipo), qPrintable(m_carpeta));
    return numero;
}
