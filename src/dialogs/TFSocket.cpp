/*
 * Runs one exchange with the submission service inside a modal dialog and keeps its counters
 * current. showEvent schedules Ejecutar once. Ejecutar creates a ThttpRTC, attaches an
 * OyenteDialogo to it and calls EjecutarConexion; during that call the dialog still handles
 * Cancelar, close and Escape. m_cliente is set only while that call runs, and those three handlers
 * test it to choose between cancelling and closing. After the exchange, the pausaCierre timer ends
 * the dialog, as accepted only when the connection holds an answer.
 */
#include "dialogs/TFSocket.h"

#include "net/IhttpGrafico.h"
#include "net/ThttpRTC.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

// Forwards the client's progress to the dialog while it exists.
class OyenteDialogo : public IhttpGrafico {
public:
    explicit OyenteDialogo(TFSocket *dialogo) : m_dialogo(dialogo) { }
    // Only the received count is passed on; the other two arguments are ignored.
    void recibirDatos(qint32 recibidos, qint32, bool) override
    {
        if (m_dialogo)
            m_dialogo->recibirDatos(recibidos);
    }
    void enviarDatos(qint32 cuenta) override
    {
        if (m_dialogo)
            m_dialogo->enviarDatos(cuenta);
    }

private:
    // QPointer becomes null once the dialog is destroyed, so progress that arrives after that is
    // dropped instead of reaching a deleted widget.
    QPointer<TFSocket> m_dialogo;
};

// The value labels start at "0" and get a minimum width to leave room for the numbers.
QLabel *Valor(QWidget *padre)
{
    auto *l = new QLabel(QStringLiteral("0"), padre);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

TFSocket::TFSocket(TfConexion &conexion, QWidget *parent) : QDialog(parent), m_conexion(conexion)
{
    setWindowTitle(QStringLiteral("Conexión"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *titulo = new QLabel(QStringLiteral("Datos de la conexión"), this);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);

    auto *grupo = new QGroupBox(QStringLiteral(" Datos de la conexión "), this);
    auto *rejilla = new QGridLayout(grupo);
    Ltiempo = Valor(grupo);
    Lenviados = Valor(grupo);
    Lrecibidos = Valor(grupo);
    rejilla->addWidget(new QLabel(QStringLiteral("Tiempo transcurrido (m:ss):"), grupo), 0, 0);
    rejilla->addWidget(Ltiempo, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Bytes enviados:"), grupo), 1, 0);
    rejilla->addWidget(Lenviados, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Bytes recibidos:"), grupo), 2, 0);
    rejilla->addWidget(Lrecibidos, 2, 1);
    Lmensaje = new QLabel(grupo);
    // Plain text: the connection's error text is shown literally, never read as rich text.
    Lmensaje->setTextFormat(Qt::PlainText);
    Lmensaje->setWordWrap(true);
    Lmensaje->setMinimumWidth(320);
    rejilla->addWidget(Lmensaje, 3, 0, 1, 2);

    BAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BAceptar->setAutoDefault(false);
    BCancelar->setAutoDefault(false);
    // Conectar starts disabled, and only Ejecutar enables it, after a failed exchange.
    BAceptar->setEnabled(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BAceptar);
    botones->addWidget(BCancelar);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(titulo);
    todo->addWidget(grupo);
    todo->addLayout(botones);
    // SetFixedSize gives the dialog its layout's size hint and keeps the user from resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize); // fixed single border

    cronometro = new QTimer(this);
    cronometro->setInterval(1000);
    pausaCierre = new QTimer(this);
    pausaCierre->setSingleShot(true);
    // 250 ms is the pause before closing after an exchange. BCancelarClick sets 750 ms on this
    // same timer.
    pausaCierre->setInterval(250);
    connect(cronometro, &QTimer::timeout, this, &TFSocket::MostrarTiempo);
    connect(pausaCierre, &QTimer::timeout, this, &TFSocket::TerminarPausa);
    connect(BAceptar, &QPushButton::clicked, this, &TFSocket::BAceptarClick);
    connect(BCancelar, &QPushButton::clicked, this, &TFSocket::BCancelarClick);
}

TFSocket::~TFSocket() = default;

void TFSocket::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Centres the dialog on its screen's available area every time it is shown.
    if (QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    // m_empezado makes the automatic start happen only on the first show. The zero-delay timer
    // runs Ejecutar from the event loop instead of inside showEvent.
    if (!m_empezado) {
        m_empezado = true;
        // Once the dialog's own loop runs.
        QTimer::singleShot(0, this, [this] { Ejecutar(); });
    }
}

void TFSocket::Ejecutar()
{
    if (m_cliente)
        return; // an exchange already runs
    // A pending close from an earlier exchange is stopped, so it cannot end this one.
    pausaCierre->stop();
    cronometro->start();
    BAceptar->setEnabled(false);
    Lmensaje->setText(QStringLiteral("Intentando conectar, espere..."));
    Ltiempo->setText(QStringLiteral("0"));
    Lenviados->setText(QStringLiteral("0"));
    Lrecibidos->setText(QStringLiteral("0"));
    // MostrarTiempo measures from this restart.
    m_inicio.start();
    m_cancelando = false;

    m_cliente = std::make_unique<ThttpRTC>();
    m_cliente->AsignarOyente(std::make_shared<OyenteDialogo>(this));
    // If the dialog is destroyed during the call, vivo becomes null and no member is touched
    // afterwards.
    QPointer<TFSocket> vivo(this);
    EjecutarConexion(m_conexion, *m_cliente);
    if (!vivo)
        return;
    // Read before the reset: a final stage of Etapa::Espera counts as the whole request having
    // been sent.
    const bool enviadaEntera = m_cliente->EtapaFinal() == ThttpRTC::Etapa::Espera;
    m_cliente.reset();

    cronometro->stop();
    // Example: a failure before Espera that was neither cancelled nor closing enables Conectar. A
    // failure at Espera, or after a cancel, leaves it disabled.
    if (!m_conexion.RespuestaServidor) {
        Lmensaje->setText(m_conexion.TextoError);
        // A retry may not repeat a request the service may already hold.
        BAceptar->setEnabled(!enviadaEntera && !m_cancelando && !m_cerrarAlTerminar);
    }
    // Set by a close or by the end of a cancel pause: the dialog ends rejected at once, without
    // the pause.
    if (m_cerrarAlTerminar) {
        done(QDialog::Rejected);
        return;
    }
    // The interval is reset because BCancelarClick may have left it at 750 ms.
    pausaCierre->setInterval(250);
    pausaCierre->start();
}

void TFSocket::BAceptarClick() { Ejecutar(); }

void TFSocket::BCancelarClick()
{
    Lmensaje->setText(QStringLiteral("Cancelando ... "));
    cronometro->stop();
    BAceptar->setEnabled(false);
    // With no exchange running, Cancelar closes the dialog rejected at once.
    if (!m_cliente) {
        done(QDialog::Rejected);
        return;
    }
    // m_cancelando keeps Conectar disabled after the cancelled exchange returns.
    m_cancelando = true;
    m_cliente->Cancelar(); // Post returns; Ejecutar then closes the dialog after its pause
    // If the exchange has not returned within 750 ms, TerminarPausa cancels again and marks the
    // dialog to close once the exchange returns.
    pausaCierre->setInterval(750);
    pausaCierre->start();
}

void TFSocket::enviarDatos(qint32 cuenta)
{
    Lenviados->setText(QString::number(cuenta));
    Lmensaje->setText(QStringLiteral("Conectado con el servido."));
}

void TFSocket::recibirDatos(qint32 recibidos)
{
    Lrecibidos->setText(QString::number(recibidos));
    // Received data stops the clock, so the time shown runs up to the answer.
    cronometro->stop();
    Lmensaje->setText(QStringLiteral("Conexión finalizada."));
}

void TFSocket::MostrarTiempo()
{
    // Example: 125000 ms elapsed gives 125 s, shown as 2:05, with the seconds padded to two
    // digits.
    const qint64 segundos = m_inicio.elapsed() / 1000;
    Ltiempo->setText(QStringLiteral("%1:%2").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0')));
}

void TFSocket::TerminarPausa()
{
    if (m_cliente) {
        // The cancel's pause ended while the exchange still runs: close as soon as it returns.
        m_cerrarAlTerminar = true;
        m_cliente->Cancelar();
        return;
    }
    // Accepted only when the connection holds an answer from the server.
    done(m_conexion.RespuestaServidor ? QDialog::Accepted : QDialog::Rejected);
}

void TFSocket::closeEvent(QCloseEvent *evento)
{
    // While an exchange runs, the close is refused and turned into a cancel.
    if (m_cliente) {
        m_cerrarAlTerminar = true;
        m_cliente->Cancelar();
        evento->ignore(); // closes once the exchange has returned
        return;
    }
    QDialog::closeEvent(evento);
}

// Escape acts as Cancelar during an exchange and as the normal rejected close otherwise.
void TFSocket::reject()
{
    if (m_cliente)
        BCancelarClick();
    else
        QDialog::reject();
}

void MostrarConexion(TfConexion &conexion, QWidget *parent)
{
    // The result is read afterwards from conexion, not from exec's return value.
    TFSocket dialogo(conexion, parent);
    dialogo.exec();
}
