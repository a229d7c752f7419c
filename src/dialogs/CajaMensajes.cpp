#include "CajaMensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// The active window, or else the visible main window of the application.
QWidget *Dueno()
{
    if (QWidget *activa = QApplication::activeWindow())
        return activa;
    for (QWidget *ventana : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(ventana) && ventana->isVisible())
            return ventana;
    return nullptr;
}
} // namespace

int CajaMensaje(const QString &texto, int tipo)
{
    if (tipo < kMensajeInformacion || tipo > kMensajeAdvertencia)
        return -1;

    struct Forma {
        const char *titulo;
        QMessageBox::Icon icono;
    };
    static const Forma formas[] = {
        {"Información", QMessageBox::Information},
        {"Confirmación", QMessageBox::Question},
        {"Error", QMessageBox::Critical},
        {"Advertencia", QMessageBox::Warning},
    };
    const Forma &forma = formas[tipo];
    QMessageBox caja(forma.icono, QString::fromUtf8(forma.titulo), texto, QMessageBox::NoButton, Dueno());
    if (tipo == kMensajeConfirmacion) {
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        caja.setDefaultButton(QMessageBox::No);
        caja.setEscapeButton(QMessageBox::No);
        caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
        caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
        return caja.exec() == QMessageBox::Yes ? kRespuestaSi : kRespuestaNo;
    }
    caja.setStandardButtons(QMessageBox::Ok);
    caja.setDefaultButton(QMessageBox::Ok);
    caja.setEscapeButton(QMessageBox::Ok);
    caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    caja.exec();
    return kRespuestaAceptar;
}

void InstalarCajasMensaje() { EstablecerPresentadorMensajes(CajaMensaje); }
