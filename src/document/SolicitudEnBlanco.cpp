/*
 * Builds the stored texts of new applications: IniciarEscritura resets version and empties soli,
 * then the blank variant fills its fields before serialising.
 */
#include "SolicitudEnBlanco.h"

#include "UXMLsolicitud.h"

QByteArray TextoSolicitudEnBlanco(const QString &tipo)
{
    TXMLSolicitudType solicitud = NuevaSolicitud();
    TXMLSoliType soli = IniciarEscritura(solicitud);
    // Any kind other than exactly "O" is stored as "S".
    soli.Set_codtipo(tipo == QStringLiteral("O") ? QStringLiteral("O") : QStringLiteral("S"));
    soli.Set_ab(1);
    soli.Set_autorizajunta(QStringLiteral("N"));
    soli.Set_autorizajunta1(QStringLiteral("N"));
    soli.Set_autorizajunta2(QStringLiteral("N"));
    soli.Set_autorizajunta3(QStringLiteral("N"));
    return solicitud.XMLFichero();
}

QByteArray TextoSolicitudVacia()
{
    TXMLSolicitudType solicitud = NuevaSolicitud();
    IniciarEscritura(solicitud);
    return solicitud.XMLFichero();
}
