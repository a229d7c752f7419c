/*
 * Runs a modal dialog that asks for an application name, then writes an empty pending application
 * under it. The Aceptar button goes through BaceptarClick, which checks the name, asks before
 * replacing an existing file, writes, and only then accepts. PedirNombreSolicitud fills in the
 * proposed name and returns the text only when the dialog was accepted.
 */
#include "TFPedirNombre.h"

#include "NombreSolicitud.h"
#include "common/Error.h"
#include "common/Mensajes.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFPedirNombre::TFPedirNombre(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nombre de Solicitud"));
    setObjectName(QStringLiteral("TFPedirNombre"));
    Enombre_archivo = new QLineEdit(this);
    Enombre_archivo->setObjectName(QStringLiteral("Enombre_archivo"));
    Baceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Baceptar->setObjectName(QStringLiteral("Baceptar"));
    Baceptar->setDefault(true);
    Bcancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Bcancelar->setObjectName(QStringLiteral("Bcancelar"));

    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Nombre:"), this));
    fila->addWidget(Enombre_archivo);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Baceptar);
    botones->addWidget(Bcancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(fila);
    principal->addLayout(botones);
    // Keeps the layout's height but makes the dialog at least 320 px wide, and stops the user
    // resizing it.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    // Aceptar does not call accept() directly, so the dialog closes only once the file has been
    // written.
    connect(Baceptar, &QPushButton::clicked, this, [this] { BaceptarClick(); });
    connect(Bcancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFPedirNombre::Nombre() const { return Enombre_archivo->text(); }

bool TFPedirNombre::BaceptarClick()
{
    const QString nombre = Nombre();
    const QString motivo = MotivoNombreNoValido(nombre);
    if (!motivo.isEmpty()) {
        MostrarMensaje(motivo, kMensajeInformacion);
        Enombre_archivo->setFocus();
        return false;
    }
    try {
        const QString ruta = RutaPendiente(nombre);
        // It asks only when a file of that name already exists; any answer other than yes writes
        // nothing and returns focus to the name field.
        if (QFileInfo::exists(ruta)
            && MostrarMensaje(QStringLiteral("Ya existe una solicitud con el nombre '") + nombre
                                  + QStringLiteral("'. ¿Desea sobreescribirla?"),
                              kMensajeConfirmacion)
                != kRespuestaSi) {
            Enombre_archivo->setFocus();
            return false;
        }
        EscribirSolicitudPendiente(nombre, TextoSolicitudVacia());
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(e.mensaje(), kMensajeError);
        return false;
    }
    accept();
    return true;
}

QString PedirNombreSolicitud(QWidget *parent, const QString &propuesta)
{
    TFPedirNombre dialogo(parent);
    dialogo.Enombre_archivo->setText(propuesta);
    // Cancelling returns an empty QString, which callers read as "no name".
    return dialogo.exec() == QDialog::Accepted ? dialogo.Nombre() : QString();
}
