/*
 * Moves the year windows of the form's multi-year blocks (finances and business over three years;
 * rental, experience and works over five) and keeps what was typed for each year. Values are
 * cached per block in CacheAnyos slots keyed by the year text shown in the block's year boxes.
 * Each move first saves the values under the old years (unless `guardia` is set), then rewrites
 * the year boxes, then restores the values kept for the new years and blanks those never seen.
 * Referencia moves windows from a reference year, SalirPagina saves a page's blocks, and Ajustar
 * completes year boxes and counters, then saves every block.
 */
#include "ReglasAnyos.h"

#include "BloquesAnyos.h"
#include "Experiencia.h"
#include "FormModel.h"
#include "MapeoComun.h"

namespace {

QString N(const char *prefijo, int n) { return FormModel::Nombre(QLatin1String(prefijo), n); }

QStringList Textos(const FormModel &m, const QStringList &campos)
{
    QStringList t;
    t.reserve(campos.size());
    for (const QString &c : campos)
        t.append(m.Texto(c));
    return t;
}

void Poner(FormModel &m, const QStringList &campos, const QStringList &valores)
{
    // Missing values become empty texts, so a year with nothing cached clears its fields.
    for (qsizetype i = 0; i < campos.size(); ++i)
        m.EstablecerTexto(campos[i], i < valores.size() ? valores[i] : QString());
}

// Rental: the annual text and the four fields of the five older rows of year box k.
QStringList CamposAlquiler(int k)
{
    // For k = 2: Ealquiler2, then Eempresa, Eimporte, Etipo and Eunidades of rows 6 to 10, 21
    // names in all; cached lists follow this order.
    QStringList c{N("Ealquiler", k)};
    for (int fila = 5 * (k - 1) + 1; fila <= 5 * k; ++fila)
        for (const char *p : {"Eempresa", "Eimporte", "Etipo", "Eunidades"})
            c.append(N(p, fila));
    return c;
}

QStringList CamposNegocio(int n) { return {N("Eingresos", n), N("Eobrassub", n)}; }
QStringList CamposObras(int n) { return {N("Eadmon", n), N("Eparticular", n)}; }

} // namespace

QStringList CamposFinancieros(int columna)
{
    QStringList c;
    // One field per row of mapeo::FilasPatrimonio, in that order; cached lists line up with the
    // fields by position.
    for (const mapeo::FilaPatrimonio &f : mapeo::FilasPatrimonio())
        c.append(N(f.control, columna));
    return c;
}

QStringList TerminosTotal(int columna)
{
    return {N("Efondospropios", columna), N("Eajustescambio", columna), N("Esubvenciones", columna)};
}

int CacheAnyos::BuscarAnyo(const QString &anyo) const
{
    // An empty year never matches, so it cannot claim a slot.
    if (anyo.isEmpty())
        return -1;
    int vacia = -1;
    for (int i = 0; i < kRanuras; ++i) {
        // Slot numbers are 1-based, and a match wins even after an empty slot was seen: with slots
        // "2020", "", "2021", looking up "2021" gives 3 and "2022" gives 2.
        if (m_ranuras[static_cast<size_t>(i)].anyo == anyo)
            return i + 1;
        if (vacia < 0 && m_ranuras[static_cast<size_t>(i)].anyo.isEmpty())
            vacia = i + 1;
    }
    // -1 when the year is absent and no slot is empty.
    return vacia;
}

void CacheAnyos::Guardar(const QString &anyo, const QStringList &valores)
{
    const int r = BuscarAnyo(anyo);
    // When every slot holds another year, the values are dropped.
    if (r < 0)
        return;
    m_ranuras[static_cast<size_t>(r - 1)] = {anyo, valores};
}

bool CacheAnyos::Recuperar(const QString &anyo, QStringList &valores) const
{
    if (anyo.isEmpty())
        return false;
    for (const Ranura &r : m_ranuras)
        if (r.anyo == anyo) {
            valores = r.valores;
            return true;
        }
    return false;
}

void CacheAnyos::QuitarValor(int indice)
{
    // Removes the entry from every slot that has it, shifting later entries down one place;
    // shorter lists are left as they are.
    for (Ranura &r : m_ranuras)
        if (indice >= 0 && indice < r.valores.size())
            r.valores.removeAt(indice);
}

void CacheAnyos::VaciarValor(int indice)
{
    for (Ranura &r : m_ranuras)
        if (indice >= 0 && indice < r.valores.size())
            r.valores[indice].clear();
}

VentanasAnyos::VentanasAnyos(FormModel &modelo, std::function<void()> totalesFondos, std::function<void()> totalesObras)
    : m_modelo(modelo), m_totalesFondos(std::move(totalesFondos)), m_totalesObras(std::move(totalesObras))
{
}

bool VentanasAnyos::Dentro(const char *contador, int primero) const
{
    const QString c = QLatin1String(contador);
    // The first year must lie within the counter's minimum and maximum.
    return primero >= m_modelo.Minimo(c) && primero <= m_modelo.Maximo(c);
}

void VentanasAnyos::GuardarFinanzas()
{
    for (int n = 1; n <= 3; ++n)
        financiero.Guardar(m_modelo.Texto(N("E3aano", n)), Textos(m_modelo, CamposFinancieros(n)));
}

void VentanasAnyos::GuardarNegocio()
{
    for (int n = 1; n <= 3; ++n)
        negocio.Guardar(m_modelo.Texto(N("E3bano", n)), Textos(m_modelo, CamposNegocio(n)));
}

void VentanasAnyos::GuardarObras()
{
    for (int n = 1; n <= 5; ++n)
        obras.Guardar(m_modelo.Texto(N("E6bano", n)), Textos(m_modelo, CamposObras(n)));
}

void VentanasAnyos::GuardarAlquiler()
{
    for (int k = 1; k <= 5; ++k)
        alquiler.Guardar(m_modelo.Texto(N("E5bano", k)), Textos(m_modelo, CamposAlquiler(k)));
}

void VentanasAnyos::GuardarExperiencia()
{
    const QList<QStringList> &celdas = m_modelo.Campo(kTablaExperiencia).celdas;
    for (int k = 1; k <= kAnyosExperiencia; ++k) {
        // Each cached list is one table column with one entry per row; a row too short for the
        // column gives an empty entry.
        const int col = kColumnaPrimerAnyoExperiencia + k - 1;
        QStringList columna;
        columna.reserve(celdas.size());
        for (const QStringList &fila : celdas)
            columna.append(col < fila.size() ? fila[col] : QString());
        experiencia.Guardar(m_modelo.Texto(N("E6aano", k)), columna);
    }
}

bool VentanasAnyos::Referencia(int anyo, bool soloPagina, int pagina)
{
    bool permitido = true;
    if (soloPagina) {
        // Page 11 moves the three-year block to end at `anyo` (2023: 2021–2023); pages 16, 17 and
        // 19 move a five-year block (2019–2023). Other pages move nothing and still set PBEdit1.
        switch (pagina) {
        case 11: permitido = BloqueA(anyo - 2); break;
        case 16: permitido = Alquiler(anyo - 4); break;
        case 17: permitido = Experiencia(anyo - 4); break;
        case 19: permitido = Obras(anyo - 4); break;
        default: break;
        }
    } else {
        // Every block is moved, but only the works block's answer decides whether PBEdit1 takes
        // the year.
        BloqueA(anyo - 2);
        Alquiler(anyo - 4);
        Experiencia(anyo - 4);
        permitido = Obras(anyo - 4);
    }
    if (permitido)
        m_modelo.EstablecerTexto(QStringLiteral("PBEdit1"), QString::number(anyo));
    return permitido;
}

bool VentanasAnyos::BloqueA(int primero)
{
    if (!Dentro("UDE3aano1", primero))
        return false;
    // One batch for this block and for BloqueB, which has no range check or batch of its own.
    LoteCambios lote(m_modelo);
    if (!guardia)
        GuardarFinanzas();
    for (int n = 1; n <= 3; ++n) {
        const QString caja = N("E3aano", n);
        m_modelo.EstablecerTexto(caja, QString::number(primero + n - 1));
        m_modelo.EstablecerColor(caja, kColorEditable);
    }
    // Columns 2 and 3 of the finance fields are enabled; column 1 is left as it is.
    for (int n = 2; n <= 3; ++n)
        for (const QString &c : CamposFinancieros(n))
            if (!m_modelo.Habilitado(c)) {
                m_modelo.EstablecerHabilitado(c, true);
                m_modelo.EstablecerColor(c, kColorEditable);
            }
    // Business years follow the finance years, set before the finance values are restored.
    BloqueB(primero);
    for (int n = 1; n <= 3; ++n) {
        QStringList valores;
        financiero.Recuperar(m_modelo.Texto(N("E3aano", n)), valores);
        Poner(m_modelo, CamposFinancieros(n), valores);
    }
    // Totals run after restoring, so they see the new years' values.
    if (m_totalesFondos)
        m_totalesFondos();
    return true;
}

void VentanasAnyos::BloqueB(int primero)
{
    if (!guardia)
        GuardarNegocio();
    for (int n = 1; n <= 3; ++n) {
        const QString caja = N("E3bano", n);
        m_modelo.EstablecerTexto(caja, QString::number(primero + n - 1));
        m_modelo.EstablecerColor(caja, kColorEditable);
    }
    for (int n = 1; n <= 3; ++n) {
        QStringList valores;
        negocio.Recuperar(m_modelo.Texto(N("E3bano", n)), valores);
        Poner(m_modelo, CamposNegocio(n), valores);
    }
}

bool VentanasAnyos::Alquiler(int primero)
{
    if (!Dentro("UDE5bano1", primero))
        return false;
    LoteCambios lote(m_modelo);
    if (!guardia)
        GuardarAlquiler();
    for (int k = 1; k <= 5; ++k)
        m_modelo.EstablecerTexto(N("E5bano", k), QString::number(primero + k - 1));
    for (int k = 1; k <= 5; ++k) {
        QStringList valores;
        alquiler.Recuperar(m_modelo.Texto(N("E5bano", k)), valores);
        Poner(m_modelo, CamposAlquiler(k), valores);
    }
    // The rental table is given the last year of the new window.
    if (actualizarTablaAlquiler)
        actualizarTablaAlquiler(primero + 4);
    return true;
}

bool VentanasAnyos::Experiencia(int primero)
{
    if (!Dentro("UDE6aano1", primero))
        return false;
    LoteCambios lote(m_modelo);
    // The shown columns are stored too, so values entered since the last load are not lost.
    if (!guardia)
        GuardarExperiencia();
    // Works on a copy of the table; a row too short for a year column keeps its cells.
    QList<QStringList> celdas = m_modelo.Campo(kTablaExperiencia).celdas;
    for (int k = 1; k <= kAnyosExperiencia; ++k) {
        const QString anyo = QString::number(primero + k - 1);
        m_modelo.EstablecerTexto(N("E6aano", k), anyo);
        QStringList columna;
        experiencia.Recuperar(anyo, columna);
        const int col = kColumnaPrimerAnyoExperiencia + k - 1;
        for (qsizetype f = 0; f < celdas.size(); ++f) {
            QStringList &fila = celdas[f];
            if (col < fila.size())
                fila[col] = f < columna.size() ? columna[f] : QString();
        }
    }
    // Written back only when a cell changed, so an unchanged table causes no change in the model.
    if (celdas != m_modelo.Campo(kTablaExperiencia).celdas)
        m_modelo.EstablecerCeldas(kTablaExperiencia, celdas);
    return true;
}

bool VentanasAnyos::Obras(int primero)
{
    if (!Dentro("UDE6bano1", primero))
        return false;
    LoteCambios lote(m_modelo);
    if (!guardia)
        GuardarObras();
    for (int n = 1; n <= 5; ++n)
        m_modelo.EstablecerTexto(N("E6bano", n), QString::number(primero + n - 1));
    // Only the first row's cache hit is remembered, for the clearing below.
    bool primeraGuardada = false;
    for (int n = 1; n <= 5; ++n) {
        QStringList valores;
        const bool guardada = obras.Recuperar(m_modelo.Texto(N("E6bano", n)), valores);
        if (n == 1)
            primeraGuardada = guardada;
        Poner(m_modelo, CamposObras(n), valores);
    }
    if (m_totalesObras)
        m_totalesObras();
    // A first row that nothing was kept for is emptied, its total too (its exit rule does not run).
    if (!primeraGuardada)
        m_modelo.EstablecerTexto(QStringLiteral("Etotal1"), QString());
    // Rows 2 to 5 are enabled; row 1 is left as it is.
    for (int n = 2; n <= 5; ++n)
        for (const QString &c : CamposObras(n))
            if (!m_modelo.Habilitado(c)) {
                m_modelo.EstablecerHabilitado(c, true);
                m_modelo.EstablecerColor(c, kColorEditable);
            }
    return true;
}

void VentanasAnyos::SalirPagina(int pagina)
{
    switch (pagina) {
    // Finances and business share page 11, so both are saved; pages other than 11, 16 and 19 save
    // nothing.
    case 11:
        GuardarFinanzas();
        GuardarNegocio();
        break;
    case 16: GuardarAlquiler(); break;
    case 19: GuardarObras(); break;
    default: break;
    }
}

void VentanasAnyos::Ajustar()
{
    m_silencio = true;
    for (const BloqueAnyos &b : BloquesAnyos()) {
        bool ok = false;
        const int primero = m_modelo.Texto(N(b.caja, 1)).toInt(&ok);
        // A block whose first year box holds no number is skipped.
        if (!ok)
            continue;
        // Empty boxes after the first get consecutive years: a first box "2019" fills empty boxes
        // 2 to 5 with 2020 to 2023.
        for (int n = 2; n <= b.columnas; ++n)
            if (m_modelo.Texto(N(b.caja, n)).isEmpty())
                m_modelo.EstablecerTexto(N(b.caja, n), QString::number(primero + n - 1));
        m_modelo.EstablecerPosicion(QLatin1String(b.contador), primero);
    }
    bool ok = false;
    // The reference year comes from the third finance box, the last year of that window.
    const int referencia = m_modelo.Texto(QStringLiteral("E3aano3")).toInt(&ok);
    if (ok) {
        m_modelo.EstablecerTexto(QStringLiteral("PBEdit1"), QString::number(referencia));
        m_modelo.EstablecerPosicion(QStringLiteral("UpDown1"), referencia);
    }
    m_silencio = false;
    // Saving follows the adjustment, so every block is cached under the years just set.
    GuardarFinanzas();
    GuardarNegocio();
    GuardarAlquiler();
    GuardarExperiencia();
    GuardarObras();
}
