#pragma once
// The proxy settings as the proxy dialog shows them, without widgets: filling them from the
// configuration, the system's proxy, the checks of "Aceptar" and storing them. The dialog and
// the first-start copy both run through here.
#include "Configuracion.h"
#include "ProxyInicial.h"

#include <QString>

#include <optional>

struct CamposProxy {
    bool directa = true; // "Conexión directa a Internet"; false: "Acceso mediante servidor PROXY"
    QString servidor; // Edit1
    QString puerto; // Edit2
    bool autentificacion = false; // CheckBox1
    QString usuario;
    QString clave; // password
};

// The service address as the dialog's "Dirección del envio de datos" shows it (servlet element).
struct CamposServicio {
    QString servidor; // servlet/servidor
    QString puerto; // servlet/puerto
    QString ruta; // servlet/contexto
    bool seguro = false; // "Seguro (https)": ssl is exactly "True", as the submission reads it
    bool operator==(const CamposServicio &) const = default;
};

// What the user changed of the service address: the fields as read and as they are now.
struct CambioServicio {
    CamposServicio antes;
    CamposServicio ahora;
};

CamposServicio LeerCamposServicio(const TXMLConfType &conf);

// Fills the fields from the document: the proxy with its host and port is chosen unless activo
// is exactly "no"; authentication is ticked, with user and password, unless autentificacion is
// exactly "no".
CamposProxy LeerCamposProxy(const TXMLConfType &conf);

// "Obtener Configuración Internet": a named system proxy chooses the proxy with its host and
// port (empty port when 0); none chooses the direct connection, which empties the proxy fields
// and unticks authentication.
void AplicarProxySistema(CamposProxy &campos, const ProxyDelSistema &sistema);

// Choosing the direct connection: host and port emptied, authentication unticked and emptied.
void ElegirConexionDirecta(CamposProxy &campos);

// A refusal of "Aceptar": the message and the field that takes the focus.
enum class CampoProxy { Servidor, Puerto, Usuario, Clave, ServicioServidor, ServicioPuerto, ServicioRuta };
struct RechazoProxy {
    QString mensaje;
    CampoProxy foco;
};

// The checks of "Aceptar"; nothing when the fields may be stored.
std::optional<RechazoProxy> ComprobarCamposProxy(const CamposProxy &campos);

// The checks of a changed service address: host and port filled, the port a number from 1 to
// 65535, the host without blanks or '/', the path empty or beginning with '/'.
std::optional<RechazoProxy> ComprobarCamposServicio(const CamposServicio &campos);

// The head of every message about reading or writing the configuration from the proxy settings.
QString CabezaErrorConf(); // "ERROR al leer el fichero de configuración:" + line break

// Stores the fields in the proxy element of `rutaConf` (read again first). The service address
// changes only with `servicio`, and then only in the leaves whose field the user changed (the
// scheme: ssl "True" or "False"); without it, and in every other element, the document is
// carried through unchanged. Raises ErrorVelmoran with CabezaErrorConf() + the reason when the
// file cannot be read or written (it is then as before).
void GuardarCamposProxy(const CamposProxy &campos, const QString &rutaConf,
                        const std::optional<CambioServicio> &servicio = std::nullopt);
