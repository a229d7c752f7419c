#pragma once
// The configuration document (root <conf>), kept encrypted in conf.bd in the program's folder.
// It is read afresh by every operation that needs it; nothing caches it.
#include <QDomDocument>
#include <QString>
#include <optional>

// A node of the document with get and set access to its text leaves by name. Reading a leaf
// that is missing yields the empty text; setting one creates it at the end when missing.
class TXMLNodoConf {
public:
    TXMLNodoConf() = default;
    explicit TXMLNodoConf(QDomElement elemento) : m_elemento(std::move(elemento)) { }
    QString Valor(const QString &hoja) const;
    void SetValor(const QString &hoja, const QString &valor);
    QDomElement Elemento() const { return m_elemento; }

protected:
    QDomElement Hijo(const QString &nombre) const; // created when missing

private:
    QDomElement m_elemento;
};

#define VELMORAN_HOJA_CONF(Nombre, etiqueta)                                                                           \
    QString Nombre() const { return Valor(QStringLiteral(etiqueta)); }                                                 \
    void Set##Nombre(const QString &v) { SetValor(QStringLiteral(etiqueta), v); }

class TXMLProxyType : public TXMLNodoConf {
public:
    using TXMLNodoConf::TXMLNodoConf;
    VELMORAN_HOJA_CONF(Activo, "activo")
    VELMORAN_HOJA_CONF(Server, "server")
    VELMORAN_HOJA_CONF(Pport, "pport")
    VELMORAN_HOJA_CONF(Autentificacion, "autentificacion")
    VELMORAN_HOJA_CONF(User, "user")
    VELMORAN_HOJA_CONF(Pwd, "pwd")
};

class TXMLServletType : public TXMLNodoConf {
public:
    using TXMLNodoConf::TXMLNodoConf;
    VELMORAN_HOJA_CONF(Ssl, "ssl")
    VELMORAN_HOJA_CONF(Servidor, "servidor")
    VELMORAN_HOJA_CONF(Puerto, "puerto")
    VELMORAN_HOJA_CONF(Contexto, "contexto")
    VELMORAN_HOJA_CONF(Enviar, "enviar")
};

class TXMLAcrobatType : public TXMLNodoConf {
public:
    using TXMLNodoConf::TXMLNodoConf;
    VELMORAN_HOJA_CONF(ValorRuta, "valor")
};

class TXMLJavaType : public TXMLNodoConf {
public:
    using TXMLNodoConf::TXMLNodoConf;
    VELMORAN_HOJA_CONF(ValorRuta, "valor")
};

#undef VELMORAN_HOJA_CONF

// The root <conf>. Copies share the same document (DOM handles).
class TXMLConfType : public TXMLNodoConf {
public:
    explicit TXMLConfType(QDomDocument documento);
    QString Idioma() const { return Valor(QStringLiteral("idioma")); }
    TXMLProxyType Proxy() const { return TXMLProxyType(Hijo(QStringLiteral("proxy"))); }
    TXMLServletType Servlet() const { return TXMLServletType(Hijo(QStringLiteral("servlet"))); }
    TXMLAcrobatType Acrobat() const { return TXMLAcrobatType(Hijo(QStringLiteral("acrobat"))); }
    TXMLJavaType Java() const { return TXMLJavaType(Hijo(QStringLiteral("java"))); }
    QDomDocument Documento() const { return m_documento; }
    // The document's XML text in UTF-8, with its declaration.
    QByteArray XMLUtf8() const;

private:
    QDomDocument m_documento;
};

// Parses a plain configuration text (encoding from its own declaration). Raises ErrorVelmoran
// when it is not well formed or its root is not <conf>.
TXMLConfType AnalizarConf(const QByteArray &texto);

// Reads the configuration from a file; decrypts it when `cifrado` (padded variant when
// `relleno`). Any failure yields nothing and raises nothing; `error`, when given, receives why.
std::optional<TXMLConfType> CargarConf(const QString &ruta, bool cifrado, bool relleno, QString *error = nullptr);

// Writes the configuration atomically, replacing the file. Answers false on any failure
// (`error`, when given, receives why); a failed write leaves the old file as it was.
bool GuardarConf(const TXMLConfType &conf, const QString &ruta, bool cifrado, bool relleno, QString *error = nullptr);

// The program's folder followed by "conf.bd".
QString RutaConf();

// Addresses derived from <servlet>: "https://" exactly when ssl is "True", else "http://".
QString EsquemaServlet(const TXMLServletType &servlet);
QString DireccionBaseServicio(const TXMLConfType &conf); // scheme+server:port+context+"/"
QString DireccionAyuda(const TXMLConfType &conf); // scheme+server:port+context+"/Ayuda.htm"
