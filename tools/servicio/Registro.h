#pragma once
// Records every request the local service and its proxy receive, raw, one file each:
// <folder>/servicio-0001.http, proxy-0001.http... and counts them.
#include <QByteArray>
#include <QHash>
#include <QString>

class Registro {
public:
    explicit Registro(const QString &carpeta);
    const QString &Carpeta() const { return m_carpeta; }
    // Writes the request's bytes under the next number of `tipo` and answers that number.
    int Guardar(const QString &tipo, const QByteArray &bruta);

private:
    QString m_carpeta;
    QHash<QString, int> m_cuentas;
};
