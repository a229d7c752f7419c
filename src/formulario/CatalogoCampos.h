#pragma once
// The field catalogue: every control of every editor page that holds data or acts on it, with
// its name, kind, page, longest accepted text, printed caption, initial state and handler.
// Hidden controls and the controls kept for older files are listed too: they hold values by
// name even where the editor builds no widget for them.
#include <QString>
#include <QStringList>

#include <vector>

enum class TipoCampo {
    Edicion, // E: one-line edit box
    Memo, // M: several lines
    Casilla, // C: check box
    Lista, // drop-down list
    Radio, // R: radio group
    Tabla, // S: string grid
    Contador, // UD: up-down
    Boton, // B: push button
    Panel, // P: panel grouping other controls
    Etiqueta, // L: label
};

// Initial state and typing rules, as bits.
enum BanderaCampo : unsigned {
    kOculto = 1u << 0, // hidden: no widget, value kept by name
    kDeshabilitado = 1u << 1,
    kMarcado = 1u << 2, // check box initially checked
    kMayusculas = 1u << 3, // typed letters become upper case
    kDigitos = 1u << 4, // only digits may be typed
    kImporte = 1u << 5, // amount keys: digits, ',', '.', '-'
    kDigitosPunto = 1u << 6, // digits and one point
    kDerecha = 1u << 7, // right-aligned text
    kCentrado = 1u << 8, // centred text
    kSoloLectura = 1u << 9,
    kSinControl = 1u << 10, // visible in the model but covered: kept for older files, no widget
};

struct DefinicionCampo {
    QString nombre;
    TipoCampo tipo = TipoCampo::Edicion;
    int pagina = 0;
    int maximo = 0; // longest text accepted by typing; 0: no limit
    unsigned banderas = 0;
    QString rotulo; // caption printed beside it on the page
    QString manejador; // handler of the field rule ("EnombreExit", "ValidarFecha", ...)
    QString panel; // name of the panel that holds it, or empty
    QString inicial; // initial text (edit), chosen item (list), hint (button)
    QStringList elementos; // items (list, radio group) or column titles (grid)
    int lineas = 0; // memo: most lines accepted (0: no limit)
    QList<int> anchos; // grid: column widths in pixels (0: hidden column)

    bool oculto() const { return banderas & kOculto; }
    bool tieneControl() const { return !(banderas & (kOculto | kSinControl)); }
};

// The whole catalogue in page order, every series expanded (Eadmon1..Eadmon5).
const std::vector<DefinicionCampo> &CatalogoCampos();

// The definition of a field by name (case-sensitive), or nullptr.
const DefinicionCampo *BuscarDefinicion(const QString &nombre);

// Name of a kind as used in the documentation ("edit", "check box", ...).
QString NombreTipo(TipoCampo tipo);
