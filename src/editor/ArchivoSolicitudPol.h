#pragma once
// The editor's application file: an encrypted .pol file in the format of the application
// document, mapped to and from the form model.
#include "TFPrincipal.h"

class ArchivoSolicitudPol : public ArchivoSolicitud {
public:
    std::optional<QByteArray> Leer(const QString &fichero) override;
    bool Llenar(FormModel &modelo, const QByteArray &texto) override;
    QByteArray Generar(const FormModel &modelo) override;
    void Escribir(const QString &fichero, const QByteArray &texto) override;
};
