/*
 * A non-modal tool window that edits the rows of one table of the form. The constructor lays out
 * one row per field: a drop-down list when the field lists items, otherwise an edit under the
 * field's typing rules, plus a calendar button for dates. The accept button's caption is the mode:
 * Insertar for a new row, Modificar for m_filaEdicion. Abrir and Refrescar pick the row and
 * Mostrar fills the fields. Exit checks run when an edit loses the focus and again on accept, and
 * BaceptarClick writes through AceptarFila before calling the hooks and limit handlers.
 */
#include "EditorFila.h"

#include "ComandosTablas.h"
#include "TFPrincipal.h"
#include "TFcalendario.h"

#include "common/Comando.h"
#include "dialogs/AnchoVentanas.h"
#include "dialogs/FiltroInteraccion.h"
#include "formulario/FiltroEntrada.h"
#include "formulario/FormModel.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString kInsertar = QStringLiteral("Insertar");
const QString kModificar = QStringLiteral("Modificar");
// The longest text a row editor's edit shows whole; longer values scroll in the edit.
constexpr int kCaracteresVisibles = 60;

// Amounts and percentages both take the amount rules without a sign; other fields get only the
// maximum length and the digit setting.
ReglasEntrada ReglasDe(const CampoEditorFila &c)
{
    ReglasEntrada r;
    r.maximo = c.maximo;
    r.digitos = c.digitos;
    if (c.importe) {
        r.importe = true;
        r.sinSigno = true;
    }
    if (c.comprobacion == ComprobacionCampo::Porcentaje) {
        r.importe = true; // a '.' becomes ',', one ',' at most
        r.sinSigno = true;
    }
    return r;
}

QString TextoDe(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<const QComboBox *>(w))
        return l->currentText();
    return {};
}

// A list shows the item of the text, or none.
void PonerTexto(QWidget *w, const QString &texto)
{
    // findText answers -1 when no item matches, so a list then shows no item; other widgets are
    // left alone.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(texto);
    else if (auto *l = qobject_cast<QComboBox *>(w))
        l->setCurrentIndex(l->findText(texto));
}

} // namespace

EditorFila::EditorFila(TFPrincipal &editor, const DefinicionEditorFila &definicion)
    : QDialog(&editor, Qt::Tool), m_editor(&editor), m_definicion(definicion), m_tabla(definicion.tabla)
{
    setObjectName(definicion.clase);
    setWindowTitle(definicion.titulo);
    setModal(false);
    auto *caja = new QVBoxLayout(this);
    m_rejilla = new QGridLayout;
    caja->addLayout(m_rejilla);
    int fila = 0;
    for (const CampoEditorFila &c : definicion.campos) {
        auto *rotulo = new QLabel(c.rotulo, this);
        if (!c.elementos.isEmpty()) {
            auto *lista = new QComboBox(this);
            lista->setObjectName(c.nombre);
            lista->addItems(c.elementos);
            // No item is chosen at first, so a new row starts with an empty list.
            lista->setCurrentIndex(-1);
            rotulo->setBuddy(lista);
            m_rejilla->addWidget(rotulo, fila, 0);
            m_rejilla->addWidget(lista, fila, 1);
            ++fila;
            continue;
        }
        auto *e = new QLineEdit(this);
        e->setObjectName(c.nombre);
        // Wide enough for the longest value the field holds (a very long one scrolls).
        if (c.maximo > 0)
            e->setMinimumWidth(AnchoParaCaracteres(*e, std::min(c.maximo, kCaracteresVisibles)));
        rotulo->setBuddy(e);
        const ReglasEntrada reglas = ReglasDe(c);
        connect(e, &QLineEdit::textEdited, this, [this, e, reglas](const QString &propuesto) {
            // The "anterior" property holds the text the edit last showed, and the rules judge the
            // typed text against it.
            const ResultadoEdicion r = AplicarEdicion(e->property("anterior").toString(), propuesto, reglas);
            if (r.cambiado) {
                e->setText(r.texto);
                e->setCursorPosition(r.cursor);
            }
            e->setProperty("anterior", r.texto);
        });
        // Text set by the program also updates "anterior", so the next edit is judged against what
        // is shown.
        connect(e, &QLineEdit::textChanged, this, [e](const QString &t) { e->setProperty("anterior", t); });
        e->installEventFilter(this);
        // This filter uses the previous text it is given, unlike the form's edits, which use the
        // model's text.
        EstablecerFiltroCampo(e, [reglas](const QString &anterior, const QString &propuesto) {
            return AplicarEdicion(anterior, propuesto, reglas).texto;
        });
        m_rejilla->addWidget(rotulo, fila, 0);
        m_rejilla->addWidget(e, fila, 1);
        if (c.comprobacion == ComprobacionCampo::Fecha) {
            auto *b = new QPushButton(QStringLiteral("…"), this);
            b->setObjectName(QStringLiteral("B") + c.nombre);
            b->setToolTip(QStringLiteral("Mostrar Calendario"));
            b->setFocusPolicy(Qt::NoFocus);
            const QString campo = c.nombre;
            connect(b, &QPushButton::clicked, this, Protegido([this, campo] { AbrirCalendario(campo); }));
            m_rejilla->addWidget(b, fila, 2);
        }
        ++fila;
    }
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    m_aceptar = new QPushButton(kInsertar, this);
    m_aceptar->setObjectName(QStringLiteral("Baceptar"));
    // Enter in the dialog presses the accept button; the exit button never becomes the default.
    m_aceptar->setDefault(true);
    m_aceptar->setAutoDefault(true);
    m_salir = new QPushButton(QStringLiteral("Salir"), this);
    m_salir->setObjectName(QStringLiteral("Bsalir"));
    m_salir->setAutoDefault(false);
    botones->addWidget(m_aceptar);
    botones->addWidget(m_salir);
    caja->addLayout(botones);
    connect(m_aceptar, &QPushButton::clicked, this, Protegido([this] { BaceptarClick(); }));
    connect(m_salir, &QPushButton::clicked, this, Protegido([this] { BsalirClick(); }));
}

EditorFila::~EditorFila()
{
    // No exit check may run while the edits are torn down.
    m_comprobando = true;
}

// The mode is read from the accept button's caption, which PonerModo sets.
bool EditorFila::ModoInsertar() const { return m_aceptar->text() == kInsertar; }
bool EditorFila::ModoModificar() const { return m_aceptar->text() == kModificar; }

TFPrincipal *EditorFila::Editor() const { return m_editor.data(); }

// Answers nullptr once the main editor is gone, which makes most methods hide the dialog or do
// nothing.
FormModel *EditorFila::Modelo() const { return m_editor ? &m_editor->Modelo() : nullptr; }

QLineEdit *EditorFila::Edit(const QString &campo) const { return findChild<QLineEdit *>(campo); }

// Edits are looked up first, then lists, both by the field's object name.
QWidget *EditorFila::Control(const QString &campo) const
{
    if (QLineEdit *e = Edit(campo))
        return e;
    return findChild<QComboBox *>(campo);
}

void EditorFila::Abrir(int fila)
{
    if (!Modelo()) {
        hide();
        return;
    }
    // A fila of -1 asks for an empty row to insert; Refrescar keeps -1 but replaces any other
    // value with the table's current row.
    m_filaEdicion = fila;
    if (isVisible()) {
        Refrescar();
        // Already open behind the editor: it takes the keyboard again (a new window does so when
        // it shows, dialogs/FiltroInteraccion).
        raise();
        activateWindow();
    } else {
        show(); // showEvent runs Mostrar
    }
}

void EditorFila::Refrescar()
{
    FormModel *m = Modelo();
    if (!m) {
        hide();
        return;
    }
    if (!isVisible())
        return;
    // Any value but -1 follows the model's current row of the table, so a dialog left open tracks
    // the row the user moves to.
    if (m_filaEdicion != -1)
        m_filaEdicion = m->FilaActual(m_tabla);
    Mostrar();
}

void EditorFila::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Mostrar runs through EjecutarComando after the window is shown; if the editor has gone, the
    // dialog hides itself instead.
    EjecutarComando([this] {
        if (Modelo())
            Mostrar();
        else
            hide();
    });
}

void EditorFila::PonerModo(bool modificar) { m_aceptar->setText(modificar ? kModificar : kInsertar); }

QStringList EditorFila::Valores() const
{
    QStringList v;
    for (const CampoEditorFila &c : m_definicion.campos)
        v << TextoDe(Control(c.nombre));
    return v;
}

void EditorFila::PonerValores(const QStringList &valores)
{
    // A missing value counts as empty, since QStringList::value answers an empty string past the
    // end.
    for (size_t i = 0; i < m_definicion.campos.size(); ++i)
        PonerTexto(Control(m_definicion.campos[i].nombre), valores.value(static_cast<qsizetype>(i)));
}

void EditorFila::LimpiarEdits()
{
    for (const CampoEditorFila &c : m_definicion.campos) {
        QWidget *w = Control(c.nombre);
        // Clears and re-enables each field, so a field disabled for one row is usable for the
        // next.
        PonerTexto(w, QString());
        if (w)
            w->setEnabled(true);
    }
}

void EditorFila::Enfocar(const QString &campo)
{
    if (QWidget *w = Control(campo)) {
        w->setEnabled(true);
        w->setFocus();
    }
}

void EditorFila::Informar(const QString &texto)
{
    if (m_editor)
        m_editor->Interfaz().Informar(texto);
}

void EditorFila::AnadirFila(const QString &rotulo, QWidget *widget)
{
    // The new row goes below every row the constructor added.
    const int fila = m_rejilla->rowCount();
    widget->setParent(this);
    auto *etiqueta = new QLabel(rotulo, this);
    etiqueta->setBuddy(widget); // the screen reader names the widget by its caption
    // An accessible name the widget already has is kept. Otherwise the caption is used without '&'
    // and with line breaks as spaces, so "&Importe\ntotal" gives "Importe total".
    if (widget->accessibleName().isEmpty())
        widget->setAccessibleName(
            QString(rotulo).remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_rejilla->addWidget(etiqueta, fila, 0);
    m_rejilla->addWidget(widget, fila, 1);
}

bool EditorFila::SinFilas() const { return TablaVacia(*Modelo(), m_tabla); }

void EditorFila::LlenarDesdeFila(int fila) { PonerValores(ValoresDeFila(*Modelo(), m_definicion, fila)); }

void EditorFila::Mostrar()
{
    FormModel *m = Modelo();
    if (!m)
        return;
    // Modify mode needs a row index inside the table and a table with rows. Otherwise the dialog
    // switches to insert, clears everything and marks the row as -2, which later refreshes replace
    // with the table's current row.
    if (m_filaEdicion >= 0 && m_filaEdicion < m->Filas(m_tabla) && !SinFilas()) {
        PonerModo(true);
        LlenarDesdeFila(m_filaEdicion);
    } else {
        PonerModo(false);
        LimpiarTodo();
        m_filaEdicion = -2;
    }
    // The focus goes to the first field in both modes.
    if (!m_definicion.campos.empty())
        Enfocar(m_definicion.campos.front().nombre);
}

bool EditorFila::SalidaCampo(const QString &campo)
{
    const CampoEditorFila *c = m_definicion.Campo(campo);
    QLineEdit *e = Edit(campo);
    // Fields without an edit, such as lists, and unknown names pass the check.
    if (!c || !e || !m_editor)
        return true;
    QString texto = e->text();
    // The check may rewrite texto; the edit is updated only when it did.
    const QString mensaje = ComprobarCampo(c->comprobacion, texto, m_editor->Hoy());
    if (mensaje.isEmpty()) {
        if (texto != e->text())
            e->setText(texto);
        return true;
    }
    // Clearing the edit and moving the focus back raise focus events; the flag keeps eventFilter
    // from starting another check meanwhile.
    m_comprobando = true;
    e->clear();
    Informar(mensaje);
    Enfocar(campo);
    m_comprobando = false;
    return false;
}

void EditorFila::BaceptarClick()
{
    FormModel *m = Modelo();
    if (!m) {
        hide();
        return;
    }
    // The checks of the edits again: Enter accepts without leaving the edit.
    for (const CampoEditorFila &c : m_definicion.campos)
        if (c.comprobacion != ComprobacionCampo::Ninguna && !SalidaCampo(c.nombre))
            return;
    const bool modificar = ModoModificar();
    // The values follow the order of the definition's fields.
    const ResultadoAceptar r = AceptarFila(*m, m_definicion, Valores(), m_filaEdicion, modificar);
    switch (r.estado) {
    // On a missing or duplicate value the focus goes to the field AceptarFila names; at the limit
    // only the message is shown.
    case ResultadoAceptar::Falta:
        Informar(QStringLiteral("Este campo es necesario, por favor rellénelo."));
        Enfocar(r.campo);
        return;
    case ResultadoAceptar::Duplicado:
        Informar(m_definicion.mensajeDuplicado);
        Enfocar(r.campo);
        return;
    case ResultadoAceptar::Limite: Informar(m_definicion.mensajeLimite); return;
    case ResultadoAceptar::Escrita: break;
    }
    // The written row becomes the row being edited, and the table's commands are told the table
    // changed.
    m_filaEdicion = r.fila;
    if (m_editor)
        m_editor->Tablas().TrasCambio(m_tabla);
    TrasEscribir(r.fila);
    // After an insert the fields are cleared for the next row; after a modification they keep the
    // written values.
    if (!modificar)
        LimpiarEdits();
    // An insert that reaches the limit tells the user, makes the last row current and refreshes; a
    // modification that reaches it does the same without a message.
    if (r.limiteAlcanzado && !modificar) {
        LimiteAlInsertar();
        TrasAceptar(true);
        return;
    }
    if (r.limiteAlcanzado)
        LimiteAlModificar();
    else if (!m_definicion.campos.empty())
        if (QWidget *w = Control(m_definicion.campos.front().nombre))
            w->setFocus();
    TrasAceptar(r.limiteAlcanzado);
}

void EditorFila::LimiteAlModificar()
{
    if (FormModel *m = Modelo())
        m->EstablecerFilaActual(m_tabla, m->Filas(m_tabla) - 1);
    Refrescar();
}

// Empty here; called with the written row after each accepted write.
void EditorFila::TrasEscribir(int) { }

// Empty here; called last on each accept, with true when the row limit was reached.
void EditorFila::TrasAceptar(bool) { }

void EditorFila::LimiteAlInsertar()
{
    Informar(m_definicion.mensajeLimite);
    if (FormModel *m = Modelo())
        m->EstablecerFilaActual(m_tabla, m->Filas(m_tabla) - 1);
    Refrescar();
}

void EditorFila::BsalirClick()
{
    if (m_editor)
        if (QWidget *t = m_editor->Control(m_tabla))
            t->setFocus();
    hide();
}

void EditorFila::AbrirCalendario(const QString &campo)
{
    QLineEdit *e = Edit(campo);
    if (!e || !m_editor)
        return;
    // The calendar lives only for this call and is handed the edit and the field's exit check as
    // its callback.
    TFcalendario calendario(this, m_editor->Hoy());
    calendario.MostrarPara(e, [this, campo] { SalidaCampo(campo); });
}

bool EditorFila::eventFilter(QObject *objeto, QEvent *evento)
{
    // Checks run only while the dialog is shown and no check or teardown is under way.
    if (evento->type() == QEvent::FocusOut && !m_comprobando && isVisible()) {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Only edits are checked; lists have no exit check.
        auto *e = qobject_cast<QLineEdit *>(objeto);
        // Focus lost to a popup or to another window does not count as leaving the field.
        if (e && razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason) {
            const QString campo = e->objectName();
            EjecutarComando([&] { SalidaCampo(campo); });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
