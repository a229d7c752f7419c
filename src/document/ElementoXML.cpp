/*
 * Implements the element handle: TXMLNodo pairs a shared tree with one of its nodes, and reads or
 * writes the text of children by name, creating a missing child on write. Integer children are
 * parsed strictly, and a bad value raises ErrorVelmoran naming the child and its text.
 */
#include "ElementoXML.h"

#include "EscritorXML.h"
#include "common/Error.h"

TXMLNodo::TXMLNodo(std::shared_ptr<ArbolXML> arbol, NodoXML *nodo) : m_arbol(std::move(arbol)), m_nodo(nodo)
{
    // Refusing a null tree or node lets every other method dereference m_nodo without a check.
    if (!m_arbol || !m_nodo)
        throw ErrorVelmoran(QStringLiteral("Elemento XML inexistente."));
}

QString TXMLNodo::TextoDe(QStringView nombre) const
{
    const NodoXML *hijo = m_nodo->Buscar(nombre);
    return hijo ? hijo->Texto() : QString();
}

void TXMLNodo::FijarTextoDe(const QString &nombre, const QString &valor)
{
    QString texto = valor;
    // CR LF is replaced first, so it becomes a single LF, and any lone CR left then becomes LF.
    // For example, "a\r\nb\rc" gives "a\nb\nc".
    if (texto.contains(u'\r')) {
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto.replace(u'\r', u'\n');
    }
    HijoCreado(nombre)->FijarTexto(std::move(texto));
}

QString TXMLNodo::XML() const
{
    QByteArray bytes;
    EscribirElementoXML(*m_nodo, bytes);
    // The writer's bytes are read as Latin-1, one character per byte.
    return QString::fromLatin1(bytes);
}

NodoXML *TXMLNodo::HijoCreado(const QString &nombre) const
{
    if (NodoXML *hijo = m_nodo->Buscar(nombre))
        return hijo;
    return m_nodo->Anadir(nombre);
}

bool TXMLNodo::LeerEntero(const QString &texto, int *valor)
{
    // A leading sign is skipped. An empty text, or just "+" or "-", leaves no digit and is
    // rejected.
    qsizetype i = (texto.startsWith(u'-') || texto.startsWith(u'+')) ? 1 : 0;
    if (i >= texto.size())
        return false;
    for (; i < texto.size(); ++i)
        if (texto[i] < u'0' || texto[i] > u'9')
            return false;
    // Text that is all digits but does not fit an int, such as "2147483648", makes toInt fail; the
    // answer is false and valor stays untouched.
    bool ok = false;
    const int v = texto.toInt(&ok, 10);
    if (ok && valor)
        *valor = v;
    return ok;
}

int TXMLNodo::EnteroDe(const QString &nombre) const
{
    const QString texto = TextoDe(nombre);
    int valor = 0;
    // An absent child counts as empty. Empty and non-numeric texts raise different messages.
    if (texto.isEmpty())
        throw ErrorVelmoran(QStringLiteral("El valor de «%1» está vacío: debe ser un número entero.").arg(nombre));
    if (!LeerEntero(texto, &valor))
        throw ErrorVelmoran(QStringLiteral("El valor de «%1» no es un número entero: «%2».").arg(nombre, texto));
    return valor;
}

bool TXMLNodo::EsEnteroDe(const QString &nombre) const { return LeerEntero(TextoDe(nombre), nullptr); }

void FilaInexistente(const NodoXML &coleccion, int indice, int filas)
{
    throw ErrorVelmoran(
        QStringLiteral("No existe la fila %1 de «%2»: tiene %3 filas.").arg(indice).arg(coleccion.Nombre()).arg(filas));
}
