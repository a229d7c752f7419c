/*
 * Builds the configuration panel: one column of four buttons, three of which start a task while
 * the last closes the panel as rejected. The Internet and paths buttons each build their dialog on
 * the stack with the panel's configuration path, give it the button's own text as caption and run
 * it modally, so the dialog is gone when the click returns. The check button calls the injected
 * comprobar function, if one is set, and keeps the panel disabled around the call.
 */
#include "TFConfigurar.h"

#include "TFConfInternet.h"
#include "TFConfRutas.h"
#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"

#include <QPushButton>
#include <QVBoxLayout>

TFConfigurar::TFConfigurar(Servicios servicios, QWidget *parent) : QDialog(parent), m_servicios(std::move(servicios))
{
    setObjectName(QStringLiteral("TFConfigurar"));
    setWindowTitle(QStringLiteral("Panel de configuración"));
    auto boton = [this](const char *nombre, const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        // With auto-default off, Enter does not press whichever button has focus.
        b->setAutoDefault(false);
        b->setMinimumWidth(240);
        return b;
    };
    Bcomprovar = boton("Bcomprovar", "Comprobar configuración");
    BConfInt = boton("BConfInt", "Configurar Internet");
    BConfImp = boton("BConfImp", "Configurar Impresión");
    BCancelar = boton("BCancelar", "Salir");
    auto *columna = new QVBoxLayout(this);
    for (QPushButton *b : {Bcomprovar, BConfInt, BConfImp, BCancelar})
        columna->addWidget(b);

    connect(Bcomprovar, &QPushButton::clicked, this, Protegido([this] { BcomprovarClick(); }));
    connect(BConfInt, &QPushButton::clicked, this, Protegido([this] { BConfIntClick(); }));
    connect(BConfImp, &QPushButton::clicked, this, Protegido([this] { BConfImpClick(); }));
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
}

void TFConfigurar::BConfIntClick()
{
    // No proxy function is passed, so the dialog uses its default, ProxySistema.
    TFConfInternet dialogo(m_servicios.rutaConf, this);
    dialogo.setWindowTitle(BConfInt->text());
    dialogo.exec();
}

void TFConfigurar::BConfImpClick()
{
    TFConfRutas dialogo(m_servicios.rutaConf, m_servicios.entorno, this);
    dialogo.setWindowTitle(BConfImp->text());
    dialogo.exec();
}

void TFConfigurar::BcomprovarClick()
{
    // An empty comprobar does nothing: the panel stays enabled and no message appears.
    if (!m_servicios.comprobar)
        return;
    // Disabled while the checker runs (the event loop goes on), enabled again on every path.
    setEnabled(false);
    try {
        m_servicios.comprobar();
    } catch (const ErrorVelmoran &e) {
        // The panel is enabled again before the error box is shown. The message is prefixed with
        // "Error: ".
        setEnabled(true);
        MostrarMensaje(QStringLiteral("Error: ") + e.mensaje(), kMensajeError);
        return;
    }
    setEnabled(true);
}
