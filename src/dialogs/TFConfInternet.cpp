/*
 * Builds the proxy and service-address dialog, fills it from the configuration file and writes it
 * back on Aceptar. Each click reads the widgets into a CamposProxy with Campos, changes it, then
 * redisplays it with Mostrar. Besides the widgets, only the file path, the system-proxy callback
 * and the service fields as read are kept. BtnGuardarClick validates, saves, and closes only on
 * success.
 */
#include "TFConfInternet.h"

#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Passes the arguments first and the parent last; e.g. Crear<QRadioButton>(this, "RadioButton1",
// text) makes new QRadioButton(text, this) named RadioButton1.
template <class W, class... A>
W *Crear(QWidget *padre, const char *nombre, A &&...argumentos)
{
    auto *w = new W(std::forward<A>(argumentos)..., padre);
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}
} // namespace

TFConfInternet::TFConfInternet(QString rutaConf, QWidget *parent, std::function<ProxyDelSistema()> sistema)
    : QDialog(parent), m_rutaConf(std::move(rutaConf)), m_sistema(std::move(sistema))
{
    setObjectName(QStringLiteral("TFConfInternet"));
    setWindowTitle(QStringLiteral("Configuración del servidor Proxy"));

    conexionDirecta = Crear<QRadioButton>(this, "RadioButton1", QStringLiteral("Conexión directa a Internet"));
    conProxy = Crear<QRadioButton>(this, "RadioButton2", QStringLiteral("Acceso mediante servidor PROXY"));
    grupoProxy = Crear<QGroupBox>(this, "grupoProxy", QStringLiteral("Configuración del PROXY "));
    servidorProxy = Crear<QLineEdit>(grupoProxy, "Edit1");
    puertoProxy = Crear<QLineEdit>(grupoProxy, "Edit2");
    // Five characters hold any port up to 65535; the service port below also gets a digits-only
    // validator.
    puertoProxy->setMaxLength(5);
    autentificacion = Crear<QCheckBox>(grupoProxy, "CheckBox1",
                                       QStringLiteral("Se requiere autentificación mediante usuario y contraseña"));
    usuario = Crear<QLineEdit>(grupoProxy, "usuario");
    password = Crear<QLineEdit>(grupoProxy, "password");
    password->setEchoMode(QLineEdit::Password);
    grupoEnvio = Crear<QGroupBox>(this, "grupoEnvio", QStringLiteral("Dirección del envio de datos"));
    servidor = Crear<QLineEdit>(grupoEnvio, "servidor");
    puerto = Crear<QLineEdit>(grupoEnvio, "puerto");
    puerto->setMaxLength(5);
    puerto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), puerto));
    ruta = Crear<QLineEdit>(grupoEnvio, "ruta");
    estandard = Crear<QRadioButton>(grupoEnvio, "estandard", QStringLiteral("Estándar (http)"));
    segur = Crear<QRadioButton>(grupoEnvio, "segur", QStringLiteral("Seguro (https)"));
    estandard->setChecked(true);
    BtnObtener = Crear<QPushButton>(this, "BtnObtener", QStringLiteral("Obtener Configuración Internet"));
    btnGuardar = Crear<QPushButton>(this, "btnGuardar", QStringLiteral("Aceptar"));
    btnGuardar->setDefault(true); // Enter anywhere in the dialog
    BtnCancelar = Crear<QPushButton>(this, "BtnCancelar", QStringLiteral("Cancelar"));

    auto *formulario = new QFormLayout(grupoProxy);
    formulario->addRow(QStringLiteral("Servidor:"), servidorProxy);
    formulario->addRow(QStringLiteral("Puerto:"), puertoProxy);
    formulario->addRow(autentificacion);
    formulario->addRow(QStringLiteral("Usuario:"), usuario);
    formulario->addRow(QStringLiteral("Contraseña:"), password);
    auto *envio = new QFormLayout(grupoEnvio);
    envio->addRow(QStringLiteral("Servidor:"), servidor);
    envio->addRow(QStringLiteral("Puerto:"), puerto);
    envio->addRow(QStringLiteral("Ruta:"), ruta);
    auto *modo = new QHBoxLayout;
    modo->addWidget(estandard);
    modo->addWidget(segur);
    modo->addStretch();
    envio->addRow(QStringLiteral("Modo de conexión:"), modo);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnObtener);
    botones->addStretch();
    botones->addWidget(btnGuardar);
    botones->addWidget(BtnCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(conexionDirecta);
    principal->addWidget(conProxy);
    principal->addWidget(grupoProxy);
    principal->addWidget(grupoEnvio);
    principal->addLayout(botones);

    // Neither connection is chosen until the document is read.
    HabilitarProxy(false);
    usuario->setEnabled(false);
    password->setEnabled(false);

    connect(conexionDirecta, &QRadioButton::clicked, this, Protegido([this] { DirectaPulsada(); }));
    connect(conProxy, &QRadioButton::clicked, this, Protegido([this] { ProxyPulsado(); }));
    connect(autentificacion, &QCheckBox::clicked, this, Protegido([this] { AutentificacionPulsada(); }));
    connect(BtnObtener, &QPushButton::clicked, this, Protegido([this] { BtnObtenerClick(); }));
    connect(btnGuardar, &QPushButton::clicked, this, Protegido([this] { BtnGuardarClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    QString error;
    const std::optional<TXMLConfType> conf = CargarConf(m_rutaConf, true, false, &error);
    if (!conf) {
        // On failure m_servicioLeido stays empty, so Aceptar never writes the service address.
        grupoEnvio->setEnabled(false);
        MostrarMensaje(CabezaErrorConf() + error, kMensajeInformacion);
        return;
    }
    Mostrar(LeerCamposProxy(*conf));
    // Kept as read so BtnGuardarClick can tell whether the address was changed.
    m_servicioLeido = LeerCamposServicio(*conf);
    MostrarServicio(*m_servicioLeido);
}

void TFConfInternet::MostrarServicio(const CamposServicio &c)
{
    servidor->setText(c.servidor);
    puerto->setText(c.puerto);
    ruta->setText(c.ruta);
    // Both radios are set, so exactly one shows, matching c.seguro.
    segur->setChecked(c.seguro);
    estandard->setChecked(!c.seguro);
}

CamposServicio TFConfInternet::Servicio() const
{
    return {servidor->text(), puerto->text(), ruta->text(), segur->isChecked()};
}

void TFConfInternet::HabilitarProxy(bool si)
{
    grupoProxy->setEnabled(si);
    servidorProxy->setEnabled(si);
    puertoProxy->setEnabled(si);
    autentificacion->setEnabled(si);
}

void TFConfInternet::Mostrar(const CamposProxy &c)
{
    conexionDirecta->setChecked(c.directa);
    conProxy->setChecked(!c.directa);
    // Enabled states follow the values: proxy fields with the connection choice, credentials with
    // the check box, so every handler keeps them in step by calling Mostrar.
    HabilitarProxy(!c.directa);
    servidorProxy->setText(c.servidor);
    puertoProxy->setText(c.puerto);
    autentificacion->setChecked(c.autentificacion);
    usuario->setEnabled(c.autentificacion);
    password->setEnabled(c.autentificacion);
    usuario->setText(c.usuario);
    password->setText(c.clave);
}

CamposProxy TFConfInternet::Campos() const
{
    return {conexionDirecta->isChecked(), servidorProxy->text(), puertoProxy->text(),
            autentificacion->isChecked(), usuario->text(),       password->text()};
}

void TFConfInternet::DirectaPulsada()
{
    // Reads the widgets, changes the fields and redisplays them, the same round trip as the other
    // handlers.
    CamposProxy c = Campos();
    ElegirConexionDirecta(c);
    Mostrar(c);
}

void TFConfInternet::ProxyPulsado()
{
    // The proxy is chosen and its host and port replaced by the system's, even when empty.
    CamposProxy c = Campos();
    c.directa = false;
    const ProxyDelSistema sistema = m_sistema ? m_sistema() : ProxyDelSistema{};
    c.servidor = sistema.host;
    // A system port of 0 leaves the field empty.
    c.puerto = sistema.puerto != 0 ? QString::number(sistema.puerto) : QString();
    Mostrar(c);
}

void TFConfInternet::AutentificacionPulsada()
{
    CamposProxy c = Campos();
    // Unchecking clears the credentials, so Campos no longer carries them; checking keeps whatever
    // was typed.
    if (!c.autentificacion) {
        c.usuario.clear();
        c.clave.clear();
    }
    Mostrar(c);
}

void TFConfInternet::BtnObtenerClick()
{
    CamposProxy c = Campos();
    AplicarProxySistema(c, m_sistema ? m_sistema() : ProxyDelSistema{});
    Mostrar(c);
}

void TFConfInternet::BtnGuardarClick()
{
    const CamposProxy c = Campos();
    // The service address is written only when the user changed it.
    std::optional<CambioServicio> servicio;
    // An unread or unchanged address gives no CambioServicio; a change carries both the fields as
    // read and the fields now.
    if (m_servicioLeido && Servicio() != *m_servicioLeido)
        servicio = CambioServicio{*m_servicioLeido, Servicio()};
    std::optional<RechazoProxy> rechazo = ComprobarCamposProxy(c);
    // The proxy is checked first and the service only when it is to be written, so one rejection
    // is shown at a time.
    if (!rechazo && servicio)
        rechazo = ComprobarCamposServicio(servicio->ahora);
    if (rechazo) {
        MostrarMensaje(rechazo->mensaje, kMensajeInformacion);
        // Indexed by rechazo->foco cast to int, so this order must match that value's order: proxy
        // fields, then service fields.
        QLineEdit *const campos[] = {servidorProxy, puertoProxy, usuario, password, servidor, puerto, ruta};
        campos[static_cast<int>(rechazo->foco)]->setFocus();
        return;
    }
    try {
        // A failure arrives as ErrorVelmoran; accept runs only when this returns.
        GuardarCamposProxy(c, m_rutaConf, servicio);
    } catch (const ErrorVelmoran &e) {
        // Nothing was stored: the dialog stays open with what was typed.
        MostrarMensaje(e.mensaje(), kMensajeInformacion);
        return;
    }
    accept();
}
