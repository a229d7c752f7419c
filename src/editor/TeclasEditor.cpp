/*
 * Gives the editor window its keyboard navigation and its screen-reader names. The constructor
 * names every control from each page's layout, creates the page shortcuts and listens to page
 * switches and model changes. An event filter on the editor, its grids and the year up-down
 * handles showing the window and a few keys. Layout data is read per picture through a
 * process-wide cache that is rebuilt when the layout file's modification time changes. The Tab
 * chain of a page is rebuilt from the tab row through each control's stops, in reading order,
 * every time that page becomes current and when the window is shown.
 */
#include "TeclasEditor.h"

#include "ComandosTablas.h"
#include "TFPrincipal.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Comando.h"
#include "common/Error.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/NombresAccesibles.h"
#include "formulario/OrdenLectura.h"
#include "formulario/Paginas.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>

namespace {

// What the layout of one picture gives the keyboard and the screen reader, computed once per
// layout file version.
struct DatosPagina {
    // Modification time of the layout file when this entry was built; a different time on a later
    // call rebuilds the entry.
    QDateTime fecha;
    QHash<QString, NombreAccesible> nombres;
    QStringList ordenObras, ordenServicios;
};

// Answers the cached data of a picture, or null for picture 0 or for a layout that cannot be read.
const DatosPagina *Datos(int imagen)
{
    // Keyed by layout path and shared by every editor in the process, so each layout file is
    // parsed once per version.
    static QHash<QString, DatosPagina> cache;
    if (imagen == 0)
        return nullptr;
    const QString ruta = RutaDisposicion(CarpetaInstalacion() + QStringLiteral("paginas"), imagen);
    const QDateTime fecha = QFileInfo(ruta).lastModified();
    auto it = cache.find(ruta);
    // Builds the entry when it is missing or when the file was modified since it was built.
    if (it == cache.end() || it->fecha != fecha) {
        try {
            // Both reading orders, "O" and "S", are computed here; Orden picks one by the editor's
            // kind of application.
            const DisposicionPagina d = LeerDisposicion(LeerArchivo(ruta), QStringLiteral("O"), ruta);
            it = cache.insert(ruta,
                              {fecha, NombresAccesibles(d), OrdenLecturaPagina(d, QStringLiteral("O")),
                               OrdenLecturaPagina(d, QStringLiteral("S"))});
        } catch (const ErrorVelmoran &) {
            return nullptr; // the editor itself refused this layout already
        }
    }
    return &*it;
}

// The widgets that take the Tab focus for a control: itself, or its children (radio groups).
QList<QWidget *> Paradas(QWidget *w)
{
    // A control that takes Tab itself is its only stop; otherwise its direct children that take
    // Tab are its stops, and the list is empty when none does.
    if (w->focusPolicy() & Qt::TabFocus)
        return {w};
    QList<QWidget *> hijos;
    for (QWidget *h : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (h->focusPolicy() & Qt::TabFocus)
            hijos << h;
    return hijos;
}

// Touches only line edits and plain-text edits: read-only ones get ClickFocus, so Tab passes them
// by while a click can still focus them. Editable ones get StrongFocus.
void FocoSegunLectura(QWidget *w, bool soloLectura)
{
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
        w->setFocusPolicy(soloLectura ? Qt::ClickFocus : Qt::StrongFocus);
}

} // namespace

// Nombrar runs before the first OrdenarPagina because it sets the focus policies that Paradas
// reads. The final call orders the page already current, for which currentChanged never fires.
TeclasEditor::TeclasEditor(TFPrincipal &editor) : QObject(&editor), m_editor(editor)
{
    setObjectName(QStringLiteral("TeclasEditor"));
    Nombrar();
    Atajos();
    QTabWidget *paginas = m_editor.PageControl1();
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) { OrdenarPagina(i); });
    // A text change of a year field renames every field of its column; a read-only change
    // re-applies the Tab policy of that one control.
    connect(&m_editor.Modelo(), &FormModel::Cambio, this, [this](const QString &campo, Aspecto aspecto) {
        if (aspecto == Aspecto::Texto && m_columnasAnyo.contains(campo)) {
            for (const QString &c : m_columnasAnyo.value(campo))
                NombrarAnyo(c);
        } else if (aspecto == Aspecto::SoloLectura) {
            if (QWidget *w = m_editor.Control(campo))
                FocoSegunLectura(w, m_editor.Modelo().Campo(campo).soloLectura);
        }
    });
    // Watched for Show only (see eventFilter): the Tab chain and the starting focus are settled
    // each time the window appears.
    m_editor.installEventFilter(this);
    OrdenarPagina(paginas->currentIndex());
}

// Names the page tab widget, each page's scroll box, content and picture, then each control listed
// in that page's layout data, then three controls outside the pages.
void TeclasEditor::Nombrar()
{
    QTabWidget *paginas = m_editor.PageControl1();
    paginas->setAccessibleName(QStringLiteral("Páginas de la solicitud"));
    paginas->tabBar()->setAccessibleName(QStringLiteral("Páginas de la solicitud"));
    const FormModel &modelo = m_editor.Modelo();
    for (const DefinicionPagina &p : kPaginas) {
        const QString pagina = PaginaImpresa(p.indice);
        QScrollArea *caja = m_editor.Caja(p.indice);
        caja->setFocusPolicy(Qt::NoFocus); // no stop of its own between the tab row and the fields
        caja->setAccessibleName(pagina);
        if (QWidget *hoja = paginas->widget(p.indice))
            hoja->setAccessibleName(pagina);
        if (QWidget *contenido = caja->widget()) {
            contenido->setAccessibleName(pagina);
            if (auto *imagen = contenido->findChild<QLabel *>(QStringLiteral("Image%1").arg(p.indice)))
                imagen->setAccessibleName(QStringLiteral("Imagen de la %1").arg(pagina.toLower()));
        }
        // A page whose layout cannot be read keeps only its page names; its controls stay unnamed.
        const DatosPagina *datos = Datos(p.imagen);
        if (!datos)
            continue;
        for (auto it = datos->nombres.cbegin(); it != datos->nombres.cend(); ++it) {
            QWidget *w = m_editor.Control(it.key());
            if (!w)
                continue;
            // The names without a year are kept apart, so NombrarAnyo can append the current year
            // again and again without piling up years.
            m_nombreBase.insert(it.key(), it->nombre);
            m_descripcionBase.insert(it.key(), it->descripcion);
            if (!it->campoAnyo.isEmpty()) {
                m_anyoDe.insert(it.key(), it->campoAnyo);
                m_columnasAnyo[it->campoAnyo] << it.key();
            }
            NombrarAnyo(it.key());
            const DefinicionCampo *d = BuscarDefinicion(it.key());
            // Radio buttons are named by position from the definition's items, only as far as the
            // shorter of the two lists goes. Each button's description repeats the group's name
            // and description.
            if (d && d->tipo == TipoCampo::Radio) {
                const QList<QAbstractButton *> botones = w->findChildren<QAbstractButton *>();
                for (qsizetype i = 0; i < botones.size() && i < d->elementos.size(); ++i) {
                    botones[i]->setAccessibleName(d->elementos[i]);
                    botones[i]->setAccessibleDescription(it->nombre + QStringLiteral(", ") + it->descripcion);
                }
            }
            // Grids are filtered so that Insert can add a row.
            if (d && d->tipo == TipoCampo::Tabla)
                w->installEventFilter(this);
            if (d && d->tipo == TipoCampo::Lista && w->parentWidget()) {
                // On Linux a drop-down list is announced by its current item; its caption comes
                // from the label that labels it, as on a printed form: an unseen one.
                auto *rotulo = new QLabel(it->nombre, w->parentWidget());
                rotulo->setObjectName(QStringLiteral("Rotulo_") + it.key());
                rotulo->setBuddy(w);
                rotulo->hide();
            }
            FocoSegunLectura(w, modelo.Campo(it.key()).soloLectura);
        }
    }
    // These three controls lie outside the pages, so their names come from
    // NombreAccesibleSinPagina.
    for (const char *nombre : {"PBEdit1", "UpDown1", "CheckBox1"}) {
        const QString campo = QString::fromLatin1(nombre);
        QWidget *w = m_editor.Control(campo);
        if (!w)
            continue;
        const NombreAccesible n = NombreAccesibleSinPagina(campo);
        w->setAccessibleName(n.nombre);
        w->setAccessibleDescription(n.descripcion);
        FocoSegunLectura(w, modelo.Campo(campo).soloLectura);
    }
    if (QWidget *arriba = m_editor.Control(QStringLiteral("UpDown1"))) {
        // The year up-down: a stop of its own, moved with the arrows.
        arriba->setFocusPolicy(Qt::StrongFocus);
        arriba->installEventFilter(this);
    }
}

// Rebuilds a field's name from its stored base plus the current text of its year field. For
// example "Importe" with a year field holding "2023" becomes "Importe, año 2023"; an empty year
// leaves the base alone. Each property is set only when it differs from the current one.
void TeclasEditor::NombrarAnyo(const QString &campo)
{
    QWidget *w = m_editor.Control(campo);
    if (!w)
        return;
    QString nombre = m_nombreBase.value(campo);
    QString descripcion = m_descripcionBase.value(campo);
    const QString anyo = m_anyoDe.contains(campo) ? m_editor.Modelo().Texto(m_anyoDe.value(campo)) : QString();
    if (!anyo.isEmpty()) {
        nombre += QStringLiteral(", año ") + anyo;
        descripcion += QStringLiteral(", año ") + anyo;
    }
    if (w->accessibleName() != nombre)
        w->setAccessibleName(nombre);
    if (w->accessibleDescription() != descripcion)
        w->setAccessibleDescription(descripcion);
}

// Empty for a page index out of range or for a page whose layout cannot be read. Kind "S" takes
// the services order; any other kind takes the works order.
QStringList TeclasEditor::Orden(int pagina) const
{
    if (pagina < 0 || pagina >= kNumeroPaginas)
        return {};
    const DatosPagina *datos = Datos(kPaginas[static_cast<size_t>(pagina)].imagen);
    if (!datos)
        return {};
    return m_editor.TipoSolicitud() == QLatin1String("S") ? datos->ordenServicios : datos->ordenObras;
}

// Chains the stops after the tab bar. Only controls that are direct children of the page's content
// widget join the chain; names missing from the editor, or placed elsewhere, are skipped.
void TeclasEditor::OrdenarPagina(int pagina)
{
    QWidget *contenido = pagina >= 0 && pagina < kNumeroPaginas ? m_editor.Caja(pagina)->widget() : nullptr;
    if (!contenido)
        return;
    QWidget *anterior = m_editor.PageControl1()->tabBar();
    for (const QString &campo : Orden(pagina)) {
        QWidget *w = m_editor.Control(campo);
        if (!w || w->parentWidget() != contenido)
            continue;
        for (QWidget *parada : Paradas(w)) {
            QWidget::setTabOrder(anterior, parada);
            anterior = parada;
        }
    }
}

// Walks the reading order and focuses the first stop that is visible, enabled and takes Tab,
// scrolling it into view first. The tab row gets the focus when no stop qualifies.
void TeclasEditor::EnfocarPrimero()
{
    const int pagina = m_editor.PageControl1()->currentIndex();
    for (const QString &campo : Orden(pagina)) {
        QWidget *w = m_editor.Control(campo);
        const DefinicionCampo *d = BuscarDefinicion(campo);
        if (!w || !d || d->pagina < 0) // the page's own fields, not the reference-year controls
            continue;
        for (QWidget *parada : Paradas(w))
            if (parada->isVisible() && parada->isEnabled() && (parada->focusPolicy() & Qt::TabFocus)) {
                m_editor.Caja(pagina)->ensureWidgetVisible(parada);
                parada->setFocus(Qt::TabFocusReason);
                return;
            }
    }
    m_editor.PageControl1()->tabBar()->setFocus(Qt::TabFocusReason);
}

// Adding kNumeroPaginas keeps the remainder non-negative going back. For example, with 5 pages,
// page 0 and paso −1 give (0−1+5)%5 = 4. At most kNumeroPaginas tabs are tried, so when no other
// tab is visible the same page is selected again.
void TeclasEditor::PaginaSiguiente(int paso)
{
    QTabWidget *paginas = m_editor.PageControl1();
    int i = paginas->currentIndex();
    for (int k = 0; k < kNumeroPaginas; ++k) {
        i = (i + paso + kNumeroPaginas) % kNumeroPaginas;
        if (paginas->isTabVisible(i)) {
            paginas->setCurrentIndex(i);
            EnfocarPrimero();
            return;
        }
    }
}

// Strips "Pág." and then "Pág" from each visible tab's caption and splits it on '-'. For example
// "Pág. 16-17" leaves " 16-17", which trims to "16-17" and splits into 16 and 17. Hidden pages
// never match.
int TeclasEditor::IndiceDePaginaImpresa(int numero)
{
    for (const DefinicionPagina &p : kPaginas) {
        if (p.oculta)
            continue;
        QString pestana = QString::fromUtf8(p.pestana);
        pestana.remove(QStringLiteral("Pág.")).remove(QStringLiteral("Pág"));
        for (const QString &parte : pestana.trimmed().split(QLatin1Char('-')))
            if (parte.toInt() == numero)
                return p.indice;
    }
    return -1;
}

void TeclasEditor::IrAPaginaImpresa(int numero)
{
    const int indice = IndiceDePaginaImpresa(numero);
    if (indice < 0)
        return;
    m_editor.PageControl1()->setCurrentIndex(indice);
    EnfocarPrimero();
}

// The dialog accepts only 1 to 18. A cancel, or a number that matches no visible tab, leaves the
// page as it is.
void TeclasEditor::PreguntarPagina()
{
    bool aceptado = false;
    const int numero = QInputDialog::getInt(&m_editor, QStringLiteral("Ir a la página"),
                                            QStringLiteral("Número de página (1 a 18):"), 1, 1, 18, 1, &aceptado);
    if (aceptado)
        IrAPaginaImpresa(numero);
}

// Each shortcut acts only while the focus is inside the editor, and its action runs wrapped by
// Protegido. Ctrl+Shift+Tab is registered both with Backtab and with Tab, as Qt may report
// Shift+Tab under either key. The nine Alt+digit shortcuts share one object name.
void TeclasEditor::Atajos()
{
    auto atajo = [this](const QKeySequence &teclas, const char *nombre, std::function<void()> accion) {
        auto *a = new QShortcut(teclas, &m_editor);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QShortcut::activated, this, Protegido(std::move(accion)));
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_PageDown), "AtajoPaginaSiguiente", [this] { PaginaSiguiente(1); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_PageUp), "AtajoPaginaAnterior", [this] { PaginaSiguiente(-1); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_Tab), "AtajoPaginaSiguienteTab", [this] { PaginaSiguiente(1); });
    atajo(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), "AtajoPaginaAnteriorTab",
          [this] { PaginaSiguiente(-1); });
    atajo(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), "AtajoPaginaAnteriorTab2", [this] { PaginaSiguiente(-1); });
    for (int n = 1; n <= 9; ++n)
        atajo(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + n)), "AtajoIrAPagina",
              [this, n] { IrAPaginaImpresa(n); });
}

bool TeclasEditor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of the editor itself are only looked at, never consumed.
    if (objeto == &m_editor) {
        if (evento->type() == QEvent::Show) {
            OrdenarPagina(m_editor.PageControl1()->currentIndex());
            // The keyboard starts inside the editor, on its tab row, so its page keys work at once;
            // also when a rule of the opening left the focus on a field of a page not shown (a
            // move of the program's, not the user leaving the field: no exit rule runs).
            QWidget *foco = m_editor.focusWidget();
            // The focus is moved to the tab row when no widget holds it, when the focus lies
            // outside the editor, or when it sits on a hidden page.
            if (!foco || !m_editor.isAncestorOf(foco) || !foco->isVisible())
                m_editor.PageControl1()->tabBar()->setFocus(Qt::ActiveWindowFocusReason);
        }
        return QObject::eventFilter(objeto, evento);
    }
    // From here on the watched object is a grid or the year up-down; only key presses are handled.
    if (evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    const QString campo = m_editor.Controles().Campo(static_cast<QWidget *>(objeto));
    // Plain Up and Down move the year's position by one through the model inside EjecutarComando;
    // the key is consumed, so the widget's own arrow handling does not run.
    if (campo == QLatin1String("UpDown1") && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)
        && k->modifiers() == Qt::NoModifier) {
        FormModel &m = m_editor.Modelo();
        const int paso = k->key() == Qt::Key_Up ? 1 : -1;
        EjecutarComando([&] { m.EstablecerPosicion(campo, m.Posicion(campo) + paso); });
        return true;
    }
    // Plain Insert on a grid inserts a row for its field; any other key goes on to the widget.
    if (k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier && qobject_cast<QTableWidget *>(objeto)) {
        EjecutarComando([&] { m_editor.Tablas().Insertar(campo); });
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}
