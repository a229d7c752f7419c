#include "PeticionComprobacion.h"

#include "common/CarpetaPrograma.h"
#include "common/EjecutarYEsperar.h"
#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {
struct ElementoUrl {
    const char *descripcion;
    bool conEnvio; // ruta: contexto + enviar, otherwise contexto + "/"
};
const ElementoUrl kUrls[] = {{"Servidor de datos", false}, {"Enviar Solicitud", true}};

void Hoja(QXmlStreamWriter &x, const char *nombre, const QString &texto)
{
    x.writeTextElement(QLatin1String(nombre), texto);
}

void Programa(QXmlStreamWriter &x, const char *nombre, const char *version)
{
    x.writeStartElement(QLatin1String(nombre));
    Hoja(x, "check", QStringLiteral("S"));
    Hoja(x, "version", QLatin1String(version));
    x.writeEndElement();
}
} // namespace

QByteArray PeticionComprobacion(const TXMLConfType &conf)
{
    QByteArray texto;
    QXmlStreamWriter x(&texto);
    x.writeStartDocument(); // <?xml version="1.0" encoding="UTF-8"?>
    x.writeStartElement(QStringLiteral("CheckConfig"));
    Hoja(x, "idioma", QStringLiteral("es"));
    Programa(x, "Acrobat", "5.0");
    Programa(x, "Java", "1.4");

    const TXMLProxyType proxy = conf.Proxy();
    x.writeStartElement(QStringLiteral("conf_internet"));
    if (proxy.Activo() == QLatin1String("si")) {
        Hoja(x, "proxy", QStringLiteral("S"));
        Hoja(x, "servidor", proxy.Server());
        Hoja(x, "port", proxy.Pport());
        Hoja(x, "usuario", proxy.User());
        Hoja(x, "password", proxy.Pwd());
    } else {
        Hoja(x, "proxy", QStringLiteral("N"));
    }
    x.writeEndElement();

    const TXMLServletType servlet = conf.Servlet();
    x.writeStartElement(QStringLiteral("urls"));
    for (const ElementoUrl &u : kUrls) {
        x.writeStartElement(QStringLiteral("url"));
        Hoja(x, "servidor", servlet.Servidor());
        Hoja(x, "descripcion", QString::fromUtf8(u.descripcion));
        Hoja(x, "port", servlet.Puerto());
        Hoja(x, "ssl", servlet.Ssl() == QLatin1String("False") ? QStringLiteral("N") : QStringLiteral("S"));
        Hoja(x, "ruta", servlet.Contexto() + (u.conEnvio ? servlet.Enviar() : QStringLiteral("/")));
        Hoja(x, "metodo", QStringLiteral("GET"));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return texto;
}

OpcionesEjecucion OpcionesComprobador()
{
    OpcionesEjecucion opciones;
    opciones.limite = kSinLimite; // the user works in its window as long as needed
    opciones.entorno.insert(QStringLiteral("VELMORAN_DIR"), QDir::cleanPath(CarpetaPrograma()));
    return opciones;
}

void EjecutarComprobador(const QString &programa, const QString &parametros, const QString &carpeta)
{
    const int codigo = EjecutarYEsperar(programa, parametros, ModoVentana::Normal, carpeta, OpcionesComprobador());
    if (codigo != 0 && codigo != 1)
        throw ErrorVelmoran(QStringLiteral("El programa de comprobación terminó con el código %1.").arg(codigo));
}

void ComprobarInstalacion(const QString &rutaConf, const QString &programa, const EjecutorComprobador &ejecutar)
{
    QString error;
    const std::optional<TXMLConfType> conf = CargarConf(rutaConf, true, false, &error);
    if (!conf)
        throw ErrorVelmoran(error);

    // QTemporaryDir is created readable by its owner only and removed with what it holds when
    // this scope ends, on every path.
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        throw ErrorVelmoran(QStringLiteral("No se puede crear una carpeta temporal para la comprobación: %1")
                                .arg(carpeta.errorString()));
    QFile peticion(carpeta.filePath(QLatin1String(kNombrePeticion)));
    const QByteArray texto = PeticionComprobacion(*conf);
    if (!peticion.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || peticion.write(texto) != texto.size() || !peticion.flush())
        throw ErrorVelmoran(QStringLiteral("No se puede escribir la petición de comprobación %1.")
                                .arg(QDir::toNativeSeparators(peticion.fileName())));
    peticion.close();
    ejecutar(programa, QLatin1String(kNombrePeticion), carpeta.path());
}
