/*
 * Holds the name lists of soli built from the VELMORAN_ lists, the checked bulk write of its
 * scalar fields, and the creation, reading and writing of whole applications. A document is an
 * ArbolXML held by shared_ptr inside TXMLSolicitudType together with its root node. XMLFichero
 * puts the declaration before the root's text from EscribirElementoXML, and IniciarEscritura
 * resets version and empties soli before a document is filled.
 */
#include "UXMLsolicitud.h"

#include "EscritorXML.h"
#include "LectorXML.h"
#include "common/Error.h"

// Each entry becomes its quoted name; the second argument is ignored.
#define VELMORAN_NOMBRE_ESCALAR(n, tipo) QStringLiteral(#n),
#define VELMORAN_NOMBRE_SECCION(n, Clase) QStringLiteral(#n),

const QStringList &TXMLSoliType::NombresEscalares()
{
    // A function-local static, built once on the first call, in the list's order.
    static const QStringList nombres{VELMORAN_ESCALARES_SOLI(VELMORAN_NOMBRE_ESCALAR)};
    return nombres;
}

const QStringList &TXMLSoliType::NombresEsquema()
{
    static const QStringList nombres{VELMORAN_ESQUEMA_SOLI(VELMORAN_NOMBRE)};
    return nombres;
}

const QStringList &TXMLSoliType::NombresSecciones()
{
    static const QStringList nombres{VELMORAN_SECCIONES_SOLI(VELMORAN_NOMBRE_SECCION)};
    return nombres;
}

void TXMLSoliType::EscribirEscalares(const QHash<QString, QString> &valores)
{
    const QStringList &nombres = NombresEscalares();
    // Every key is checked before any is written, so an unknown key raises with the document
    // unchanged.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (!nombres.contains(it.key()))
            throw ErrorVelmoran(QStringLiteral("«%1» no es un dato de la solicitud.").arg(it.key()));
    // The writes follow the name list, not the hash's own order.
    for (const QString &nombre : nombres) {
        const auto it = valores.constFind(nombre);
        if (it != valores.cend())
            FijarTextoDe(nombre, *it);
    }
}

void TXMLSoliType::CrearSecciones()
{
    for (const QString &nombre : NombresSecciones())
        HijoCreado(nombre);
}

QByteArray TXMLSolicitudType::XMLFichero() const
{
    QByteArray bytes;
    // Only an initial capacity; longer documents grow past it.
    bytes.reserve(4096);
    bytes.append(kDeclaracionSolicitud);
    bytes.append(kSaltoDeclaracion);
    EscribirElementoXML(*m_nodo, bytes);
    return bytes;
}

TXMLSolicitudType NuevaSolicitud()
{
    auto arbol = std::make_shared<ArbolXML>();
    NodoXML *raiz = arbol->FijarRaiz(QStringLiteral("solicitud"));
    return TXMLSolicitudType(std::move(arbol), raiz);
}

TXMLSolicitudType LeerSolicitud(const QByteArray &bytes)
{
    std::shared_ptr<ArbolXML> arbol = LeerArbolXML(bytes);
    NodoXML *raiz = arbol->Raiz();
    return TXMLSolicitudType(std::move(arbol), raiz);
}

bool SolicitudesIguales(const TXMLSolicitudType &a, const TXMLSolicitudType &b)
{
    // The root texts, compared as their ISO-8859-1 bytes (every character is below U+0100).
    QByteArray textoA, textoB;
    // The declaration is not written, so documents that differ only there compare equal.
    EscribirElementoXML(a.Nodo(), textoA);
    EscribirElementoXML(b.Nodo(), textoB);
    return textoA == textoB;
}

TXMLSoliType IniciarEscritura(TXMLSolicitudType &solicitud)
{
    TXMLVersionType version = solicitud.Get_version();
    // Clearing first drops anything already under version, leaving exactly the two values set
    // below.
    version.LimpiarHijos();
    version.Set_versionform(VersionFormulario);
    version.Set_versionproy(NombreAplicacion);
    TXMLSoliType soli = solicitud.Get_soli();
    soli.LimpiarHijos();
    return soli;
}
