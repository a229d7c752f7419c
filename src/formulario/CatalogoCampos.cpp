/*
 * Builds the form's field catalogue from a compact row table in which each row is one control or,
 * when its range is set, a numbered series expanded by putting each number in place of '#'.
 * Construir expands the rows in table order, appends the NIF header labels, then gives each grid
 * its column widths and pads widths and column captions to the same count. CatalogoCampos keeps
 * the result in a function-local static built on first use. BuscarDefinicion indexes that same
 * vector by name through pointers into it, which stay valid because the vector is const and lives
 * until exit. NombreTipo gives an English word for each field kind.
 */
#include "CatalogoCampos.h"

#include "Paginas.h"

#include <QHash>

#include <initializer_list>

namespace {

using T = TipoCampo;
// Short aliases so each row of kFilas fits on one or two lines; they are ordinary TipoCampo
// values.
constexpr T E = T::Edicion, M = T::Memo, C = T::Casilla, L = T::Lista, R = T::Radio, S = T::Tabla, U = T::Contador,
            B = T::Boton, P = T::Panel, Et = T::Etiqueta;
// Flag aliases are OR-ed together in a row, e.g. H | D sets both kOculto and kDeshabilitado in the
// mask, which Construir copies unchanged into the definition.
constexpr unsigned H = kOculto, D = kDeshabilitado, X = kMarcado, May = kMayusculas, Dig = kDigitos, Imp = kImporte,
                   DP = kDigitosPunto, Der = kDerecha, Cen = kCentrado, RO = kSoloLectura, SC = kSinControl;

// One row of the catalogue. A series (desde..hasta > 0) is expanded with '#' in the name,
// caption, handler, panel and initial text replaced by the number.
struct Fila {
    // -1 marks the controls that belong to no page; any other value is copied unchanged into
    // DefinicionCampo::pagina.
    int pagina;
    // A plain name or a pattern with '#'; the expanded name becomes the BuscarDefinicion key, and
    // when two rows expand to the same name the index keeps only the later one.
    const char *nombre;
    T tipo;
    // Copied as is; several rows leave it at 0.
    int maximo = 0;
    unsigned banderas = 0;
    // rotulo, manejador, panel and inicial all default to "" and go through Sustituir, so a series
    // can number its caption, handler, panel and initial text along with its name.
    const char *rotulo = "";
    const char *manejador = "";
    const char *panel = "";
    const char *inicial = "";
    // Split on '|' with empty parts kept, so "|||" gives four empty items; these strings are not
    // numbered, so one caption list is shared by every member of a series.
    const char *elementos = ""; // '|' separated
    // A series exists only when hasta > 0; then n runs desde..hasta inclusive, e.g. 1..5 gives
    // five fields, and desde > hasta gives none.
    int desde = 0;
    int hasta = 0;
    // Copied as is; it is set only on memo rows here.
    int lineas = 0;
};

// Calendar button of a date field.
constexpr const char *kCal = "BCalendarioClick";

// Row order is catalogue order: each series is expanded in place, so "Encc#" (1..5) yields
// Encc1..Encc5 before any Efinf field. Every '#' is replaced, including one mid-name: "Efinf#fin"
// with 3 gives Efinf3fin, and "Calta#Click" gives Calta3Click as the handler. A row without a
// range keeps any '#' literally. "Sgrupos#" on page 1 and "Sgrupos" on page 2 expand to different
// names, so both reach the index.
const Fila kFilas[] = {
    // The reference-year controls belong to no page: the editor moves them onto the page on screen.
    {-1, "Label4", Et, 0, 0, "", "", "", "Año de referencia:"},
    {-1, "PBEdit1", E, 4, RO | Dig | Cen, "Año de referencia"},
    {-1, "UpDown1", U, 0, 0, "", "UpDown1ChangingEx"},
    {-1, "Label5", Et, 0, 0, "", "", "", "Aplicar sólo a esta página:"},
    {-1, "CheckBox1", C, 0, 0, "Aplicar sólo a esta página"},

    // Page 0
    {0, "Csoli1", C, 0, 0, "Sí: solicita clasificación por primera vez", "Csoli1Click"},
    {0, "Csoli1N", C, 0, 0, "No: solicita clasificación por primera vez", "Csoli1NClick"},
    {0, "Csoli2", C, 0, 0, "Sí: clasificada o solicitada antes a la Junta", "Csoli2Click"},
    {0, "Csoli2N", C, 0, 0, "No: clasificada o solicitada antes a la Junta", "Csoli2NClick"},
    {0, "Csoli3", C, 0, 0, "Sí: clasificada o solicitada antes a la Administración General del Estado", "Csoli3Click"},
    {0, "Csoli3N", C, 0, 0, "No: clasificada o solicitada antes a la Administración General del Estado",
     "Csoli3NClick"},
    {0, "Csoli4", C, 0, 0, "Sí: clasificada o solicitada antes a comunidades autónomas", "Csoli4Click"},
    {0, "Csoli4N", C, 0, 0, "No: clasificada o solicitada antes a comunidades autónomas", "Csoli4NClick"},
    {0, "Mindicual", M, 120, D, "Indique cuál", "MindicualChange", "", "", "", 0, 0, 3},
    {0, "AB", L, 0, 0, "Tipo de empresa", "ABChange", "", "Empresa social", "Empresario individual|Empresa social"},
    {0, "Enombre", E, 60, May, "EMPRESA", "EnombreExit"},
    {0, "Edomicilio", E, 50, 0, "DOMICILIO SOCIAL", "EdomicilioExit"},
    {0, "Epoblacion", E, 50, D, "POBLACIÓN"},
    {0, "Eprovincia", E, 25, D, "PROVINCIA"},
    {0, "Bpoblacion", B, 0, 0, "", "BpoblacionClick", "", "Seleccionar población"},
    {0, "Ecp", E, 5, Dig, "C.P.", "EcpExit"},
    {0, "Etelf", E, 15, 0, "TELÉFONO", "EtelfExit"},
    {0, "Efax", E, 15, H, "", "EfaxExit"},
    {0, "Emovil", E, 15, 0, "MÓVIL", "EmovilExit"},
    {0, "Ecorreoe", E, 50, 0, "CORREO ELECTRÓNICO", "EcorreoeExit"},
    {0, "Etiposol", E, 15, H | D},

    // Page 1
    {1, "Eanombre", E, 60, May, "Nombre o denominación social", "EanombreExit"},
    {1, "Eanif", E, 9, May, "NIF/CIF", "EanifExit"},
    {1, "Ctvia", L, 0, 0, "Tipo Vía", "", "", "Calle",
     "Alameda|Apartament|Avenida|Barriada|Bloque|Chalet|Calle|Camino|Colonia|Carretera|Caserio|Cuesta|"
     "Edificio|Glorieta|Grupo|Lugar|Mercado|Municipio|Manzana|Plaza|Poblado|Polígono|PAsaje|Prologació|"
     "Paseo|Rambla|Ronda|Travesía|Urbanizaci"},
    {1, "Eadomicilio", E, 50, 0, "Domicilio"},
    {1, "Eacp", E, 5, Dig, "C.P.", "EacpExit"},
    {1, "Eapoblacion", E, 50, D, "Población"},
    {1, "Eapais", E, 20, 0, "Pais"},
    {1, "Eatelf", E, 15, 0, "Teléfono", "EatelfExit"},
    {1, "Eafax", E, 15, H, "", "EafaxExit"},
    {1, "Eamovil", E, 15, 0, "Móvil", "EamovilExit"},
    {1, "Eacorreoe", E, 30, 0, "Dirección de correo electrónico", "EacorreoeExit"},
    {1, "Erepresentante", E, 50, 0, "D."},
    {1, "Erepnif", E, 9, May, "NIF", "ErepnifExit"},
    {1, "Erepcal", E, 25, 0, "en calidad de"},
    {1, "Pgrupos", P, 0, 0, "Grupo / Subgrupo"},
    {1, "Sgrupos#", S, 0, 0, "Grupo / Subgrupo", "", "Pgrupos", "", "Grupo|Subgrupo", 1, 6},
    {1, "Info1", B, 0, 0, "", "Info1Click", "", "Información de la tabla"},
    {1, "SpeedButton9", B, 0, 0, "", "SpeedButton9Click", "", "Insertar / Modificar grupos - subgrupo"},
    {1, "BGrupoAn", B, 0, 0, "", "BGrupoAnClick", "", "Modificar grupos - subgrupo"},
    {1, "BgrupoEl", B, 0, 0, "", "BgrupoElClick", "", "Borrar grupo - subgrupo seleccionado"},
    {1, "Efirma", E, 30, 0, "Firma y sello", "EfirmaExit"},
    {1, "Elugar", E, 25, 0, "Lugar y fecha", "ElugarExit"},
    {1, "Efecha", E, 15, 0, "Lugar y fecha", "EfechaExit"},
    {1, "Befecha", B, 0, 0, "", kCal, "", "Calendario"},
    {1, "Einicio", E, 20, H, "", "ValidarFecha"},
    {1, "Cclasi", C, 0, H},

    // Page 2 (hidden)
    {2, "Sgrupos", S, 0, H, "", "", "", "", "Grupo|Subgrupo"},

    // Page 3
    {3, "Ccopidni", C, 0, 0, "Copia del documento de identidad"},
    {3, "Cescritura", C, 0, 0, "Copia de la escritura de constitución y modificaciones"},
    {3, "Cart20", C, 0, 0, "Declaración responsable de no estar incursa en prohibición de contratar", "Cart20Click"},
    {3, "Efart20", E, 15, D, "Fecha declaración", "ValidarFecha"},
    {3, "Befart20", B, 0, D, "", kCal, "", "Calendario"},
    {3, "Cley53", C, 0, 0, "Certificado de compatibilidad"},
    {3, "Cautorizajunta", C, 0, X, "La empresa se opone a que la Secretaría obtenga los certificados",
     "CautorizajuntaClick"},
    {3, "pCautorizajunta", P, 0, 0, ""},
    {3, "Cautorizajunta1", C, 0, X, "Agencia Estatal de la Administración Tributaria (AEAT)", "", "pCautorizajunta"},
    {3, "Cautorizajunta2", C, 0, X, "Seguridad Social", "", "pCautorizajunta"},
    {3, "Cautorizajunta3", C, 0, X, "Varenta", "", "pCautorizajunta"},
    {3, "Ccertificaciones", C, 0, 0,
     "Certificados de estar al corriente de obligaciones tributarias y de Seguridad Social", "CcertificacionesClick"},
    {3, "Pfcertificacion", P, 0, 0, ""},
    {3, "efaeat", E, 15, D, "Fecha certificación: AEAT", "efaeatExit", "Pfcertificacion"},
    {3, "Befaeat", B, 0, D, "", kCal, "Pfcertificacion", "Calendario"},
    {3, "efss", E, 15, D, "Fecha certificación: Seguridad Social", "efaeatExit", "Pfcertificacion"},
    {3, "Befss", B, 0, D, "", kCal, "Pfcertificacion", "Calendario"},
    {3, "Efconshda", E, 15, D, "Fecha certificación: Varenta", "efaeatExit", "Pfcertificacion"},
    {3, "BEfconshda", B, 0, D, "", kCal, "Pfcertificacion", "Calendario"},
    {3, "Efccaa", E, 15, D, "Fecha certificación: Otras administraciones", "ValidarFecha", "Pfcertificacion"},
    {3, "BEfccaa", B, 0, D, "", kCal, "Pfcertificacion", "Calendario"},
    {3, "Ccrecip", C, 0, 0, "Certificado de reciprocidad"},
    {3, "Crepresen", C, 0, 0, "Escritura de nombramiento del representante"},
    {3, "Efescrit", E, 15, H | D},
    {3, "Befescrit", B, 0, H | D, "", kCal, "", "Calendario"},
    {3, "Capoder", C, 0, 0, "Copias bastanteadas de los poderes de representación"},
    {3, "Ccanuales", C, 0, 0, "Cuentas anuales de los dos últimos ejercicios", "CcanualesClick"},
    {3, "Pcanuales", P, 0, 0, ""},
    {3, "Ecuan#", E, 4, D | Dig, "Cuentas anuales correspondientes a los ejercicios", "ValidarAnyo_1990_Actual",
     "Pcanuales", "", "", 1, 2},
    {3, "Eis1", E, 4, H | D | Dig, "", "ValidarAnyo_1990_Actual", "Pcanuales"},
    {3, "Eip#", E, 4, H | D | Dig, "", "ValidarAnyo_1990_Actual", "Pcanuales", "", "", 1, 3},
    {3, "Ccanuales2", C, 0, 0, "Cuentas anuales del último ejercicio cerrado", "Ccanuales2Click"},
    {3, "Pcanuales2", P, 0, 0, ""},
    {3, "Ecuan3", E, 4, D | Dig, "Cuentas anuales correspondientes al ejercicio", "ValidarAnyo_1990_Actual",
     "Pcanuales2"},
    {3, "Ecuan4", E, 4, H | D | Dig, "", "", "Pcanuales2"},
    {3, "Ccseguro", C, 0, 0, "Seguro de riesgos profesionales"},
    {3, "Ccopsoc", C, 0, H},

    // Page 4
    {4, "Cccotizacion", C, 0, 0, "Informe de vida laboral de cada cuenta de cotización", "CccotizacionClick"},
    {4, "Pccotizacion", P, 0, 0, ""},
    {4, "Encc#", E, 15, D | Der, "Nº. Cuenta Cotización", "", "Pccotizacion", "", "", 1, 5},
    {4, "Efinf#", E, 15, D, "Periodo del informe Del", "ValidarFecha", "Pccotizacion", "", "", 1, 5},
    {4, "BEfinf#", B, 0, D, "", kCal, "Pccotizacion", "Calendario", "", 1, 5},
    {4, "Efinf#fin", E, 15, D, "al", "ValidarFecha", "Pccotizacion", "", "", 1, 5},
    {4, "BEfinf#fin", B, 0, D, "", kCal, "Pccotizacion", "Calendario", "", 1, 5},
    {4, "Ccertmed", C, 0, 0, "Certificado del número medio anual de trabajadores"},
    {4, "Crnominal", C, 0, 0, "Relación del personal técnico"},
    {4, "Crindustrial", C, 0, 0, "Inscripción de maquinaria en el registro industrial"},
    {4, "Ccerobras", C, 0, 0, "Certificados de buena ejecución"},
    {4, "Ecernumhojas", E, 4, H | D | Dig},
    {4, "Cdnifirmantes", C, 0, 0, "Documentos de identidad de los firmantes"},
    {4, "Ccopiater", C, 0, 0, "Declaraciones anuales de operaciones con terceros"},
    {4, "Ccopiadeclar", C, 0, 0, "Declaraciones del impuesto sobre el valor añadido"},
    {4, "Ccopiaautor", C, 0, 0, "Autorización exigida para una actividad"},
    {4, "Cotros", C, 0, 0, "Otros documentos"},
    {4, "Efirma2", E, 30, D, "Firma y sello"},
    {4, "Elugar2", E, 25, D, "Lugar y fecha"},
    {4, "Efecha2", E, 15, D, "Lugar y fecha"},
    {4, "Crmaquinaria", C, 0, H},
    {4, "Cgaglob", C, 0, H},
    {4, "Ccertminha", C, 0, H},

    // Page 5
    {5, "Eanombre1", E, 60, D, "Nombre o denominación social"},
    {5, "Encomercial", E, 60, 0, "Nombre comercial registrado", "EncomercialExit"},
    {5, "Eregistro", E, 25, 0, "Inscrita en el Registro"},
    {5, "Eregpob", E, 20, 0, "de"},
    {5, "Etomo", E, 10, 0, "Tomo"},
    {5, "Esec", E, 15, 0, "Sección"},
    {5, "Elibro", E, 10, 0, "Libro"},
    {5, "Ehoja", E, 25, 0, "Hoja"},
    {5, "Efolio", E, 10, 0, "Folio"},
    {5, "Efechains", E, 15, 0, "Fecha de inscripción", "ValidarFecha"},
    {5, "BEfechains", B, 0, 0, "", kCal, "", "Calendario"},
    {5, "Efechaini", E, 15, 0, "Fecha de inicio de la actividad", "ValidarFecha"},
    {5, "BEfechaini", B, 0, 0, "", kCal, "", "Calendario"},
    {5, "Ecasocial", E, 10, Imp, "Capital social actual (sociedades)", "EcasocialExit"},
    {5, "Ereservas", E, 10, H | Imp},
    {5, "Sescrituras", S, 0, 0, "Relación de escrituras sociales otorgadas", "", "", "",
     "Relación de escrituras sociales otorgadas|Fecha de inscripción en el Registro"},
    {5, "SpeedButton2", B, 0, 0, "", "SpeedButton2Click", "", "Insertar nueva escritura social"},
    {5, "Button3", B, 0, 0, "", "Button3Click", "", "Modificar escritura social"},
    {5, "Button4", B, 0, 0, "", "Button4Click", "", "Borrar escritura seleccionada"},

    // Page 6
    {6, "Mobjsocial", M, 2048, 0, "Descripción del objeto o fin social", "", "", "", "", 0, 0, 50},

    // Page 7
    {7, "Scapital", S, 0, 0, "Titulares del capital social", "", "", "",
     "Apellidos y nombre / Denominación social|NIF/CIF|Participación %"},
    {7, "SpeedButton1", B, 0, 0, "", "SpeedButton1Click", "", "Insertar titular"},
    {7, "SpeedButton11", B, 0, 0, "", "SpeedButton11Click", "", "Modificar titulares"},
    {7, "SpeedButton10", B, 0, 0, "", "SpeedButton10Click", "", "Borrar titular seleccionado"},

    // Page 8
    {8, "Calta", C, 0, H | X, "", "CaltaClick"},
    {8, "Pcalta", P, 0, 0, ""},
    {8, "Calta#", C, 0, 0, "Alta", "Calta#Click", "Pcalta", "", "", 1, 5},
    {8, "Efalta#", E, 15, D, "Fecha de alta", "ValidarFecha", "", "", "", 1, 5},
    {8, "BEfalta#", B, 0, D, "", kCal, "", "Calendario", "", 1, 5},
    {8, "Eepigrafe#", E, 5, D | DP, "Epígrafe", "", "", "", "", 1, 5},
    {8, "Edescripcion#", E, 45, D, "Descripción", "", "", "", "", 1, 5},
    {8, "Morigen", M, 2048, 0, "Otras circunstancias del origen, desarrollo o actividad de la empresa", "", "", "", "",
     0, 0, 37},

    // Page 9
    {9, "Rorgano", R, 0, 0, "Órgano de administración", "RorganoClick", "", "",
     "Administrador único|Administradores solidarios|Administradores mancomunados|Consejo de Administración|Otros (especificar)"},
    {9, "Eotroorg", E, 45, D, "Otros (especificar)"},
    {9, "organo#", C, 0, H | D, "", "", "", "", "", 1, 5},
    {9, "Scadmin", S, 0, 0, "Consejo de administración o administradores", "", "", "",
     "Apellidos|Nombre|Cargo que desempeña|NIF"},
    {9, "SpeedButton3", B, 0, 0, "", "SpeedButton3Click", "", "Insertar Administrador"},
    {9, "Button5", B, 0, 0, "", "Button5Click", "", "Modificar Administradores"},
    {9, "Button6", B, 0, 0, "", "Button6Click", "", "Borrar Administrador seleccionado"},

    // Page 10
    {10, "Sapoderados", S, 0, 0, "Apoderados", "", "", "", "Apellidos|Nombre||NIF|Fecha escritura|"},
    {10, "SpeedButton4", B, 0, 0, "", "SpeedButton4Click", "", "Insertar Apoderados"},
    {10, "Button7", B, 0, 0, "", "Button7Click", "", "Modificar Apoderados"},
    {10, "Button8", B, 0, 0, "", "Button8Click", "", "Eliminar apoderado seleccionado"},
    {10, "Sdireccion", S, 0, 0, "Dirección de la empresa", "", "", "", "Apellidos|Nombre|Cargo que desempeña|NIF"},
    {10, "SpeedButton5", B, 0, 0, "", "SpeedButton5Click", "", "Insertar director "},
    {10, "Button9", B, 0, 0, "", "Button9Click", "", "Modificar Directores"},
    {10, "Button10", B, 0, 0, "", "Button10Click", "", "Borrar director seleccionado"},

    // Page 11
    {11, "E3aano#", E, 4, D | Dig | Cen, "Año", "", "", "", "", 1, 3},
    {11, "UDE3aano1", U, 0, H, "", "UDE3aano1ChangingEx"},
    {11, "Efondospropios#", E, 10, Imp | Der, "A-1 Fondos propios", "", "", "", "", 1, 3},
    {11, "Ecapsus#", E, 10, Imp | Der, "I. Capital suscrito", "", "", "", "", 1, 3},
    {11, "Eprimemi#", E, 10, Imp | Der, "II. Prima de emisión", "", "", "", "", 1, 3},
    {11, "Eresre#", E, 10, Imp | Der, "III. Reservas", "", "", "", "", 1, 3},
    {11, "Eres#", E, 10, Imp | Der, "IV. (Acciones y participaciones en patrimonio propias)", "", "", "", "", 1, 3},
    {11, "Ereejer#", E, 10, Imp | Der, "V. Resultados de ejercicios anteriores", "", "", "", "", 1, 3},
    {11, "Epergan#", E, 10, Imp | Der, "VI. Otras aportaciones de socios", "", "", "", "", 1, 3},
    {11, "Edivacuen#", E, 10, Imp | Der, "VII. Resultado del ejercicio", "", "", "", "", 1, 3},
    {11, "Eaccprop#", E, 10, Imp | Der, "VIII. (Dividendo a cuenta)", "", "", "", "", 1, 3},
    {11, "Eotrosinstrumentos#", E, 10, Imp | Der, "IX. Otros instrumentos de patrimonio neto", "", "", "", "", 1, 3},
    {11, "Eajustescambio#", E, 10, Imp | Der, "A-2 Ajustes por cambio de valor", "", "", "", "", 1, 3},
    {11, "Esubvenciones#", E, 10, Imp | Der, "A-3 Subvenciones, donaciones y legados recibidos", "", "", "", "", 1, 3},
    {11, "Etotfon#", E, 0, D | Der, "Total patrimonio neto (A1+A2+A3)", "", "", "", "", 1, 3},
    {11, "Eimportecobertura", E, 10, Imp | Der, "Importe de la cobertura del seguro por riesgos profesionales (euros)"},
    {11, "E3bano#", E, 4, D | Dig | Cen, "Año", "", "", "", "", 1, 3},
    {11, "UDE3bano1", U, 0, H, "", "UDE3bano1ChangingEx"},
    {11, "Eingresos#", E, 10, Imp | Der, "Importe de los ingresos totales de la empresa", "", "", "", "", 1, 3},
    {11, "Eobrassub#", E, 10, Imp | Der, "Importe ejecutado en la clase de actividad en la que solicita clasificarse",
     "", "", "", "", 1, 3},
    {11, "Eobrascon", E, 10, H},
    {11, "Eobraspen", E, 10, H},
    {11, "Econclusion", E, 10, H},
    {11, "BEconclusion", B, 0, H, "", kCal, "", "Calendario"},

    // Page 12
    {12, "Enumtratc1", E, 4, Dig | Der, "01 con 15 o más años de experiencia"},
    {12, "Enumtratc2", E, 4, Dig | Der, "01 entre 5 y 15 años de experiencia"},
    {12, "Enumtratc3", E, 4, Dig | Der, "01 con menos de 5 años de experiencia"},
    {12, "Enumtratc4", E, 4, Dig | Der, "02 con 10 o más años de experiencia"},
    {12, "Enumtratc5", E, 4, Dig | Der, "02 con menos de 10 años de experiencia"},
    {12, "Enotecnicos", E, 4, Dig | Der, "03 técnicos titulados con experiencia en obras"},
    {12, "Eencargados", E, 4, Dig | Der, "04 encargados de obra"},
    {12, "nPersonalBtn", B, 0, 0, "", "nPersonalBtnClick", "", "Abrir"},
    {12, "iPersonalBtn", B, 0, 0, "", "iPersonalBtnClick", "", "Importar"},
    {12, "ePersonalBtn", B, 0, 0, "", "ePersonalBtnClick", "", "Exportar"},
    {12, "bPersonalBtn", B, 0, 0, "", "bPersonalBtnClick", "", "Borrar datos cargados"},
    {12, "aPersonalBtn", B, 0, 0, "", "aPersonalBtnClick", "", "Ayuda"},
    {12, "Etranumhojas", E, 4, D | Dig | Cen, "El número de elementos adjuntados es"},
    {12, "grid_personal", S, 0, H, "", "", "", "", "||||||||||"},
    {12, "nAsistenciaBtn", B, 0, 0, "", "nAsistenciaBtnClick", "", "Abrir"},
    {12, "iAsistenciaBtn", B, 0, 0, "", "iAsistenciaBtnClick", "", "Importar"},
    {12, "eAsistenciaBtn", B, 0, 0, "", "eAsistenciaBtnClick", "", "Exportar"},
    {12, "bAsistenciaBtn", B, 0, 0, "", "bAsistenciaBtnClick", "", "Borrar datos cargados"},
    {12, "aAsistenciaBtn", B, 0, 0, "", "aAsistenciaBtnClick", "", "Ayuda"},
    {12, "Easinumhojas", E, 4, D | Dig | Cen, "El número de elementos adjuntados es"},
    {12, "grid_asistencia", S, 0, H, "", "", "", "", "|||"},
    {12, "Eanomed1", E, 4, H | Dig, "", "", "", "1994"},
    {12, "Eanomed2", E, 4, H | Dig},
    {12, "Eanomed3", E, 4, H | Dig},
    {12, "UDEanomed1", U, 0, H, "", "UDEanomed1ChangingEx"},

    // Page 13
    {13, "Spadmin", S, 0, 0, "Personal por categorías", "", "", "",
     "Grupo de cotización Seg. Social|Grupo o categoría profesional, especialidad u oficio|Número de empleados|Tipo de contrato"},
    {13, "SpeedButton6", B, 0, 0, "", "SpeedButton6Click", "", "Insertar efectivo personal"},
    {13, "Button13", B, 0, 0, "", "Button13Click", "", "Modificar efectivos personales"},
    {13, "Button14", B, 0, 0, "", "Button14Click", "", "Borrar efectivo personal seleccionado"},
    {13, "totpersact", E, 0, D | Der, "Total personal empleado en la actualidad"},
    {13, "Eobreros", E, 6, Imp | Der, "Número anual medio de trabajadores empleados en los tres últimos años",
     "EobrerosExit"},
    {13, "Etotmed#", E, 0, H, "", "", "", "", "", 1, 3},
    {13, "Etotempleados", E, 0, H},
    {13, "Etecnicos", E, 0, H},

    // Page 14 (hidden)
    {14, "Edenominacion#", E, 75, H, "", "", "", "", "", 1, 9},
    {14, "Eespecializacion#", E, 75, H, "", "", "", "", "", 1, 9},
    {14, "Efechacont#", E, 15, H, "", "ValidarFecha", "", "", "", 1, 9},
    {14, "BEfechacont#", B, 0, H, "", kCal, "", "Calendario", "", 1, 9},
    {14, "Edcontrato#", E, 50, H, "", "", "", "", "", 1, 9},

    // Page 15
    {15, "nMaquinariaBtn", B, 0, 0, "", "nMaquinariaBtnClick", "", "Abrir"},
    {15, "iMaquinariaBtn", B, 0, 0, "", "iMaquinariaBtnClick", "", "Importar"},
    {15, "eMaquinariaBtn", B, 0, 0, "", "eMaquinariaBtnClick", "", "Exportar"},
    {15, "bMaquinariaBtn", B, 0, 0, "", "bMaquinariaBtnClick", "", "Borrar datos cargados"},
    {15, "aMaquinariaBtn", B, 0, 0, "", "aMaquinariaBtnClick", "", "Ayuda"},
    {15, "Emaqnumhojas", E, 4, D | Dig | Cen, "El número de elementos adjuntados es"},
    {15, "grid_maquinaria", S, 0, H, "", "", "", "", "|||||||||"},
    {15, "Smaquinaria", S, 0, 0, "Maquinaria en propiedad", "", "", "",
     "Tipo de máquinas, marca y modelo|Número de unidades|Coste adquisición|Valor actual (€)||"},
    {15, "SpeedButton7", B, 0, 0, "", "SpeedButton7Click", "", "Insertar maquinaria"},
    {15, "Button15", B, 0, 0, "", "Button15Click", "", "Modificar maquinaria"},
    {15, "Button16", B, 0, 0, "", "Button16Click", "", "Borrar maquinaria seleccionada"},
    {15, "Etadquisicioneur", E, 0, D | Der, "Suma total"},
    {15, "Etactualeur", E, 0, D | Der, "Suma total"},
    {15, "Etadquisicionpts", E, 13, H},
    {15, "Etactualpts", E, 13, H},

    // Page 16
    {16, "Smateriales", S, 0, 0, "Maquinaria alquilada", "", "", "",
     "Año|Empresas a las que se haya alquilado maquinaria o equipo|Importes parciales por empresa|"
     "Principales tipos de máquinas|Número de máquinas"},
    {16, "afegir_maquina", B, 0, 0, "", "afegir_maquinaClick", "", "Insertar Máquina"},
    {16, "editar_maquina", B, 0, 0, "", "editar_maquinaClick", "", "Modificar Máquina"},
    {16, "eliminar_maquina", B, 0, 0, "", "eliminar_maquinaClick", "", "Borrar Máquina seleccionada"},
    {16, "E5bano#", E, 4, D | Dig | Cen, "Año", "", "", "", "", 1, 5},
    {16, "UDE5bano1", U, 0, H, "", "UDE5bano1ChangingEx"},
    {16, "Ealquiler#", E, 10, D | Der,
     "Importe anual del alquiler de maquinaria y equipos utilizados en el último quinquenio", "", "", "", "", 1, 5},
    {16, "Eempresa#", E, 29, SC, "", "", "", "", "", 1, 25},
    {16, "Eimporte#", E, 10, SC, "", "", "", "", "", 1, 25},
    {16, "Etipo#", E, 20, SC, "", "", "", "", "", 1, 25},
    {16, "Eunidades#", E, 3, SC | Dig, "", "", "", "", "", 1, 25},
    {16, "Smateriales_aux", S, 0, H, "", "", "", "", "||||"},

    // Page 17
    {17, "Sexperiencia", S, 0, 0, "Obras o servicios ejecutados", "", "", "",
     "Núm. de certificado|Grupo|Subgr|Denominación|Entidad contratante|Importe total del contrato (€)|"
     "Importe de los trabajos del subgrupo (€)|Duración de los trabajos (en meses)|Importe anual ejecutado|"
     "||||"},
    {17, "SpeedButton8", B, 0, 0, "", "SpeedButton8Click", "", "Insertar experiencia "},
    {17, "Button1", B, 0, 0, "", "Button1Click", "", "Modificar experiencia"},
    {17, "Button2", B, 0, 0, "", "Button2Click", "", "Borrar experiencia seleccionada"},
    {17, "info2", B, 0, 0, "", "info2Click", "", "Información sobre los certificados"},
    {17, "E6aano#", E, 4, D | Cen, "Año", "", "", "", "", 1, 5},
    {17, "UDE6aano1", U, 0, H, "", "UDE6aano1ChangingEx"},

    // Page 18 (hidden)
    {18, "Stexperiencia", S, 0, H, "", "", "", "", "||||||||||||||||||"},
    {18, "E6ano#", E, 4, H | D, "", "", "", "", "", 1, 10},

    // Page 19
    {19, "E6bano#", E, 4, D | Cen, "Años", "", "", "", "", 1, 5},
    {19, "UDE6bano1", U, 0, H, "", "UDE6bano1ChangingEx"},
    {19, "Eadmon#", E, 9, Imp | Der, "Para Administraciones o entidades públicas", "", "", "", "", 1, 5},
    {19, "Eparticular#", E, 9, Imp | Der, "Para otras entidades o particulares", "", "", "", "", 1, 5},
    {19, "Etotal#", E, 0, D | Der, "Totales (en €)", "", "", "", "", 1, 5},
    {19, "Etotaleuros#", E, 0, D | Der, "Totales (en €)", "", "", "", "", 1, 3},
    {19, "M6obs", M, 2048, 0, "Observaciones que se desean hacer constar"},
    {19, "Panel#", P, 0, H, "", "", "", "", "", 1, 4},
};

// Expands one pattern for series number numero, e.g. ("BEfinf#fin", 4) gives "BEfinf4fin" and
// ("E6ano#", 10) gives "E6ano10"; 0 means no series and leaves the text untouched.
QString Sustituir(const char *patron, int numero)
{
    // Captions hold accented letters, so the bytes are decoded as UTF-8 rather than Latin-1.
    QString texto = QString::fromUtf8(patron);
    // Construir passes 0 for rows without a range, so this test is what keeps their literal '#'.
    if (numero > 0)
        texto.replace(QLatin1Char('#'), QString::number(numero));
    return texto;
}

// The page header labels on the line "NIF de la empresa:": LNIF<k> sits on the tab sheet
// TabSheet<k> (k = 4..18) and LNIF19 on the last page. Labels of hidden pages have no widget.
void AnadirEtiquetasNif(std::vector<DefinicionCampo> &campos)
{
    // Sixteen labels, LNIF4 to LNIF19, one for each header that repeats the company NIF.
    for (int k = 4; k <= 19; ++k) {
        // 19 is the fallback page for LNIF19 and for any k whose tab sheet is not found in
        // kPaginas.
        int pagina = 19;
        // Linear search by tab-sheet name, e.g. k = 7 looks for hoja "TabSheet7" and takes that
        // entry's indice. The k < 19 test keeps LNIF19 on page 19 even if some sheet is named
        // TabSheet19. When several entries match, the last one wins.
        for (const DefinicionPagina &p : kPaginas)
            if (k < 19 && QLatin1String(p.hoja) == QStringLiteral("TabSheet%1").arg(k))
                pagina = p.indice;
        // Fields not set below keep whatever DefinicionCampo gives them by default.
        DefinicionCampo d;
        d.nombre = QStringLiteral("LNIF%1").arg(k);
        d.tipo = TipoCampo::Etiqueta;
        d.pagina = pagina;
        d.inicial = QStringLiteral("-- NIF --");
        d.rotulo = QStringLiteral("NIF de la empresa:");
        // The page number is used directly as a position in kPaginas, so the hidden flag comes
        // from the entry at that position. kPaginas therefore needs an entry at 19 and at every
        // indice found above.
        if (kPaginas[static_cast<size_t>(pagina)].oculta)
            d.banderas = kOculto;
        // Appended after every row of kFilas, so these labels come last in the catalogue.
        campos.push_back(d);
    }
}

// Column widths of the tables in pixels, as set when the editor is created.
struct AnchosTabla {
    // Must equal the expanded field name exactly; the lookup compares full names, not '#'
    // patterns.
    const char *nombre;
    // Widths in column order; Construir copies them into the definition's QList.
    std::initializer_list<int> anchos;
};
// Each Sgrupos1..Sgrupos6 needs its own entry because the match is against expanded names. An
// entry whose name matches no grid is never used. Grids missing here, such as grid_personal, get
// only the default width filled in by Construir.
const AnchosTabla kAnchos[] = {
    {"Sgrupos1", {56, 56}},
    {"Sgrupos2", {56, 56}},
    {"Sgrupos3", {55, 55}},
    {"Sgrupos4", {56, 56}},
    {"Sgrupos5", {56, 56}},
    {"Sgrupos6", {56, 56}},
    {"Sgrupos", {56, 56}},
    {"Sescrituras", {350, 350}},
    {"Scapital", {460, 145, 170}},
    {"Scadmin", {200, 160, 260, 100}},
    {"Sapoderados", {200, 200, 0, 150, 165, 0}},
    {"Sdireccion", {200, 170, 237, 115}},
    {"Spadmin", {121, 465, 128, 0}},
    {"Smaquinaria", {463, 70, 93, 93, 0, 0}},
    {"Smateriales", {52, 209, 127, 281, 49}},
    {"Sexperiencia", {74, 52, 42, 242, 219, 136, 95, 104, 85, 93, 75, 94, 84, 83}},
    {"Stexperiencia", {48, 258, 85, 85, 85, 85, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
};

// Steps run in this order: rows, then NIF labels, then grid widths. Moving the grid pass earlier
// would still leave the labels alone, since they are Etiqueta and the pass only touches Tabla
// fields.
std::vector<DefinicionCampo> Construir()
{
    std::vector<DefinicionCampo> campos;
    for (const Fila &f : kFilas) {
        // When hasta <= 0 both bounds become 0, so the loop runs once with n = 0 and Sustituir
        // leaves the text unchanged. Otherwise, e.g. "Ecuan#" with 1..2, the loop yields Ecuan1
        // and Ecuan2.
        const int desde = f.hasta > 0 ? f.desde : 0;
        const int hasta = f.hasta > 0 ? f.hasta : 0;
        // Inclusive upper bound: 1..25 gives 25 fields.
        for (int n = desde; n <= hasta; ++n) {
            DefinicionCampo d;
            d.nombre = Sustituir(f.nombre, n);
            d.tipo = f.tipo;
            d.pagina = f.pagina;
            d.maximo = f.maximo;
            d.banderas = f.banderas;
            d.rotulo = Sustituir(f.rotulo, n);
            d.manejador = Sustituir(f.manejador, n);
            d.panel = Sustituir(f.panel, n);
            d.inicial = Sustituir(f.inicial, n);
            // Tests only the first character, so an empty string leaves elementos as an empty list
            // instead of one empty item. Otherwise "Grupo|Subgrupo" gives two items.
            if (*f.elementos)
                d.elementos = QString::fromUtf8(f.elementos).split(QLatin1Char('|'));
            d.lineas = f.lineas;
            campos.push_back(d);
        }
    }
    AnadirEtiquetasNif(campos);
    // Runs after every field exists, including the labels, so the index sees grids with final
    // widths and captions.
    for (DefinicionCampo &d : campos) {
        if (d.tipo != TipoCampo::Tabla)
            continue;
        // The whole kAnchos list is scanned without stopping at a match, so a later entry with the
        // same name would replace an earlier one.
        for (const AnchosTabla &a : kAnchos)
            if (d.nombre == QLatin1String(a.nombre))
                d.anchos = QList<int>(a.anchos.begin(), a.anchos.end());
        // Columns with a caption but no width get 64. For example, grid_personal's "||||||||||"
        // gives eleven empty captions and no kAnchos entry, so eleven widths of 64.
        // "Smateriales_aux" likewise gets five.
        while (d.anchos.size() < d.elementos.size())
            d.anchos.append(64);
        // The reverse padding adds empty captions until both lists have the same count, so code
        // that walks one list can index the other.
        while (d.elementos.size() < d.anchos.size())
            d.elementos.append(QString());
    }
    return campos;
}

} // namespace

// Built once on first call (C++ initialises function-local statics once, even with concurrent
// callers); the returned reference stays valid for the rest of the program.
const std::vector<DefinicionCampo> &CatalogoCampos()
{
    static const std::vector<DefinicionCampo> catalogo = Construir();
    return catalogo;
}

const DefinicionCampo *BuscarDefinicion(const QString &nombre)
{
    // Built on the first lookup from the same static vector, so each pointer refers to an element
    // that is never moved or freed. QHash::insert replaces on a repeated name, which leaves the
    // last definition of that name in the index.
    static const QHash<QString, const DefinicionCampo *> indice = [] {
        QHash<QString, const DefinicionCampo *> h;
        for (const DefinicionCampo &d : CatalogoCampos())
            h.insert(d.nombre, &d);
        return h;
    }();
    // An unknown name gives nullptr, so each caller has to test the result before using it.
    return indice.value(nombre, nullptr);
}

// One English word per field kind, e.g. Contador gives "up-down".
QString NombreTipo(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Edicion: return QStringLiteral("edit");
    case TipoCampo::Memo: return QStringLiteral("memo");
    case TipoCampo::Casilla: return QStringLiteral("check box");
    case TipoCampo::Lista: return QStringLiteral("drop-down list");
    case TipoCampo::Radio: return QStringLiteral("radio group");
    case TipoCampo::Tabla: return QStringLiteral("grid");
    case TipoCampo::Contador: return QStringLiteral("up-down");
    case TipoCampo::Boton: return QStringLiteral("button");
    case TipoCampo::Panel: return QStringLiteral("panel");
    case TipoCampo::Etiqueta: return QStringLiteral("label");
    }
    // Reached only for a value outside the listed enumerators, e.g. an integer cast to TipoCampo;
    // it gives an empty QString.
    return {};
}
