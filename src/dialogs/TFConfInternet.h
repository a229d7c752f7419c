#pragma once
// "Configuración del servidor Proxy": direct connection or a proxy with host, port and, when
// needed, user name and password; below, the service address ("Dirección del envio de datos":
// server, port, path and the connection mode http/https). The fields follow config/CamposProxy,
// which the first-start copy also uses. The proxy element of conf.bd is written on every save;
// the service address only in the leaves the user changed, otherwise it is carried through as it
// was. A save that fails is reported and the dialog stays open with what was typed.
#include "config/CamposProxy.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFConfInternet : public QDialog {
    Q_OBJECT
public:
    // Reads `rutaConf` and fills the fields; an unreadable file is reported in an information
    // box (the fields stay empty). `sistema` answers the system's proxy (ProxySistema by default).
    explicit TFConfInternet(QString rutaConf, QWidget *parent = nullptr,
                            std::function<ProxyDelSistema()> sistema = ProxySistema);

    CamposProxy Campos() const;
    CamposServicio Servicio() const;

    void BtnGuardarClick(); // "Aceptar": checks, stores, closes (stays open on any failure)
    void BtnObtenerClick(); // "Obtener Configuración Internet"
    void DirectaPulsada();
    void ProxyPulsado();
    void AutentificacionPulsada();

    QRadioButton *conexionDirecta = nullptr;
    QRadioButton *conProxy = nullptr;
    QGroupBox *grupoProxy = nullptr;
    QLineEdit *servidorProxy = nullptr;
    QLineEdit *puertoProxy = nullptr;
    QCheckBox *autentificacion = nullptr;
    QLineEdit *usuario = nullptr;
    QLineEdit *password = nullptr;
    QGroupBox *grupoEnvio = nullptr;
    QLineEdit *servidor = nullptr;
    QLineEdit *puerto = nullptr;
    QLineEdit *ruta = nullptr;
    QRadioButton *estandard = nullptr; // "Estándar (http)"
    QRadioButton *segur = nullptr; // "Seguro (https)"
    QPushButton *BtnObtener = nullptr;
    QPushButton *btnGuardar = nullptr;
    QPushButton *BtnCancelar = nullptr;

private:
    void Mostrar(const CamposProxy &campos);
    void MostrarServicio(const CamposServicio &campos);
    void HabilitarProxy(bool si);

    QString m_rutaConf;
    std::function<ProxyDelSistema()> m_sistema;
    std::optional<CamposServicio> m_servicioLeido; // the service address as read; none: unreadable
};
