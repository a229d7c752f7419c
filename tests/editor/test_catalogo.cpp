// The field catalogue against the documented list of fields and against the widgets the
// editor builds: every name, kind, page, maximum length and initial state.
#include "EditorPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// One documented line: '#' in the name is the number of a series.
// Kinds: E edit, M memo, C check box, L list, R radio group, S grid, U up-down, B button,
// P panel, T label. Flags: H hidden, D disabled, X checked, U upper case, 9 digits only,
// A amount keys, P digits and one point, C covered (kept for older files, no widget), R read-only.
struct Documentado {
    // Tab page the field lives on, compared against the catalogue's page. The entries listed
    // before page 0 use -1.
    int pagina;
    // May contain one '#'. For a series, each number from desde to hasta replaces it, so
    // {"Csoli#", 1, 4} expands to Csoli1, Csoli2, Csoli3 and Csoli4.
    const char *nombre;
    // Inclusive bounds of the series. When hasta is 0 the entry is a single field: the expanding
    // loops run once, with n = 0.
    int desde, hasta;
    // One of the kind letters above. Tipo maps it, and any letter it does not list ends up as a
    // label.
    char tipo;
    // Expected maximum length in the catalogue. It is 0 for kinds without text and for several
    // computed edit fields, such as Etotfon# and totpersact.
    int maximo;
    // Checked only through contains(), so letter order does not matter. The flag 'U' (upper case)
    // is unrelated to the kind 'U' (up-down).
    const char *banderas;
};

// Entries are not kept in page order: Sgrupos on page 2 and the header labels come late. Row order
// is the only thing that depends on position. nadaDeMas collects the expanded names into a set, so
// two entries that expand to the same name would count once there.
const Documentado kDocumentados[] = {
    {-1, "Label4", 0, 0, 'T', 0, ""},
    {-1, "PBEdit1", 0, 0, 'E', 4, "R9"},
    {-1, "UpDown1", 0, 0, 'U', 0, ""},
    {-1, "Label5", 0, 0, 'T', 0, ""},
    {-1, "CheckBox1", 0, 0, 'C', 0, ""},
    // Page 0
    {0, "Csoli#", 1, 4, 'C', 0, ""},
    {0, "Csoli#N", 1, 4, 'C', 0, ""},
    {0, "Mindicual", 0, 0, 'M', 120, "D"},
    {0, "AB", 0, 0, 'L', 0, ""},
    {0, "Enombre", 0, 0, 'E', 60, "U"},
    {0, "Edomicilio", 0, 0, 'E', 50, ""},
    {0, "Epoblacion", 0, 0, 'E', 50, "D"},
    {0, "Eprovincia", 0, 0, 'E', 25, "D"},
    {0, "Ecp", 0, 0, 'E', 5, "9"},
    {0, "Etelf", 0, 0, 'E', 15, ""},
    {0, "Efax", 0, 0, 'E', 15, "H"},
    {0, "Emovil", 0, 0, 'E', 15, ""},
    {0, "Ecorreoe", 0, 0, 'E', 50, ""},
    {0, "Etiposol", 0, 0, 'E', 15, "HD"},
    {0, "Bpoblacion", 0, 0, 'B', 0, ""},
    // Page 1
    {1, "Eanombre", 0, 0, 'E', 60, "U"},
    {1, "Eanif", 0, 0, 'E', 9, "U"},
    {1, "Ctvia", 0, 0, 'L', 0, ""},
    {1, "Eadomicilio", 0, 0, 'E', 50, ""},
    {1, "Eacp", 0, 0, 'E', 5, "9"},
    {1, "Eapoblacion", 0, 0, 'E', 50, "D"},
    {1, "Eapais", 0, 0, 'E', 20, ""},
    {1, "Eatelf", 0, 0, 'E', 15, ""},
    {1, "Eafax", 0, 0, 'E', 15, "H"},
    {1, "Eamovil", 0, 0, 'E', 15, ""},
    {1, "Eacorreoe", 0, 0, 'E', 30, ""},
    {1, "Erepresentante", 0, 0, 'E', 50, ""},
    {1, "Erepnif", 0, 0, 'E', 9, "U"},
    {1, "Erepcal", 0, 0, 'E', 25, ""},
    {1, "Pgrupos", 0, 0, 'P', 0, ""},
    {1, "Sgrupos#", 1, 6, 'S', 0, ""},
    {1, "Info1", 0, 0, 'B', 0, ""},
    {1, "SpeedButton9", 0, 0, 'B', 0, ""},
    {1, "BGrupoAn", 0, 0, 'B', 0, ""},
    {1, "BgrupoEl", 0, 0, 'B', 0, ""},
    {1, "Efirma", 0, 0, 'E', 30, ""},
    {1, "Elugar", 0, 0, 'E', 25, ""},
    {1, "Efecha", 0, 0, 'E', 15, ""},
    {1, "Befecha", 0, 0, 'B', 0, ""},
    {1, "Einicio", 0, 0, 'E', 20, "H"},
    {1, "Cclasi", 0, 0, 'C', 0, "H"},
    {2, "Sgrupos", 0, 0, 'S', 0, "H"},
    // Page 3
    {3, "Ccopidni", 0, 0, 'C', 0, ""},
    {3, "Cescritura", 0, 0, 'C', 0, ""},
    {3, "Cart20", 0, 0, 'C', 0, ""},
    {3, "Efart20", 0, 0, 'E', 15, "D"},
    {3, "Befart20", 0, 0, 'B', 0, "D"},
    {3, "Cley53", 0, 0, 'C', 0, ""},
    {3, "Cautorizajunta", 0, 0, 'C', 0, "X"},
    {3, "pCautorizajunta", 0, 0, 'P', 0, ""},
    {3, "Cautorizajunta#", 1, 3, 'C', 0, "X"},
    {3, "Ccertificaciones", 0, 0, 'C', 0, ""},
    {3, "Pfcertificacion", 0, 0, 'P', 0, ""},
    {3, "efaeat", 0, 0, 'E', 15, "D"},
    {3, "efss", 0, 0, 'E', 15, "D"},
    {3, "Efconshda", 0, 0, 'E', 15, "D"},
    {3, "Efccaa", 0, 0, 'E', 15, "D"},
    {3, "Befaeat", 0, 0, 'B', 0, "D"},
    {3, "Befss", 0, 0, 'B', 0, "D"},
    {3, "BEfconshda", 0, 0, 'B', 0, "D"},
    {3, "BEfccaa", 0, 0, 'B', 0, "D"},
    {3, "Ccrecip", 0, 0, 'C', 0, ""},
    {3, "Crepresen", 0, 0, 'C', 0, ""},
    {3, "Efescrit", 0, 0, 'E', 15, "HD"},
    {3, "Befescrit", 0, 0, 'B', 0, "HD"},
    {3, "Capoder", 0, 0, 'C', 0, ""},
    {3, "Ccanuales", 0, 0, 'C', 0, ""},
    {3, "Pcanuales", 0, 0, 'P', 0, ""},
    {3, "Ecuan#", 1, 2, 'E', 4, "D9"},
    {3, "Eis1", 0, 0, 'E', 4, "HD9"},
    {3, "Eip#", 1, 3, 'E', 4, "HD9"},
    {3, "Ccanuales2", 0, 0, 'C', 0, ""},
    {3, "Pcanuales2", 0, 0, 'P', 0, ""},
    {3, "Ecuan3", 0, 0, 'E', 4, "D9"},
    {3, "Ecuan4", 0, 0, 'E', 4, "HD9"},
    {3, "Ccseguro", 0, 0, 'C', 0, ""},
    {3, "Ccopsoc", 0, 0, 'C', 0, "H"},
    // Page 4
    {4, "Cccotizacion", 0, 0, 'C', 0, ""},
    {4, "Pccotizacion", 0, 0, 'P', 0, ""},
    {4, "Encc#", 1, 5, 'E', 15, "D"},
    {4, "Efinf#", 1, 5, 'E', 15, "D"},
    {4, "Efinf#fin", 1, 5, 'E', 15, "D"},
    {4, "BEfinf#", 1, 5, 'B', 0, "D"},
    {4, "BEfinf#fin", 1, 5, 'B', 0, "D"},
    {4, "Ccertmed", 0, 0, 'C', 0, ""},
    {4, "Crnominal", 0, 0, 'C', 0, ""},
    {4, "Crindustrial", 0, 0, 'C', 0, ""},
    {4, "Ccerobras", 0, 0, 'C', 0, ""},
    {4, "Ecernumhojas", 0, 0, 'E', 4, "HD9"},
    {4, "Cdnifirmantes", 0, 0, 'C', 0, ""},
    {4, "Ccopiater", 0, 0, 'C', 0, ""},
    {4, "Ccopiadeclar", 0, 0, 'C', 0, ""},
    {4, "Ccopiaautor", 0, 0, 'C', 0, ""},
    {4, "Cotros", 0, 0, 'C', 0, ""},
    {4, "Efirma2", 0, 0, 'E', 30, "D"},
    {4, "Elugar2", 0, 0, 'E', 25, "D"},
    {4, "Efecha2", 0, 0, 'E', 15, "D"},
    {4, "Crmaquinaria", 0, 0, 'C', 0, "H"},
    {4, "Cgaglob", 0, 0, 'C', 0, "H"},
    {4, "Ccertminha", 0, 0, 'C', 0, "H"},
    // Page 5
    {5, "Eanombre1", 0, 0, 'E', 60, "D"},
    {5, "Encomercial", 0, 0, 'E', 60, ""},
    {5, "Eregistro", 0, 0, 'E', 25, ""},
    {5, "Eregpob", 0, 0, 'E', 20, ""},
    {5, "Etomo", 0, 0, 'E', 10, ""},
    {5, "Esec", 0, 0, 'E', 15, ""},
    {5, "Elibro", 0, 0, 'E', 10, ""},
    {5, "Ehoja", 0, 0, 'E', 25, ""},
    {5, "Efolio", 0, 0, 'E', 10, ""},
    {5, "Efechains", 0, 0, 'E', 15, ""},
    {5, "BEfechains", 0, 0, 'B', 0, ""},
    {5, "Efechaini", 0, 0, 'E', 15, ""},
    {5, "BEfechaini", 0, 0, 'B', 0, ""},
    {5, "Ecasocial", 0, 0, 'E', 10, "A"},
    {5, "Ereservas", 0, 0, 'E', 10, "HA"},
    {5, "Sescrituras", 0, 0, 'S', 0, ""},
    {5, "SpeedButton2", 0, 0, 'B', 0, ""},
    {5, "Button3", 0, 0, 'B', 0, ""},
    {5, "Button4", 0, 0, 'B', 0, ""},
    {6, "Mobjsocial", 0, 0, 'M', 2048, ""},
    {7, "Scapital", 0, 0, 'S', 0, ""},
    {7, "SpeedButton1", 0, 0, 'B', 0, ""},
    {7, "SpeedButton11", 0, 0, 'B', 0, ""},
    {7, "SpeedButton10", 0, 0, 'B', 0, ""},
    // Page 8
    {8, "Calta", 0, 0, 'C', 0, "HX"},
    {8, "Pcalta", 0, 0, 'P', 0, ""},
    {8, "Calta#", 1, 5, 'C', 0, ""},
    {8, "Efalta#", 1, 5, 'E', 15, "D"},
    {8, "BEfalta#", 1, 5, 'B', 0, "D"},
    {8, "Eepigrafe#", 1, 5, 'E', 5, "DP"},
    {8, "Edescripcion#", 1, 5, 'E', 45, "D"},
    {8, "Morigen", 0, 0, 'M', 2048, ""},
    // Page 9
    {9, "Rorgano", 0, 0, 'R', 0, ""},
    {9, "Eotroorg", 0, 0, 'E', 45, "D"},
    {9, "organo#", 1, 5, 'C', 0, "HD"},
    {9, "Scadmin", 0, 0, 'S', 0, ""},
    {9, "SpeedButton3", 0, 0, 'B', 0, ""},
    {9, "Button5", 0, 0, 'B', 0, ""},
    {9, "Button6", 0, 0, 'B', 0, ""},
    {10, "Sapoderados", 0, 0, 'S', 0, ""},
    {10, "SpeedButton4", 0, 0, 'B', 0, ""},
    {10, "Button7", 0, 0, 'B', 0, ""},
    {10, "Button8", 0, 0, 'B', 0, ""},
    {10, "Sdireccion", 0, 0, 'S', 0, ""},
    {10, "SpeedButton5", 0, 0, 'B', 0, ""},
    {10, "Button9", 0, 0, 'B', 0, ""},
    {10, "Button10", 0, 0, 'B', 0, ""},
    // Page 11
    {11, "E3aano#", 1, 3, 'E', 4, "D9"},
    {11, "UDE3aano1", 0, 0, 'U', 0, "H"},
    {11, "Efondospropios#", 1, 3, 'E', 10, "A"},
    {11, "Ecapsus#", 1, 3, 'E', 10, "A"},
    {11, "Eprimemi#", 1, 3, 'E', 10, "A"},
    {11, "Eresre#", 1, 3, 'E', 10, "A"},
    {11, "Eres#", 1, 3, 'E', 10, "A"},
    {11, "Ereejer#", 1, 3, 'E', 10, "A"},
    {11, "Epergan#", 1, 3, 'E', 10, "A"},
    {11, "Edivacuen#", 1, 3, 'E', 10, "A"},
    {11, "Eaccprop#", 1, 3, 'E', 10, "A"},
    {11, "Eotrosinstrumentos#", 1, 3, 'E', 10, "A"},
    {11, "Eajustescambio#", 1, 3, 'E', 10, "A"},
    {11, "Esubvenciones#", 1, 3, 'E', 10, "A"},
    {11, "Etotfon#", 1, 3, 'E', 0, "D"},
    {11, "Eimportecobertura", 0, 0, 'E', 10, "A"},
    {11, "E3bano#", 1, 3, 'E', 4, "D9"},
    {11, "UDE3bano1", 0, 0, 'U', 0, "H"},
    {11, "Eingresos#", 1, 3, 'E', 10, "A"},
    {11, "Eobrassub#", 1, 3, 'E', 10, "A"},
    {11, "Eobrascon", 0, 0, 'E', 10, "H"},
    {11, "Eobraspen", 0, 0, 'E', 10, "H"},
    {11, "Econclusion", 0, 0, 'E', 10, "H"},
    {11, "BEconclusion", 0, 0, 'B', 0, "H"},
    // Page 12
    {12, "Enumtratc#", 1, 5, 'E', 4, "9"},
    {12, "Enotecnicos", 0, 0, 'E', 4, "9"},
    {12, "Eencargados", 0, 0, 'E', 4, "9"},
    {12, "nPersonalBtn", 0, 0, 'B', 0, ""},
    {12, "iPersonalBtn", 0, 0, 'B', 0, ""},
    {12, "ePersonalBtn", 0, 0, 'B', 0, ""},
    {12, "bPersonalBtn", 0, 0, 'B', 0, ""},
    {12, "aPersonalBtn", 0, 0, 'B', 0, ""},
    {12, "nAsistenciaBtn", 0, 0, 'B', 0, ""},
    {12, "iAsistenciaBtn", 0, 0, 'B', 0, ""},
    {12, "eAsistenciaBtn", 0, 0, 'B', 0, ""},
    {12, "bAsistenciaBtn", 0, 0, 'B', 0, ""},
    {12, "aAsistenciaBtn", 0, 0, 'B', 0, ""},
    {12, "Etranumhojas", 0, 0, 'E', 4, "D9"},
    {12, "Easinumhojas", 0, 0, 'E', 4, "D9"},
    {12, "grid_personal", 0, 0, 'S', 0, "H"},
    {12, "grid_asistencia", 0, 0, 'S', 0, "H"},
    {12, "Eanomed#", 1, 3, 'E', 4, "H9"},
    {12, "UDEanomed1", 0, 0, 'U', 0, "H"},
    // Page 13
    {13, "Spadmin", 0, 0, 'S', 0, ""},
    {13, "SpeedButton6", 0, 0, 'B', 0, ""},
    {13, "Button13", 0, 0, 'B', 0, ""},
    {13, "Button14", 0, 0, 'B', 0, ""},
    {13, "totpersact", 0, 0, 'E', 0, "D"},
    {13, "Eobreros", 0, 0, 'E', 6, "A"},
    {13, "Etotmed#", 1, 3, 'E', 0, "H"},
    {13, "Etotempleados", 0, 0, 'E', 0, "H"},
    {13, "Etecnicos", 0, 0, 'E', 0, "H"},
    // Page 14 (hidden)
    {14, "Edenominacion#", 1, 9, 'E', 75, "H"},
    {14, "Eespecializacion#", 1, 9, 'E', 75, "H"},
    {14, "Efechacont#", 1, 9, 'E', 15, "H"},
    {14, "BEfechacont#", 1, 9, 'B', 0, "H"},
    {14, "Edcontrato#", 1, 9, 'E', 50, "H"},
    // Page 15
    {15, "nMaquinariaBtn", 0, 0, 'B', 0, ""},
    {15, "iMaquinariaBtn", 0, 0, 'B', 0, ""},
    {15, "eMaquinariaBtn", 0, 0, 'B', 0, ""},
    {15, "bMaquinariaBtn", 0, 0, 'B', 0, ""},
    {15, "aMaquinariaBtn", 0, 0, 'B', 0, ""},
    {15, "Emaqnumhojas", 0, 0, 'E', 4, "D9"},
    {15, "grid_maquinaria", 0, 0, 'S', 0, "H"},
    {15, "Smaquinaria", 0, 0, 'S', 0, ""},
    {15, "SpeedButton7", 0, 0, 'B', 0, ""},
    {15, "Button15", 0, 0, 'B', 0, ""},
    {15, "Button16", 0, 0, 'B', 0, ""},
    {15, "Etadquisicioneur", 0, 0, 'E', 0, "D"},
    {15, "Etactualeur", 0, 0, 'E', 0, "D"},
    {15, "Etadquisicionpts", 0, 0, 'E', 13, "H"},
    {15, "Etactualpts", 0, 0, 'E', 13, "H"},
    // Page 16
    {16, "Smateriales", 0, 0, 'S', 0, ""},
    {16, "afegir_maquina", 0, 0, 'B', 0, ""},
    {16, "editar_maquina", 0, 0, 'B', 0, ""},
    {16, "eliminar_maquina", 0, 0, 'B', 0, ""},
    {16, "E5bano#", 1, 5, 'E', 4, "D9"},
    {16, "UDE5bano1", 0, 0, 'U', 0, "H"},
    {16, "Ealquiler#", 1, 5, 'E', 10, "D"},
    {16, "Eempresa#", 1, 25, 'E', 29, "C"},
    {16, "Eimporte#", 1, 25, 'E', 10, "C"},
    {16, "Etipo#", 1, 25, 'E', 20, "C"},
    {16, "Eunidades#", 1, 25, 'E', 3, "C9"},
    {16, "Smateriales_aux", 0, 0, 'S', 0, "H"},
    // Page 17
    {17, "Sexperiencia", 0, 0, 'S', 0, ""},
    {17, "SpeedButton8", 0, 0, 'B', 0, ""},
    {17, "Button1", 0, 0, 'B', 0, ""},
    {17, "Button2", 0, 0, 'B', 0, ""},
    {17, "info2", 0, 0, 'B', 0, ""},
    {17, "E6aano#", 1, 5, 'E', 4, "D"},
    {17, "UDE6aano1", 0, 0, 'U', 0, "H"},
    {18, "Stexperiencia", 0, 0, 'S', 0, "H"},
    {18, "E6ano#", 1, 10, 'E', 4, "HD"},
    // Page 19
    {19, "E6bano#", 1, 5, 'E', 4, "D"},
    {19, "UDE6bano1", 0, 0, 'U', 0, "H"},
    {19, "Eadmon#", 1, 5, 'E', 9, "A"},
    {19, "Eparticular#", 1, 5, 'E', 9, "A"},
    {19, "Etotal#", 1, 5, 'E', 0, "D"},
    {19, "Etotaleuros#", 1, 3, 'E', 0, "D"},
    {19, "M6obs", 0, 0, 'M', 2048, ""},
    {19, "Panel#", 1, 4, 'P', 0, "H"},
    // Page header labels, one per tab sheet of the printed form.
    {3, "LNIF4", 0, 0, 'T', 0, ""},
    {4, "LNIF5", 0, 0, 'T', 0, ""},
    {5, "LNIF6", 0, 0, 'T', 0, ""},
    {6, "LNIF7", 0, 0, 'T', 0, ""},
    {8, "LNIF8", 0, 0, 'T', 0, ""},
    {9, "LNIF9", 0, 0, 'T', 0, ""},
    {10, "LNIF10", 0, 0, 'T', 0, ""},
    {11, "LNIF11", 0, 0, 'T', 0, ""},
    {12, "LNIF12", 0, 0, 'T', 0, ""},
    {14, "LNIF13", 0, 0, 'T', 0, "H"},
    {15, "LNIF14", 0, 0, 'T', 0, ""},
    {16, "LNIF15", 0, 0, 'T', 0, ""},
    {17, "LNIF16", 0, 0, 'T', 0, ""},
    {7, "LNIF17", 0, 0, 'T', 0, ""},
    {13, "LNIF18", 0, 0, 'T', 0, ""},
    {19, "LNIF19", 0, 0, 'T', 0, ""},
};

// Maps a kind letter to TipoCampo. 'T' and any unlisted letter both give Etiqueta, so a mistyped
// letter shows up as a kind mismatch in campo.
TipoCampo Tipo(char c)
{
    switch (c) {
    case 'E': return TipoCampo::Edicion;
    case 'M': return TipoCampo::Memo;
    case 'C': return TipoCampo::Casilla;
    case 'L': return TipoCampo::Lista;
    case 'R': return TipoCampo::Radio;
    case 'S': return TipoCampo::Tabla;
    case 'U': return TipoCampo::Contador;
    case 'B': return TipoCampo::Boton;
    case 'P': return TipoCampo::Panel;
    default: return TipoCampo::Etiqueta;
    }
}

// Qt class name that campo passes to inherits(). Radio groups, up-downs, panels and labels fall to
// QWidget, which every widget inherits, so the class check cannot fail for those kinds.
const char *ClaseWidget(TipoCampo t)
{
    switch (t) {
    case TipoCampo::Edicion: return "QLineEdit";
    case TipoCampo::Memo: return "QPlainTextEdit";
    case TipoCampo::Casilla: return "QCheckBox";
    case TipoCampo::Lista: return "QComboBox";
    case TipoCampo::Tabla: return "QTableWidget";
    case TipoCampo::Boton: return "QPushButton";
    default: return "QWidget";
    }
}

} // namespace

// One editor, opened once in initTestCase, serves every row of every slot. No slot here changes
// it, so all checks read the state right after opening.
class PruebaCatalogo : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    // Declared after m_raiz, so it is destroyed before it.
    std::unique_ptr<TFPrincipal> m_editor;
    // Its address is handed to the editor, so it is kept as a member rather than a local of
    // initTestCase.
    UsuarioGuion m_usuario;

private slots:
    void initTestCase()
    {
        // The test root is created before the editor is opened.
        m_raiz = std::make_unique<RaizPrueba>();
        m_editor = EditorAbierto("O", &m_usuario);
    }

    // One data row per documented field. Series entries expand to one row per number, and the row
    // name is the expanded field name, so a failure names the exact field.
    void campo_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<char>("tipo");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("banderas");
        for (const Documentado &d : kDocumentados) {
            // For single entries, n starts and ends at 0, giving exactly one row with the name
            // untouched.
            const int desde = d.hasta ? d.desde : 0;
            for (int n = desde; n <= d.hasta; ++n) {
                QString nombre = QString::fromLatin1(d.nombre);
                // Only series get '#' replaced. The number is written in decimal, so Encc5 comes
                // from {"Encc#", 1, 5} at n = 5.
                if (d.hasta)
                    nombre.replace('#', QString::number(n));
                QTest::newRow(qPrintable(nombre))
                    << d.pagina << nombre << d.tipo << d.maximo << QString::fromLatin1(d.banderas);
            }
        }
    }
    // Checks three layers for each field in turn: the catalogue definition, the model's initial
    // state, and the widget the editor built.
    void campo()
    {
        QFETCH(int, pagina);
        QFETCH(QString, nombre);
        QFETCH(char, tipo);
        QFETCH(int, maximo);
        QFETCH(QString, banderas);
        // A null result means the name is not in the catalogue. QVERIFY ends the row before the
        // pointer is used.
        const DefinicionCampo *d = BuscarDefinicion(nombre);
        QVERIFY(d);
        QCOMPARE(d->pagina, pagina);
        // Kinds are compared through NombreTipo, so a mismatch prints readable names instead of
        // enum values.
        QCOMPARE(NombreTipo(d->tipo), NombreTipo(Tipo(tipo)));
        QCOMPARE(d->maximo, maximo);
        // Each flag letter pairs with one bit. A missing letter requires the bit to be clear, so
        // an extra bit in the catalogue fails just as a missing one does.
        QCOMPARE(bool(d->banderas & kOculto), banderas.contains('H'));
        QCOMPARE(bool(d->banderas & kMayusculas), banderas.contains('U'));
        QCOMPARE(bool(d->banderas & kDigitos), banderas.contains('9'));
        QCOMPARE(bool(d->banderas & kImporte), banderas.contains('A'));
        QCOMPARE(bool(d->banderas & kDigitosPunto), banderas.contains('P'));
        QCOMPARE(bool(d->banderas & kSinControl), banderas.contains('C'));

        const FormModel &m = m_editor->Modelo();
        // Disabled and checked states are read from the model, not from the definition's bits.
        QCOMPARE(m.Habilitado(nombre), !banderas.contains('D'));
        QCOMPARE(m.Marcado(nombre), banderas.contains('X'));
        // The single-page switch of the year columns shows only on pages with year columns.
        const bool soloConAnyos = nombre == "Label5" || nombre == "CheckBox1";
        QCOMPARE(m.Visible(nombre), !banderas.contains('H') && !soloConAnyos);
        // Only edit fields, memos and check boxes carry a colour. A 'D' flag selects the disabled
        // colour.
        if (d->tipo == TipoCampo::Edicion || d->tipo == TipoCampo::Memo || d->tipo == TipoCampo::Casilla)
            QCOMPARE(m.Color(nombre), banderas.contains('D') ? kColorDeshabilitado : kColorEditable);

        // Fields flagged hidden or covered, and every panel, must have no widget at all. For
        // those, the row ends right after checking that Control returned null.
        QWidget *w = m_editor->Control(nombre);
        if (banderas.contains('H') || banderas.contains('C') || d->tipo == TipoCampo::Panel) {
            QVERIFY(!w);
            return;
        }
        QVERIFY(w);
        // On failure, the message is the class the editor actually built.
        QVERIFY2(w->inherits(ClaseWidget(d->tipo)), w->metaObject()->className());
        QCOMPARE(w->isEnabled(), !banderas.contains('D'));
        // isHidden is used rather than isVisible because the editor window is never shown here, so
        // isVisible would be false for every widget. isHidden reflects only a widget's own hide
        // state.
        QCOMPARE(w->isHidden(), soloConAnyos);
        // qobject_cast gives null for other kinds, so the checked state is compared only on check
        // boxes.
        if (auto *k = qobject_cast<QCheckBox *>(w))
            QCOMPARE(k->isChecked(), banderas.contains('X'));
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // Among the documented fields, only PBEdit1 carries 'R'.
            QCOMPARE(e->isReadOnly(), banderas.contains('R'));
            // The widget never cuts what the model holds.
            QCOMPARE(e->maxLength(), 32767);
        }
    }

    // The catalogue holds nothing the documented list does not.
    void nadaDeMas()
    {
        // Expands the documented list in the same way as campo_data.
        QSet<QString> documentados;
        for (const Documentado &d : kDocumentados) {
            const int desde = d.hasta ? d.desde : 0;
            for (int n = desde; n <= d.hasta; ++n)
                documentados.insert(
                    QString::fromLatin1(d.nombre).replace('#', d.hasta ? QString::number(n) : QString()));
        }
        // Every catalogue name must be documented. Together with the equal size below, this proves
        // the two lists match, provided the catalogue names are distinct.
        for (const DefinicionCampo &d : CatalogoCampos())
            QVERIFY2(documentados.contains(d.nombre), qPrintable(d.nombre));
        // The cast makes both sides of QCOMPARE the same type as QSet::size().
        QCOMPARE(static_cast<qsizetype>(CatalogoCampos().size()), documentados.size());
    }

    // texto is the field's initial text; elementos is the number of items in its definition, 0 for
    // fields without items.
    void valoresIniciales_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("elementos");
        // AB starts on its text of two items, and Ctvia on "Calle" of 29. Rorgano holds five items
        // but starts with empty text.
        QTest::newRow("AB") << "AB"
                            << "Empresa social" << 2;
        QTest::newRow("Ctvia") << "Ctvia"
                               << "Calle" << 29;
        QTest::newRow("Rorgano") << "Rorgano"
                                 << "" << 5;
        QTest::newRow("LNIF4") << "LNIF4"
                               << "-- NIF --" << 0;
        QTest::newRow("Label4") << "Label4"
                                << "Año de referencia:" << 0;
        QTest::newRow("Eanomed1") << "Eanomed1"
                                  << "2025" << 0;
    }
    void valoresIniciales()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, texto);
        QFETCH(int, elementos);
        const FormModel &m = m_editor->Modelo();
        QCOMPARE(m.Texto(nombre), texto);
        // The item count is read from the definition the model holds, so non-list rows expect 0.
        QCOMPARE(m.Campo(nombre).definicion->elementos.size(), elementos);
        // Only combo boxes get the widget check. Rorgano is a radio group and the labels are not
        // combos, so for them only the model is checked.
        if (auto *l = qobject_cast<QComboBox *>(m_editor->Control(nombre))) {
            QCOMPARE(l->count(), elementos);
            QCOMPARE(l->currentText(), texto);
        }
    }

    // Grids: columns as documented, one empty row, widths as set at creation.
    void tablas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QList<int>>("anchos");
        QTest::newRow("Sgrupos3") << "Sgrupos3" << QList<int>{55, 55};
        QTest::newRow("Sescrituras") << "Sescrituras" << QList<int>{350, 350};
        QTest::newRow("Scapital") << "Scapital" << QList<int>{460, 145, 170};
        QTest::newRow("Sapoderados") << "Sapoderados" << QList<int>{200, 200, 0, 150, 165, 0};
        QTest::newRow("Spadmin") << "Spadmin" << QList<int>{121, 465, 128, 0};
        QTest::newRow("Smaquinaria") << "Smaquinaria" << QList<int>{463, 70, 93, 93, 0, 0};
        QTest::newRow("Smateriales") << "Smateriales" << QList<int>{52, 209, 127, 281, 49};
        QTest::newRow("Sexperiencia") << "Sexperiencia"
                                      << QList<int>{74, 52, 42, 242, 219, 136, 95, 104, 85, 93, 75, 94, 84, 83};
    }
    void tablas()
    {
        QFETCH(QString, nombre);
        QFETCH(QList<int>, anchos);
        // qobject_cast yields null both when the control is missing and when it is not a table, so
        // the QVERIFY covers both cases.
        auto *t = qobject_cast<QTableWidget *>(m_editor->Control(nombre));
        QVERIFY(t);
        QCOMPARE(t->columnCount(), anchos.size());
        // Even with no data, a grid starts with one empty row.
        QCOMPARE(t->rowCount(), 1);
        for (int i = 0; i < anchos.size(); ++i) {
            QCOMPARE(t->isColumnHidden(i), anchos[i] == 0);
            // Widths are compared only for visible columns; a hidden column's width is not
            // checked.
            if (anchos[i])
                QCOMPARE(t->columnWidth(i), anchos[i]);
        }
        // Cells cannot be edited in place in any grid.
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
};

// Creates the application and runs the slots. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_MAIN(PruebaCatalogo)
#include "test_catalogo.moc"
