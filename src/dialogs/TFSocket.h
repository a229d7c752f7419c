#pragma once
// "Conexión": the modal dialog in which one exchange with the submission service runs. It shows
// the elapsed time and the bytes sent and received, starts the exchange as soon as it is shown,
// and closes by itself a quarter of a second after the exchange ends. It shows no message box of
// its own: the outcome is left in the connection (RespuestaServidor or CodigoError/TextoError).
//
// "Conectar" runs the exchange again; it is enabled only after a failure in which the request did
// not reach the service whole, never while an exchange runs nor after an answer, so nothing is
// sent twice by it. "Cancelar" and closing the window cancel a running exchange.
#include "envio/Conexion.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class ThttpRTC;

class TFSocket : public QDialog {
    Q_OBJECT
public:
    // Works on `conexion`, which must outlive the dialog.
    explicit TFSocket(TfConexion &conexion, QWidget *parent = nullptr);
    ~TFSocket() override;

    void Ejecutar(); // runs the exchange; raises nothing
    void BAceptarClick(); // "Conectar"
    void BCancelarClick(); // "Cancelar"
    void enviarDatos(qint32 cuenta);
    void recibirDatos(qint32 recibidos);

    QLabel *Ltiempo = nullptr;
    QLabel *Lenviados = nullptr;
    QLabel *Lrecibidos = nullptr;
    QLabel *Lmensaje = nullptr;
    QPushButton *BAceptar = nullptr;
    QPushButton *BCancelar = nullptr;
    QTimer *cronometro = nullptr; // every second: the elapsed time
    QTimer *pausaCierre = nullptr; // the closing pause

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override; // Escape: as "Cancelar"

private:
    void MostrarTiempo();
    void TerminarPausa();

    TfConexion &m_conexion;
    std::unique_ptr<ThttpRTC> m_cliente; // lives while an exchange runs
    QElapsedTimer m_inicio;
    bool m_empezado = false;
    bool m_cerrarAlTerminar = false;
    bool m_cancelando = false;
};

// Shows the dialog modally on `conexion` and answers when it has closed.
void MostrarConexion(TfConexion &conexion, QWidget *parent = nullptr);
