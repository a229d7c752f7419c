#include "Configuracion.h"

#include "common/ArchivoAtomico.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/TCrypto.h"

#include <QTextStream>

QDomElement TXMLNodoConf::Hijo(const QString &nombre) const
{
    QDomElement hijo = m_elemento.firstChildElement(nombre);
    if (hijo.isNull()) {
        hijo = m_elemento.ownerDocument().createElement(nombre);
        // The DOM handle is shared: appending through a const wrapper changes the document only.
        QDomElement padre = m_elemento;
        padre.appendChild(hijo);
    }
    return hijo;
}

QString TXMLNodoConf::Valor(const QString &hoja) const { return m_elemento.firstChildElement(hoja).text(); }

void TXMLNodoConf::SetValor(const QString &hoja, const QString &valor)
{
    QDomElement elemento = Hijo(hoja);
    while (elemento.hasChildNodes())
        elemento.removeChild(elemento.firstChild());
    if (!valor.isEmpty())
        elemento.appendChild(elemento.ownerDocument().createTextNode(valor));
}

TXMLConfType::TXMLConfType(QDomDocument documento)
    : TXMLNodoConf(documento.documentElement()), m_documento(std::move(documento))
{
}

QByteArray TXMLConfType::XMLUtf8() const
{
    // Always written as UTF-8 with a matching declaration, whatever the declaration read said.
    QString texto;
    QTextStream flujo(&texto);
    m_documento.documentElement().save(flujo, -1);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + texto.toUtf8();
}

TXMLConfType AnalizarConf(const QByteArray &texto)
{
    QDomDocument documento;
    QString mensaje;
    int linea = 0;
    int columna = 0;
    if (!documento.setContent(texto, &mensaje, &linea, &columna))
        throw ErrorVelmoran(QStringLiteral("El fichero de configuración no es un XML válido "
                                           "(línea %1, columna %2): %3")
                                .arg(linea)
                                .arg(columna)
                                .arg(mensaje));
    if (documento.documentElement().tagName() != QLatin1String("conf"))
        throw ErrorVelmoran(QStringLiteral("El fichero de configuración no tiene el elemento raíz «conf»."));
    return TXMLConfType(documento);
}

std::optional<TXMLConfType> CargarConf(const QString &ruta, bool cifrado, bool relleno, QString *error)
{
    try {
        QByteArray datos = LeerArchivo(ruta);
        if (cifrado) {
            TCrypto cripto;
            if (relleno) {
                const std::optional<QByteArray> plano = cripto.DescifrarConRelleno(datos);
                if (!plano)
                    throw ErrorVelmoran(QStringLiteral("No se puede descifrar el fichero %1.").arg(ruta));
                datos = *plano;
            } else {
                datos = cripto.Descifrar(datos);
            }
        }
        return AnalizarConf(datos);
    } catch (const ErrorVelmoran &e) {
        if (error)
            *error = e.mensaje();
        return std::nullopt;
    }
}

bool GuardarConf(const TXMLConfType &conf, const QString &ruta, bool cifrado, bool relleno, QString *error)
{
    try {
        QByteArray datos = conf.XMLUtf8();
        if (cifrado) {
            TCrypto cripto;
            if (relleno) {
                const std::optional<QByteArray> cifrados = cripto.CifrarConRelleno(datos);
                if (!cifrados)
                    throw ErrorVelmoran(QStringLiteral("No se puede cifrar la configuración."));
                datos = *cifrados;
            } else {
                datos = cripto.Cifrar(datos);
            }
        }
        GuardarArchivo(ruta, datos, CarpetaDestino::DebeExistir);
        return true;
    } catch (const ErrorVelmoran &e) {
        if (error)
            *error = e.mensaje();
        return false;
    }
}

QString RutaConf() { return CarpetaPrograma() + QStringLiteral("conf.bd"); }

QString EsquemaServlet(const TXMLServletType &servlet)
{
    return servlet.Ssl() == QLatin1String("True") ? QStringLiteral("https://") : QStringLiteral("http://");
}

namespace {
QString DireccionContexto(const TXMLConfType &conf)
{
    const TXMLServletType s = conf.Servlet();
    return EsquemaServlet(s) + s.Servidor() + QLatin1Char(':') + s.Puerto() + s.Contexto();
}
} // namespace

QString DireccionBaseServicio(const TXMLConfType &conf) { return DireccionContexto(conf) + QLatin1Char('/'); }

QString DireccionAyuda(const TXMLConfType &conf) { return DireccionContexto(conf) + QStringLiteral("/Ayuda.htm"); }
