#include "TFmenu.h"

#include "Iconos.h"
#include "InformeListaErrores.h"
#include "ListaErrores.h"
#include "MedidaArranque.h"
#include "TFInfoerrores.h"
#include "common/Comando.h"
#include "common/Mensajes.h"
#include "config/Configuracion.h"
#include "dialogs/FiltroInteraccion.h"
#include "draft/GenerarPDF.h"
#include "draft/NotificadorGeneracion.h"
#include "editor/ComandosEditor.h"
#include "editor/TFPrincipal.h"
#include "editor/TeclasEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// The menu bar's style: Alt pressed and released alone does not put the bar in keyboard mode.
// Alt+number belongs to the editor's pages, and when the key events reach the program late (a
// screen reader listens to them and hands them back), the Alt release after Alt+2 would otherwise
// open the bar's first entry instead of staying on the page. The menus stay on Alt+letter and F10.
class EstiloBarraMenu : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *opcion, const QWidget *widget,
                  QStyleHintReturn *respuesta) const override
    {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, opcion, widget, respuesta);
    }
};

enum class Estado { Habilitado, Deshabilitado, Oculto };

// One command of the main window: a tool button or a menu item. Menu items that act as a
// button run that button's handler. `editor` marks the commands that follow the active editor.
struct DefComando {
    const char *nombre;
    const char *texto;
    Estado estado;
    void (TFmenu::*accion)();
    bool editor;
    QStyle::StandardPixmap icono;
    const char *iconoTema;
    const char *atajo;
};

constexpr auto kSinIcono = QStyle::SP_CustomBase;

// Tool bar `ToolBar1`, left to right; nullptr marks a separator.
const DefComando kBotones[] = {
    {"Bsalir", "Salir", Estado::Habilitado, &TFmenu::BsalirClick, false, QStyle::SP_DialogCloseButton,
     "application-exit", nullptr},
    {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
    {"Bnueva", "Nueva Solicitud", Estado::Habilitado, &TFmenu::BnuevaClick, false, QStyle::SP_FileIcon, "document-new",
     nullptr},
    {"Bpanel", "Panel de Control", Estado::Habilitado, &TFmenu::BpanelClick, false, QStyle::SP_DirOpenIcon,
     "document-open", nullptr},
    {"Bguardar", "Guardar", Estado::Deshabilitado, &TFmenu::BguardarClick, true, QStyle::SP_DialogSaveButton,
     "document-save", nullptr},
    {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
    {"Bcortar", "Cortar", Estado::Deshabilitado, &TFmenu::BcortarClick, true, QStyle::SP_DialogDiscardButton,
     "edit-cut", nullptr},
    {"Bcopiar", "Copiar", Estado::Deshabilitado, &TFmenu::BcopiarClick, true, QStyle::SP_FileDialogDetailedView,
     "edit-copy", nullptr},
    {"Bpegar", "Pegar", Estado::Deshabilitado, &TFmenu::BpegarClick, true, QStyle::SP_FileDialogListView, "edit-paste",
     nullptr},
    {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
    {"Bborrador", "Generar Borrador", Estado::Deshabilitado, &TFmenu::BborradorClick, true,
     QStyle::SP_FileDialogContentsView, "document-print-preview", nullptr},
    {"Bvalidar", "Validar Solicitud", Estado::Deshabilitado, &TFmenu::BvalidarClick, true, QStyle::SP_DialogApplyButton,
     "dialog-ok", nullptr},
    {"Benviar", "Enviar Solicitud", Estado::Deshabilitado, &TFmenu::BenviarClick, true, QStyle::SP_ArrowForward,
     "mail-send", nullptr},
    {"Bensayo", "Ensayar Envío", Estado::Deshabilitado, &TFmenu::BensayoClick, true, QStyle::SP_BrowserReload,
     "document-send", nullptr},
    {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
    {"Bayuda", "Ayuda", Estado::Habilitado, &TFmenu::BayudaClick, false, QStyle::SP_DialogHelpButton, "help-contents",
     nullptr},
    {"Bconfigurar", "Configuración", Estado::Habilitado, &TFmenu::BconfigurarClick, false, QStyle::SP_ComputerIcon,
     "preferences-system", nullptr},
};

struct DefMenu {
    const char *nombre;
    const char *titulo;
    bool visible;
    std::initializer_list<DefComando> items; // nombre nullptr: separator
};

// Main menu `MainMenu1`. The view toggles are built apart (they are checkable).
const DefMenu kMenus[] = {
    {"Archivo1",
     "&Archivo",
     true,
     {
         {"Panel", "Panel de Control", Estado::Habilitado, &TFmenu::BpanelClick, false, kSinIcono, nullptr, "Ctrl+P"},
         {"Nueva", "Nueva Solicitud", Estado::Habilitado, &TFmenu::BnuevaClick, false, kSinIcono, nullptr, "Ctrl+A"},
         {"Guardar1", "Guardar", Estado::Deshabilitado, &TFmenu::BguardarClick, true, kSinIcono, nullptr, "Ctrl+S"},
         {"Cerrar2", "Cerrar", Estado::Oculto, nullptr, false, kSinIcono, nullptr, nullptr},
         {"Ayuda1", "Ayuda", Estado::Habilitado, &TFmenu::BayudaClick, false, kSinIcono, nullptr, nullptr},
         {"Configuracin1", "Configuración", Estado::Habilitado, &TFmenu::BconfigurarClick, false, kSinIcono, nullptr,
          nullptr},
         {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
         {"Cerrar1", "Salir", Estado::Habilitado, &TFmenu::BsalirClick, false, kSinIcono, nullptr, nullptr},
     }},
    {"Edicin1",
     "&Edición",
     true,
     {
         {"Cortar1", "Cortar", Estado::Deshabilitado, &TFmenu::BcortarClick, true, kSinIcono, nullptr, nullptr},
         {"Copiar1", "Copiar", Estado::Deshabilitado, &TFmenu::BcopiarClick, true, kSinIcono, nullptr, nullptr},
         {"Pegar1", "Pegar", Estado::Deshabilitado, &TFmenu::BpegarClick, true, kSinIcono, nullptr, nullptr},
         {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
     }},
    {"Acciones1",
     "A&cciones",
     false,
     {
         {"Validar1", "Validar", Estado::Deshabilitado, nullptr, false, kSinIcono, nullptr, nullptr},
         {"Enviar1", "Enviar", Estado::Deshabilitado, &TFmenu::BenviarClick, false, kSinIcono, nullptr, nullptr},
         {"Ensayar1", "Ensayar envío", Estado::Deshabilitado, &TFmenu::BensayoClick, false, kSinIcono, nullptr,
          nullptr},
     }},
    // The commands of the tool bar that the hidden "Acciones" does not offer, for the keyboard.
    {"Solicitud1",
     "&Solicitud",
     true,
     {
         {"ValidarTeclado", "&Validar solicitud", Estado::Deshabilitado, &TFmenu::BvalidarClick, true, kSinIcono,
          nullptr, "Ctrl+Shift+V"},
         {"BorradorTeclado", "Generar &borrador", Estado::Deshabilitado, &TFmenu::BborradorClick, true, kSinIcono,
          nullptr, "Ctrl+Shift+B"},
         {"EnviarTeclado", "&Enviar solicitud", Estado::Deshabilitado, &TFmenu::BenviarClick, true, kSinIcono, nullptr,
          "Ctrl+Shift+E"},
         {"EnsayarTeclado", "Ensa&yar envío", Estado::Deshabilitado, &TFmenu::BensayoClick, true, kSinIcono, nullptr,
          "Ctrl+Shift+Y"},
         {nullptr, nullptr, Estado::Habilitado, nullptr, false, kSinIcono, nullptr, nullptr},
         {"IrPaginaTeclado", "&Ir a la página…", Estado::Deshabilitado, &TFmenu::BirPaginaClick, true, kSinIcono,
          nullptr, "Ctrl+G"},
     }},
};

// Tool tips of the commands that save, send and leave; the others show their caption.
const std::pair<const char *, const char *> kPistas[] = {
    {"Bguardar", "Guarda los datos del formulario"},
    {"Guardar1", "Guarda los datos del formulario"},
    {"Benviar", "Envia los datos del formulario"},
    {"Enviar1", "Envia los datos del formulario"},
    {"Bsalir", "Salir de la aplicación"},
    {"Cerrar1", "Salir de la aplicación"},
};

const char *PistaDe(const DefComando &d)
{
    for (const auto &[nombre, pista] : kPistas)
        if (qstrcmp(nombre, d.nombre) == 0)
            return pista;
    return d.texto;
}

// The editable text field that a clipboard command acts on, or nullptr: one-line fields and
// memos only; a field that edits a grid cell does not count.
QWidget *CampoDeTexto(QWidget *w)
{
    if (!w)
        return nullptr;
    if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w) && !qobject_cast<QTextEdit *>(w))
        return nullptr;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return nullptr;
    return w;
}

QString SeleccionDe(QWidget *campo)
{
    if (auto *linea = qobject_cast<QLineEdit *>(campo))
        return linea->selectedText();
    QString texto;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(campo))
        texto = memo->textCursor().selectedText();
    else if (auto *rico = qobject_cast<QTextEdit *>(campo))
        texto = rico->textCursor().selectedText();
    // The cursor marks paragraph ends with U+2029; the clipboard takes plain line breaks.
    return texto.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

bool SoloLectura(QWidget *campo)
{
    if (auto *linea = qobject_cast<QLineEdit *>(campo))
        return linea->isReadOnly();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(campo))
        return memo->isReadOnly();
    return static_cast<QTextEdit *>(campo)->isReadOnly();
}

void ReemplazarSeleccion(QWidget *campo, const QString &texto)
{
    if (auto *linea = qobject_cast<QLineEdit *>(campo)) {
        linea->insert(texto);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(campo)) {
        memo->insertPlainText(texto);
    } else if (auto *rico = qobject_cast<QTextEdit *>(campo)) {
        rico->insertPlainText(texto);
    }
}

// The caption while a maximised editor lends its own: the multi-document area makes it
// "velmoran - [Formulario - X.pol - X]"; one clear form is "X.pol - velmoran", with the
// editor's leading "*" of unsaved changes kept: "*X.pol - velmoran".
QString TituloClaro(const QString &titulo)
{
    static const QRegularExpression combinado(QStringLiteral("^.* - \\[(.*)\\]$"));
    const QRegularExpressionMatch m = combinado.match(titulo);
    if (!m.hasMatch())
        return titulo;
    // The editor's caption is "Formulario - <file>.pol", maybe followed by " - <name>".
    static const QRegularExpression editor(QStringLiteral("^(\\*?)Formulario - (.*\\.pol)(?: - .*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch e = editor.match(m.captured(1));
    return (e.hasMatch() ? e.captured(1) + e.captured(2) : m.captured(1)) + QStringLiteral(" - velmoran");
}

} // namespace

TFmenu::TFmenu(ServiciosMenu servicios, QWidget *parent) : QMainWindow(parent), m_servicios(std::move(servicios))
{
    setObjectName(QStringLiteral("Fmenu"));
    setWindowTitle(QStringLiteral("velmoran"));
    setWindowIcon(IconoPrograma());
    QApplication::setWindowIcon(IconoPrograma()); // the dialogs and the task bar
    resize(638, 448);
    EstablecerInformeValidacion(InformarListaErrores); // every editor's validation report

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("AreaHijas"));
    setCentralWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this, &TFmenu::ActualizarComandosEditor);

    CrearComandos();
    // While a PDF is being made, nothing may start another one, close its editor or quit.
    connect(&NotificadorGeneracion::Instancia(), &NotificadorGeneracion::Cambio, this, [this](bool enCurso) {
        for (const char *nombre : {"Bsalir", "Cerrar1"})
            if (QAction *accion = Accion(QLatin1String(nombre)))
                accion->setEnabled(!enCurso);
        ActualizarComandosEditor();
    });

    auto *estado = new QStatusBar(this);
    estado->setObjectName(QStringLiteral("StatusBar1"));
    estado->setSizeGripEnabled(true);
    setStatusBar(estado);
    auto *version = new QLabel(QStringLiteral("Versión 3.2"), estado);
    version->setObjectName(QStringLiteral("Panel1"));
    estado->addWidget(version, 1);
    m_guardado = new QLabel(estado);
    m_guardado->setObjectName(QStringLiteral("EstadoGuardado"));
    estado->addPermanentWidget(m_guardado);

    // The long-lived report window, hidden until a validation finds faults.
    auto *informe = new TFInfoerrores(this);
    informe->hide();
    EstablecerInfoerrores(informe);
}

TFmenu::~TFmenu()
{
    // The child windows die after this object has stopped being a TFmenu: they must not call back.
    m_area->disconnect(this);
    for (QMdiSubWindow *ventana : m_area->subWindowList())
        ventana->disconnect(this);
}

void TFmenu::CrearComandos()
{
    auto crear = [this](const DefComando &d) {
        auto *accion = new QAction(QString::fromUtf8(d.texto), this);
        accion->setObjectName(QString::fromLatin1(d.nombre));
        accion->setToolTip(QString::fromUtf8(PistaDe(d)));
        accion->setEnabled(d.estado == Estado::Habilitado);
        accion->setVisible(d.estado != Estado::Oculto);
        if (d.atajo) {
            accion->setShortcut(QKeySequence(QString::fromLatin1(d.atajo)));
            accion->setToolTip(accion->toolTip().remove(QLatin1Char('&')) + QStringLiteral(" (")
                               + accion->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        }
        if (d.icono != kSinIcono)
            accion->setIcon(IconoTema(d.iconoTema));
        if (d.accion) {
            const auto handler = d.accion;
            connect(accion, &QAction::triggered, this, Protegido([this, handler] { (this->*handler)(); }));
        }
        if (d.editor)
            accion->setProperty("sigueAlEditor", true);
        m_acciones.insert(accion->objectName(), accion);
        return accion;
    };

    m_barra = new QToolBar(QStringLiteral("Barra de herramientas"), this);
    m_barra->setObjectName(QStringLiteral("ToolBar1"));
    m_barra->setMovable(false);
    m_barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, m_barra);
    for (const DefComando &d : kBotones) {
        if (!d.nombre)
            m_barra->addSeparator();
        else
            m_barra->addAction(crear(d));
    }

    QMenuBar *barraMenu = menuBar();
    barraMenu->setObjectName(QStringLiteral("MainMenu1"));
    auto *estilo = new EstiloBarraMenu;
    estilo->setParent(barraMenu);
    barraMenu->setStyle(estilo);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("AtajoBarraMenu"));
    connect(f10, &QShortcut::activated, barraMenu, [barraMenu] {
        for (QAction *a : barraMenu->actions())
            if (a->isVisible() && a->isEnabled()) {
                barraMenu->setActiveAction(a);
                return;
            }
    });
    for (const DefMenu &m : kMenus) {
        QMenu *menu = barraMenu->addMenu(QString::fromUtf8(m.titulo));
        menu->setObjectName(QString::fromLatin1(m.nombre));
        menu->menuAction()->setVisible(m.visible);
        for (const DefComando &d : m.items) {
            if (!d.nombre)
                menu->addSeparator();
            else
                menu->addAction(crear(d));
        }
    }

    // "Ver": the two bar toggles, checked, and the hidden "Acerca de".
    QMenu *ver = barraMenu->addMenu(QStringLiteral("&Ver"));
    ver->setObjectName(QStringLiteral("Ver1"));
    auto alternar = [this, ver](const char *nombre, const char *texto, QWidget *barra) {
        auto *accion = ver->addAction(QString::fromUtf8(texto));
        accion->setObjectName(QString::fromLatin1(nombre));
        accion->setCheckable(true);
        accion->setChecked(true);
        connect(accion, &QAction::toggled, barra, [barra](bool marcado) { barra->setVisible(marcado); });
        m_acciones.insert(accion->objectName(), accion);
    };
    alternar("Barradeherramientas1", "Barra de herramientas", m_barra);
    // The status bar is created after the menus; its toggle finds it when used.
    auto *estado = ver->addAction(QStringLiteral("Barra de Estado"));
    estado->setObjectName(QStringLiteral("BarradeEstado1"));
    estado->setCheckable(true);
    estado->setChecked(true);
    connect(estado, &QAction::toggled, this, [this](bool marcado) { statusBar()->setVisible(marcado); });
    m_acciones.insert(estado->objectName(), estado);
    auto *acerca = ver->addAction(QStringLiteral("Acerca de"));
    acerca->setObjectName(QStringLiteral("Acercade1"));
    acerca->setVisible(false);
    m_acciones.insert(acerca->objectName(), acerca);
}

QAction *TFmenu::Accion(const QString &nombre) const { return m_acciones.value(nombre); }

QMdiSubWindow *TFmenu::AnadirEditor(QWidget *editor)
{
    // No system menu: a maximised editor would show it as a stray icon in the menu bar.
    QMdiSubWindow *ventana = m_area->addSubWindow(editor,
                                                  Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                      | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    connect(ventana, &QObject::destroyed, this, &TFmenu::ActualizarComandosEditor, Qt::QueuedConnection);
    if (auto *principal = qobject_cast<TFPrincipal *>(editor))
        connect(principal, &TFPrincipal::Guardada, this, [this](const QTime &hora) {
            m_guardado->setText(QStringLiteral("Guardado a las ") + hora.toString(QStringLiteral("HH:mm")));
        });
    editor->show();
    m_area->setActiveSubWindow(ventana);
    ActualizarComandosEditor();
    return ventana;
}

ComandosEditor *TFmenu::EditorActivo() const
{
    QMdiSubWindow *activa = m_area->activeSubWindow();
    if (!activa) {
        // The area forgets the active window while the frame itself is inactive.
        const QList<QMdiSubWindow *> ventanas = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (ventanas.isEmpty())
            return nullptr;
        activa = ventanas.last();
    }
    return dynamic_cast<ComandosEditor *>(activa->widget());
}

void TFmenu::ActualizarComandosEditor()
{
    const bool hayEditor = EditorActivo() != nullptr;
    if (!hayEditor && m_guardado)
        m_guardado->clear();
    for (QAction *accion : std::as_const(m_acciones))
        if (accion->property("sigueAlEditor").toBool())
            accion->setEnabled(hayEditor);
    if (GeneracionEnCurso::Activa())
        for (const char *nombre : {"Bborrador", "Benviar", "Enviar1", "Bensayo", "Ensayar1"})
            if (QAction *accion = Accion(QLatin1String(nombre)))
                accion->setEnabled(false);
}

bool TFmenu::CerrarHijas()
{
    for (QMdiSubWindow *ventana : m_area->subWindowList())
        ventana->close();
    // Windows that closed are deleted later; the ones still visible refused to close.
    bool todas = true;
    for (QMdiSubWindow *ventana : m_area->subWindowList())
        if (ventana->isVisible())
            todas = false;
    ActualizarComandosEditor();
    return todas;
}

namespace {
// While a modal window of the main window is open, its bars are shown disabled: they could not
// be used anyway.
class BarrasInactivas {
public:
    explicit BarrasInactivas(std::initializer_list<QWidget *> barras)
    {
        for (QWidget *b : barras)
            if (b && b->isEnabled()) {
                b->setEnabled(false);
                m_barras.append(b);
            }
    }
    ~BarrasInactivas()
    {
        for (const QPointer<QWidget> &b : std::as_const(m_barras))
            if (b)
                b->setEnabled(true);
    }
    BarrasInactivas(const BarrasInactivas &) = delete;
    BarrasInactivas &operator=(const BarrasInactivas &) = delete;

private:
    QList<QPointer<QWidget>> m_barras;
};
} // namespace

void TFmenu::BsalirClick() { close(); }

void TFmenu::BpanelClick()
{
    if (!CerrarHijas())
        return;
    if (!m_servicios.abrirPanel)
        return;
    const BarrasInactivas inactivas{m_barra, menuBar()};
    m_servicios.abrirPanel(*this);
}

void TFmenu::BnuevaClick()
{
    if (!CerrarHijas())
        return;
    if (!m_servicios.nuevaSolicitud)
        return;
    const BarrasInactivas inactivas{m_barra, menuBar()};
    m_servicios.nuevaSolicitud(*this);
}

void TFmenu::BconfigurarClick()
{
    if (!m_servicios.configurar)
        return;
    const BarrasInactivas inactivas{m_barra, menuBar()};
    m_servicios.configurar(*this);
}

void TFmenu::Reenviar(void (ComandosEditor::*comando)())
{
    if (ComandosEditor *editor = EditorActivo())
        (editor->*comando)();
}

void TFmenu::BguardarClick() { Reenviar(&ComandosEditor::TBGuardarClick); }
void TFmenu::BborradorClick() { Reenviar(&ComandosEditor::TBborradorClick); }
void TFmenu::BvalidarClick() { Reenviar(&ComandosEditor::TBValidarClick); }
void TFmenu::BenviarClick() { Reenviar(&ComandosEditor::TBEnviarDatosClick); }
void TFmenu::BensayoClick() { Reenviar(&ComandosEditor::EnsayarEnvioClick); }

void TFmenu::BirPaginaClick()
{
    QMdiSubWindow *activa = m_area->activeSubWindow();
    if (!activa) {
        const QList<QMdiSubWindow *> ventanas = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        activa = ventanas.isEmpty() ? nullptr : ventanas.last();
    }
    if (!activa || !activa->widget())
        return;
    if (auto *teclas = activa->widget()->findChild<TeclasEditor *>(QString(), Qt::FindDirectChildrenOnly))
        teclas->PreguntarPagina();
}

namespace {
QWidget *CampoConFoco(const QMdiArea *area)
{
    const QMdiSubWindow *activa = area->activeSubWindow();
    if (!activa) {
        const QList<QMdiSubWindow *> ventanas = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (ventanas.isEmpty())
            return nullptr;
        activa = ventanas.last();
    }
    return CampoDeTexto(activa->widget() ? activa->widget()->focusWidget() : nullptr);
}
} // namespace

void TFmenu::BcopiarClick()
{
    if (QWidget *campo = CampoConFoco(m_area))
        QApplication::clipboard()->setText(SeleccionDe(campo));
}

void TFmenu::BcortarClick()
{
    QWidget *campo = CampoConFoco(m_area);
    if (!campo)
        return;
    QApplication::clipboard()->setText(SeleccionDe(campo));
    if (!SoloLectura(campo))
        ReemplazarSeleccion(campo, QString());
}

void TFmenu::BpegarClick()
{
    if (QWidget *campo = CampoConFoco(m_area))
        PegarEnCampo(campo, QApplication::clipboard()->text());
}

void TFmenu::BayudaClick()
{
    // A missing or unreadable configuration gives an address built from empty values.
    const std::optional<TXMLConfType> conf = CargarConf(RutaConf(), true, false);
    const QString direccion = conf ? DireccionAyuda(*conf) : QStringLiteral("http://:/Ayuda.htm");
    const QUrl url(direccion);
    const bool abierta = m_servicios.abrirDireccion ? m_servicios.abrirDireccion(url) : QDesktopServices::openUrl(url);
    if (!abierta)
        MostrarMensaje(QStringLiteral("No se ha podido abrir la ayuda en el navegador. Puede abrirla a mano en "
                                      "esta dirección:\n")
                           + direccion,
                       kMensajeAdvertencia);
}

void TFmenu::PrimeraActivacion()
{
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    // The control panel opens once, on the first activation, when it is part of the build.
    if (m_servicios.abrirPanel)
        QMetaObject::invokeMethod(this, &TFmenu::BpanelClick, Qt::QueuedConnection);
}

bool TFmenu::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        PrimeraActivacion();
    } else if (evento->type() == QEvent::WindowTitleChange) {
        const QString claro = TituloClaro(windowTitle());
        if (claro != windowTitle())
            setWindowTitle(claro); // changes it once more, to a caption that stays as it is
    } else if (evento->type() == QEvent::Show && m_primeraActivacion) {
        MarcarHitoArranque("ventana");
        // Without a window manager (a virtual display) the window may never be activated:
        // then the first show stands for the first activation.
        QTimer::singleShot(500, this, &TFmenu::PrimeraActivacion);
    }
    return QMainWindow::event(evento);
}

void TFmenu::closeEvent(QCloseEvent *evento)
{
    if (GeneracionEnCurso::Activa()) {
        evento->ignore();
        return;
    }
    // Every editor is asked first, so its own save check runs; one that keeps unsaved data
    // (its save failed) keeps the program open.
    if (!CerrarHijas()) {
        evento->ignore();
        return;
    }
    for (QAction *accion : std::as_const(m_acciones))
        if (accion->property("sigueAlEditor").toBool())
            accion->setEnabled(false);
    if (MostrarMensaje(QStringLiteral("¿Desea Salir?"), kMensajeConfirmacion) == kRespuestaSi)
        evento->accept();
    else
        evento->ignore();
}
