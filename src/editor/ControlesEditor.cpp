/*
 * Builds the widget of each form field from its definition and keeps it and the FormModel in step
 * both ways. Crear picks a per-kind factory, records the widget in two maps (name to widget and
 * widget to name) and shows every aspect of the field. After that, the model's Cambio and
 * CambioFilas signals drive Mostrar and MostrarFilas. User input goes back to the model through
 * the typing rules or direct setters. m_mostrando is raised while the model is being shown, so
 * widget signals caused by showing are not written back.
 */
#include "ControlesEditor.h"

#include "common/Comando.h"
#include "dialogs/Contraste.h"
#include "dialogs/FiltroInteraccion.h"
#include "formulario/FiltroEntrada.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

// Takes red from the low byte, green from the next byte and blue from the third; the top byte is
// ignored. For 0x00332211 the colour is red 0x11, green 0x22, blue 0x33.
QColor ColorQt(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

namespace {

// Every field widget starts with this 12-pixel font; Crear shrinks it for some labels.
QFont FuenteCampo()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(12);
    return f;
}

// Short caption of a button from its hint.
QString Leyenda(const DefinicionCampo &d)
{
    // The caption comes from the field's hint (inicial). The checks run in order, so the
    // name-based rules apply only to hints that match neither of the first two.
    const QString &h = d.inicial;
    if (h == QStringLiteral("Calendario"))
        return QStringLiteral("…");
    if (h.startsWith(QStringLiteral("Información")))
        return QStringLiteral("?");
    if (d.nombre == QLatin1String("Bpoblacion"))
        return QStringLiteral("…");
    // The annex and rental buttons carry their captions; the table buttons a word of their hint.
    if (d.nombre.endsWith(QLatin1String("Btn")) || d.nombre.endsWith(QLatin1String("_maquina")))
        return h;
    // Otherwise the caption is the first word of the hint: "Borrar fila" gives "Borrar", and a
    // hint without spaces is returned whole.
    return h.section(QLatin1Char(' '), 0, 0);
}

// One radio button per item, stacked to fill the group's height.
class GrupoRadio : public QWidget {
public:
    // Each button's id is its position, so a clicked id is the item index the model stores.
    GrupoRadio(int items, QWidget *padre) : QWidget(padre), m_grupo(this)
    {
        auto *caja = new QVBoxLayout(this);
        caja->setContentsMargins(2, 0, 0, 0);
        caja->setSpacing(0);
        for (int i = 0; i < items; ++i) {
            auto *b = new QRadioButton(this);
            b->setObjectName(QStringLiteral("item%1").arg(i));
            m_grupo.addButton(b, i);
            caja->addWidget(b);
        }
    }
    QButtonGroup &Grupo() { return m_grupo; }
    void Elegir(int indice)
    {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // the buttons are set. An index that matches no id, such as -1, then leaves every button
        // unchecked.
        m_grupo.setExclusive(false);
        for (QAbstractButton *b : m_grupo.buttons())
            b->setChecked(m_grupo.id(b) == indice);
        m_grupo.setExclusive(true);
    }

private:
    QButtonGroup m_grupo;
};

// Every field's text reads against its background, enabled or not (dialogs/Contraste.h).
void LegibleSiHaceFalta(QWidget *w)
{
    // The palette is set only when the readable one differs, so a widget keeps its inherited
    // palette when nothing needs changing.
    const QPalette legible = PaletaLegible(w->palette());
    if (legible != w->palette())
        w->setPalette(legible);
}

} // namespace

void EtiquetaCampo::setText(const QString &texto)
{
    // Stores the text and schedules a repaint; paintEvent draws it.
    m_texto = texto;
    update();
}

void EtiquetaCampo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // Draws one line, left-aligned and vertically centred in the whole widget, in the widget's own
    // font and window-text colour.
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_texto);
}

ControlesEditor::ControlesEditor(FormModel &modelo, QObject *parent) : QObject(parent), m_modelo(modelo)
{
    // From here on the model drives the widgets: single-aspect changes reach Mostrar, and row
    // changes of tables reach MostrarFilas.
    connect(&m_modelo, &FormModel::Cambio, this, &ControlesEditor::Mostrar);
    connect(&m_modelo, &FormModel::CambioFilas, this, &ControlesEditor::MostrarFilas);
}

QString ControlesEditor::Campo(const QWidget *w) const
{
    // Walks up the parents, so a child of a field's widget (a radio button, a counter arrow, a
    // table's viewport) maps to that field.
    for (; w; w = w->parentWidget()) {
        const auto it = m_campos.constFind(w);
        if (it != m_campos.constEnd())
            return *it;
    }
    return {};
}

ReglasEntrada ControlesEditor::Reglas(const QString &nombre) const
{
    // The field must exist in the model with a definition. The second argument is true whenever
    // the text of Etiposol is anything but "O", including empty.
    return ReglasEntrada::De(*m_modelo.Campo(nombre).definicion,
                             m_modelo.Texto(QStringLiteral("Etiposol")) != QLatin1String("O"));
}

bool ControlesEditor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Exits are reported only when a handler is set and the widget is registered. Focus lost to a
    // popup or to another window does not count.
    if (evento->type() == QEvent::FocusOut && alSalir) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        const QString campo = m_campos.value(static_cast<QWidget *>(objeto));
        if (!campo.isEmpty() && razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason)
            EjecutarComando([&] { alSalir(campo); });
    }
    return QObject::eventFilter(objeto, evento);
}

void ControlesEditor::Texto(QLineEdit *e, const QString &nombre, const QString &propuesto)
{
    // The rules judge the proposed text against the model's current text, not the widget's.
    const ResultadoEdicion r = AplicarEdicion(m_modelo.Texto(nombre), propuesto, Reglas(nombre));
    // The widget is rewritten only when the rules altered the typed text, and the cursor goes
    // where the rules say. The model receives the result either way.
    if (r.cambiado) {
        e->setText(r.texto);
        e->setCursorPosition(r.cursor);
    }
    m_modelo.EstablecerTexto(nombre, r.texto);
}

void ControlesEditor::TextoMemo(QPlainTextEdit *m, const QString &nombre)
{
    // setPlainText below, and Mostrar, both raise textChanged again. The flag makes those calls
    // return at once instead of re-applying the rules or writing back.
    if (m_mostrando)
        return;
    const ResultadoEdicion r = AplicarEdicion(m_modelo.Texto(nombre), m->toPlainText(), Reglas(nombre));
    if (r.cambiado) {
        m_mostrando = true;
        m->setPlainText(r.texto);
        QTextCursor cursor = m->textCursor();
        cursor.setPosition(r.cursor);
        m->setTextCursor(cursor);
        m_mostrando = false;
    }
    m_modelo.EstablecerTexto(nombre, r.texto);
}

QWidget *ControlesEditor::CrearEdicion(const QString &nombre, const DefinicionCampo &d, QWidget *padre)
{
    auto *e = new QLineEdit(padre);
    e->setFrame(false);
    e->setTextMargins(2, 0, 2, 0);
    if (d.banderas & kDerecha)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (d.banderas & kCentrado)
        e->setAlignment(Qt::AlignCenter);
    // textEdited fires only for user typing, so text set by Mostrar does not come back here.
    connect(e, &QLineEdit::textEdited, this, [this, e, nombre](const QString &t) { Texto(e, nombre, t); });
    e->installEventFilter(this);
    // The filter ignores the widget's previous text and judges the proposal against the model's
    // text, the same way Texto does.
    EstablecerFiltroCampo(e, [this, nombre](const QString &, const QString &propuesto) {
        return AplicarEdicion(m_modelo.Texto(nombre), propuesto, Reglas(nombre)).texto;
    });
    return e;
}

QWidget *ControlesEditor::CrearMemo(const QString &nombre, const DefinicionCampo &, QWidget *padre)
{
    auto *m = new QPlainTextEdit(padre);
    m->setFrameShape(QFrame::NoFrame);
    m->setTabChangesFocus(true);
    // textChanged also fires when the program sets the text, hence the m_mostrando check inside
    // TextoMemo.
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, nombre] { TextoMemo(m, nombre); });
    m->installEventFilter(this);
    EstablecerFiltroCampo(m, [this, nombre](const QString &, const QString &propuesto) {
        return AplicarEdicion(m_modelo.Texto(nombre), propuesto, Reglas(nombre)).texto;
    });
    return m;
}

QWidget *ControlesEditor::CrearCasilla(const QString &nombre, const DefinicionCampo &, QWidget *padre)
{
    auto *k = new QCheckBox(padre);
    k->setAutoFillBackground(true);
    // Every toggle is written to the model, including one made by Mostrar.
    connect(k, &QCheckBox::toggled, this, [this, nombre](bool v) { m_modelo.EstablecerMarcado(nombre, v); });
    return k;
}

QWidget *ControlesEditor::CrearLista(const QString &nombre, const DefinicionCampo &d, QWidget *padre)
{
    auto *l = new QComboBox(padre);
    l->addItems(d.elementos);
    // currentIndexChanged also fires for setCurrentIndex in Mostrar; the m_mostrando check keeps
    // that from being written back.
    connect(l, &QComboBox::currentIndexChanged, this, [this, nombre](int i) {
        if (!m_mostrando)
            m_modelo.EstablecerIndice(nombre, i);
    });
    // activated fires only when the user picks an item, even the one already shown, so alElegir
    // hears only user choices.
    connect(l, &QComboBox::activated, this, Protegido([this, nombre] {
                if (alElegir)
                    alElegir(nombre);
            }));
    return l;
}

QWidget *ControlesEditor::CrearRadio(const QString &nombre, const DefinicionCampo &d, QWidget *padre)
{
    auto *r = new GrupoRadio(static_cast<int>(d.elementos.size()), padre);
    r->setAutoFillBackground(false);
    // idClicked comes only from clicks; the setChecked calls in Elegir do not emit it, so no guard
    // is needed here.
    connect(&r->Grupo(), &QButtonGroup::idClicked, this,
            [this, nombre](int i) { m_modelo.EstablecerIndice(nombre, i); });
    return r;
}

QWidget *ControlesEditor::CrearTabla(const QString &nombre, const DefinicionCampo &, QWidget *padre)
{
    auto *t = new QTableWidget(padre);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    // Rows are 18 pixels high, cannot be edited in place, and are selected whole, one at a time.
    t->verticalHeader()->setDefaultSectionSize(18);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, ColorQt(kColorFilaPar));
    p.setColor(QPalette::AlternateBase, ColorQt(kColorBlanco));
    p.setColor(QPalette::Highlight, ColorQt(kColorFoco));
    p.setColor(QPalette::HighlightedText, Qt::black);
    t->setPalette(p);
    t->setWordWrap(false);
    // Qt reports -1 when the table loses its current cell, for example when its rows are cleared;
    // only real rows reach the model.
    connect(t, &QTableWidget::currentCellChanged, this, [this, nombre](int fila) {
        if (!m_mostrando && fila >= 0)
            m_modelo.EstablecerFilaActual(nombre, fila);
    });
    return t;
}

QWidget *ControlesEditor::CrearBoton(const QString &nombre, const DefinicionCampo &d, QWidget *padre)
{
    // The caption is a short form of the hint, while the full hint stays as the tooltip.
    auto *b = new QPushButton(Leyenda(d), padre);
    b->setToolTip(d.inicial);
    // The button takes focus by Tab only, so a mouse click does not move the focus onto it.
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QPushButton::clicked, this, Protegido([this, nombre] {
                if (alPulsar)
                    alPulsar(nombre);
            }));
    return b;
}

QWidget *ControlesEditor::CrearEtiqueta(const QString &, const DefinicionCampo &, QWidget *padre)
{
    return new EtiquetaCampo(padre);
}

QWidget *ControlesEditor::CrearContador(const QString &nombre, const DefinicionCampo &, QWidget *padre)
{
    auto *u = new QWidget(padre);
    auto *caja = new QVBoxLayout(u);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    // Two arrows: up adds 1 to the model's position and down subtracts 1.
    for (const int paso : {1, -1}) {
        auto *b = new QToolButton(u);
        b->setArrowType(paso > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setObjectName(paso > 0 ? QStringLiteral("arriba") : QStringLiteral("abajo"));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The arrows never take the focus, so the field being edited keeps it unless the code
        // below moves it.
        b->setFocusPolicy(Qt::NoFocus);
        // A click gives the focus to the attached year box first, so the exit rule of the
        // field being left runs before its year moves.
        connect(b, &QToolButton::clicked, this, [this, nombre, paso] {
            if (nombre == QLatin1String("UpDown1"))
                if (QWidget *anyo = Control(QStringLiteral("PBEdit1")); anyo && anyo->isVisible())
                    anyo->setFocus(Qt::MouseFocusReason);
            // The new position is the model's current one plus the step, e.g. 5 becomes 6 on the
            // up arrow; no bound is applied here.
            m_modelo.EstablecerPosicion(nombre, m_modelo.Posicion(nombre) + paso);
        });
        caja->addWidget(b);
    }
    return u;
}

QWidget *ControlesEditor::Crear(const QString &nombre, QWidget *padre)
{
    // A second call for the same field returns the widget already built, whatever padre is.
    if (QWidget *hecho = m_controles.value(nombre))
        return hecho;
    const EstadoCampo &c = m_modelo.Campo(nombre);
    const DefinicionCampo &d = *c.definicion;
    // Fields whose definition has no control get nullptr, as do kinds with no entry in the table
    // below.
    if (!d.tieneControl())
        return nullptr;
    // The widget of each kind of field; panels have none.
    using Fabrica = QWidget *(ControlesEditor::*)(const QString &, const DefinicionCampo &, QWidget *);
    static const std::pair<TipoCampo, Fabrica> kFabricas[] = {
        {TipoCampo::Edicion, &ControlesEditor::CrearEdicion},   {TipoCampo::Memo, &ControlesEditor::CrearMemo},
        {TipoCampo::Casilla, &ControlesEditor::CrearCasilla},   {TipoCampo::Lista, &ControlesEditor::CrearLista},
        {TipoCampo::Radio, &ControlesEditor::CrearRadio},       {TipoCampo::Tabla, &ControlesEditor::CrearTabla},
        {TipoCampo::Boton, &ControlesEditor::CrearBoton},       {TipoCampo::Etiqueta, &ControlesEditor::CrearEtiqueta},
        {TipoCampo::Contador, &ControlesEditor::CrearContador},
    };
    const auto fabrica
        = std::find_if(std::begin(kFabricas), std::end(kFabricas), [&d](const auto &f) { return f.first == d.tipo; });
    if (fabrica == std::end(kFabricas))
        return nullptr;
    // Calls the chosen factory as a member function of this object.
    QWidget *w = (this->*fabrica->second)(nombre, d, padre);
    w->setObjectName(nombre);
    // Runs on the new widget's palette before MostrarTodo applies the model's colour.
    LegibleSiHaceFalta(w);
    QFont fuente = FuenteCampo();
    if (d.pagina < 0 && d.tipo == TipoCampo::Etiqueta)
        fuente.setPixelSize(10); // the reference-year captions fit their fixed places
    w->setFont(fuente);
    // Both maps are filled: Control and the showing methods look up by name, while Campo and
    // eventFilter look up by widget.
    m_controles.insert(nombre, w);
    m_campos.insert(w, nombre);
    // When the widget dies both entries go, so a later Crear for the same field builds a new
    // widget. Here w is used only as a key and is never dereferenced.
    connect(w, &QObject::destroyed, this, [this, w, nombre] {
        m_campos.remove(w);
        m_controles.remove(nombre);
    });
    // Shows the model's full current state at once, since the signals only report later changes.
    MostrarTodo(nombre);
    return w;
}

void ControlesEditor::MostrarTodo(const QString &nombre)
{
    // The order matters: Geometria comes after Visible and sets visibility again once the geometry
    // is known. Celdas, Posicion and Limites are not shown here.
    for (const Aspecto a :
         {Aspecto::Texto, Aspecto::Marcado, Aspecto::Indice, Aspecto::Habilitado, Aspecto::Visible,
          Aspecto::SoloLectura, Aspecto::Color, Aspecto::Anchos, Aspecto::FilaActual, Aspecto::Geometria})
        Mostrar(nombre, a);
    // A table's rows are filled through MostrarFilas as one full refresh.
    if (m_modelo.Campo(nombre).definicion->tipo == TipoCampo::Tabla)
        MostrarFilas(nombre, CambioTabla::Todas, 0, m_modelo.Filas(nombre));
}

namespace {
void EscribirFila(QTableWidget *t, int fila, const QStringList &celdas)
{
    // Writes only as many columns as the list holds; columns beyond it are left as they are.
    for (int k = 0; k < celdas.size(); ++k) {
        QTableWidgetItem *item = t->item(fila, k);
        // A missing item is created only for a non-empty cell, so empty cells cost no item.
        if (!item) {
            if (celdas[k].isEmpty())
                continue;
            item = new QTableWidgetItem;
            t->setItem(fila, k, item); // the table owns its items
        } else if (item->text() == celdas[k]) {
            continue;
        }
        item->setText(celdas[k]);
    }
}
} // namespace

void ControlesEditor::MostrarFilas(const QString &nombre, CambioTabla tipo, int desde, int cuantas)
{
    // Only tables are handled; any other widget, or a field with no widget, is ignored.
    auto *t = qobject_cast<QTableWidget *>(m_controles.value(nombre).data());
    if (!t)
        return;
    const QList<QStringList> &celdas = m_modelo.Campo(nombre).celdas;
    const int filas = static_cast<int>(celdas.size());
    // Row insertions and removals move the current cell; the flag stops currentCellChanged from
    // writing those moves to the model.
    m_mostrando = true;
    switch (tipo) {
    case CambioTabla::Insertadas:
        // Rows added at or past the end just grow the table. Otherwise they are inserted one at a
        // time at desde, each pushing the earlier ones down.
        if (desde >= t->rowCount()) {
            t->setRowCount(t->rowCount() + cuantas);
        } else {
            for (int i = 0; i < cuantas; ++i)
                t->insertRow(desde);
        }
        break;
    case CambioTabla::Eliminadas:
        // A removal that reaches the end truncates the table to desde rows: 10 rows with desde 7
        // and cuantas 3 leave 7 rows.
        if (desde + cuantas >= t->rowCount()) {
            t->setRowCount(desde);
        } else {
            for (int i = 0; i < cuantas; ++i)
                t->removeRow(desde);
        }
        // After a removal no row is rewritten, since the loop below then runs zero times.
        cuantas = 0;
        break;
    // Modificadas only rewrites the rows from desde to desde + cuantas.
    case CambioTabla::Modificadas: break;
    case CambioTabla::Todas:
        t->setRowCount(filas);
        desde = 0;
        cuantas = filas;
        break;
    }
    // The end is capped at the model's row count: with 5 rows, desde 3 and cuantas 4 write only
    // rows 3 and 4.
    for (int f = desde; f < std::min(desde + cuantas, filas); ++f)
        EscribirFila(t, f, celdas[f]);
    m_mostrando = false;
}

void ControlesEditor::Mostrar(const QString &nombre, Aspecto aspecto)
{
    // Fields without a widget, or whose widget is gone, are skipped.
    QWidget *w = m_controles.value(nombre);
    if (!w)
        return;
    const EstadoCampo &c = m_modelo.Campo(nombre);
    const TipoCampo tipo = c.definicion->tipo;
    // The flag stays raised for the whole switch, so signals caused by setting widgets are not
    // written back to the model.
    m_mostrando = true;
    switch (aspecto) {
    case Aspecto::Texto:
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // Setting the same text again would move the cursor and send textChanged, so the text
            // is set only when it differs.
            if (e->text() != c.texto)
                e->setText(c.texto); // never cut: no maximum length on the widget
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            if (m->toPlainText() != c.texto)
                m->setPlainText(c.texto);
        } else if (auto *l = qobject_cast<EtiquetaCampo *>(w)) {
            l->setText(c.texto);
        }
        break;
    case Aspecto::Marcado:
        if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setChecked(c.marcado);
        break;
    case Aspecto::Indice:
        if (auto *l = qobject_cast<QComboBox *>(w))
            l->setCurrentIndex(c.indice);
        else if (tipo == TipoCampo::Radio)
            static_cast<GrupoRadio *>(w)->Elegir(c.indice);
        break;
    case Aspecto::Habilitado: w->setEnabled(c.habilitado); break;
    // A field is shown only when the model says it is visible and it has a non-empty geometry.
    case Aspecto::Visible: w->setVisible(c.visible && !c.geometria.isEmpty()); break;
    case Aspecto::SoloLectura:
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(c.soloLectura);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setReadOnly(c.soloLectura);
        break;
    case Aspecto::Color:
        // kSinColor leaves the widget's palette as it is.
        if (c.color != kSinColor) {
            QPalette p = w->palette();
            const QColor color = ColorQt(c.color);
            p.setColor(QPalette::Base, color);
            p.setColor(QPalette::Window, color);
            p.setColor(QPalette::Button, color);
            // The disabled roles get the colour too, so a disabled field keeps its background.
            // PaletaLegible then adjusts the text to read against it.
            p.setColor(QPalette::Disabled, QPalette::Base, color);
            p.setColor(QPalette::Disabled, QPalette::Window, color);
            w->setPalette(PaletaLegible(p));
        }
        break;
    case Aspecto::Anchos:
        if (auto *t = qobject_cast<QTableWidget *>(w)) {
            // The column count follows the list of widths; a width of zero or less hides its
            // column.
            t->setColumnCount(static_cast<int>(c.anchos.size()));
            for (int i = 0; i < c.anchos.size(); ++i) {
                t->setColumnWidth(i, c.anchos[i]);
                t->setColumnHidden(i, c.anchos[i] <= 0);
            }
        }
        break;
    case Aspecto::Celdas: // the rows come through MostrarFilas
        break;
    case Aspecto::FilaActual:
        if (auto *t = qobject_cast<QTableWidget *>(w))
            t->setCurrentCell(c.filaActual, 0, QItemSelectionModel::NoUpdate);
        break;
    case Aspecto::Geometria:
        // An empty geometry keeps the widget where it was and hides it.
        if (!c.geometria.isEmpty())
            w->setGeometry(c.geometria);
        w->setVisible(c.visible && !c.geometria.isEmpty());
        break;
    case Aspecto::Posicion:
    case Aspecto::Limites: break;
    }
    m_mostrando = false;
}
