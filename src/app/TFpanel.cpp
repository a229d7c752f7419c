/*
 * Runs the control panel dialog, which lists the pending and sent applications of the program's
 * folder, counts them and acts on the rows the user has marked. The buttons from kBotones, the
 * keyboard and mouse filters on the table, and the search dialog all lead to the command methods.
 * Those methods read the rows held by PanelModelo and reach everything outside the dialog through
 * the ServiciosPanel functions. Most commands end with ListarSolicitudes, which reloads the model
 * and counters from disk, while any command that opens an editor closes the panel with accept().
 * ServiciosPanelPara binds these services to a main window, and AbrirPanelControl shows the panel
 * modally for it.
 */
#include "TFpanel.h"

#include "Iconos.h"
#include "MedidaArranque.h"
#include "NombreSolicitud.h"
#include "PanelArchivo.h"
#include "PanelBloqueos.h"
#include "PanelBuscar.h"
#include "PanelImportar.h"
#include "PanelModelo.h"
#include "TFNuevaSolicitud.h"
#include "TFPedirNombre.h"
#include "TFmenu.h"
#include "TSelDir.h"
#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "editor/ComandosEditor.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// One entry of the tool bar: control name, caption, tool tip, the member it runs and an icon name.
struct DefBoton {
    const char *nombre;
    const char *texto;
    const char *pista;
    void (TFpanel::*accion)();
    const char *icono; // freedesktop name
};

// The order of this table is the order of the buttons in the bar; Bcerrar's member is
// QDialog::reject, which converts to a TFpanel member pointer because TFpanel derives from
// QDialog.
const DefBoton kBotones[] = {
    {"Bnueva", "Nueva", "Crear nueva solicitud", &TFpanel::BnuevaClick, "document-new"},
    {"Babrir", "Abrir", "Abrir solicitud", &TFpanel::AbrirSeleccionada, "document-open"},
    {"Beliminar", "Eliminar", "Eliminar solicitudes seleccionadas", &TFpanel::EliminarSeleccionadas, "edit-delete"},
    {"Bimportar", "Importar", "Importar solicitud", &TFpanel::ImportarSolicitudes, "go-down"},
    {"Bexportar", "Exportar", "Exportar solicitud", &TFpanel::ExportarSeleccionadas, "document-send"},
    {"Bvalidar", "Validar", "Validar solicitud seleccionada", &TFpanel::BvalidarClick, "dialog-ok"},
    {"Bbuscar", "Buscar", "Busqueda de solicitudes", &TFpanel::BbuscarClick, "edit-find"},
    {"SpeedButton1", "Ayuda", "Busqueda de solicitudes", &TFpanel::MostrarAyuda, "help-contents"},
    {"Bcerrar", "Cerrar", "Cerrar", &QDialog::reject, "window-close"},
};

const QString kNingunaSeleccionada = QStringLiteral("Debe seleccionar al menos un documento.");

// Joins a message and an optional detail on two lines, for example ("No se abre", "sin permiso")
// gives "No se abre\nsin permiso", while an empty detail leaves the message alone.
QString ConDetalle(const QString &mensaje, const QString &detalle)
{
    return detalle.isEmpty() ? mensaje : mensaje + QStringLiteral("\n") + detalle;
}

} // namespace

TFpanel::TFpanel(ServiciosPanel servicios, QWidget *parent) : QDialog(parent), m_servicios(std::move(servicios))
{
    setWindowTitle(QStringLiteral("Solicitudes"));
    setObjectName(QStringLiteral("TFpanel"));

    auto *barra = new QHBoxLayout;
    // The buttons must exist before the loop below puts them in the bar in table order.
    CrearBotones();
    for (QToolButton *boton : m_botones)
        barra->addWidget(boton);
    barra->addStretch();
    // A send button that sits in a hidden group and does nothing.
    auto *grupoEnviar = new QWidget(this);
    auto *benviar = new QToolButton(grupoEnviar);
    benviar->setObjectName(QStringLiteral("Benviar"));
    benviar->setText(QStringLiteral("Enviar"));
    benviar->setToolTip(QStringLiteral("Enviar demandas seleccionadas"));
    grupoEnviar->hide();

    // The model is created before the view so that setModel below has it, and ListarSolicitudes at
    // the end can fill it.
    m_modelo = new PanelModelo(this);
    cuadros = new QTableView(this);
    cuadros->setObjectName(QStringLiteral("cuadros"));
    cuadros->setModel(m_modelo);
    cuadros->verticalHeader()->hide();
    cuadros->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cuadros->verticalHeader()->setDefaultSectionSize(20);
    // Every column as wide as its header and content; the name takes the rest.
    cuadros->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the general ResizeToContents mode so that this one section overrides it and takes
    // the spare width.
    cuadros->horizontalHeader()->setSectionResizeMode(kColSolicitud, QHeaderView::Stretch);
    cuadros->horizontalHeader()->setSectionsClickable(true);
    cuadros->horizontalHeader()->setHighlightSections(false);
    cuadros->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view keeps no selection of its own; which rows are marked lives in the model's rows, and
    // FilasSeleccionadas reads it from there.
    cuadros->setSelectionMode(QAbstractItemView::NoSelection);
    cuadros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette paleta = cuadros->palette();
    paleta.setColor(QPalette::Base, QColor(0xFF, 0xF5, 0xEC)); // cream
    cuadros->setPalette(paleta);
    // Mouse presses, double clicks and wheel turns arrive at the viewport, so the filter is
    // installed there; key presses arrive at the view itself, hence the second install below.
    cuadros->viewport()->installEventFilter(this);
    // Keyboard: Tab leaves the list, Space ticks the current row, Enter opens (eventFilter).
    cuadros->setTabKeyNavigation(false);
    cuadros->installEventFilter(this);
    cuadros->setAccessibleName(QStringLiteral("Solicitudes"));
    cuadros->setAccessibleDescription(
        QStringLiteral("Espacio marca o desmarca la solicitud; Intro abre la marcada o, si no hay ninguna, la actual"));

    auto *contador = new QGroupBox(QStringLiteral("Nº Solicitudes"), this);
    auto *capaContador = new QVBoxLayout(contador);
    // Builds one "label: value" row in the counters box and returns the value label, which starts
    // at "0" until ListarSolicitudes fills it.
    auto nuevoContador = [&](const QString &etiqueta, const QString &nombre) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(new QLabel(etiqueta, contador));
        auto *valor = new QLabel(QStringLiteral("0"), contador);
        valor->setObjectName(nombre);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fila->addWidget(valor);
        capaContador->addLayout(fila);
        return valor;
    };
    ndemandantes = nuevoContador(QStringLiteral("Pendientes:"), QStringLiteral("ndemandantes"));
    Lenviadas = nuevoContador(QStringLiteral("Enviadas:"), QStringLiteral("Lenviadas"));
    Ltotales = nuevoContador(QStringLiteral("Totales:"), QStringLiteral("Ltotales"));

    auto *ver = new QGroupBox(QStringLiteral("Ver"), this);
    verPendientes = new QCheckBox(QStringLiteral("Pendientes"), ver);
    verPendientes->setObjectName(QStringLiteral("CheckBox1"));
    verEnviadas = new QCheckBox(QStringLiteral("Enviadas"), ver);
    verEnviadas->setObjectName(QStringLiteral("CheckBox2"));
    verPendientes->setChecked(true);
    verEnviadas->setChecked(true);
    auto *capaVer = new QVBoxLayout(ver);
    capaVer->addWidget(verPendientes);
    capaVer->addWidget(verEnviadas);

    auto *lateral = new QVBoxLayout;
    lateral->addWidget(contador);
    lateral->addWidget(ver);
    lateral->addStretch();
    lateral->addWidget(grupoEnviar);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addWidget(cuadros, 1);
    cuerpo->addLayout(lateral);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(barra);
    principal->addLayout(cuerpo, 1);
    resize(760, 560);

    m_buscar = new PanelBuscar(this);
    connect(m_buscar, &PanelBuscar::buscarSiguiente, this, &TFpanel::BuscarSiguiente);
    connect(verPendientes, &QCheckBox::clicked, this, &TFpanel::CambiarPendientes);
    connect(verEnviadas, &QCheckBox::clicked, this, &TFpanel::CambiarEnviadas);
    // Pressing a header section sorts by that column, alternating the direction on each press.
    connect(cuadros->horizontalHeader(), &QHeaderView::sectionPressed, this, &TFpanel::OrdenarColumna);

    // The first sort is ascending; the list is filled only after the check boxes exist, because
    // ListarSolicitudes reads them.
    m_ascendente = true;
    ListarSolicitudes();
}

TFpanel::~TFpanel() = default;

void TFpanel::CrearBotones()
{
    for (const DefBoton &def : kBotones) {
        auto *boton = new QToolButton(this);
        boton->setObjectName(QString::fromLatin1(def.nombre));
        boton->setText(QString::fromUtf8(def.texto));
        boton->setToolTip(QString::fromUtf8(def.pista));
        boton->setIcon(IconoTema(def.icono));
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        boton->setAutoRaise(true);
        // Each button calls its member through the pointer from the table, wrapped by Protegido.
        connect(boton, &QToolButton::clicked, this, Protegido([this, accion = def.accion] { (this->*accion)(); }));
        m_botones.push_back(boton);
    }
}

// Linear search by object name over the bar buttons only; nullptr when no button has that name, as
// for "Benviar", which is not kept in m_botones.
QToolButton *TFpanel::Boton(const QString &nombre) const
{
    for (QToolButton *boton : m_botones)
        if (boton->objectName() == nombre)
            return boton;
    return nullptr;
}

void TFpanel::ListarSolicitudes()
{
    // The leading :: calls the free function that reads the folder, not this member; the two check
    // boxes decide which kinds of rows come back.
    ListadoPanel listado = ::ListarSolicitudes(CarpetaPrograma(), verPendientes->isChecked(), verEnviadas->isChecked());
    // Rows are marked as open before the model receives them, so the model never shows a stale
    // state.
    MarcarAbiertas(listado.filas);
    m_modelo->Establecer(std::move(listado.filas));
    ndemandantes->setText(QString::number(listado.pendientes));
    Lenviadas->setText(QString::number(listado.enviadas));
    Ltotales->setText(QString::number(listado.pendientes + listado.enviadas));
    // Validation applies only to pending applications, so the button is usable only while pending
    // rows are shown.
    Boton(QStringLiteral("Bvalidar"))->setEnabled(verPendientes->isChecked());
}

void TFpanel::CambiarPendientes()
{
    // At least one filter stays checked: if Enviadas is already off and the user unchecks
    // Pendientes, Pendientes is checked again and the list is reloaded with it.
    if (!verPendientes->isChecked() && !verEnviadas->isChecked())
        verPendientes->setChecked(true);
    cuadros->setFocus();
    ListarSolicitudes();
}

void TFpanel::CambiarEnviadas()
{
    if (!verEnviadas->isChecked() && !verPendientes->isChecked())
        verEnviadas->setChecked(true);
    cuadros->setFocus();
    ListarSolicitudes();
}

void TFpanel::cuadrosClickCelda(int fila, int columna)
{
    // Negative rows stand for no cell and are ignored.
    if (fila < 0)
        return;
    cuadros->setCurrentIndex(m_modelo->index(fila, columna));
    // Only a click in the selection column flips the mark; a click elsewhere just moves the
    // current cell.
    if (columna == kColSeleccionar)
        m_modelo->InvertirSeleccion(fila);
}

void TFpanel::cuadrosRueda(int pasos)
{
    const QModelIndex actual = cuadros->currentIndex();
    // The wheel marks rows only while the current cell is in the selection column.
    if (!actual.isValid() || actual.column() != kColSeleccionar || pasos == 0)
        return;
    // Moves one row in the wheel's direction and clamps to the list, for example with 5 rows and
    // the current row 4, +1 gives 5, clamped to 4, so nothing changes at the last row.
    const int destino = std::clamp(actual.row() + (pasos > 0 ? 1 : -1), 0, m_modelo->rowCount() - 1);
    if (destino == actual.row())
        return;
    cuadros->setCurrentIndex(m_modelo->index(destino, kColSeleccionar));
    // The row reached is flipped, so turning the wheel marks or unmarks rows one by one.
    m_modelo->InvertirSeleccion(destino);
}

bool TFpanel::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == cuadros && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QModelIndex actual = cuadros->currentIndex();
        // The keypad modifier is allowed so that the keypad's Enter behaves like Return.
        if (tecla->modifiers() == Qt::NoModifier || tecla->modifiers() == Qt::KeypadModifier) {
            if (tecla->key() == Qt::Key_Space && actual.isValid()) {
                m_modelo->InvertirSeleccion(actual.row());
                return true;
            }
            // With no row marked, Enter first marks the current row so that AbrirSeleccionada has
            // exactly one; with one row marked, that row opens whatever the current row is, and
            // with several, UnicaSeleccionada refuses.
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                const auto &filas = m_modelo->Filas();
                const bool marcada
                    = std::any_of(filas.begin(), filas.end(), [](const FilaPanel &f) { return f.seleccionada; });
                if (!marcada && actual.isValid())
                    m_modelo->InvertirSeleccion(actual.row());
                EjecutarComando([this] { AbrirSeleccionada(); });
                return true;
            }
        }
    }
    if (objeto == cuadros->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            auto *raton = static_cast<QMouseEvent *>(evento);
            const QModelIndex celda = cuadros->indexAt(raton->position().toPoint());
            if (celda.isValid() && raton->button() == Qt::LeftButton)
                cuadrosClickCelda(celda.row(), celda.column()); // the view still records the press
        } else if (evento->type() == QEvent::MouseButtonDblClick) {
            auto *raton = static_cast<QMouseEvent *>(evento);
            const QModelIndex celda = cuadros->indexAt(raton->position().toPoint());
            if (celda.isValid() && raton->button() == Qt::LeftButton) {
                // The double click is consumed, so the view does not also handle it.
                cuadrosDblClick(celda.row());
                return true;
            }
        } else if (evento->type() == QEvent::Wheel && cuadros->currentIndex().column() == kColSeleccionar
                   && cuadros->currentIndex().isValid()) {
            const int delta = static_cast<QWheelEvent *>(evento)->angleDelta().y();
            if (delta != 0)
                cuadrosRueda(delta < 0 ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFpanel::OrdenarColumna(int columna)
{
    // Sorts with the current direction and then flips it, so the first press sorts ascending, the
    // next descending, and so on, whichever column is pressed.
    m_modelo->Ordenar(columna, m_ascendente);
    m_ascendente = !m_ascendente;
}

int TFpanel::UnicaSeleccionada()
{
    // The indexes of marked rows; anything but exactly one shows a message and yields -1.
    const std::vector<int> seleccionadas = FilasSeleccionadas(m_modelo->Filas());
    if (seleccionadas.size() > 1) {
        MostrarMensaje(QStringLiteral("Debe seleccionar un único documento."), kMensajeInformacion);
        return -1;
    }
    if (seleccionadas.empty()) {
        MostrarMensaje(kNingunaSeleccionada, kMensajeInformacion);
        return -1;
    }
    return seleccionadas.front();
}

// Closing with accept() is how the panel ends after opening an editor or a document, while Bcerrar
// rejects.
void TFpanel::Cerrar() { accept(); }

void TFpanel::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The list starts with the focus and a current row, so the keyboard sees where it is.
    if (!cuadros->currentIndex().isValid() && m_modelo->rowCount() > 0)
        cuadros->setCurrentIndex(m_modelo->index(0, kColSeleccionar));
    // The focus reason makes the table take the keyboard as the dialog appears.
    cuadros->setFocus(Qt::ActiveWindowFocusReason);
    MarcarHitoArranque("panel");
}

bool TFpanel::AbrirFilaPendiente(const FilaPanel &fila)
{
    // An "ini" file is refused with a hint to import it; any answer other than "xml" ends quietly
    // here.
    const QString tipo = m_servicios.tipoDeFichero(fila.ruta);
    if (tipo == QStringLiteral("ini")) {
        MostrarMensaje(
            QStringLiteral("La solicitud '") + fila.nombre
                + QStringLiteral("' tiene el formato de una versión antigua. Impórtela con el botón Importar."),
            kMensajeInformacion);
        return false;
    }
    if (tipo != QStringLiteral("xml"))
        return false;
    QString error;
    if (!m_servicios.abrirEditor(fila.ruta, QString(), &error)) {
        MostrarMensaje(ConDetalle(MensajeNoSeAbre(), error), kMensajeError);
        return false;
    }
    // Counts the editors opened during this showing; ImportarSolicitudes compares this count to
    // decide whether to close.
    ++m_editoresAbiertos;
    return true;
}

void TFpanel::AbrirSeleccionada()
{
    const int i = UnicaSeleccionada();
    if (i < 0)
        return;
    // A copy of the row, taken out of the model's vector.
    const FilaPanel fila = m_modelo->Filas()[static_cast<size_t>(i)];
    // A sent application opens through the shell and closes the panel; a pending one closes the
    // panel only if its editor opened.
    if (fila.enviada) {
        m_servicios.abrirDocumento(fila.ruta);
        Cerrar();
        return;
    }
    if (AbrirFilaPendiente(fila))
        Cerrar();
}

void TFpanel::cuadrosDblClick(int fila)
{
    // Rows without a name do nothing on a double click.
    if (!m_modelo->TieneNombre(fila))
        return;
    const FilaPanel f = m_modelo->Filas()[static_cast<size_t>(fila)];
    if (f.enviada) {
        m_servicios.abrirDocumento(f.ruta); // the panel stays open
        return;
    }
    if (AbrirFilaPendiente(f))
        Cerrar();
}

void TFpanel::EliminarSeleccionadas()
{
    const std::vector<int> seleccionadas = FilasSeleccionadas(m_modelo->Filas());
    if (seleccionadas.empty()) {
        MostrarMensaje(kNingunaSeleccionada, kMensajeInformacion);
        return;
    }
    // An application another editor has open is not deleted: it would come back at its next save.
    QStringList abiertas;
    // Only pending rows are checked for an open editor; AbiertaPor yields who holds it, and each
    // one adds a line to the message.
    for (int i : seleccionadas) {
        const FilaPanel &fila = m_modelo->Filas()[static_cast<size_t>(i)];
        if (!fila.enviada)
            if (const auto titular = AbiertaPor(fila.ruta))
                abiertas << MensajeNoSeEliminaAbierta(fila.nombre, *titular);
    }
    // If any marked row is open, nothing at all is deleted; the list is reloaded first so the
    // shown open state is current.
    if (!abiertas.isEmpty()) {
        ListarSolicitudes();
        MostrarMensaje(abiertas.join(QLatin1Char('\n')) + QStringLiteral("\nNo se ha eliminado ninguna solicitud."),
                       kMensajeAdvertencia);
        return;
    }
    // Deletion needs an explicit Yes; any other answer leaves every file in place.
    if (MostrarMensaje(QStringLiteral("¿Esta seguro que quiere eliminar las solicitudes seleccionadas?"),
                       kMensajeConfirmacion)
        != kRespuestaSi)
        return;
    bool fallo = false;
    QStringList ocupadas; // opened by another editor while the user answered
    for (int i : seleccionadas) {
        // The very file the row lists; the copy kept in presentadas/ is not touched.
        const FilaPanel &fila = m_modelo->Filas()[static_cast<size_t>(i)];
        try {
            // A sent file is removed directly, a pending one through EliminarPendienteLibre; a
            // false return marks a failure, and an ErrorVelmoran adds its text to the busy list,
            // and either way the loop goes on with the next row.
            if (!(fila.enviada ? QFile::remove(fila.ruta) : EliminarPendienteLibre(fila.ruta)))
                fallo = true;
        } catch (const ErrorVelmoran &e) {
            ocupadas << e.mensaje();
        }
    }
    // The list is reloaded before the messages, so the user sees which rows remain while reading
    // them.
    ListarSolicitudes();
    if (!ocupadas.isEmpty())
        MostrarMensaje(ocupadas.join(QLatin1Char('\n')), kMensajeAdvertencia);
    if (fallo)
        MostrarMensaje(QStringLiteral("Alguna de las demandas no se han podido borrar. Compruebe que existe el "
                                      "fichero o tiene permisos de acceso."),
                       kMensajeAdvertencia);
}

void TFpanel::BvalidarClick()
{
    const int i = UnicaSeleccionada();
    if (i < 0)
        return;
    const FilaPanel fila = m_modelo->Filas()[static_cast<size_t>(i)];
    if (fila.enviada) {
        MostrarMensaje(QStringLiteral("Sólo se pueden validar las solicitudes pendientes."), kMensajeInformacion);
        return;
    }
    QString error;
    // Validation opens the application in an editor and runs its validation there, so an editor
    // that fails to open stops the command with the reason.
    ComandosEditor *editor = m_servicios.abrirEditor(fila.ruta, QString(), &error);
    if (!editor) {
        MostrarMensaje(ConDetalle(MensajeNoSeAbre(), error), kMensajeError);
        return;
    }
    ++m_editoresAbiertos;
    editor->TBValidarClick(); // the editor stays open with its report
    Cerrar();
}

void TFpanel::BbuscarClick()
{
    m_buscar->show();
    m_buscar->raise();
}

void TFpanel::BuscarSiguiente(const QString &texto, const OpcionesBusqueda &opciones)
{
    const QModelIndex actual = cuadros->currentIndex();
    // Row 0 of the grid is the header: with no current row the search starts below it.
    const int desde = actual.isValid() ? actual.row() : -1;
    const int encontrada = ::BuscarSiguiente(m_modelo->Filas(), desde, texto, opciones);
    if (encontrada >= 0)
        cuadros->setCurrentIndex(m_modelo->index(encontrada, actual.isValid() ? actual.column() : kColSolicitud));
}

bool TFpanel::ImportarUno(const QString &elegido, bool &seguir)
{
    // A successful import leaves an editor open, so it is counted like one opened from the list.
    if (!ImportarSolicitud(m_servicios, this, elegido, seguir))
        return false;
    ++m_editoresAbiertos;
    return true;
}

void TFpanel::ImportarSolicitudes()
{
    // An empty list means the open dialog was cancelled.
    const QStringList elegidos = m_servicios.elegirImportar(this);
    if (elegidos.isEmpty())
        return;
    // The count before the loop tells whether any import opened an editor.
    const int antes = m_editoresAbiertos;
    try {
        for (const QString &elegido : elegidos) {
            bool seguir = false;
            ImportarUno(elegido, seguir);
            // Each import sets seguir; false stops the loop, and an ErrorVelmoran also ends it,
            // after a message.
            if (!seguir)
                break; // the remaining files are left unprocessed
        }
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(ConDetalle(QStringLiteral("Ha ocurrido un error importando el documento."), e.mensaje()),
                       kMensajeError);
    }
    // If at least one editor opened, the panel closes so the user sees it; otherwise the list is
    // reloaded to show what the imports left on disk.
    if (m_editoresAbiertos > antes)
        Cerrar();
    else
        ListarSolicitudes();
}

bool TFpanel::ExportarUno(const FilaPanel &fila, const QString &carpeta)
{
    // The exported file keeps the application's name and its file's extension, for example ruta
    // ".../x.pol" and nombre "Obra" give carpeta/Obra.pol.
    const QString extension = QStringLiteral(".") + QFileInfo(fila.ruta).suffix();
    QString destino = QDir(carpeta).filePath(fila.nombre + extension);
    if (QFileInfo::exists(destino)) {
        // Exporting onto the very file the row lists would copy it over itself, so it is refused
        // with a message.
        if (MismoArchivo(fila.ruta, destino)) {
            MostrarMensaje(destino
                               + QStringLiteral(" es el propio archivo de la solicitud: no se exporta sobre sí mismo."),
                           kMensajeInformacion);
            return false;
        }
        if (MostrarMensaje(destino + QStringLiteral(" ya existe. ¿Desea sobreescribirlo?"), kMensajeConfirmacion)
            != kRespuestaSi) {
            // Declining the overwrite offers a save dialog in the same folder; cancelling it skips
            // this row.
            const QString elegido = m_servicios.elegirDestino(this, carpeta, fila.nombre + extension, extension);
            if (elegido.isEmpty())
                return false;
            const QFileInfo info(elegido);
            // The chosen name keeps the row's extension, for example "/d/Nuevo.pdf" for a ".pol"
            // row becomes "/d/Nuevo.pol".
            destino = QDir(info.path()).filePath(info.completeBaseName() + extension);
            // The save dialog asked about the name it showed; a file under the corrected
            // extension is never replaced without asking too.
            if (QFileInfo(destino) != info && QFileInfo::exists(destino)
                && MostrarMensaje(destino + QStringLiteral(" ya existe. ¿Desea sobreescribirlo?"), kMensajeConfirmacion)
                    != kRespuestaSi)
                return false;
        }
    }
    // The copy happens only after every question above has been answered in its favour; a failure
    // here leaves as an exception to the caller.
    CopiarSolicitud(fila.ruta, destino);
    return true;
}

void TFpanel::ExportarSeleccionadas()
{
    const std::vector<int> seleccionadas = FilasSeleccionadas(m_modelo->Filas());
    if (seleccionadas.empty()) {
        MostrarMensaje(kNingunaSeleccionada, kMensajeInformacion);
        return;
    }
    const QString carpeta = m_servicios.elegirCarpeta(this);
    if (carpeta.isEmpty())
        return;
    try {
        // Rows are exported in index order; a false return skips that row only, while an exception
        // stops the loop and leaves the remaining rows unexported.
        for (int i : seleccionadas)
            ExportarUno(m_modelo->Filas()[static_cast<size_t>(i)], carpeta);
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(ConDetalle(QStringLiteral("Ha ocurrido un error exportando los documentos."), e.mensaje()),
                       kMensajeError);
    }
}

void TFpanel::BnuevaClick()
{
    // The list is reloaded only when the new-application dialog was accepted.
    if (m_servicios.nuevaSolicitud(this))
        ListarSolicitudes();
}

void TFpanel::MostrarAyuda()
{
    // A panel built without a help service does nothing on this command.
    if (m_servicios.ayuda)
        m_servicios.ayuda();
}

// Each lambda that captures the main window by reference depends on it, so the services must not
// outlive it; AbrirPanelControl keeps the panel within the window's lifetime.
ServiciosPanel ServiciosPanelPara(TFmenu &menu)
{
    ServiciosPanel s;
    s.abrirEditor = [&menu](const QString &ruta, const QString &tipo, QString *error) {
        return AbrirEnEditor(menu, ruta, tipo, error);
    };
    s.importarIni = [&menu](const QString &destino, const QString &origen, QString *error) {
        return ImportarEnEditor(menu, destino, origen, error);
    };
    s.tipoDeFichero = TipoFicheroPanel;
    // Opening a sent document goes through the desktop's URL handler, with AbrirDocumentoAvisando
    // in between.
    s.abrirDocumento = [](const QString &ruta) { return AbrirDocumentoAvisando(ruta, QDesktopServices::openUrl); };
    s.elegirImportar = [](QWidget *padre) {
        return QFileDialog::getOpenFileNames(padre, QStringLiteral("Importar"), CarpetaPrograma(),
                                             QStringLiteral("Archivos velmoran (*.pol)"));
    };
    s.elegirCarpeta = [](QWidget *padre) { return ElegirCarpetaExportar(padre); };
    s.elegirDestino = [](QWidget *padre, const QString &carpeta, const QString &archivo, const QString &extension) {
        // The filter follows the extension without regard to case, so ".POL" gets the applications
        // filter and any other extension the PDF one.
        const QString filtro = extension.compare(QStringLiteral(".pol"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("Solicitudes velmoran(obras) (*.pol)")
            : QStringLiteral("PDF velmoran(obras) (*.pdf)");
        return QFileDialog::getSaveFileName(padre, QStringLiteral("Exportar"), QDir(carpeta).filePath(archivo), filtro);
    };
    s.pedirNombre = [](QWidget *padre, const QString &propuesta) { return PedirNombreSolicitud(padre, propuesta); };
    s.nuevaSolicitud = [](QWidget *padre) {
        TFNuevaSolicitud dialogo(padre);
        return dialogo.exec() == QDialog::Accepted;
    };
    // Help goes through the main window's own help command.
    s.ayuda = [&menu] { menu.BayudaClick(); };
    return s;
}

void AbrirPanelControl(TFmenu &menu)
{
    {
        // The inner block destroys the panel before the current folder is reset.
        TFpanel panel(ServiciosPanelPara(menu), &menu);
        panel.exec();
    }
    // Whatever folder the panel's dialogs left as current, the process returns to the program's
    // folder.
    QDir::setCurrent(CarpetaPrograma());
}
