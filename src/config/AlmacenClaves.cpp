#include "AlmacenClaves.h"

QString AlmacenMemoria::Normal(const QString &clave)
{
    QStringList partes = clave.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return partes.join(QLatin1Char('/'));
}

void AlmacenMemoria::Crear(const QString &clave)
{
    const QStringList partes = Normal(clave).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype n = 1; n <= partes.size(); ++n) {
        const QString k = partes.mid(0, n).join(QLatin1Char('/'));
        if (!m_claves.contains(k))
            m_claves.insert(k, {});
    }
}

void AlmacenMemoria::Establecer(const QString &clave, const QString &nombre, const QString &valor)
{
    Crear(clave);
    m_claves[Normal(clave)].insert(nombre, valor);
}

bool AlmacenMemoria::Existe(const QString &clave) const { return m_claves.contains(Normal(clave)); }

QStringList AlmacenMemoria::Subclaves(const QString &clave) const
{
    const QString prefijo = Normal(clave) + QLatin1Char('/');
    QStringList nombres;
    for (auto it = m_claves.cbegin(); it != m_claves.cend(); ++it) {
        if (!it.key().startsWith(prefijo))
            continue;
        const QString resto = it.key().mid(prefijo.size());
        if (!resto.contains(QLatin1Char('/')))
            nombres.append(resto);
    }
    return nombres;
}

QString AlmacenMemoria::Valor(const QString &clave, const QString &nombre) const
{
    return m_claves.value(Normal(clave)).value(nombre);
}
