#include "CajaMensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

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

// Widens the box so that its caption fits in the frame's title bar beside the frame's buttons,
// and its longest text line fits unbroken up to a sensible limit. A QMessageBox sizes itself to
// its text only, which leaves short questions with a cut caption.
void AjustarAnchura(QMessageBox &caja)
{
    const QFontMetrics titulo(QApplication::font("QMdiSubWindowTitleBar"));
    const int botonesMarco = 4 * caja.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &caja);
    int anchura = titulo.horizontalAdvance(caja.windowTitle()) + botonesMarco;
    const QFontMetrics texto(caja.font());
    for (const QString &linea : caja.text().split(QLatin1Char('\n')))
        anchura = std::max(anchura, std::min(texto.horizontalAdvance(linea) + 120, 640));
    anchura = std::max(anchura, 320);
    if (auto *rejilla = qobject_cast<QGridLayout *>(caja.layout()))
        rejilla->addItem(new QSpacerItem(anchura, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), rejilla->rowCount(),
                         0, 1, rejilla->columnCount());
}
} // namespace

int CajaMensaje(const QString &texto, int tipo)
{
    if (tipo < kMensajeInformacion || tipo > kMensajeConfirmacionSi)
        return -1;

    struct Forma {
        const char *titulo;
        QMessageBox::Icon icono;
    };
    static const Forma formas[] = {
        {"Información", QMessageBox::Information}, {"Confirmación", QMessageBox::Question},
        {"Error", QMessageBox::Critical},          {"Advertencia", QMessageBox::Warning},
        {"Confirmación", QMessageBox::Question},
    };
    const Forma &forma = formas[tipo];
    // Messages break their lines with CR, CR LF or LF alike; the box shows each as a line break.
    QString lineas = texto;
    lineas.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox caja(forma.icono, QString::fromUtf8(forma.titulo), lineas, QMessageBox::NoButton, Dueno());
    caja.setTextFormat(Qt::PlainText); // texts may come from outside (a server, a file): never markup
    if (EsPregunta(tipo)) {
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        caja.setDefaultButton(tipo == kMensajeConfirmacionSi ? QMessageBox::Yes : QMessageBox::No);
        caja.setEscapeButton(QMessageBox::No);
        caja.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
        caja.button(QMessageBox::No)->setText(QStringLiteral("No"));
        AjustarAnchura(caja);
        return caja.exec() == QMessageBox::Yes ? kRespuestaSi : kRespuestaNo;
    }
    caja.setStandardButtons(QMessageBox::Ok);
    caja.setDefaultButton(QMessageBox::Ok);
    caja.setEscapeButton(QMessageBox::Ok);
    caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    AjustarAnchura(caja);
    caja.exec();
    return kRespuestaAceptar;
}

void InstalarCajasMensaje() { EstablecerPresentadorMensajes(CajaMensaje); }
