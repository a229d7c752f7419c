/*
 * Holds the pages of a print document as Windows-1252 bytes. Byte input is decoded and passed to
 * the text constructor, which uses ExtraerTform to check the whole text and cut out the part to
 * keep, then encodes it again. Comprobado stores bytes as they are, skipping the parse. TXMLTFORMS
 * keeps pages in the order they are added, and TextoDocumento returns one of them wrapped in CR
 * LF.
 */
#include "DocumentoImpresion.h"

#include "common/Error.h"
#include "common/Texto1252.h"

#include <QXmlStreamReader>

// Delegating makes both kinds of input go through the same extraction and check.
TDocumento::TDocumento(const QByteArray &texto1252) : TDocumento(De1252(texto1252)) { }

// A single pass over the whole text: a depth counter finds the first `tform` child of a `tforms`
// root, then the offset just after the next depth-2 end tag closes it.
QString ExtraerTform(const QString &textoPagina)
{
    // The text is decoded already, so the parser reads it without a declaration of its own.
    QString texto = textoPagina;
    // Only this exact declaration is removed; any other declaration stays in the text the parser
    // reads.
    if (texto.contains(QLatin1String(kDeclaracion1252)))
        texto.remove(QLatin1String(kDeclaracion1252));
    QXmlStreamReader lector(texto);
    qint64 inicioTform = -1, finTform = -1;
    int profundidad = 0;
    bool raizTforms = false;
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++profundidad;
            if (profundidad == 1)
                raizTforms = lector.name() == QLatin1String("tforms");
            else if (profundidad == 2 && raizTforms && inicioTform < 0 && lector.name() == QLatin1String("tform"))
                // The offset after the start tag is exact; the one before it may not be.
                inicioTform = texto.lastIndexOf(QLatin1String("<tform"), lector.characterOffset() - 1);
        } else if (token == QXmlStreamReader::EndElement) {
            // Because the start is set only for a `tform`, the first depth-2 end seen after it is
            // that element's own end tag; characterOffset then points just past it.
            if (profundidad == 2 && inicioTform >= 0 && finTform < 0)
                finTform = lector.characterOffset();
            --profundidad;
        }
    }
    // Reading continues to the end even after the element is found, so a fault anywhere later in
    // the text still raises.
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("Error al abrir el XML del proceso: ") + lector.errorString());
    if (inicioTform >= 0 && finTform > inicioTform)
        return texto.mid(inicioTform, finTform - inicioTform);
    return texto;
}

// Wrapping the fragment in <f> lets several top-level elements and loose text parse as content,
// while an unclosed tag or a stray end tag fails.
void ComprobarFragmento(const QString &fragmento, const QString &que)
{
    QXmlStreamReader lector(QStringLiteral("<f>") + fragmento + QStringLiteral("</f>"));
    while (!lector.atEnd())
        lector.readNext();
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("Error al abrir el XML del proceso: %1 %2").arg(que, lector.errorString()));
}

// m_texto is set only after both extraction and encoding succeed.
TDocumento::TDocumento(const QString &textoPagina) : m_texto(A1252(ExtraerTform(textoPagina))) { }

// Uses the private default constructor, so the only way to skip the parse is to go through this
// function.
TDocumento TDocumento::Comprobado(QByteArray tform1252)
{
    TDocumento d;
    d.m_texto = std::move(tform1252);
    return d;
}

void TXMLTFORMS::AgregarDocumento(const QByteArray &texto1252) { m_paginas.emplace_back(texto1252); }

void TXMLTFORMS::AgregarDocumento(const QString &texto) { m_paginas.emplace_back(texto); }

void TXMLTFORMS::AgregarDocumento(TDocumento pagina) { m_paginas.push_back(std::move(pagina)); }

// Indices outside the range return empty bytes rather than raising.
QByteArray TXMLTFORMS::TextoDocumento(int i) const
{
    if (i < 0 || i >= NumDocumentos())
        return {};
    return QByteArrayLiteral("\r\n") + m_paginas[static_cast<size_t>(i)].Texto() + QByteArrayLiteral("\r\n");
}
