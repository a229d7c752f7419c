/*
 * Runs the installation checks a request asks for and turns each one into a verdict, a note of
 * what was seen and a remedy. LeerPeticionCheck reads check.xml into a PeticionCheck. Comprobar
 * then runs the converter, viewer and address checks in that order, each producing its own
 * ResultadoCheck, and InformeTexto renders the list as text. The converter and viewer checks share
 * RutaDe, which prefers the path stored in conf.bd under the data root. The address checks share
 * the request's proxy settings and ConfiguracionTls. Failures are reported inside the results
 * instead of being raised; only an unreadable request raises.
 */
#include "Comprobacion.h"

#include "common/DivisionComandos.h"
#include "common/EjecutarYEsperar.h"
#include "common/Error.h"
#include "config/Configuracion.h"
#include "config/RutasConf.h"
#include "config/RutasProgramas.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Text of the first child element with that name; a missing parent or child gives an empty string,
// so absent fields read as empty or as not "S".
QString Texto(const QDomElement &padre, const char *nombre)
{
    return padre.firstChildElement(QLatin1String(nombre)).text();
}

// The path stored in conf.bd when its file exists, else the one found on this host.
QString RutaDe(ProgramaExterno programa, const EntornoCheck &entorno, QString *origen)
{
    const auto conf = CargarConf(QDir(entorno.carpetaDatos).filePath(QStringLiteral("conf.bd")), true, false);
    if (conf) {
        const QString guardada
            = programa == ProgramaExterno::Conversor ? conf->Java().ValorRuta() : conf->Acrobat().ValorRuta();
        // A stored path counts only if it is non-empty and names an existing regular file; a stale
        // path falls through to the search, and origen tells the report which of the two the
        // result came from.
        if (!guardada.isEmpty() && QFileInfo(guardada).isFile()) {
            *origen = QStringLiteral("la ruta configurada");
            return guardada;
        }
    }
    *origen = QStringLiteral("buscado en este equipo");
    const AlmacenMemoria almacen = AlmacenSistema(entorno.carpetaPrograma);
    // The search can return an empty string, which the callers treat as not found.
    return programa == ProgramaExterno::Conversor
        ? ObtenerRutaConversor(QLatin1String(kVersionMinimaConversor), almacen)
        : ObtenerRutaVisorPdf(QLatin1String(kVersionInicialVisorPdf), almacen);
}

ResultadoCheck ComprobarConversor(const EntornoCheck &entorno)
{
    ResultadoCheck r{QStringLiteral("Conversor de documentos (%1)").arg(QLatin1String(kProgramaConversor))};
    QString origen;
    const QString programa = RutaDe(ProgramaExterno::Conversor, entorno, &origen);
    // Shared remedy, attached to every failure of this check after the not-found case.
    const QString arreglo = QStringLiteral("Instale velmoran de nuevo (el conversor va junto al programa) o indique "
                                           "su ruta en Configuración › Configurar Impresión.");
    if (programa.isEmpty()) {
        r.detalle = QStringLiteral("No se encuentra junto al programa ni en las carpetas de programas (PATH).");
        r.remedio = arreglo;
        return r;
    }
    // The test page, the exchange file naming it and the PDF the converter writes all live in this
    // temporary folder, which is removed with the object when the function returns.
    QTemporaryDir trabajo;
    const QString pagina = trabajo.filePath(QStringLiteral("prueba.xml"));
    const QString intercambio = trabajo.filePath(QStringLiteral("comunicacion.xml"));
    QFile fp(pagina), fi(intercambio);
    // A folder that could not be made is reported the same way as a file that cannot be opened for
    // writing.
    if (!trabajo.isValid() || !fp.open(QIODevice::WriteOnly) || !fi.open(QIODevice::WriteOnly)) {
        r.detalle = QStringLiteral("No se puede preparar la página de prueba en una carpeta temporal.");
        r.remedio = QStringLiteral("Compruebe que queda espacio libre en el disco.");
        return r;
    }
    fp.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tform><body><p>Comprobación de velmoran</p></body></tform>\n");
    // Both files are closed before the run so that their contents are on disk when the converter
    // reads them.
    fp.close();
    fi.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<comApp><workPaths><inFiles><inFile>" + pagina.toUtf8()
             + "</inFile></inFiles></workPaths></comApp>\n");
    fi.close();
    try {
        // The converter gets the exchange file and the fonts folder, each quoted, and runs hidden
        // with the temporary folder as its working directory.
        const int codigo = EjecutarYEsperar(
            programa, QStringLiteral("pdfConv %1 %2").arg(CitarArgumento(intercambio), CitarArgumento(entorno.fuentes)),
            ModoVentana::Oculta, trabajo.path());
        // Success needs both exit code 0 and a non-empty prueba.pdf in the folder; exit 0 with no
        // output still fails and reports "código 0".
        const bool hecho = codigo == 0 && QFileInfo(trabajo.filePath(QStringLiteral("prueba.pdf"))).size() > 0;
        r.bien = hecho;
        r.detalle = hecho ? QStringLiteral("%1 (%2) convierte una página de prueba a PDF.").arg(programa, origen)
                          : QStringLiteral("%1 (%2) no ha podido convertir una página de prueba (código %3).")
                                .arg(programa, origen)
                                .arg(codigo);
    } catch (const ErrorVelmoran &e) {
        // A failure to launch or wait leaves bien false, so the shared remedy is still added
        // below.
        r.detalle = QStringLiteral("%1 (%2): %3").arg(programa, origen, e.mensaje());
    }
    if (!r.bien)
        r.remedio = arreglo;
    return r;
}

ResultadoCheck ComprobarVisor(const EntornoCheck &entorno)
{
    ResultadoCheck r{QStringLiteral("Visor de PDF")};
    QString origen;
    const QString visor = RutaDe(ProgramaExterno::VisorPdf, entorno, &origen);
    // Only presence is checked; the viewer is never run.
    r.bien = !visor.isEmpty();
    if (r.bien) {
        r.detalle = QStringLiteral("%1 (%2).").arg(visor, origen);
    } else {
        r.detalle = QStringLiteral("No se encuentra ningún visor de PDF.");
        r.remedio = QStringLiteral("Instale un visor de PDF (por ejemplo %1) con el gestor de paquetes del sistema, o "
                                   "indique su ruta en Configuración › Configurar Impresión.")
                        .arg(VisoresPreferidos().join(QStringLiteral(", ")));
    }
    return r;
}

QSslConfiguration ConfiguracionTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Certificates from the PEM file named by VELMORAN_CA_ADICIONAL are added to the default
    // authorities, not in place of them; FixedString takes the name literally rather than as a
    // wildcard pattern.
    const QString fichero = qEnvironmentVariable("VELMORAN_CA_ADICIONAL");
    if (!fichero.isEmpty())
        tls.addCaCertificates(
            QSslCertificate::fromPath(fichero, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString));
    // Peer verification is required, so an untrusted certificate fails the handshake and reaches
    // the SslHandshakeFailedError case.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return tls;
}

ResultadoCheck ComprobarUrl(const UrlComprobacion &u, const PeticionCheck &p, const EntornoCheck &entorno)
{
    // The title is the description, or the address when the description is empty; an empty method
    // means GET.
    ResultadoCheck r{u.descripcion.isEmpty() ? u.Direccion() : u.descripcion};
    const QString metodo = u.metodo.isEmpty() ? QStringLiteral("GET") : u.metodo;
    const QString via = p.proxy ? QStringLiteral("a través del proxy %1:%2").arg(p.proxyServidor, p.proxyPuerto)
                                : QStringLiteral("conexión directa");
    QNetworkAccessManager red;
    // An explicit NoProxy keeps the direct case from using any application-wide proxy, so the
    // check tests exactly the route the request describes.
    red.setProxy(p.proxy ? QNetworkProxy(QNetworkProxy::HttpProxy, p.proxyServidor, p.proxyPuerto.toUShort(),
                                         p.proxyUsuario, p.proxyClave)
                         : QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest peticion{QUrl(u.Direccion())};
    peticion.setSslConfiguration(ConfiguracionTls());
    peticion.setTransferTimeout(entorno.tiempoMs);
    // Redirects are not followed: a 3xx answer is judged as this address's own status, and since
    // it is below 500 it counts as good.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QElapsedTimer reloj;
    reloj.start();
    // The reply is owned here and, being declared after the manager, is destroyed before it.
    std::unique_ptr<QNetworkReply> respuesta(red.sendCustomRequest(peticion, metodo.toLatin1()));
    QString errorTls;
    // Collects every TLS error message, joined by "; ", so a handshake failure can name the actual
    // reasons instead of the generic error string.
    QObject::connect(respuesta.get(), &QNetworkReply::sslErrors, [&](const QList<QSslError> &errores) {
        for (const QSslError &e : errores)
            errorTls += (errorTls.isEmpty() ? QString() : QStringLiteral("; ")) + e.errorString();
    });
    // Blocks in a local event loop until the reply finishes, whether with an answer, an error or a
    // transfer timeout.
    QEventLoop bucle;
    QObject::connect(respuesta.get(), &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    const qint64 ms = reloj.elapsed();
    // Zero when no HTTP answer arrived at all.
    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString cabeza = QStringLiteral("%1 %2 (%3)").arg(metodo, u.Direccion(), via);

    // HTTP error statuses surface as these reply errors; they are let through so the status
    // decides the verdict. Transport failures return early with their own remedy.
    switch (respuesta->error()) {
    case QNetworkReply::NoError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::UnknownServerError:
    case QNetworkReply::ProtocolInvalidOperationError: break; // the server answered: judged by its status below
    case QNetworkReply::SslHandshakeFailedError:
        r.detalle = QStringLiteral("%1: el certificado del servidor no es de confianza (%2).")
                        .arg(cabeza, errorTls.isEmpty() ? respuesta->errorString() : errorTls);
        r.remedio = QStringLiteral("Compruebe la fecha y la hora del equipo y que la dirección del servidor es la "
                                   "correcta; si su organización inspecciona las conexiones seguras, instale su "
                                   "certificado de autoridad en el sistema.");
        return r;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        r.detalle = QStringLiteral("%1: el proxy no acepta el usuario y la contraseña.").arg(cabeza);
        r.remedio = QStringLiteral("Revise el usuario y la contraseña en Configuración › Configurar Internet.");
        return r;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
        r.detalle = QStringLiteral("%1: no se puede usar el proxy (%2).").arg(cabeza, respuesta->errorString());
        r.remedio = QStringLiteral("Revise el servidor y el puerto del proxy en Configuración › Configurar "
                                   "Internet, o elija la conexión directa si no lo necesita.");
        return r;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        // With the default 20000 ms the detail says 20 seconds; integer division drops any
        // fraction.
        r.detalle = QStringLiteral("%1: sin respuesta en %2 segundos.").arg(cabeza).arg(entorno.tiempoMs / 1000);
        r.remedio = QStringLiteral("Compruebe la conexión a Internet y, si su red lo exige, el proxy en "
                                   "Configuración › Configurar Internet.");
        return r;
    default:
        r.detalle = QStringLiteral("%1: no se puede conectar (%2).").arg(cabeza, respuesta->errorString());
        r.remedio = QStringLiteral("Compruebe la conexión a Internet, la dirección del servicio en la "
                                   "configuración y, si su red lo exige, el proxy en Configuración › Configurar "
                                   "Internet.");
        return r;
    }
    r.detalle = QStringLiteral("%1: HTTP %2 en %3 ms.").arg(cabeza).arg(estado).arg(ms);
    // Examples: 200, 301 or 403 count as good; 404 gets the address remedy; 500, 503 or a status
    // of 0 get the try-later remedy.
    r.bien = estado != 0 && estado != 404 && estado < 500;
    if (!r.bien)
        r.remedio = estado == 404
            ? QStringLiteral("El servidor no conoce esta dirección: revise el contexto y el servicio de "
                             "envío en la configuración.")
            : QStringLiteral("El servidor responde con un error: inténtelo más tarde y, si persiste, "
                             "avise al servicio de atención.");
    return r;
}
} // namespace

QString UrlComprobacion::Direccion() const
{
    const QString esquema = ssl == QLatin1String("N") ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://%2:%3%4").arg(esquema, servidor, port, ruta);
}

PeticionCheck LeerPeticionCheck(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorVelmoran(QStringLiteral("No se puede leer la petición de comprobación %1.").arg(ruta));
    QDomDocument doc;
    // Malformed XML and a root other than CheckConfig raise the same error; the message names the
    // file.
    if (!doc.setContent(&f) || doc.documentElement().tagName() != QLatin1String("CheckConfig"))
        throw ErrorVelmoran(QStringLiteral("%1 no es una petición de comprobación válida.").arg(ruta));
    const QDomElement raiz = doc.documentElement();
    PeticionCheck p;
    // Each flag is true only for exactly "S"; a missing Java or Acrobat element leaves that check
    // off.
    p.java = Texto(raiz.firstChildElement(QStringLiteral("Java")), "check") == QLatin1String("S");
    p.acrobat = Texto(raiz.firstChildElement(QStringLiteral("Acrobat")), "check") == QLatin1String("S");
    const QDomElement internet = raiz.firstChildElement(QStringLiteral("conf_internet"));
    p.proxy = Texto(internet, "proxy") == QLatin1String("S");
    p.proxyServidor = Texto(internet, "servidor");
    p.proxyPuerto = Texto(internet, "port");
    p.proxyUsuario = Texto(internet, "usuario");
    p.proxyClave = Texto(internet, "password");
    const QDomElement urls = raiz.firstChildElement(QStringLiteral("urls"));
    // Each url child, in document order, becomes one address; its fields are read by child name in
    // the struct's member order, and missing ones stay empty.
    for (QDomElement u = urls.firstChildElement(QStringLiteral("url")); !u.isNull();
         u = u.nextSiblingElement(QStringLiteral("url")))
        p.urls.append({Texto(u, "servidor"), Texto(u, "port"), Texto(u, "ssl"), Texto(u, "ruta"), Texto(u, "metodo"),
                       Texto(u, "descripcion")});
    return p;
}

QList<ResultadoCheck> Comprobar(const PeticionCheck &peticion, const EntornoCheck &entorno)
{
    QList<ResultadoCheck> resultados;
    // The order is fixed (converter, viewer, then the addresses as listed), and every address uses
    // the same proxy settings.
    if (peticion.java)
        resultados.append(ComprobarConversor(entorno));
    if (peticion.acrobat)
        resultados.append(ComprobarVisor(entorno));
    for (const UrlComprobacion &u : peticion.urls)
        resultados.append(ComprobarUrl(u, peticion, entorno));
    return resultados;
}

QString InformeTexto(const QList<ResultadoCheck> &resultados)
{
    QString texto = QStringLiteral("Comprobación de la instalación de velmoran\n\n");
    int fallos = 0;
    for (const ResultadoCheck &r : resultados) {
        texto += QStringLiteral("[%1] %2\n    %3\n")
                     .arg(r.bien ? QStringLiteral("BIEN") : QStringLiteral("FALLO"), r.titulo, r.detalle);
        // The "Qué hacer" line appears only under a failed check.
        if (!r.bien) {
            ++fallos;
            texto += QStringLiteral("    Qué hacer: %1\n").arg(r.remedio);
        }
    }
    if (fallos == 0)
        texto += QStringLiteral("\nTodo es correcto.\n");
    else if (fallos == 1)
        texto += QStringLiteral("\nSe ha encontrado 1 problema.\n");
    else
        texto += QStringLiteral("\nSe han encontrado %1 problemas.\n").arg(fallos);
    return texto;
}
