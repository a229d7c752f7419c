/*
 * Implements FormModel: the constructor builds one EstadoCampo per catalogue entry and indexes it
 * by name, and each setter finds its field through Mutable, which raises ErrorVelmoran for unknown
 * names. A setter returns early when the value is unchanged; otherwise it stores the value and
 * calls Notificar. Notificar emits Cambio at once, or, while a LoteCambios batch is open, queues
 * the field and aspect once in m_pendientes for CerrarLote to send. Grid setters go through
 * NotificarFilas, which adds CambioFilas row detail outside a batch; inside a batch that detail
 * becomes one Todas message for the whole grid.
 */
#include "FormModel.h"

#include "common/Error.h"

#include <utility>

namespace {

// Edit, memo, check box, list and radio controls take a field colour; every other type gets
// kSinColor from ColorInicial.
bool TomaColor(TipoCampo tipo)
{
    return tipo == TipoCampo::Edicion || tipo == TipoCampo::Memo || tipo == TipoCampo::Casilla
        || tipo == TipoCampo::Lista || tipo == TipoCampo::Radio;
}

} // namespace

quint32 ColorInicial(const DefinicionCampo &definicion, bool habilitado)
{
    if (!TomaColor(definicion.tipo))
        return kSinColor;
    return habilitado ? kColorEditable : kColorDeshabilitado;
}

FormModel::FormModel(QObject *parent) : QObject(parent)
{
    // m_campos is filled only here and never grows afterwards, so the EstadoCampo pointers that
    // m_pendientes keeps stay valid.
    const std::vector<DefinicionCampo> &catalogo = CatalogoCampos();
    m_campos.reserve(catalogo.size());
    for (const DefinicionCampo &d : catalogo) {
        EstadoCampo c;
        c.definicion = &d;
        c.habilitado = !(d.banderas & kDeshabilitado);
        c.visible = !(d.banderas & kOculto);
        c.soloLectura = d.banderas & kSoloLectura;
        c.marcado = d.banderas & kMarcado;
        c.color = ColorInicial(d, c.habilitado);
        switch (d.tipo) {
        case TipoCampo::Lista:
        case TipoCampo::Radio:
            // An initial value that is not one of the items gives index -1 and an empty text, not
            // the initial string.
            c.indice = d.elementos.indexOf(d.inicial);
            c.texto = c.indice >= 0 ? d.elementos[c.indice] : QString();
            break;
        case TipoCampo::Tabla:
            c.anchos = d.anchos;
            // A grid starts with one row of empty cells, one cell per column, which keeps the
            // at-least-one-row rule from the start.
            c.celdas.append(QStringList(d.anchos.size(), QString()));
            break;
        case TipoCampo::Edicion:
        case TipoCampo::Memo:
        case TipoCampo::Etiqueta: c.texto = d.inicial; break;
        default: break;
        }
        // The index is taken before push_back, so it is the new element's position. With a
        // duplicate name, QHash::insert overwrites, so lookups find the later field.
        m_indices.insert(d.nombre, static_cast<int>(m_campos.size()));
        m_campos.push_back(std::move(c));
    }
}

const EstadoCampo &FormModel::Campo(const QString &nombre) const
{
    const auto it = m_indices.constFind(nombre);
    if (it == m_indices.constEnd())
        throw ErrorVelmoran(QStringLiteral("El formulario no tiene el campo «%1».").arg(nombre));
    return m_campos[static_cast<size_t>(*it)];
}

// Reuses Campo's lookup and its error; the const_cast removes only the const that Campo adds, on
// an element of this non-const model.
EstadoCampo &FormModel::Mutable(const QString &nombre) { return const_cast<EstadoCampo &>(Campo(nombre)); }

// While batched, the same field and aspect are queued only once and keep the position of their
// first change, so CerrarLote sends them in first-changed order.
void FormModel::Notificar(const EstadoCampo &campo, Aspecto aspecto)
{
    if (m_lotes > 0) {
        const QPair<const EstadoCampo *, Aspecto> aviso(&campo, aspecto);
        if (!m_pendientes.contains(aviso))
            m_pendientes.append(aviso);
        return;
    }
    emit Cambio(campo.definicion->nombre, aspecto);
}

// Outside a batch, the row detail is emitted before Cambio(Celdas). Inside one, only the Celdas
// aspect is queued, because the row ranges of several changes cannot be merged.
void FormModel::NotificarFilas(const EstadoCampo &campo, CambioTabla tipo, int desde, int cuantas)
{
    if (m_lotes == 0)
        emit CambioFilas(campo.definicion->nombre, tipo, desde, cuantas);
    Notificar(campo, Aspecto::Celdas);
}

void FormModel::CerrarLote()
{
    // An inner batch only decrements the counter; only the outermost close, reaching 0, sends
    // anything.
    if (--m_lotes > 0)
        return;
    // Notifications sent here may open batches of their own: take the list first.
    const QList<QPair<const EstadoCampo *, Aspecto>> pendientes = std::exchange(m_pendientes, {});
    for (const auto &[campo, aspecto] : pendientes) {
        // A queued grid change is sent as Todas over all current rows; for example, a grid left
        // with 3 rows gives CambioFilas(name, Todas, 0, 3).
        if (aspecto == Aspecto::Celdas)
            emit CambioFilas(campo->definicion->nombre, CambioTabla::Todas, 0, static_cast<int>(campo->celdas.size()));
        emit Cambio(campo->definicion->nombre, aspecto);
    }
}

// Used by the setters that rebuild or insert whole rows; they raise ErrorVelmoran for a field that
// is not a grid.
EstadoCampo &FormModel::Tabla(const QString &nombre)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.definicion->tipo != TipoCampo::Tabla)
        throw ErrorVelmoran(QStringLiteral("«%1» no es una tabla.").arg(nombre));
    return c;
}

// resize pads with empty strings or cuts to the column count. With 3 columns, ["a"] becomes
// ["a","",""] and ["a","b","c","d"] becomes ["a","b","c"].
QStringList FormModel::Ajustada(const EstadoCampo &campo, const QStringList &celdas) const
{
    QStringList fila = celdas;
    fila.resize(campo.anchos.size());
    return fila;
}

QStringList FormModel::Hijos(const QString &panel) const
{
    QStringList hijos;
    for (const EstadoCampo &c : m_campos)
        if (c.definicion->panel == panel)
            hijos.append(c.definicion->nombre);
    return hijos;
}

// For a list, the index follows the text: a text matching no item sets the index to -1. Indice is
// notified before Texto.
void FormModel::EstablecerTexto(const QString &nombre, const QString &texto)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.texto == texto)
        return;
    c.texto = texto;
    if (c.definicion->tipo == TipoCampo::Lista) {
        const int indice = static_cast<int>(c.definicion->elementos.indexOf(texto));
        if (indice != c.indice) {
            c.indice = indice;
            Notificar(c, Aspecto::Indice);
        }
    }
    Notificar(c, Aspecto::Texto);
}

void FormModel::EstablecerMarcado(const QString &nombre, bool marcado)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.marcado == marcado)
        return;
    c.marcado = marcado;
    Notificar(c, Aspecto::Marcado);
}

void FormModel::EstablecerIndice(const QString &nombre, int indice)
{
    EstadoCampo &c = Mutable(nombre);
    // The range is checked before the equality test, so an out-of-range index raises even when
    // nothing would change.
    if (indice < -1 || indice >= c.definicion->elementos.size())
        throw ErrorVelmoran(QStringLiteral("El elemento %1 no existe en «%2».").arg(indice).arg(nombre));
    if (c.indice == indice)
        return;
    c.indice = indice;
    const QString texto = indice >= 0 ? c.definicion->elementos[indice] : QString();
    const bool cambiaTexto = c.texto != texto;
    c.texto = texto;
    Notificar(c, Aspecto::Indice);
    if (cambiaTexto)
        Notificar(c, Aspecto::Texto);
}

void FormModel::EstablecerHabilitado(const QString &nombre, bool habilitado)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.habilitado == habilitado)
        return;
    c.habilitado = habilitado;
    Notificar(c, Aspecto::Habilitado);
}

void FormModel::EstablecerVisible(const QString &nombre, bool visible)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.visible == visible)
        return;
    c.visible = visible;
    Notificar(c, Aspecto::Visible);
}

void FormModel::EstablecerSoloLectura(const QString &nombre, bool soloLectura)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.soloLectura == soloLectura)
        return;
    c.soloLectura = soloLectura;
    Notificar(c, Aspecto::SoloLectura);
}

void FormModel::EstablecerColor(const QString &nombre, quint32 color)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.color == color)
        return;
    c.color = color;
    Notificar(c, Aspecto::Color);
}

void FormModel::EstablecerGeometria(const QString &nombre, const QRect &geometria)
{
    EstadoCampo &c = Mutable(nombre);
    if (c.geometria == geometria)
        return;
    c.geometria = geometria;
    Notificar(c, Aspecto::Geometria);
}

// Out-of-range cells read as empty instead of raising.
QString FormModel::Celda(const QString &nombre, int columna, int fila) const
{
    const EstadoCampo &c = Campo(nombre);
    if (fila < 0 || fila >= c.celdas.size() || columna < 0 || columna >= c.anchos.size())
        return {};
    return c.celdas[fila][columna];
}

void FormModel::EstablecerCelda(const QString &nombre, int columna, int fila, const QString &texto)
{
    EstadoCampo &c = Mutable(nombre);
    if (columna < 0 || columna >= c.anchos.size() || fila < 0)
        throw ErrorVelmoran(QStringLiteral("La celda (%1, %2) no existe en «%3».").arg(columna).arg(fila).arg(nombre));
    // An empty text past the last row is ignored, because such a cell already reads as empty.
    // Otherwise, with 2 rows and row 4, EstablecerFilas(5) adds rows 2 to 4, then the recursive
    // call takes the in-range path. The batch merges both changes into one Todas message.
    if (fila >= c.celdas.size()) {
        if (texto.isEmpty())
            return;
        LoteCambios lote(*this);
        EstablecerFilas(nombre, fila + 1);
        EstablecerCelda(nombre, columna, fila, texto);
        return;
    }
    QString &celda = c.celdas[fila][columna];
    if (celda == texto)
        return;
    celda = texto;
    NotificarFilas(c, CambioTabla::Modificadas, fila, 1);
}

void FormModel::EstablecerFilas(const QString &nombre, int filas)
{
    EstadoCampo &c = Mutable(nombre);
    // Asking for 0 rows on a 3-row grid keeps 1 row and reports (Eliminadas, 1, 2).
    filas = std::max(filas, 1);
    const int antes = static_cast<int>(c.celdas.size());
    if (filas == antes)
        return;
    if (filas > antes) {
        c.celdas.reserve(filas);
        while (c.celdas.size() < filas)
            c.celdas.append(QStringList(c.anchos.size(), QString()));
        NotificarFilas(c, CambioTabla::Insertadas, antes, filas - antes);
    } else {
        c.celdas.resize(filas);
        NotificarFilas(c, CambioTabla::Eliminadas, filas, antes - filas);
    }
    // The current row is pulled back to the new last row when the rows it pointed at were removed.
    if (c.filaActual >= filas) {
        c.filaActual = filas - 1;
        Notificar(c, Aspecto::FilaActual);
    }
}

void FormModel::EstablecerCeldas(const QString &nombre, const QList<QStringList> &filas)
{
    EstadoCampo &c = Tabla(nombre);
    QList<QStringList> nuevas;
    // Every row is cut or padded to the columns, and an empty list still yields one empty row. The
    // whole grid is compared before assigning, so an identical grid sends nothing.
    nuevas.reserve(std::max<qsizetype>(filas.size(), 1));
    for (const QStringList &f : filas)
        nuevas.append(Ajustada(c, f));
    if (nuevas.isEmpty())
        nuevas.append(QStringList(c.anchos.size(), QString()));
    if (nuevas == c.celdas)
        return;
    c.celdas = std::move(nuevas);
    {
        // The batch makes the Celdas message go out as Todas when the batch closes, followed by
        // FilaActual if the current row had to move; an enclosing batch merges both.
        LoteCambios lote(*this); // one grid notification, and the current row after it
        Notificar(c, Aspecto::Celdas);
        if (c.filaActual >= c.celdas.size()) {
            c.filaActual = static_cast<int>(c.celdas.size()) - 1;
            Notificar(c, Aspecto::FilaActual);
        }
    }
}

QStringList FormModel::Fila(const QString &nombre, int fila) const
{
    const EstadoCampo &c = Campo(nombre);
    // A row out of range reads as a row of empty cells, one per column.
    if (fila < 0 || fila >= c.celdas.size())
        return QStringList(c.anchos.size(), QString());
    return c.celdas[fila];
}

void FormModel::EstablecerFila(const QString &nombre, int fila, const QStringList &celdas)
{
    EstadoCampo &c = Tabla(nombre);
    if (fila < 0)
        throw ErrorVelmoran(QStringLiteral("La fila %1 no existe en «%2».").arg(fila).arg(nombre));
    const QStringList nueva = Ajustada(c, celdas);
    // Unlike EstablecerCelda, even an all-empty row past the end grows the grid; the recursion
    // passes the already adjusted row, which Ajustada leaves unchanged.
    if (fila >= c.celdas.size()) {
        LoteCambios lote(*this);
        EstablecerFilas(nombre, fila + 1);
        EstablecerFila(nombre, fila, nueva);
        return;
    }
    if (c.celdas[fila] == nueva)
        return;
    c.celdas[fila] = nueva;
    NotificarFilas(c, CambioTabla::Modificadas, fila, 1);
}

void FormModel::InsertarFila(const QString &nombre, int fila, const QStringList &celdas)
{
    EstadoCampo &c = Tabla(nombre);
    // fila equal to the row count appends at the end.
    if (fila < 0 || fila > c.celdas.size())
        throw ErrorVelmoran(QStringLiteral("No se puede insertar la fila %1 en «%2».").arg(fila).arg(nombre));
    c.celdas.insert(fila, Ajustada(c, celdas));
    NotificarFilas(c, CambioTabla::Insertadas, fila, 1);
}

void FormModel::EliminarFila(const QString &nombre, int fila)
{
    EstadoCampo &c = Tabla(nombre);
    if (fila < 0 || fila >= c.celdas.size())
        throw ErrorVelmoran(QStringLiteral("La fila %1 no existe en «%2».").arg(fila).arg(nombre));
    // Removing the only row empties it instead: the empty list {} is padded to one empty cell per
    // column.
    if (c.celdas.size() == 1) {
        EstablecerFila(nombre, 0, {});
        return;
    }
    c.celdas.removeAt(fila);
    NotificarFilas(c, CambioTabla::Eliminadas, fila, 1);
    if (c.filaActual >= c.celdas.size()) {
        c.filaActual = static_cast<int>(c.celdas.size()) - 1;
        Notificar(c, Aspecto::FilaActual);
    }
}

void FormModel::EstablecerFilaActual(const QString &nombre, int fila)
{
    EstadoCampo &c = Mutable(nombre);
    // Clamped to the existing rows; for example, row 9 on a 4-row grid becomes 3.
    fila = std::clamp(fila, 0, static_cast<int>(c.celdas.size()) - 1);
    if (c.filaActual == fila)
        return;
    c.filaActual = fila;
    Notificar(c, Aspecto::FilaActual);
}

void FormModel::EstablecerAncho(const QString &nombre, int columna, int ancho)
{
    EstadoCampo &c = Mutable(nombre);
    if (columna < 0 || columna >= c.anchos.size())
        throw ErrorVelmoran(QStringLiteral("La columna %1 no existe en «%2».").arg(columna).arg(nombre));
    // Changing a width leaves the cells unchanged.
    if (c.anchos[columna] == ancho)
        return;
    c.anchos[columna] = ancho;
    Notificar(c, Aspecto::Anchos);
}

int FormModel::Ancho(const QString &nombre, int columna) const
{
    const EstadoCampo &c = Campo(nombre);
    return columna >= 0 && columna < c.anchos.size() ? c.anchos[columna] : 0;
}

void FormModel::EstablecerReglaPosicion(const QString &nombre, ReglaPosicion regla)
{
    // The lookup is called only so that an unknown name raises before a rule is stored. An empty
    // std::function is stored too, and EstablecerPosicion treats it as accepting every position.
    Campo(nombre);
    m_reglasPosicion.insert(nombre, std::move(regla));
}

bool FormModel::EstablecerPosicion(const QString &nombre, int posicion)
{
    EstadoCampo &c = Mutable(nombre);
    // The upper bound is max(minimo, maximo), so inverted bounds collapse to the minimum: with
    // minimo 5 and maximo 2, any request gives 5.
    posicion = std::clamp(posicion, c.minimo, std::max(c.minimo, c.maximo));
    if (c.posicion == posicion)
        return true;
    const auto regla = m_reglasPosicion.constFind(nombre);
    // The rule sees the clamped position and is not asked when that position is already current. A
    // refusal leaves the position as it was and notifies nothing.
    if (regla != m_reglasPosicion.constEnd() && *regla && !(*regla)(posicion))
        return false;
    c.posicion = posicion;
    Notificar(c, Aspecto::Posicion);
    return true;
}

void FormModel::EstablecerLimites(const QString &nombre, int minimo, int maximo)
{
    EstadoCampo &c = Mutable(nombre);
    // New bounds are stored without re-clamping the current position and without asking the rule.
    if (c.minimo == minimo && c.maximo == maximo)
        return;
    c.minimo = minimo;
    c.maximo = maximo;
    Notificar(c, Aspecto::Limites);
}

QByteArray FormModel::FotoValores() const
{
    QString foto;
    for (const EstadoCampo &c : m_campos) {
        // Each field becomes name=text, a unit separator (0x1F), '1' or '0' for the check mark,
        // then the index. For example, "E1" with text "ab", unchecked and with index -1 gives
        // "E1=ab\x1f0-1".
        foto += c.definicion->nombre + QLatin1Char('=') + c.texto + QLatin1Char('\x1f')
            + (c.marcado ? QLatin1Char('1') : QLatin1Char('0')) + QString::number(c.indice);
        // Each grid row adds a record separator (0x1E) followed by its cells joined by unit
        // separators; a newline ends each field.
        for (const QStringList &fila : c.celdas)
            foto += QLatin1Char('\x1e') + fila.join(QLatin1Char('\x1f'));
        foto += QLatin1Char('\n');
    }
    return foto.toUtf8();
}
