#include "LectorXML.h"

#include "NodoXML.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include <QStringDecoder>
#include <QStringList>
#include <expat.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Element names repeat thousands of times: each distinct name is made a QString once per read
// and shared by every element that carries it.
struct HashVista {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};

struct Lectura {
    XML_Parser parser = nullptr;
    // Expat hands over UTF-8. QString::fromUtf8 drops a leading U+FEFF, which in a text or name is
    // a character like any other (the byte-order mark of the file never reaches the handlers):
    // texts and names are decoded with a decoder that keeps it, as the direct reading does.
    QStringDecoder utf8{QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    std::shared_ptr<ArbolXML> arbol = std::make_shared<ArbolXML>();
    std::vector<NodoXML *> pila;
    std::vector<std::string> textos; // text gathered so far for each open element (UTF-8)
    std::unordered_map<std::string, QString, HashVista, std::equal_to<>> nombres;
    QString error; // our own reason to stop, when expat has none
    QString codificacionDesconocida; // declared encoding refused
};

const QString &Nombre(Lectura &l, const char *utf8)
{
    const std::string_view vista(utf8);
    auto it = l.nombres.find(vista);
    if (it == l.nombres.end())
        it = l.nombres.emplace(std::string(vista), QString(l.utf8.decode(QByteArrayView(vista)))).first;
    return it->second;
}

void XMLCALL AlEmpezar(void *datos, const XML_Char *nombre, const XML_Char **)
{
    auto &l = *static_cast<Lectura *>(datos);
    if (static_cast<int>(l.pila.size()) >= kProfundidadMaximaXML) {
        l.error = QStringLiteral("El documento XML tiene demasiados niveles de anidamiento");
        XML_StopParser(l.parser, XML_FALSE);
        return;
    }
    if (l.pila.empty())
        l.pila.push_back(l.arbol->FijarRaiz(Nombre(l, nombre)));
    else
        l.pila.push_back(l.pila.back()->Anadir(Nombre(l, nombre)));
    if (l.textos.size() < l.pila.size())
        l.textos.resize(l.pila.size());
}

// The blanks of XML are ASCII, so the test on the UTF-8 bytes is the test on the characters.
bool SoloBlancos(std::string_view texto)
{
    for (char c : texto)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

void XMLCALL AlTerminar(void *datos, const XML_Char *)
{
    auto &l = *static_cast<Lectura *>(datos);
    NodoXML *nodo = l.pila.back();
    std::string &texto = l.textos[l.pila.size() - 1];
    if (!texto.empty() && !(nodo->NumHijos() > 0 && SoloBlancos(texto)))
        nodo->FijarTexto(QString(l.utf8.decode(QByteArrayView(texto))));
    texto.clear();
    l.pila.pop_back();
}

void XMLCALL AlLeerTexto(void *datos, const XML_Char *texto, int largo)
{
    auto &l = *static_cast<Lectura *>(datos);
    if (!l.pila.empty())
        l.textos[l.pila.size() - 1].append(texto, static_cast<size_t>(largo));
}

// Names expat does not know itself: Latin-1 aliases and windows-1252.
int XMLCALL CodificacionDesconocida(void *datos, const XML_Char *nombre, XML_Encoding *info)
{
    auto &l = *static_cast<Lectura *>(datos);
    const QString n = QString::fromUtf8(nombre).toLower();
    static const QStringList kLatin1{
        QStringLiteral("iso8859-1"), QStringLiteral("iso_8859-1"), QStringLiteral("latin1"),
        QStringLiteral("latin-1"),   QStringLiteral("l1"),         QStringLiteral("iso-ir-100"),
        QStringLiteral("cp819"),     QStringLiteral("ibm819"),     QStringLiteral("csisolatin1")};
    static const QStringList k1252{QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                   QStringLiteral("x-cp1252")};
    const bool latin1 = kLatin1.contains(n);
    if (!latin1 && !k1252.contains(n)) {
        l.codificacionDesconocida = QString::fromUtf8(nombre);
        return XML_STATUS_ERROR;
    }
    for (int b = 0; b < 256; ++b)
        info->map[b] = latin1 ? b : De1252(QByteArray(1, static_cast<char>(b)))[0].unicode();
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

QString Motivo(XML_Error codigo)
{
    switch (codigo) {
    case XML_ERROR_NO_ELEMENTS:
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return QStringLiteral("El documento XML está incompleto");
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return QStringLiteral("El documento XML tiene entidades que se expanden sin medida");
    case XML_ERROR_INCORRECT_ENCODING:
        return QStringLiteral("El documento XML no está escrito en la codificación que declara");
    default: return QStringLiteral("El documento XML no está bien formado");
    }
}

} // namespace

// Element names read, kept for the whole run in storage that is never freed, so that the QString
// of a name is raw data: nodes share it without reference counting. Element names are those of
// the format, a few hundred; once this storage is full, further names are ordinary QStrings.
class NombresPermanentes {
public:
    // The name held in [n, n + largo) (ASCII); the empty QString when there is no room left.
    static QString Nombre(const unsigned char *n, qsizetype largo, uint32_t hash)
    {
        const std::lock_guard<std::mutex> cierre(s_cerrojo);
        for (uint32_t i = hash % kHuecos;; i = (i + 1) % kHuecos) {
            Hueco &hueco = s_huecos[i];
            if (hueco.largo == 0) {
                if (s_ocupados >= kHuecos / 2 || s_usado + static_cast<size_t>(largo) > kCaracteres)
                    return QString();
                ++s_ocupados;
                hueco.inicio = static_cast<uint32_t>(s_usado);
                hueco.largo = static_cast<uint32_t>(largo);
                for (qsizetype k = 0; k < largo; ++k)
                    s_caracteres[s_usado++] = n[k];
            } else if (hueco.largo != static_cast<uint32_t>(largo) || !Iguales(s_caracteres + hueco.inicio, n, largo)) {
                continue;
            }
            return QString::fromRawData(reinterpret_cast<const QChar *>(s_caracteres + hueco.inicio), largo);
        }
    }

private:
    static bool Iguales(const char16_t *a, const unsigned char *b, qsizetype largo)
    {
        for (qsizetype k = 0; k < largo; ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }
    struct Hueco {
        uint32_t inicio;
        uint32_t largo; // 0: free
    };
    static constexpr uint32_t kHuecos = 4096;
    static constexpr size_t kCaracteres = 64 * 1024;
    static inline std::mutex s_cerrojo;
    static inline Hueco s_huecos[kHuecos];
    static inline char16_t s_caracteres[kCaracteres];
    static inline size_t s_usado = 0;
    static inline uint32_t s_ocupados = 0;
};

// Direct reading of the documents the program writes itself: declared ISO-8859-1, elements
// without attributes, text with the predefined entities and character references, nothing else.
// The text is decoded straight into the tree; each distinct name is made a QString once. Anything
// outside that subset (or wrong in it) makes it give up, and expat reads the whole document
// again, so what is accepted, what is refused and every message stay expat's.
struct LectorDirectoXML {
    explicit LectorDirectoXML(const QByteArray &bytes)
        : p(reinterpret_cast<const unsigned char *>(bytes.constData())), fin(p + bytes.size())
    {
    }

    // The tree, or null when the document needs expat.
    std::shared_ptr<ArbolXML> Leer()
    {
        if (!Declaracion())
            return nullptr;
        SaltarBlancos();
        if (p == fin || *p != '<')
            return nullptr;
        arbol = std::make_shared<ArbolXML>();
        pila.reserve(kProfundidadMaximaXML);
        hijos.reserve(1024);
        texto.reserve(4096);
        do {
            if (p == fin)
                return nullptr;
            bool bien;
            if (*p != '<')
                bien = Texto();
            else if (fin - p >= 2 && p[1] == '/')
                bien = Cierre();
            else
                bien = Apertura();
            if (!bien)
                return nullptr;
        } while (!pila.empty());
        SaltarBlancos();
        return p == fin ? std::move(arbol) : nullptr;
    }

private:
    struct Abierto {
        const unsigned char *nombre;
        qsizetype largo;
        NodoXML *nodo;
        size_t hijos0; // its children in `hijos` start here
        size_t texto0; // its text in `texto` starts here
    };
    struct Nombrado {
        const unsigned char *bytes = nullptr;
        qsizetype largo = 0;
        QString nombre;
        Nombrado *siguiente = nullptr; // the name read after this one last time
    };
    static constexpr size_t kHuecosNombres = 1024;

    static bool Blanco(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool Letra(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool ParteNombre(unsigned char c) { return Letra(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
    void SaltarBlancos()
    {
        const unsigned char *q = p;
        while (q != fin && Blanco(*q))
            ++q;
        p = q;
    }
    bool Sigue(std::string_view s) const
    {
        return static_cast<size_t>(fin - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
    }

    bool Declaracion()
    {
        constexpr std::string_view kInicio = "<?xml version=\"1.0\" encoding=\"";
        constexpr std::string_view kLatin1 = "iso-8859-1";
        if (!Sigue(kInicio))
            return false;
        p += kInicio.size();
        if (static_cast<size_t>(fin - p) < kLatin1.size())
            return false;
        for (char c : kLatin1)
            if (std::tolower(*p++) != c)
                return false;
        if (!Sigue("\"?>"))
            return false;
        p += 3;
        return true;
    }

    static bool Iguales(const unsigned char *a, const unsigned char *b, qsizetype largo)
    {
        for (qsizetype k = 0; k < largo; ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }

    // The entry of the name held in [n, n + largo); null when there are too many names.
    Nombrado *Nombre(const unsigned char *n, qsizetype largo)
    {
        // Names differ in length or at their ends; the bytes are compared anyway.
        const uint32_t h = (static_cast<uint32_t>(largo) ^ (uint32_t(n[0]) << 8) ^ (uint32_t(n[largo / 2]) << 16)
                            ^ (uint32_t(n[largo - 1]) << 24) ^ uint32_t(n[largo > 1 ? largo - 2 : 0]) * 31u)
                * 2654435761u
            >> 8;
        for (size_t i = h % kHuecosNombres;; i = (i + 1) % kHuecosNombres) {
            Nombrado &hueco = nombres[i];
            if (!hueco.bytes) {
                if (++ocupados > kHuecosNombres / 2)
                    return nullptr;
                hueco.bytes = n;
                hueco.largo = largo;
                hueco.nombre = NombresPermanentes::Nombre(n, largo, h);
                if (hueco.nombre.isNull())
                    hueco.nombre = QString::fromLatin1(reinterpret_cast<const char *>(n), largo);
                return &hueco;
            }
            if (hueco.largo == largo && Iguales(hueco.bytes, n, largo))
                return &hueco;
        }
    }

    bool Apertura()
    {
        ++p;
        const unsigned char *n = p;
        // Rows repeat their children in the same order: the name that followed the previous
        // one last time is tried first.
        Nombrado *nombrado = nullptr;
        if (anterior && anterior->siguiente) {
            const Nombrado &previsto = *anterior->siguiente;
            if (fin - p > previsto.largo && Iguales(p, previsto.bytes, previsto.largo)
                && !ParteNombre(p[previsto.largo])) {
                nombrado = anterior->siguiente;
                p += previsto.largo;
            }
        }
        if (!nombrado) {
            if (p == fin || !Letra(*p))
                return false;
            const unsigned char *q = p + 1;
            while (q != fin && ParteNombre(*q))
                ++q;
            p = q;
            nombrado = Nombre(n, p - n);
            if (!nombrado)
                return false;
            if (anterior)
                anterior->siguiente = nombrado;
        }
        anterior = nombrado;
        const qsizetype largo = nombrado->largo;
        const QString *nombre = &nombrado->nombre;
        SaltarBlancos();
        if (p == fin)
            return false;
        bool vacio = false;
        if (*p == '/') {
            if (fin - p < 2 || p[1] != '>')
                return false;
            vacio = true;
            p += 2;
        } else if (*p == '>') {
            ++p;
        } else {
            return false;
        }
        if (static_cast<int>(pila.size()) >= kProfundidadMaximaXML)
            return false;
        NodoXML *nodo;
        if (pila.empty()) {
            nodo = arbol->FijarRaiz(*nombre);
        } else {
            nodo = arbol->Nuevo(*nombre);
            hijos.push_back(nodo);
        }
        if (!vacio)
            pila.push_back({n, largo, nodo, hijos.size(), texto.size()});
        return true;
    }

    bool Cierre()
    {
        p += 2;
        if (pila.empty())
            return false;
        const Abierto abierto = pila.back();
        if (fin - p < abierto.largo || !Iguales(p, abierto.nombre, abierto.largo))
            return false;
        p += abierto.largo;
        SaltarBlancos();
        if (p == fin || *p != '>')
            return false;
        ++p;
        NodoXML &nodo = *abierto.nodo;
        const size_t numHijos = hijos.size() - abierto.hijos0;
        if (numHijos > 0) {
            nodo.m_hijos.assign(hijos.begin() + static_cast<std::ptrdiff_t>(abierto.hijos0), hijos.end());
            hijos.resize(abierto.hijos0);
        }
        // Same rule as the expat reading: blanks between children are not a value.
        const size_t largoTexto = texto.size() - abierto.texto0;
        if (largoTexto > 0) {
            const char16_t *t = texto.data() + abierto.texto0;
            bool blancos = numHijos > 0;
            for (size_t i = 0; blancos && i < largoTexto; ++i)
                blancos = t[i] == u' ' || t[i] == u'\t' || t[i] == u'\n' || t[i] == u'\r';
            if (!blancos)
                nodo.FijarTexto(QString(reinterpret_cast<const QChar *>(t), static_cast<qsizetype>(largoTexto)));
            texto.resize(abierto.texto0);
        }
        pila.pop_back();
        return true;
    }

    // Text up to the next '<', line ends normalised to LF as XML reads them.
    bool Texto()
    {
        while (p != fin && *p != '<') {
            const unsigned char *tramo = p;
            const unsigned char *q = p;
            while (q != fin && *q >= 0x20 && *q != '<' && *q != '&' && *q != ']')
                ++q;
            p = q;
            texto.insert(texto.end(), tramo, q);
            if (p == fin || *p == '<')
                break;
            const unsigned char c = *p;
            if (c == '\t' || c == '\n') {
                texto.push_back(c);
                ++p;
            } else if (c == '\r') {
                texto.push_back(u'\n');
                ++p;
                if (p != fin && *p == '\n')
                    ++p;
            } else if (c == ']') {
                if (Sigue("]]>"))
                    return false;
                texto.push_back(c);
                ++p;
            } else if (c == '&') {
                if (!Referencia())
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    bool Referencia()
    {
        ++p;
        static constexpr std::pair<std::string_view, char16_t> kEntidades[]
            = {{"amp;", u'&'}, {"lt;", u'<'}, {"gt;", u'>'}, {"quot;", u'"'}, {"apos;", u'\''}};
        for (const auto &[nombre, caracter] : kEntidades)
            if (Sigue(nombre)) {
                p += nombre.size();
                texto.push_back(caracter);
                return true;
            }
        if (p == fin || *p != '#')
            return false;
        ++p;
        const bool hexa = p != fin && *p == 'x';
        if (hexa)
            ++p;
        char32_t valor = 0;
        int cifras = 0;
        for (; p != fin && *p != ';'; ++p, ++cifras) {
            int d;
            if (*p >= '0' && *p <= '9')
                d = *p - '0';
            else if (hexa && *p >= 'a' && *p <= 'f')
                d = *p - 'a' + 10;
            else if (hexa && *p >= 'A' && *p <= 'F')
                d = *p - 'A' + 10;
            else
                return false;
            if (cifras >= 8)
                return false;
            valor = valor * (hexa ? 16 : 10) + static_cast<char32_t>(d);
        }
        if (p == fin || cifras == 0)
            return false;
        ++p;
        const bool valido = valor == 0x9 || valor == 0xA || valor == 0xD || (valor >= 0x20 && valor <= 0xD7FF)
            || (valor >= 0xE000 && valor <= 0xFFFD) || (valor >= 0x10000 && valor <= 0x10FFFF);
        if (!valido)
            return false;
        if (valor > 0xFFFF) {
            texto.push_back(QChar::highSurrogate(valor));
            texto.push_back(QChar::lowSurrogate(valor));
        } else {
            texto.push_back(static_cast<char16_t>(valor));
        }
        return true;
    }

    const unsigned char *p;
    const unsigned char *fin;
    std::shared_ptr<ArbolXML> arbol;
    std::vector<Abierto> pila;
    std::vector<NodoXML *> hijos; // children of every open element, stacked
    std::vector<char16_t> texto; // text of every open element, stacked
    std::vector<Nombrado> nombres = std::vector<Nombrado>(kHuecosNombres);
    size_t ocupados = 0;
    Nombrado *anterior = nullptr; // the name of the last start tag
};

namespace {

void ComprobarTamano(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        throw ErrorVelmoran(QStringLiteral("El documento XML está vacío."));
    if (bytes.size() > std::numeric_limits<int>::max())
        throw ErrorVelmoran(QStringLiteral("El documento XML es demasiado grande."));
}

} // namespace

std::shared_ptr<ArbolXML> LeerArbolXML(const QByteArray &bytes)
{
    ComprobarTamano(bytes);
    if (std::shared_ptr<ArbolXML> arbol = LectorDirectoXML(bytes).Leer())
        return arbol;
    return LeerArbolXMLConExpat(bytes);
}

std::shared_ptr<ArbolXML> LeerArbolXMLDirecto(const QByteArray &bytes)
{
    if (bytes.size() > std::numeric_limits<int>::max())
        return nullptr;
    return LectorDirectoXML(bytes).Leer();
}

std::shared_ptr<ArbolXML> LeerArbolXMLConExpat(const QByteArray &bytes)
{
    ComprobarTamano(bytes);
    Lectura l;
    l.parser = XML_ParserCreate(nullptr);
    if (!l.parser)
        throw ErrorVelmoran(QStringLiteral("No hay memoria para leer el documento XML."));
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> dueno(l.parser, XML_ParserFree);
    XML_SetUserData(l.parser, &l);
    XML_SetElementHandler(l.parser, AlEmpezar, AlTerminar);
    XML_SetCharacterDataHandler(l.parser, AlLeerTexto);
    XML_SetUnknownEncodingHandler(l.parser, CodificacionDesconocida, &l);
    l.pila.reserve(kProfundidadMaximaXML);

    if (XML_Parse(l.parser, bytes.constData(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK)
        return l.arbol;

    const XML_Error codigo = XML_GetErrorCode(l.parser);
    if (codigo == XML_ERROR_UNKNOWN_ENCODING && !l.codificacionDesconocida.isEmpty())
        throw ErrorVelmoran(QStringLiteral("El documento XML usa la codificación «%1», que no se admite.")
                                .arg(l.codificacionDesconocida));
    const QString motivo = l.error.isEmpty() ? Motivo(codigo) : l.error;
    throw ErrorVelmoran(QStringLiteral("%1 (línea %2, columna %3).")
                            .arg(motivo)
                            .arg(static_cast<qulonglong>(XML_GetCurrentLineNumber(l.parser)))
                            .arg(static_cast<qulonglong>(XML_GetCurrentColumnNumber(l.parser)) + 1));
}
