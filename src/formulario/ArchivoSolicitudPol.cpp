/*
 * Binds ArchivoSolicitud to the encrypted application document: reading and writing go through the
 * document file helpers, and filling and generating go through the mapping functions, with
 * m_reglas handed to the fill.
 */
#include "ArchivoSolicitudPol.h"

#include "MapeoSolicitud.h"

#include "common/Error.h"
#include "document/FicheroSolicitud.h"

QByteArray ArchivoSolicitudPol::Leer(const QString &fichero) { return LeerTextoFicheroSolicitud(fichero); }

bool ArchivoSolicitudPol::Llenar(FormModel &modelo, const QByteArray &texto)
{
    const TXMLSolicitudType solicitud = LeerSolicitud(texto);
    // A soli node with no children means no data yet: answer false before the model is touched.
    if (solicitud.Get_soli().Nodo().NumHijos() == 0)
        return false;
    SolicitudAFormulario(solicitud, modelo, m_reglas);
    return true;
}

QByteArray ArchivoSolicitudPol::Generar(const FormModel &modelo)
{
    TXMLSolicitudType nueva = NuevaSolicitud();
    FormularioASolicitud(modelo, nueva);
    return nueva.XMLFichero();
}

bool ArchivoSolicitudPol::Iguales(const QByteArray &guardado, const QByteArray &generado)
{
    if (guardado == generado)
        return true;
    try {
        // A text of another layout is parsed and serialized again, so it matches when its content
        // is the same.
        return LeerSolicitud(guardado).XMLFichero() == generado;
    } catch (const ErrorVelmoran &) {
        return false; // not a document: it differs
    }
}

void ArchivoSolicitudPol::Escribir(const QString &fichero, const QByteArray &texto)
{
    EscribirTextoFicheroSolicitud(texto, fichero);
}
