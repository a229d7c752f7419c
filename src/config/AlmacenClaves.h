#pragma once
// A read-only tree of keys with named text values: the shape in which the host's installed
// programs are looked up (the lookups of RutasProgramas read nothing else, so tests give them
// any installation they like). Keys are paths separated by '/'.
#include <QMap>
#include <QString>
#include <QStringList>

class AlmacenClaves {
public:
    virtual ~AlmacenClaves() = default;
    virtual bool Existe(const QString &clave) const = 0;
    // The names of the direct subkeys of `clave`, in name order.
    virtual QStringList Subclaves(const QString &clave) const = 0;
    // The value `nombre` of `clave` ("" names the default value); empty when missing.
    virtual QString Valor(const QString &clave, const QString &nombre = QString()) const = 0;
};

// An almacen held in memory. Setting a value creates its key and every key above it.
class AlmacenMemoria : public AlmacenClaves {
public:
    void Crear(const QString &clave);
    void Establecer(const QString &clave, const QString &nombre, const QString &valor);

    bool Existe(const QString &clave) const override;
    QStringList Subclaves(const QString &clave) const override;
    QString Valor(const QString &clave, const QString &nombre = QString()) const override;

private:
    static QString Normal(const QString &clave);
    QMap<QString, QMap<QString, QString>> m_claves; // normalised key -> values
};
