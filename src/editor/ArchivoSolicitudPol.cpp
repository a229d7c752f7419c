/*
 * Forwards each step of ArchivoSolicitud to the document layer's matching function: read a file's
 * text, fill the model from it, generate text from the model, write text back.
 */
#include "ArchivoSolicitudPol.h"

#include "document/SolicitudEnModelo.h"

std::optional<QByteArray> ArchivoSolicitudPol::Leer(const QString &fichero)
{
    return LeerTextoSolicitud(fichero);
}

bool ArchivoSolicitudPol::Llenar(FormModel &modelo, const QByteArray &texto)
{
    return LlenarModeloDesdeTexto(modelo, texto);
}

QByteArray ArchivoSolicitudPol::Generar(const FormModel &modelo)
{
    return GenerarTextoSolicitud(modelo);
}

void ArchivoSolicitudPol::Escribir(const QString &fichero, const QByteArray &texto)
{
    EscribirTextoSolicitud(fichero, texto);
}
