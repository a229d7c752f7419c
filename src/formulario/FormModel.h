#pragma once
// The editor's model: an ordered registry of named fields built from the field catalogue. It
// holds every value and state the editor shows (text, check mark, chosen item, enabled,
// visible, read-only, colour, grid cells and current row, up-down position and bounds, and
// where the view places the control) and notifies each real change, whoever made it. Setting a
// value equal to the current one notifies nothing. Rules act on this model; the view mirrors it.
//
// Every field is reachable by its name, also built from a prefix and a number (Nombre("Eadmon", 3)).
// Asking for a name that the catalogue does not hold raises ErrorVelmoran.
//
// Grids change in bulk: a whole grid, one row, a row inserted or removed is one notification.
// A batch (LoteCambios) merges every notification made while it lives and sends them when the
// outermost batch ends: each changed field and aspect once, in the order first changed. Besides
// Cambio(nombre, Aspecto::Celdas), a grid change tells views which rows changed (CambioFilas),
// so a view redraws those rows only.
#include "CatalogoCampos.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Colours as 0xBBGGRR (blue in the high byte).
inline constexpr quint32 kColorEditable = 0x90FFFF;
inline constexpr quint32 kColorDeshabilitado = 0xEFEFEF;
inline constexpr quint32 kColorFoco = 0xFFD7D7;
inline constexpr quint32 kColorFilaPar = 0xDDF9EE;
inline constexpr quint32 kColorBlanco = 0xFFFFFF;
inline constexpr quint32 kSinColor = 0xFFFFFFFFu; // controls that take no field colour

// Which rows of a grid changed (CambioFilas): `cuantas` rows from `desde` were changed in place,
// inserted or removed; Todas: anything, the view redraws the whole grid (after a batch).
enum class CambioTabla { Modificadas, Insertadas, Eliminadas, Todas };

// What changed in a notification.
enum class Aspecto {
    Texto,
    Marcado,
    Indice,
    Habilitado,
    Visible,
    SoloLectura,
    Color,
    Celdas,
    FilaActual,
    Posicion,
    Limites,
    Geometria,
    Anchos,
};

struct EstadoCampo {
    const DefinicionCampo *definicion = nullptr;
    QString texto; // edit, memo, label text; list: text of the chosen item
    bool marcado = false;
    int indice = -1; // list or radio group: chosen item, -1 none
    bool habilitado = true;
    bool visible = true;
    bool soloLectura = false;
    quint32 color = kSinColor;
    QList<QStringList> celdas; // grid: rows of cells; a grid always has at least one row
    QList<int> anchos; // grid: column widths
    int filaActual = 0;
    int posicion = 0, minimo = 0, maximo = 100; // up-down
    QRect geometria; // where the view puts it on its page; empty when not placed
};

class FormModel : public QObject {
    Q_OBJECT
public:
    // Builds every field of the catalogue in its initial state.
    explicit FormModel(QObject *parent = nullptr);

    static QString Nombre(const QString &prefijo, int numero) { return prefijo + QString::number(numero); }

    bool Existe(const QString &nombre) const { return m_indices.contains(nombre); }
    const EstadoCampo &Campo(const QString &nombre) const;
    const std::vector<EstadoCampo> &Campos() const { return m_campos; }
    // The fields of a panel, in catalogue order.
    QStringList Hijos(const QString &panel) const;

    QString Texto(const QString &nombre) const { return Campo(nombre).texto; }
    bool Marcado(const QString &nombre) const { return Campo(nombre).marcado; }
    int Indice(const QString &nombre) const { return Campo(nombre).indice; }
    bool Habilitado(const QString &nombre) const { return Campo(nombre).habilitado; }
    bool Visible(const QString &nombre) const { return Campo(nombre).visible; }
    quint32 Color(const QString &nombre) const { return Campo(nombre).color; }
    int Posicion(const QString &nombre) const { return Campo(nombre).posicion; }
    int Minimo(const QString &nombre) const { return Campo(nombre).minimo; }
    int Maximo(const QString &nombre) const { return Campo(nombre).maximo; }
    QRect Geometria(const QString &nombre) const { return Campo(nombre).geometria; }

    // Values are never cut to the field's maximum length: that limit applies to typing only.
    void EstablecerTexto(const QString &nombre, const QString &texto);
    void EstablecerMarcado(const QString &nombre, bool marcado);
    // A list's chosen item (-1 none); its text follows. Out of range raises ErrorVelmoran.
    void EstablecerIndice(const QString &nombre, int indice);
    void EstablecerHabilitado(const QString &nombre, bool habilitado);
    void EstablecerVisible(const QString &nombre, bool visible);
    void EstablecerSoloLectura(const QString &nombre, bool soloLectura);
    void EstablecerColor(const QString &nombre, quint32 color);
    void EstablecerGeometria(const QString &nombre, const QRect &geometria);

    // Grids (column, row order as in the cells of a string grid).
    int Filas(const QString &nombre) const { return static_cast<int>(Campo(nombre).celdas.size()); }
    int Columnas(const QString &nombre) const { return static_cast<int>(Campo(nombre).anchos.size()); }
    QString Celda(const QString &nombre, int columna, int fila) const;
    void EstablecerCelda(const QString &nombre, int columna, int fila, const QString &texto);
    // At least one row; new rows are empty, removed rows are lost.
    void EstablecerFilas(const QString &nombre, int filas);
    // The whole grid at once (at least one row is kept; rows are cut or padded to the columns).
    void EstablecerCeldas(const QString &nombre, const QList<QStringList> &filas);
    QList<QStringList> Celdas(const QString &nombre) const { return Campo(nombre).celdas; }
    QStringList Fila(const QString &nombre, int fila) const;
    // One row's cells (cut or padded to the columns); rows past the end are added empty first.
    void EstablecerFila(const QString &nombre, int fila, const QStringList &celdas);
    // Inserts a row at `fila` (0 to Filas), shifting the rest down; cells as above.
    void InsertarFila(const QString &nombre, int fila, const QStringList &celdas = {});
    // Removes row `fila`, shifting the rest up; the last row of a grid is emptied instead.
    // Rows out of range raise ErrorVelmoran.
    void EliminarFila(const QString &nombre, int fila);
    void EstablecerFilaActual(const QString &nombre, int fila);
    int FilaActual(const QString &nombre) const { return Campo(nombre).filaActual; }
    void EstablecerAncho(const QString &nombre, int columna, int ancho);
    int Ancho(const QString &nombre, int columna) const;

    // Up-downs. A changing rule may refuse a new position (it answers false); bounds never
    // notify the rule. Positions are kept within the bounds.
    using ReglaPosicion = std::function<bool(int nueva)>;
    void EstablecerReglaPosicion(const QString &nombre, ReglaPosicion regla);
    // Answers whether the position is now the one asked for.
    bool EstablecerPosicion(const QString &nombre, int posicion);
    void EstablecerLimites(const QString &nombre, int minimo, int maximo);

    // Every value of every field (texts, check marks, chosen items, cells) as one text, in
    // catalogue order: two models hold the same values exactly when their pictures are equal.
    QByteArray FotoValores() const;

signals:
    void Cambio(const QString &nombre, Aspecto aspecto);
    // Sent just before Cambio(nombre, Aspecto::Celdas).
    void CambioFilas(const QString &nombre, CambioTabla tipo, int desde, int cuantas);

private:
    friend class LoteCambios;
    EstadoCampo &Mutable(const QString &nombre);
    EstadoCampo &Tabla(const QString &nombre);
    void Notificar(const EstadoCampo &campo, Aspecto aspecto);
    void NotificarFilas(const EstadoCampo &campo, CambioTabla tipo, int desde, int cuantas);
    QStringList Ajustada(const EstadoCampo &campo, const QStringList &celdas) const;
    void AbrirLote() { ++m_lotes; }
    void CerrarLote();

    int m_lotes = 0;
    QList<QPair<const EstadoCampo *, Aspecto>> m_pendientes; // merged while a batch lives

    std::vector<EstadoCampo> m_campos;
    QHash<QString, int> m_indices;
    QHash<QString, ReglaPosicion> m_reglasPosicion;
};

// Merges the model's notifications while it lives (see FormModel). Batches nest; the outermost
// one sends what was merged when it ends, also when it ends because of an exception.
class LoteCambios {
public:
    explicit LoteCambios(FormModel &modelo) : m_modelo(modelo) { m_modelo.AbrirLote(); }
    ~LoteCambios() { m_modelo.CerrarLote(); }
    LoteCambios(const LoteCambios &) = delete;
    LoteCambios &operator=(const LoteCambios &) = delete;

private:
    FormModel &m_modelo;
};

// The colour a field takes when it is enabled or disabled (kSinColor for controls without one).
quint32 ColorInicial(const DefinicionCampo &definicion, bool habilitado);
