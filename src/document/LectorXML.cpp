#include "LectorXML.h"

#include "NodoXML.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

enum class Codificacion { Latin1, Utf8, Utf16LE, Utf16BE, Windows1252 };

Codificacion CodificacionDeclarada(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return Codificacion::Utf8;
    const qsizetype fin = bytes.indexOf("?>");
    if (fin < 0)
        return Codificacion::Utf8;  // the parser reports the broken declaration
    static const QRegularExpression kEncoding(
        QStringLiteral(R"(\sencoding\s*=\s*(["'])([^"']*)\1)"));
    const QString declaracion = QString::fromLatin1(bytes.left(fin));
    const QRegularExpressionMatch m = kEncoding.match(declaracion);
    if (!m.hasMatch())
        return Codificacion::Utf8;
    const QString nombre = m.captured(2).toLower();
    static const struct {
        const char *nombre;
        Codificacion codificacion;
    } kNombres[] = {
        {"iso-8859-1", Codificacion::Latin1},    {"iso8859-1", Codificacion::Latin1},
        {"iso_8859-1", Codificacion::Latin1},    {"latin1", Codificacion::Latin1},
        {"latin-1", Codificacion::Latin1},       {"l1", Codificacion::Latin1},
        {"iso-ir-100", Codificacion::Latin1},    {"cp819", Codificacion::Latin1},
        {"ibm819", Codificacion::Latin1},        {"csisolatin1", Codificacion::Latin1},
        {"us-ascii", Codificacion::Latin1},      {"ascii", Codificacion::Latin1},
        {"utf-8", Codificacion::Utf8},           {"utf8", Codificacion::Utf8},
        {"windows-1252", Codificacion::Windows1252}, {"cp1252", Codificacion::Windows1252},
        {"x-cp1252", Codificacion::Windows1252},
    };
    for (const auto &n : kNombres)
        if (nombre == QLatin1StringView(n.nombre))
            return n.codificacion;
    throw ErrorVelmoran(
        QStringLiteral("El documento XML usa la codificación «%1», que no se admite.")
            .arg(m.captured(2)));
}

QString Decodificar(const QByteArray &bytes)
{
    Codificacion codificacion;
    qsizetype inicio = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        codificacion = Codificacion::Utf8;
        inicio = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        codificacion = Codificacion::Utf16LE;
        inicio = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        codificacion = Codificacion::Utf16BE;
        inicio = 2;
    } else {
        codificacion = CodificacionDeclarada(bytes);
    }
    const QByteArrayView resto = QByteArrayView(bytes).sliced(inicio);
    switch (codificacion) {
    case Codificacion::Latin1:
        return QString::fromLatin1(resto);
    case Codificacion::Windows1252:
        return De1252(resto.toByteArray());
    case Codificacion::Utf8:
    case Codificacion::Utf16LE:
    case Codificacion::Utf16BE: {
        QStringDecoder decodificador(codificacion == Codificacion::Utf8      ? QStringConverter::Utf8
                                     : codificacion == Codificacion::Utf16LE ? QStringConverter::Utf16LE
                                                                             : QStringConverter::Utf16BE,
                                     QStringConverter::Flag::Stateless);
        QString texto = decodificador.decode(resto);
        if (decodificador.hasError())
            throw ErrorVelmoran(QStringLiteral("El documento XML contiene bytes que no son válidos en "
                                               "su codificación (%1).")
                                    .arg(codificacion == Codificacion::Utf8 ? QStringLiteral("UTF-8")
                                                                            : QStringLiteral("UTF-16")));
        return texto;
    }
    }
    return {};
}

bool SoloBlancos(const QString &texto)
{
    for (QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

[[noreturn]] void Fallo(const QString &que, const QXmlStreamReader &lector)
{
    throw ErrorVelmoran(QStringLiteral("%1 (línea %2, columna %3).")
                            .arg(que)
                            .arg(lector.lineNumber())
                            .arg(lector.columnNumber()));
}

}  // namespace

std::shared_ptr<NodoXML> LeerElementoXML(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        throw ErrorVelmoran(QStringLiteral("El documento XML está vacío."));
    const QString texto = Decodificar(bytes);
    // A QString source makes the reader ignore the declared encoding: decoding is done above.
    QXmlStreamReader lector(texto);
    lector.setNamespaceProcessing(false);

    std::shared_ptr<NodoXML> raiz;
    std::vector<NodoXML *> pila;
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (static_cast<int>(pila.size()) >= kProfundidadMaximaXML)
                Fallo(QStringLiteral("El documento XML tiene demasiados niveles de anidamiento"), lector);
            QString nombre = lector.qualifiedName().toString();
            if (pila.empty()) {
                raiz = std::make_shared<NodoXML>(std::move(nombre));
                pila.push_back(raiz.get());
            } else {
                pila.push_back(pila.back()->Anadir(std::move(nombre)).get());
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!pila.empty())
                pila.back()->AnadirTexto(lector.text());
            break;
        case QXmlStreamReader::EndElement: {
            NodoXML *nodo = pila.back();
            if (nodo->NumHijos() > 0 && !nodo->Texto().isEmpty() && SoloBlancos(nodo->Texto()))
                nodo->FijarTexto(QString());
            pila.pop_back();
            break;
        }
        default:
            break;
        }
    }
    if (lector.hasError()) {
        if (lector.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            Fallo(QStringLiteral("El documento XML está incompleto"), lector);
        Fallo(QStringLiteral("El documento XML no está bien formado"), lector);
    }
    return raiz;
}
