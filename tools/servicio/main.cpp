// velmoran-servicio: a local stand-in for the administration's submission service, for the tests
// and for trying the program by hand. Listens on 127.0.0.1 only, on ports chosen by the system,
// and prints what it bound:
//   servicio http://127.0.0.1:<port>
//   servicio https://127.0.0.1:<port>     (with --https)
//   proxy 127.0.0.1:<port>                (with --proxy)
//   ca <file>                             (with --https: the authority a client must trust)
//   registro <folder>                     (every request received, raw, one file each)
//   listo
#include "Certificados.h"
#include "ProxyReenvio.h"
#include "Registro.h"
#include "ServicioEnvio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

// Writes the message to standard error after the program's name and returns 1, so a failing step
// in main can end the program with `return Fallo(...)` and exit status 1.
int Fallo(const QString &mensaje)
{
    QTextStream(stderr) << "velmoran-servicio: " << mensaje << Qt::endl;
    return 1;
}

} // namespace

// Steps run in a fixed order: read and check the options, settle the request folder, bind HTTP,
// then HTTPS and the proxy if asked for, and only then print the addresses. Any failure returns 1
// before anything reaches standard output, so a "listo" line means every listener that was asked
// for is bound.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmoran-servicio"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Servicio de envío local de pruebas (HTTP, HTTPS y proxy) en 127.0.0.1.\n"
                       "Escenarios (último segmento de la ruta o --escenario): ")
        + ServicioEnvio::Escenarios().join(QStringLiteral(", ")));
    p.addHelpOption();
    const QCommandLineOption registro(
        QStringLiteral("registro"),
        QStringLiteral("Carpeta donde se guarda cada petición recibida (por omisión, una temporal)."),
        QStringLiteral("carpeta"));
    const QCommandLineOption https(QStringLiteral("https"), QStringLiteral("Atiende también por HTTPS."));
    const QCommandLineOption certificados(
        QStringLiteral("certificados"),
        QStringLiteral("Carpeta de la autoridad y el certificado de pruebas; se crean con openssl si faltan "
                       "(por omisión, <registro>/certificados)."),
        QStringLiteral("carpeta"));
    const QCommandLineOption proxy(QStringLiteral("proxy"),
                                   QStringLiteral("Atiende también como proxy (con CONNECT)."));
    const QCommandLineOption proxyUsuario(QStringLiteral("proxy-usuario"),
                                          QStringLiteral("Usuario que el proxy exige (autentificación Basic)."),
                                          QStringLiteral("usuario"));
    const QCommandLineOption proxyClave(QStringLiteral("proxy-clave"), QStringLiteral("Contraseña que el proxy exige."),
                                        QStringLiteral("clave"));
    const QCommandLineOption escenario(
        QStringLiteral("escenario"),
        QStringLiteral("Escenario cuando la ruta no nombra ninguno (por omisión, normal)."), QStringLiteral("nombre"),
        QStringLiteral("normal"));
    const QCommandLineOption demora(
        QStringLiteral("demora-ms"),
        QStringLiteral("Demora de la respuesta lenta, en milisegundos (por omisión, 3000)."), QStringLiteral("ms"),
        QStringLiteral("3000"));
    const QCommandLineOption expediente(
        QStringLiteral("expediente"),
        QStringLiteral("Primer número de expediente que se entrega (por omisión, 12345)."), QStringLiteral("numero"),
        QStringLiteral("12345"));
    const QCommandLineOption numeroTexto(
        QStringLiteral("numero-texto"),
        QStringLiteral("Número de expediente que se entrega tal cual, en UTF-8, en lugar de uno correlativo."),
        QStringLiteral("texto"));
    const QCommandLineOption alias(
        QStringLiteral("alias"),
        QStringLiteral("nombre=127.0.0.1: el proxy lleva ese nombre de servidor a esa dirección."),
        QStringLiteral("nombre=direccion"));
    const QCommandLineOption vigilar(
        QStringLiteral("vigilar-entrada"),
        QStringLiteral("Termina cuando se cierra la entrada estándar (el programa que lo arrancó ha terminado)."));
    p.addOptions({registro, https, certificados, proxy, proxyUsuario, proxyClave, escenario, demora, expediente,
                  numeroTexto, alias, vigilar});
    // process() deals with --help and with unknown options itself, and ends the program there.
    p.process(app);

    OpcionesServicio opciones;
    opciones.escenario = p.value(escenario);
    if (!ServicioEnvio::Escenarios().contains(opciones.escenario))
        return Fallo(QStringLiteral("escenario desconocido: ") + opciones.escenario);
    bool ok = false;
    // toInt rejects text such as "3s" by clearing ok. Negatives are refused, but 0 is accepted.
    opciones.demoraMs = p.value(demora).toInt(&ok);
    if (!ok || opciones.demoraMs < 0)
        return Fallo(QStringLiteral("--demora-ms no es válido"));
    // Only text that is not a number is refused here. Zero and negative numbers pass as the first
    // expediente.
    opciones.expediente = p.value(expediente).toLongLong(&ok);
    if (!ok)
        return Fallo(QStringLiteral("--expediente no es válido"));
    // Without --numero-texto, numeroTexto keeps the default from OpcionesServicio.
    if (p.isSet(numeroTexto))
        opciones.numeroTexto = p.value(numeroTexto).toUtf8();

    QString carpeta = p.value(registro);
    if (carpeta.isEmpty()) {
        // The trailing XXXXXX is replaced with other characters, so each run gets a folder of its
        // own.
        QTemporaryDir temporal(QDir::tempPath() + QStringLiteral("/velmoran-servicio-XXXXXX"));
        temporal.setAutoRemove(false); // kept so the requests can be read afterwards
        if (!temporal.isValid())
            return Fallo(QStringLiteral("no se puede crear una carpeta temporal"));
        carpeta = temporal.path();
    }
    // The path is made absolute, so a relative --registro still prints as a full path. The default
    // certificates folder built from it is absolute too.
    Registro reg(QDir(carpeta).absolutePath());

    ServicioEnvio servicio(&reg, opciones);
    QString error;
    if (!servicio.EscucharHttp(&error))
        return Fallo(error);
    // Declared outside the HTTPS block so that certs.autoridad can still be printed after it.
    CertificadosServicio certs;
    if (p.isSet(https)) {
        const QString dir
            = p.isSet(certificados) ? p.value(certificados) : reg.Carpeta() + QStringLiteral("/certificados");
        // EscucharHttps only runs once the certificates are ready. Both calls report through the
        // same error string.
        if (!PrepararCertificados(dir, &certs, &error)
            || !servicio.EscucharHttps(certs.certificado, certs.clave, &error))
            return Fallo(error);
    }
    OpcionesProxy opProxy;
    opProxy.usuario = p.value(proxyUsuario);
    opProxy.clave = p.value(proxyClave);
    for (const QString &a : p.values(alias)) {
        const qsizetype igual = a.indexOf(u'=');
        if (igual <= 0)
            return Fallo(QStringLiteral("--alias necesita nombre=direccion: ") + a);
        opProxy.alias.insert(a.left(igual).toLower(), a.mid(igual + 1));
    }
    // The proxy object is always built. It only listens when --proxy is given.
    ProxyReenvio proxyLocal(&reg, opProxy);
    if (p.isSet(proxy) && !proxyLocal.Escuchar(&error))
        return Fallo(error);

    QTextStream salida(stdout);
    // The HTTP line is always printed, since HTTP is always bound. The other lines follow the same
    // options that bound their listeners.
    salida << "servicio http://127.0.0.1:" << servicio.PuertoHttp() << Qt::endl;
    if (p.isSet(https))
        salida << "servicio https://127.0.0.1:" << servicio.PuertoHttps() << Qt::endl;
    if (p.isSet(proxy))
        salida << "proxy 127.0.0.1:" << proxyLocal.Puerto() << Qt::endl;
    if (p.isSet(https))
        salida << "ca " << certs.autoridad << Qt::endl;
    salida << "registro " << reg.Carpeta() << Qt::endl;
    salida << "listo" << Qt::endl;

    if (p.isSet(vigilar)) {
        // Blocks on standard input in its own thread; its end stops the service.
        std::thread([] {
            while (std::cin.get() != EOF) {
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }).detach();
    }
    return app.exec();
}
