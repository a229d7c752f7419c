#pragma once
// The program's application file: an encrypted .pol file holding the file text of the
// application document (document/FicheroSolicitud.h), mapped to and from the form model
// (MapeoSolicitud.h). Change rules, totals and the adjustment of older files plug into the load
// through `reglas`.
#include "ArchivoSolicitud.h"

class ReglasCarga;

class ArchivoSolicitudPol : public ArchivoSolicitud {
public:
    explicit ArchivoSolicitudPol(ReglasCarga *reglas = nullptr) : m_reglas(reglas) { }

    // The plain file text as stored (decrypted unless plain); raises as LeerTextoFicheroSolicitud.
    QByteArray Leer(const QString &fichero) override;
    bool Llenar(FormModel &modelo, const QByteArray &texto) override;
    QByteArray Generar(const FormModel &modelo) override;
    // The text written by this program is compared byte for byte; any other text (a plain file,
    // another writer's layout) through its document's file text.
    bool Iguales(const QByteArray &guardado, const QByteArray &generado) override;
    // Encrypted and atomic; raises "No se ha podido guardar la solicitud <file>. <reason>".
    void Escribir(const QString &fichero, const QByteArray &texto) override;

private:
    ReglasCarga *m_reglas = nullptr;
};
