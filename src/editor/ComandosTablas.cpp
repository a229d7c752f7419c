/*
 * Connects the editor's grid widgets to the widget-free table rules. Each grid and its viewport
 * are mapped to the table's name, filtered for mouse and key events, and given a custom context
 * menu. Buttons, menu actions and filtered events all end in Insertar, Modificar or Borrar. Any of
 * the group grids is redirected to the group variants, which act on GridGruposActual and share one
 * row editor stored under Sgrupos. Row editors are made on first use from registered factories and
 * held by QPointer, so an editor deleted elsewhere reads as null.
 */
#include "ComandosTablas.h"

#include "EditorFila.h"
#include "RegistroEditoresFila.h"
#include "TFPrincipal.h"

#include "common/Comando.h"
#include "formulario/GruposFormulario.h"
#include "formulario/ReglasEditorFila.h"
#include "formulario/TablasFormulario.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

// The groups' definition name; every group grid's row editor is stored under it in m_editores.
const QString kGrupos = QStringLiteral("Sgrupos");

// Every grid with commands: the six group grids and the nine other tables.
QStringList GridsConComandos()
{
    QStringList g;
    // The group grids come from GridGrupos(1..kGridsGrupos); the Sgrupos definition is skipped
    // below since its grids are already listed.
    for (int n = 1; n <= kGridsGrupos; ++n)
        g << GridGrupos(n);
    for (const DefinicionTabla &d : DefinicionesTablas())
        if (d.tabla != kGrupos)
            g << d.tabla;
    return g;
}

// An insert or a change the grid's row limit refuses: the definition's message is shown.
bool Rehusado(TFPrincipal &editor, const DefinicionTabla &d, const QString &grid, bool insertar)
{
    const FormModel &m = editor.Modelo();
    const int filas = m.Filas(grid);
    const int seleccionada = m.FilaActual(grid);
    // Filas and the current row go to the definition's insert or change rule; true tells the
    // caller to stop after the message.
    if (!(insertar ? InsertarRehusado(d, filas, seleccionada) : ModificarRehusado(d, filas, seleccionada)))
        return false;
    editor.Interfaz().Informar(d.mensajeLimite);
    return true;
}

} // namespace

ComandosTablas::ComandosTablas(TFPrincipal &editor)
    : m_editor(editor), m_materiales(editor.Modelo(), [&editor] { return editor.Cargando(); })
{
    m_menu1 = new QMenu(&editor);
    m_menu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_menu2 = new QMenu(&editor);
    m_menu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Both menus get the same three actions; their target is resolved when triggered: the current
    // group grid for PopupMenu2, m_tablaMenu for PopupMenu1.
    for (QMenu *menu : {m_menu1, m_menu2}) {
        const bool grupos = menu == m_menu2;
        auto Accion = [&](const char *texto, auto comando) {
            QAction *a = menu->addAction(QString::fromLatin1(texto));
            a->setObjectName(QString::fromLatin1(texto));
            // Each slot calls the command through a member-function pointer, so one lambda serves
            // all three.
            connect(a, &QAction::triggered, this, Protegido([this, grupos, comando] {
                        (this->*comando)(grupos ? GridGruposActual() : m_tablaMenu);
                    }));
        };
        // Insertar must stay the first action: MostrarMenu shows or hides actions().value(0) per
        // table.
        Accion("Insertar", &ComandosTablas::Insertar);
        Accion("Modificar", &ComandosTablas::Modificar);
        Accion("Borrar", &ComandosTablas::Borrar);
    }
    // A grid whose widget is missing is skipped in Preparar.
    for (const QString &tabla : GridsConComandos())
        Preparar(tabla);
}

ComandosTablas::~ComandosTablas()
{
    // Only editors still alive are deleted: a QPointer to a destroyed editor yields null, and
    // deleting null does nothing.
    for (const QPointer<EditorFila> &e : std::as_const(m_editores))
        delete e.data();
}

QTableWidget *ComandosTablas::Widget(const QString &tabla) const
{
    return qobject_cast<QTableWidget *>(m_editor.Control(tabla));
}

void ComandosTablas::Preparar(const QString &tabla)
{
    QTableWidget *t = Widget(tabla);
    if (!t)
        return;
    // Both are mapped since a scroll area receives mouse events on its viewport while focus and
    // key events arrive on the grid itself.
    m_tablas.insert(t, tabla);
    m_tablas.insert(t->viewport(), tabla);
    t->installEventFilter(this);
    t->viewport()->installEventFilter(this);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, hence mapped to global
    // through the viewport.
    connect(t, &QWidget::customContextMenuRequested, this,
            [this, tabla, t](const QPoint &pos) { MostrarMenu(tabla, t->viewport()->mapToGlobal(pos)); });
}

void ComandosTablas::MostrarMenu(const QString &tabla, const QPoint &pos)
{
    // A group grid's menu records the grid, so the group command chosen next acts on it.
    if (NumeroGridGrupos(tabla) > 0) {
        m_ultimoGrupo = tabla;
        m_menu2->popup(pos);
        return;
    }
    m_tablaMenu = tabla;
    const DefinicionTabla *d = BuscarTabla(tabla);
    // Insert shows only when the table's definition allows it from the menu; an unknown table
    // hides it.
    m_menu1->actions().value(0)->setVisible(d && d->insertarEnMenu);
    m_menu1->popup(pos);
}

bool ComandosTablas::Pulsar(const QString &boton)
{
    const DefinicionTabla *d = TablaDeBoton(boton);
    if (!d)
        return false;
    // Within a matched definition, a button that is neither its insert nor its change button is
    // taken as its delete button.
    if (d->tabla == kGrupos) {
        if (boton == d->insertar)
            InsertarGrupo();
        else if (boton == d->modificar)
            ModificarGrupo();
        else
            BorrarGrupo();
        return true;
    }
    if (boton == d->insertar)
        Insertar(d->tabla);
    else if (boton == d->modificar)
        Modificar(d->tabla);
    else
        Borrar(d->tabla);
    return true;
}

EditorFila *ComandosTablas::EditorDe(const QString &tabla, bool crear)
{
    // Every group grid gives the same Sgrupos key, so all share one editor; other tables have one
    // each.
    const QString clave = NumeroGridGrupos(tabla) > 0 ? kGrupos : tabla;
    // A QPointer whose editor was destroyed reads null, and a new editor then takes its place.
    if (EditorFila *e = m_editores.value(clave))
        return e;
    if (!crear)
        return nullptr;
    const FabricaEditorFila fabrica = FabricaEditorDeTabla(clave);
    // A table without a registered factory has no row editor, and callers then do nothing.
    if (!fabrica)
        return nullptr;
    EditorFila *e = fabrica(m_editor);
    m_editores.insert(clave, e);
    return e;
}

void ComandosTablas::CerrarEditores()
{
    for (const QPointer<EditorFila> &e : std::as_const(m_editores))
        if (e)
            e->hide();
}

void ComandosTablas::CerrarEditoresDePagina(int pagina)
{
    for (const QPointer<EditorFila> &e : std::as_const(m_editores)) {
        if (!e || !e->isVisible())
            continue;
        const FormModel &modelo = m_editor.Modelo();
        // The page is that of the table the editor currently shows, so the groups editor closes
        // with its current grid's page.
        const DefinicionCampo *d = modelo.Existe(e->Tabla()) ? modelo.Campo(e->Tabla()).definicion : nullptr;
        if (d && d->pagina == pagina)
            e->hide();
    }
}

void ComandosTablas::Insertar(const QString &tabla)
{
    if (NumeroGridGrupos(tabla) > 0) {
        InsertarGrupo();
        return;
    }
    const DefinicionTabla *d = BuscarTabla(tabla);
    // The limit check comes before the editor is created or opened, so a full table shows only its
    // message.
    if (!d || Rehusado(m_editor, *d, tabla, true))
        return;
    // -1 instead of a row index, since an insert opens on no existing row.
    if (EditorFila *e = EditorDe(tabla, true))
        e->Abrir(-1);
}

void ComandosTablas::Modificar(const QString &tabla)
{
    if (NumeroGridGrupos(tabla) > 0) {
        m_ultimoGrupo = tabla;
        ModificarGrupo();
        return;
    }
    const DefinicionTabla *d = BuscarTabla(tabla);
    if (!d || Rehusado(m_editor, *d, tabla, false))
        return;
    if (EditorFila *e = EditorDe(tabla, true))
        e->Abrir(m_editor.Modelo().FilaActual(tabla));
}

void ComandosTablas::Borrar(const QString &tabla)
{
    if (NumeroGridGrupos(tabla) > 0) {
        m_ultimoGrupo = tabla;
        BorrarGrupo();
        return;
    }
    FormModel &m = m_editor.Modelo();
    const bool experiencia = tabla == QLatin1String("Sexperiencia");
    // Only Sexperiencia passes the experience rule to the delete; when BorrarFila answers false,
    // no refresh or recount follows.
    if (!::BorrarFila(m, tabla, m_editor.Interfaz(), experiencia ? &m_editor.Reglas().Anyos().experiencia : nullptr))
        return;
    // An existing editor is refreshed after the delete; none is created for it.
    if (EditorFila *e = EditorDe(tabla, false))
        e->Refrescar();
    // Deleting a material changes the materials totals, so they are recomputed before
    // TrasCambiarTabla.
    if (tabla == QLatin1String("Smateriales"))
        m_materiales.CalcularTotalesMateriales(true);
    TrasCambiarTabla(m, tabla);
}

QString ComandosTablas::GridGruposActual() const
{
    if (!m_ultimoGrupo.isEmpty())
        return m_ultimoGrupo;
    if (EditorFila *e = m_editores.value(kGrupos); e && NumeroGridGrupos(e->Tabla()) > 0)
        return e->Tabla();
    return GridGrupos(1);
}

void ComandosTablas::ModificarGrupo()
{
    const QString grid = GridGruposActual();
    // The Sgrupos definition must exist: its pointer is dereferenced without a check.
    if (Rehusado(m_editor, *BuscarTabla(kGrupos), grid, false))
        return;
    if (EditorFila *e = EditorDe(grid, true)) {
        // The shared editor is pointed at this grid before Abrir, so it opens on this grid's row
        // and not on the last one it showed.
        e->EstablecerTabla(grid);
        e->Abrir(m_editor.Modelo().FilaActual(grid));
        e->update();
    }
}

void ComandosTablas::InsertarGrupo()
{
    EditorFila *e = EditorDe(kGrupos, false);
    // An insert prefers the grid the groups editor already shows; only without one does
    // GridGruposActual choose.
    const QString grid = e && NumeroGridGrupos(e->Tabla()) > 0 ? e->Tabla() : GridGruposActual();
    if (Rehusado(m_editor, *BuscarTabla(kGrupos), grid, true))
        return;
    // Created only after the limit check, so a refused insert leaves no editor behind.
    if ((e = EditorDe(kGrupos, true))) {
        e->EstablecerTabla(grid);
        e->Abrir(-1);
    }
}

void ComandosTablas::BorrarGrupo()
{
    const QString grid = GridGruposActual();
    ::BorrarGrupo(m_editor.Modelo(), grid, m_editor.Interfaz());
    if (EditorFila *e = EditorDe(kGrupos, false)) {
        e->EstablecerTabla(grid);
        e->Refrescar();
    }
    // Keeps this grid as the target of later group commands and repaints the highlights.
    ClickGrupo(grid);
}

void ComandosTablas::ClickGrupo(const QString &grid)
{
    m_ultimoGrupo = grid;
    for (int n = 1; n <= kGridsGrupos; ++n) {
        QTableWidget *t = Widget(GridGrupos(n));
        if (!t)
            continue;
        QPalette p = t->palette();
        // Only the active group grid highlights its selection in the focus colour; the others use
        // the even-row colour.
        p.setColor(QPalette::Highlight, ColorQt(GridGrupos(n) == grid ? kColorFoco : kColorFilaPar));
        t->setPalette(p);
    }
}

bool ComandosTablas::MoverGrupo(const QString &grid, bool derecha)
{
    FormModel &m = m_editor.Modelo();
    // The move answers the destination cell, or nothing when there is nowhere to go; false then
    // leaves the arrow key unconsumed.
    const std::optional<CeldaGrupo> a = ::MoverGrupo(m, {NumeroGridGrupos(grid), m.FilaActual(grid)}, derecha);
    if (!a)
        return false;
    const QString destino = GridGrupos(a->grid);
    // The model's current row is set first, then the widget's focus, cell and highlight follow it
    // to the destination grid.
    m.EstablecerFilaActual(destino, a->fila);
    if (QTableWidget *t = Widget(destino)) {
        t->setFocus();
        t->setCurrentCell(a->fila, 0);
    }
    ClickGrupo(destino);
    return true;
}

void ComandosTablas::Pulsacion(const QString &tabla, QTableWidget *t, const QPoint &pos)
{
    FormModel &m = m_editor.Modelo();
    // rowAt gives -1 below the last row, and the current row is then kept.
    const int fila = t->rowAt(pos.y());
    const bool grupos = NumeroGridGrupos(tabla) > 0;
    if (grupos) {
        if (fila >= 0)
            m.EstablecerFilaActual(tabla, fila);
        ClickGrupo(tabla);
        // A press on a group grid points the shared editor at this grid, creating it if needed;
        // other tables refresh only an existing editor, and only when their definition asks.
        if (EditorFila *e = EditorDe(tabla, true)) {
            e->EstablecerTabla(tabla);
            e->Refrescar();
        }
        return;
    }
    if (fila >= 0)
        m.EstablecerFilaActual(tabla, fila);
    const DefinicionTabla *d = BuscarTabla(tabla);
    if (d && d->refrescarAlPulsar)
        if (EditorFila *e = EditorDe(tabla, false))
            e->Refrescar();
}

bool ComandosTablas::eventFilter(QObject *objeto, QEvent *evento)
{
    // Objects not mapped by Preparar pass through untouched.
    const auto it = m_tablas.constFind(objeto);
    if (it == m_tablas.constEnd())
        return QObject::eventFilter(objeto, evento);
    const QString tabla = *it;
    QTableWidget *t = Widget(tabla);
    const bool grupos = NumeroGridGrupos(tabla) > 0;
    const DefinicionTabla *d = BuscarTabla(tabla);
    bool consumido = false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto *r = static_cast<QMouseEvent *>(evento);
        if (t && objeto == t->viewport())
            EjecutarComando([&] { Pulsacion(tabla, t, r->position().toPoint()); });
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (t && objeto == t->viewport()) {
            // Consumed so the grid does not also handle the double click.
            EjecutarComando([&] { Modificar(tabla); });
            consumido = true;
        }
        break;
    case QEvent::FocusIn:
        if (grupos)
            ClickGrupo(tabla);
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (grupos && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // Consumed only when a move happened; at an edge the arrow reaches the grid.
            EjecutarComando([&] { consumido = MoverGrupo(tabla, k->key() == Qt::Key_Right); });
        } else if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && d && d->teclas) {
            EjecutarComando([&] { Modificar(tabla); });
            consumido = true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Delete acts on release, and auto-repeated releases are ignored, so holding the key
        // deletes one row.
        if (k->key() == Qt::Key_Delete && !k->isAutoRepeat() && d && d->teclas) {
            EjecutarComando([&] { Borrar(tabla); });
            consumido = true;
        }
        break;
    }
    default: break;
    }
    return consumido || QObject::eventFilter(objeto, evento);
}

void ComandosTablas::TrasCarga()
{
    FormModel &m = m_editor.Modelo();
    // The batch is held across all four updates and ends when lote goes out of scope.
    LoteCambios lote(m);
    for (const QString &tabla : {QStringLiteral("Spadmin"), QStringLiteral("Smaquinaria"),
                                 QStringLiteral("Smateriales"), QStringLiteral("Sexperiencia")})
        TrasCambiarTabla(m, tabla);
}

void ComandosTablas::TrasCambio(const QString &tabla) { TrasCambiarTabla(m_editor.Modelo(), tabla); }
