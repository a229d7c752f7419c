#include "LectorXML.h"

#include "NodoXML.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include <QStringList>
#include <expat.h>

#include <limits>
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
    std::shared_ptr<ArbolXML> arbol = std::make_shared<ArbolXML>();
    std::vector<NodoXML *> pila;
    std::vector<std::string> textos;  // text gathered so far for each open element (UTF-8)
    std::unordered_map<std::string, QString, HashVista, std::equal_to<>> nombres;
    QString error;                     // our own reason to stop, when expat has none
    QString codificacionDesconocida;   // declared encoding refused
};

const QString &Nombre(Lectura &l, const char *utf8)
{
    const std::string_view vista(utf8);
    auto it = l.nombres.find(vista);
    if (it == l.nombres.end())
        it = l.nombres.emplace(std::string(vista), QString::fromUtf8(vista.data(), qsizetype(vista.size())))
                 .first;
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
        nodo->FijarTexto(QString::fromUtf8(texto.data(), qsizetype(texto.size())));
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
    static const QStringList kLatin1{QStringLiteral("iso8859-1"), QStringLiteral("iso_8859-1"),
                                     QStringLiteral("latin1"),    QStringLiteral("latin-1"),
                                     QStringLiteral("l1"),        QStringLiteral("iso-ir-100"),
                                     QStringLiteral("cp819"),     QStringLiteral("ibm819"),
                                     QStringLiteral("csisolatin1")};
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
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
        return QStringLiteral("El documento XML está incompleto");
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return QStringLiteral("El documento XML tiene entidades que se expanden sin medida");
    case XML_ERROR_INCORRECT_ENCODING:
        return QStringLiteral("El documento XML no está escrito en la codificación que declara");
    default:
        return QStringLiteral("El documento XML no está bien formado");
    }
}

}  // namespace

std::shared_ptr<ArbolXML> LeerArbolXML(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        throw ErrorVelmoran(QStringLiteral("El documento XML está vacío."));
    if (bytes.size() > std::numeric_limits<int>::max())
        throw ErrorVelmoran(QStringLiteral("El documento XML es demasiado grande."));
    Lectura l;
    l.parser = XML_ParserCreate(nullptr);
    if (!l.parser)
        throw ErrorVelmoran(QStringLiteral("No hay memoria para leer el documento XML."));
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> dueno(
        l.parser, XML_ParserFree);
    XML_SetUserData(l.parser, &l);
    XML_SetElementHandler(l.parser, AlEmpezar, AlTerminar);
    XML_SetCharacterDataHandler(l.parser, AlLeerTexto);
    XML_SetUnknownEncodingHandler(l.parser, CodificacionDesconocida, &l);
    l.pila.reserve(kProfundidadMaximaXML);

    if (XML_Parse(l.parser, bytes.constData(), static_cast<int>(bytes.size()), XML_TRUE) ==
        XML_STATUS_OK)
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
