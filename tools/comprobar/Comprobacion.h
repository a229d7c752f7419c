#pragma once
// What velmoran-comprobar checks: the request check.xml read, and each check with its verdict,
// what it saw and what to do about a failure, all in Spanish.
#include <QList>
#include <QString>

struct UrlComprobacion {
    QString servidor, port, ssl, ruta, metodo, descripcion;
    QString Direccion() const; // scheme ("https" unless ssl is "N") + servidor:port + ruta
};

struct PeticionCheck {
    bool proxy = false;
    QString proxyServidor, proxyPuerto, proxyUsuario, proxyClave;
    bool java = false, acrobat = false; // check "S"
    QList<UrlComprobacion> urls;
};

// Reads a request document (root CheckConfig). Raises ErrorVelmoran naming the file when it
// cannot be read or is not a request.
PeticionCheck LeerPeticionCheck(const QString &ruta);

struct ResultadoCheck {
    QString titulo; // what was checked
    bool bien = false;
    QString detalle; // what was seen
    QString remedio; // what to do (failures only)
};

// Where the checks look: the data root (its conf.bd names the stored paths), the checker's own
// folder (the runtime beside the program) and the folder of system fonts for the test page.
struct EntornoCheck {
    QString carpetaDatos;
    QString carpetaPrograma;
    QString fuentes = QStringLiteral("/usr/share/fonts/");
    int tiempoMs = 20000; // per address
};

// Runs every check the request asks for, in order: converter runtime (found and converting a
// one-line page), PDF viewer, each address (GET through the request's proxy, with time and
// status; TLS trusted: the system's authorities and VELMORAN_CA_ADICIONAL). Raises nothing.
QList<ResultadoCheck> Comprobar(const PeticionCheck &peticion, const EntornoCheck &entorno);

// The report as text, one block per check and a closing line.
QString InformeTexto(const QList<ResultadoCheck> &resultados);
