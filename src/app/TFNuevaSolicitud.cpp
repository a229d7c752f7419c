/*
 * A dialog that creates a pending application, either blank of a chosen kind or as a copy of one
 * already presented, and NuevaSolicitudConDialogo, which runs it modally and opens the result.
 * BaceptarClick checks the name, then CrearEnBlanco or CopiarPresentada writes into the pending
 * folder; the dialog is accepted only when that step succeeds, and an ErrorVelmoran from it is
 * shown while the dialog stays open. The file chooser and the naming dialog go through the
 * elegirArchivo and pedirNombre members, which the constructor sets to the real dialogs. m_origen
 * and m_origenElegido carry the chosen source from BbuscarClick to CopiarPresentada.
 */
#include "TFNuevaSolicitud.h"

#include "NombreSolicitud.h"
#include "PanelArchivo.h"
#include "TFPedirNombre.h"
#include "TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "editor/ComandosEditor.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both the blank and the copy paths ask this same question.
QString PreguntaSobreescribir(const QString &nombre)
{
    return QStringLiteral("Ya existe una solicitud con el nombre '") + nombre
        + QStringLiteral("'. ¿Desea sobreescribirla?");
}

} // namespace

TFNuevaSolicitud::TFNuevaSolicitud(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nueva Solicitud"));
    setObjectName(QStringLiteral("TFNuevaSolicitud"));

    auto *grupoTipo = new QGroupBox(QStringLiteral("Tipo de Solicitud"), this);
    Rblanco = new QRadioButton(QStringLiteral("En blanco"), grupoTipo);
    Rblanco->setObjectName(QStringLiteral("Rblanco"));
    Rpresentada = new QRadioButton(QStringLiteral("A partir de una Solicitud ya presentada"), grupoTipo);
    Rpresentada->setObjectName(QStringLiteral("Rpresentada"));
    Bbuscar = new QToolButton(grupoTipo);
    Bbuscar->setObjectName(QStringLiteral("Bbuscar"));
    Bbuscar->setToolTip(QStringLiteral("Seleccionar solicitud"));
    Bbuscar->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The search button stays disabled until "A partir de una Solicitud ya presentada" is chosen.
    Bbuscar->setEnabled(false);
    // The group keeps the blank and copy choices mutually exclusive, unlike the two contract kinds
    // below.
    auto *grupoInicio = new QButtonGroup(this);
    grupoInicio->addButton(Rblanco);
    grupoInicio->addButton(Rpresentada);
    Rblanco->setChecked(true);
    auto *capaTipo = new QVBoxLayout(grupoTipo);
    capaTipo->addWidget(Rblanco);
    auto *filaPresentada = new QHBoxLayout;
    filaPresentada->addWidget(Rpresentada);
    filaPresentada->addWidget(Bbuscar);
    filaPresentada->addStretch();
    capaTipo->addLayout(filaPresentada);

    auto *grupoContrato = new QGroupBox(QStringLiteral("Tipo de Contrato"), this);
    Robras = new QRadioButton(QStringLiteral("Obras"), grupoContrato);
    Robras->setObjectName(QStringLiteral("Robras"));
    Rservicios = new QRadioButton(QStringLiteral("Servicios"), grupoContrato);
    Rservicios->setObjectName(QStringLiteral("Rservicios"));
    // Obras is the default kind of a blank application.
    Robras->setChecked(true);
    // Both kinds may be unchosen while a copy is made, so they are not auto-exclusive.
    Robras->setAutoExclusive(false);
    Rservicios->setAutoExclusive(false);
    auto *capaContrato = new QHBoxLayout(grupoContrato);
    capaContrato->addWidget(Robras);
    capaContrato->addWidget(Rservicios);

    Enombre_archivo = new QLineEdit(this);
    Enombre_archivo->setObjectName(QStringLiteral("Enombre_archivo"));
    auto *filaNombre = new QHBoxLayout;
    filaNombre->addWidget(new QLabel(QStringLiteral("Nombre:"), this));
    filaNombre->addWidget(Enombre_archivo);

    Baceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Baceptar->setObjectName(QStringLiteral("Baceptar"));
    Baceptar->setDefault(true);
    Bcancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Bcancelar->setObjectName(QStringLiteral("Bcancelar"));
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Baceptar);
    botones->addWidget(Bcancelar);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(grupoTipo);
    principal->addWidget(grupoContrato);
    principal->addLayout(filaNombre);
    principal->addLayout(botones);
    // At least 380 pixels wide, with the height taken from the layout's hint, and fixed from then
    // on.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    // The default chooser has no title and opens in the given folder with the given filter; a
    // cancel answers an empty path.
    elegirArchivo = [](QWidget *padre, const QString &carpeta, const QString &filtro) {
        return QFileDialog::getOpenFileName(padre, QString(), carpeta, filtro);
    };
    pedirNombre = [](QWidget *padre, const QString &propuesta) { return PedirNombreSolicitud(padre, propuesta); };

    connect(Rblanco, &QRadioButton::clicked, this, &TFNuevaSolicitud::RblancoClick);
    connect(Rpresentada, &QRadioButton::clicked, this, &TFNuevaSolicitud::RpresentadaClick);
    // With auto-exclusion off, these handlers keep the pair exclusive on a click: the clicked
    // button is set and the other cleared. Clicking an already checked button therefore leaves it
    // checked.
    connect(Robras, &QRadioButton::clicked, this, [this] {
        Robras->setChecked(true);
        Rservicios->setChecked(false);
    });
    connect(Rservicios, &QRadioButton::clicked, this, [this] {
        Rservicios->setChecked(true);
        Robras->setChecked(false);
    });
    connect(Bbuscar, &QToolButton::clicked, this, &TFNuevaSolicitud::BbuscarClick);
    connect(Baceptar, &QPushButton::clicked, this, [this] { BaceptarClick(); });
    connect(Bcancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFNuevaSolicitud::showEvent(QShowEvent *evento)
{
    // Each showing forgets whether a source was chosen, but the path in m_origen, the name and the
    // radio buttons stay as they were left.
    m_origenElegido = false;
    QDialog::showEvent(evento);
    Enombre_archivo->setFocus(); // the name is what the user types first
}

QString TFNuevaSolicitud::Nombre() const { return Enombre_archivo->text(); }

// Any state other than Obras checked gives 'S', including neither kind checked.
QString TFNuevaSolicitud::Tipo() const { return Robras->isChecked() ? QStringLiteral("O") : QStringLiteral("S"); }

void TFNuevaSolicitud::RblancoClick()
{
    Rblanco->setChecked(true);
    // Going back to blank clears the name the search may have filled and enables the kinds again;
    // if the copy path left both unchecked, Obras is checked again.
    Enombre_archivo->clear();
    Bbuscar->setEnabled(false);
    m_origenElegido = false;
    m_origen.clear();
    Robras->setEnabled(true);
    Rservicios->setEnabled(true);
    if (!Robras->isChecked() && !Rservicios->isChecked())
        Robras->setChecked(true);
}

void TFNuevaSolicitud::RpresentadaClick()
{
    Rpresentada->setChecked(true);
    Bbuscar->setEnabled(true);
    Robras->setEnabled(false);
    Rservicios->setEnabled(false);
    // Both kinds stay unchecked until a source is read; BbuscarClick then shows the source's kind.
    Robras->setChecked(false);
    Rservicios->setChecked(false);
}

void TFNuevaSolicitud::BbuscarClick()
{
    const QString elegido = elegirArchivo(this, CarpetaPrograma() + QStringLiteral("presentadas"),
                                          QStringLiteral("Archivos velmoran (obras) (*.pol)"));
    // A cancelled choice (an empty path) or a path that is not a regular file forgets any earlier
    // choice and leaves both kinds unchecked.
    if (elegido.isEmpty() || !QFileInfo(elegido).isFile()) {
        Enombre_archivo->clear();
        m_origenElegido = false;
        m_origen.clear();
        Robras->setChecked(false);
        Rservicios->setChecked(false);
        return;
    }
    // The proposed name is the file's base name: 'obra.pol' gives 'obra', and 'a.b.pol' gives
    // 'a.b'.
    Enombre_archivo->setText(QFileInfo(elegido).completeBaseName());
    m_origen = elegido;
    m_origenElegido = true;
    // The copy keeps the kind of the application it comes from: that kind is shown (still
    // disabled). A file that cannot be read shows none; the copy itself then reports why.
    QString tipo;
    try {
        tipo = LeerFicheroSolicitud(elegido).Get_soli().Get_codtipo();
    } catch (const ErrorVelmoran &) {
        tipo.clear();
    }
    // A kind of 'O' checks Obras, any other non-empty kind checks Servicios, and an empty one,
    // including one from a failed read, checks neither.
    Robras->setChecked(tipo == QLatin1String("O"));
    Rservicios->setChecked(!tipo.isEmpty() && tipo != QLatin1String("O"));
}

bool TFNuevaSolicitud::BaceptarClick()
{
    const QString nombre = Nombre();
    // An invalid name is refused before anything is written, with focus sent back to the name
    // field.
    const QString motivo = MotivoNombreNoValido(nombre);
    if (!motivo.isEmpty()) {
        MostrarMensaje(motivo, kMensajeInformacion);
        Enombre_archivo->setFocus();
        return false;
    }
    bool hecho = false;
    try {
        // The radio button checked at the moment of Aceptar decides which path runs.
        hecho = Rpresentada->isChecked() ? CopiarPresentada(nombre) : CrearEnBlanco(nombre);
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(e.mensaje(), kMensajeError);
        return false;
    }
    // accept() runs only on success, so a refused overwrite or a missing source keeps the dialog
    // open for another try.
    if (hecho)
        accept();
    return hecho;
}

bool TFNuevaSolicitud::CrearEnBlanco(const QString &nombre)
{
    // The question is asked only when the file exists; any answer but Yes keeps the dialog open
    // with the focus on the name.
    if (QFileInfo::exists(RutaPendiente(nombre))
        && MostrarMensaje(PreguntaSobreescribir(nombre), kMensajeConfirmacion) != kRespuestaSi) {
        Enombre_archivo->setFocus();
        return false;
    }
    // The kind written is the one Tipo reads from the radio buttons at this moment.
    EscribirSolicitudPendiente(nombre, TextoSolicitudEnBlanco(Tipo()));
    return true;
}

bool TFNuevaSolicitud::CopiarPresentada(const QString &nombre)
{
    // The flag, not m_origen, decides, so a path kept from an earlier showing is not used until it
    // is chosen again.
    if (!m_origenElegido) {
        MostrarMensaje(QStringLiteral("Debe seleccionar una solicitud."), kMensajeInformacion);
        return false;
    }
    const QString destino = RutaPendiente(nombre);
    // With no clash, the source is copied without asking.
    if (!QFileInfo::exists(destino)) {
        CopiarSolicitud(m_origen, destino);
        return true;
    }
    if (MostrarMensaje(PreguntaSobreescribir(nombre), kMensajeConfirmacion) == kRespuestaSi) {
        CopiarSolicitud(m_origen, destino);
        return true;
    }
    // Another name: the naming dialog writes an empty application under it, the copy goes over it.
    const QString otro = pedirNombre(this, nombre);
    if (otro.isEmpty())
        return true; // nothing copied: the application of the first name, unchanged, is the one opened
    // The copy goes to the new name's path, over what the naming dialog left there.
    CopiarSolicitud(m_origen, RutaPendiente(otro));
    // The name field is updated because NuevaSolicitudConDialogo opens the application named by
    // Nombre() once the dialog is accepted.
    Enombre_archivo->setText(otro);
    return true;
}

void NuevaSolicitudConDialogo(TFmenu &menu)
{
    TFNuevaSolicitud dialogo(&menu);
    // Modal: nothing is opened unless the dialog was accepted.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    const QString nombre = dialogo.Nombre();
    // For a copy this is the kind shown from the source, or 'S' when none was shown.
    const QString tipo = dialogo.Tipo();
    QString error;
    ComandosEditor *editor = AbrirEnEditor(menu, RutaPendiente(nombre), tipo, &error);
    if (!editor) {
        // The error is added on a new line only when there is one.
        MostrarMensaje(MensajeNoSeAbre() + (error.isEmpty() ? QString() : QStringLiteral("\n") + error), kMensajeError);
        return;
    }
    // The name is added to the title only when the editor object is also a QWidget: a title
    // 'Editor' with the name 'obra' becomes 'Editor - obra'.
    if (auto *ventana = dynamic_cast<QWidget *>(editor))
        ventana->setWindowTitle(ventana->windowTitle() + QStringLiteral(" - ") + nombre);
}
