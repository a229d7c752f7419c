/*
 * Shows the program's modal message box with Spanish captions, or hands the message to a responder
 * held in a function-local static. MostrarMensaje checks the kind, prefers the responder, and
 * otherwise builds the box from a table indexed by kind. RespondedorMensajesTemporal moves the
 * responder out and back.
 */
#include "Mensajes.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

namespace {
RespondedorMensajes &Respondedor()
{
    static RespondedorMensajes respondedor;
    return respondedor;
}
}

int MostrarMensaje(const QString &texto, int tipo)
{
    // An out-of-range kind indexes no table: nothing is shown, even by a responder, and -1 is
    // answered.
    if (tipo < kMensajeInformacion || tipo > kMensajeAdvertencia)
        return -1;
    if (Respondedor())
        return Respondedor()(texto, tipo);

    struct Forma {
        const char *titulo;
        QMessageBox::Icon icono;
    };
    // Indexed by the TipoMensaje value, so its order must follow the enum.
    static const Forma formas[] = {
        {"Información", QMessageBox::Information},
        {"Confirmación", QMessageBox::Question},
        {"Error", QMessageBox::Critical},
        {"Advertencia", QMessageBox::Warning},
    };
    const Forma &forma = formas[tipo];
    QMessageBox caja(forma.icono, QString::fromUtf8(forma.titulo), texto, QMessageBox::NoButton,
                     QApplication::activeWindow());
    if (tipo == kMensajeConfirmacion) {
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        caja.setDefaultButton(QMessageBox::No);
        caja.setEscapeButton(QMessageBox::No);
        // Captions are replaced so the buttons read in Spanish; No is both default and escape, so
        // Enter or Esc answers No.
        caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
        caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
        return caja.exec() == QMessageBox::Yes ? kRespuestaSi : kRespuestaNo;
    }
    caja.setStandardButtons(QMessageBox::Ok);
    caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    caja.exec();
    return kRespuestaAceptar;
}

RespondedorMensajesTemporal::RespondedorMensajesTemporal(RespondedorMensajes respondedor)
    : m_anterior(std::move(Respondedor()))
{
    Respondedor() = std::move(respondedor);
}

RespondedorMensajesTemporal::~RespondedorMensajesTemporal()
{
    Respondedor() = std::move(m_anterior);
}
