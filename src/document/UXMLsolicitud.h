#pragma once
// Typed view of the application document: root <solicitud> with <version> and <soli>.
//
// Conventions
// - One class per element type (TXMLSolicitudType, TXMLSoliType, TXMLCapitalType,
//   TXMLReg_capitalType ...). A class is a handle on one element of the document's tree; copies
//   share the element, and the tree lives while any handle on one of its elements lives.
//   Removed elements are freed with their document, so a whole rewrite goes into a new
//   document (NuevaSolicitud) rather than into the same one again and again.
// - Accessors are named after the child element exactly as spelled in the document:
//   Get_x() / Set_x(valor) for the child <x> (soli.Get_nombre(), soli.Set_nombre(...),
//   fila.Get_o(), soli.Get_experiencia_B()). Scalars answer and take QString; Get_x() of a
//   scalar never changes the document and answers the empty text when <x> is absent.
//   Set_x() appends <x> as the last child when absent (so the order of first setting is the
//   order in the file) and replaces the text in place otherwise; the empty text leaves an
//   empty element <x/>; line breaks are stored as a single LF.
// - The integer child <ab>: Get_ab() answers an int and raises ErrorVelmoran when the value is
//   empty or not a decimal integer; Es_ab_valido() tells it beforehand; Set_ab(int).
// - Get_x() of a section or nested collection answers its class and appends the element when
//   absent. Collections (TXMLColeccion): Count, Item / [], Filas, Clear, Delete, Remove, Add,
//   Insert; only children named as the row element count as rows.
// - Each row class answers its element name (Etiqueta), its children in written order (Campos)
//   and the children of the schema that the system never writes (CamposEsquema).
// - Stored layout: see EscritorXML.h. The file text is the declaration line ended by CR LF,
//   then the root element on one line; character references are decimal (&#8364;).
#include "ConstantesPrograma.h"
#include "ElementoXML.h"
#include "ElementosSolicitud.h"

#include <QByteArray>
#include <QHash>

#define VELMORAN_FILA(Clase, etiqueta, CAMPOS, ESQUEMA)                                                                \
    class Clase : public TXMLNodo {                                                                                    \
    public:                                                                                                            \
        VELMORAN_REGISTRO(etiqueta, CAMPOS, ESQUEMA)                                                                   \
    };

VELMORAN_FILA(TXMLReg_lsubgrupoType, reg_lsubgrupo, VELMORAN_REG_LSUBGRUPO, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_capitalType, reg_capital, VELMORAN_REG_CAPITAL, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_iaeType, reg_iae, VELMORAN_REG_IAE, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_ctacotizaType, reg_ctacotiza, VELMORAN_REG_CTACOTIZA, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_escrituraType, reg_escritura, VELMORAN_REG_ESCRITURA, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_administraType, reg_administra, VELMORAN_REG_ADMINISTRA, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_orgadmonType, reg_orgadmon, VELMORAN_REG_ORGADMON, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_apoderadoType, reg_apoderado, VELMORAN_REG_APODERADO, VELMORAN_REG_APODERADO_ESQUEMA)
VELMORAN_FILA(TXMLReg_direccionType, reg_direccion, VELMORAN_REG_DIRECCION, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_finanzasType, reg_finanzas, VELMORAN_REG_FINANZAS, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_finanzasbType, reg_finanzasb, VELMORAN_REG_FINANZASB, VELMORAN_REG_FINANZASB_ESQUEMA)
VELMORAN_FILA(TXMLReg_ptecnicoType, reg_ptecnico, VELMORAN_REG_PTECNICO, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_padminType, reg_padmin, VELMORAN_REG_PADMIN, VELMORAN_REG_PADMIN_ESQUEMA)
VELMORAN_FILA(TXMLReg_personal_anexoType, reg_personal_anexo, VELMORAN_REG_PERSONAL_ANEXO, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_astecniType, reg_astecni, VELMORAN_REG_ASTECNI, VELMORAN_REG_ASTECNI_ESQUEMA)
VELMORAN_FILA(TXMLReg_maquinariaType, reg_maquinaria, VELMORAN_REG_MAQUINARIA, VELMORAN_REG_MAQUINARIA_ESQUEMA)
VELMORAN_FILA(TXMLReg_maquinaria_anexoType, reg_maquinaria_anexo, VELMORAN_REG_MAQUINARIA_ANEXO, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_lmalquilerType, reg_lmalquiler, VELMORAN_REG_LMALQUILER, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_lexperienciaType, reg_lexperiencia, VELMORAN_REG_LEXPERIENCIA, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_lexperiencia_BType, reg_lexperiencia_B, VELMORAN_REG_LEXPERIENCIA_B, VELMORAN_NINGUNO)
VELMORAN_FILA(TXMLReg_obrasType, reg_obras, VELMORAN_REG_OBRAS, VELMORAN_NINGUNO)

// Nested collections and the rows that hold them.
VELMORAN_COLECCION(TXMLLmalquilerType, TXMLReg_lmalquilerType)
VELMORAN_COLECCION(TXMLLexperienciaType, TXMLReg_lexperienciaType)
VELMORAN_COLECCION(TXMLLexperiencia_BType, TXMLReg_lexperiencia_BType)

class TXMLReg_malquilerType : public TXMLNodo {
public:
    VELMORAN_REGISTRO(reg_malquiler, VELMORAN_REG_MALQUILER, VELMORAN_NINGUNO)
    VELMORAN_COMPUESTO(lmalquiler, TXMLLmalquilerType)
};
class TXMLReg_experienciaType : public TXMLNodo {
public:
    VELMORAN_REGISTRO(reg_experiencia, VELMORAN_REG_EXPERIENCIA, VELMORAN_NINGUNO)
    VELMORAN_COMPUESTO(lexperiencia, TXMLLexperienciaType)
};
class TXMLReg_experiencia_BType : public TXMLNodo {
public:
    VELMORAN_REGISTRO(reg_experiencia_B, VELMORAN_REG_EXPERIENCIA_B, VELMORAN_NINGUNO)
    VELMORAN_COMPUESTO(lexperiencia_B, TXMLLexperiencia_BType)
};

// Sections of soli.
VELMORAN_COLECCION(TXMLLsubgrupoType, TXMLReg_lsubgrupoType)
VELMORAN_COLECCION(TXMLCapitalType, TXMLReg_capitalType)
VELMORAN_COLECCION(TXMLIaeType, TXMLReg_iaeType)
VELMORAN_COLECCION(TXMLCtacotizaType, TXMLReg_ctacotizaType)
VELMORAN_COLECCION(TXMLEscrituraType, TXMLReg_escrituraType)
VELMORAN_COLECCION(TXMLAdministraType, TXMLReg_administraType)
VELMORAN_COLECCION(TXMLApoderadoType, TXMLReg_apoderadoType)
VELMORAN_COLECCION(TXMLDireccionType, TXMLReg_direccionType)
VELMORAN_COLECCION(TXMLFinanzasType, TXMLReg_finanzasType)
VELMORAN_COLECCION(TXMLFinanzasbType, TXMLReg_finanzasbType)
VELMORAN_COLECCION(TXMLPtecnicoType, TXMLReg_ptecnicoType)
VELMORAN_COLECCION(TXMLPadminType, TXMLReg_padminType)
VELMORAN_COLECCION(TXMLPersonal_anexoType, TXMLReg_personal_anexoType)
VELMORAN_COLECCION(TXMLAstecniType, TXMLReg_astecniType)
VELMORAN_COLECCION(TXMLMaquinariaType, TXMLReg_maquinariaType)
VELMORAN_COLECCION(TXMLMaquinaria_anexoType, TXMLReg_maquinaria_anexoType)
VELMORAN_COLECCION(TXMLMalquilerType, TXMLReg_malquilerType)
VELMORAN_COLECCION(TXMLExperienciaType, TXMLReg_experienciaType)
VELMORAN_COLECCION(TXMLExperiencia_BType, TXMLReg_experiencia_BType)
VELMORAN_COLECCION(TXMLObrasType, TXMLReg_obrasType)

// orgadmon: at most one reg_orgadmon; Tiene(u"reg_orgadmon") tells whether it is there.
class TXMLOrgadmonType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    VELMORAN_COMPUESTO(reg_orgadmon, TXMLReg_orgadmonType)
};

// personal: a single record of four scalars.
VELMORAN_FILA(TXMLPersonalType, personal, VELMORAN_PERSONAL, VELMORAN_NINGUNO)

VELMORAN_FILA(TXMLVersionType, version, VELMORAN_VERSION, VELMORAN_NINGUNO)

class TXMLSoliType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
#define VELMORAN_ESCALAR(n, tipo) VELMORAN_##tipo(n)
    VELMORAN_ESCALARES_SOLI(VELMORAN_ESCALAR)
#undef VELMORAN_ESCALAR
    VELMORAN_ESQUEMA_SOLI(VELMORAN_TEXTO)
    VELMORAN_SECCIONES_SOLI(VELMORAN_COMPUESTO)

    // Scalars in written order; scalars of the schema only; sections in written order.
    static const QStringList &NombresEscalares();
    static const QStringList &NombresEsquema();
    static const QStringList &NombresSecciones();

    // Sets every scalar named in `valores` in written order, whatever the order of `valores`.
    // Raises ErrorVelmoran, setting nothing, when a name is not a written scalar.
    void EscribirEscalares(const QHash<QString, QString> &valores);
    // Fetches the 22 sections in written order, appending those that are absent.
    void CrearSecciones();
};

class TXMLSolicitudType : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    VELMORAN_COMPUESTO(version, TXMLVersionType)
    VELMORAN_COMPUESTO(soli, TXMLSoliType)

    // The root element alone, on one line, as stored (no declaration).
    QString XMLRaiz() const { return XML(); }
    // The stored file text: declaration, CR LF, root element; ISO-8859-1 bytes.
    QByteArray XMLFichero() const;
};

inline constexpr char kDeclaracionSolicitud[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
inline constexpr char kSaltoDeclaracion[] = "\r\n";

// A new document: the root <solicitud> and nothing else.
TXMLSolicitudType NuevaSolicitud();
// The document held in `bytes` (declared encoding honoured). Raises ErrorVelmoran with a Spanish
// message (line and column) when the bytes are not well-formed XML. The root is taken whatever
// its name: the caller's version check refuses foreign documents.
TXMLSolicitudType LeerSolicitud(const QByteArray &bytes);
// Two documents are equal exactly when their root texts are.
bool SolicitudesIguales(const TXMLSolicitudType &a, const TXMLSolicitudType &b);
// First steps of a whole rewrite: version rewritten (versionform := VersionFormulario, then
// versionproy := NombreAplicacion), then every child of soli removed. Answers soli, ready for its scalars and then CrearSecciones().
TXMLSoliType IniciarEscritura(TXMLSolicitudType &solicitud);
