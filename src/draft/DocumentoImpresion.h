#pragma once
// The print document: an ordered list of pages, each the text of one `tform` element in
// Windows-1252, as velmoran-conv lays them out (docs/tform.md).
#include <QByteArray>
#include <QString>

#include <vector>

// One page. Made from a page text: a whole `tforms` document keeps only its first `tform`
// element; any other well-formed text is kept as it is, without its XML declaration.
class TDocumento {
public:
    // Raises ErrorVelmoran "Error al abrir el XML del proceso: <reason>" when the text is not
    // well-formed XML (nothing is kept then).
    explicit TDocumento(const QByteArray &texto1252);
    // The same from decoded text; raises also when a character cannot be written in Windows-1252.
    explicit TDocumento(const QString &texto);
    // A page whose text is known to be well-formed already (a checked template filled with
    // escaped values): kept as it is, without parsing it again.
    static TDocumento Comprobado(QByteArray tform1252);
    const QByteArray &Texto() const { return m_texto; }

private:
    TDocumento() = default;
    QByteArray m_texto;
};

// The part of a page text a page keeps: the first `tform` element of a whole `tforms` document,
// else the text itself without its XML declaration. Raises ErrorVelmoran "Error al abrir el XML
// del proceso: <reason>" when the text is not well-formed XML.
QString ExtraerTform(const QString &textoPagina);

// Raises ErrorVelmoran "Error al abrir el XML del proceso: <que> <reason>" unless `fragmento` is
// a run of whole elements and text, so that repeating it keeps a page well-formed.
void ComprobarFragmento(const QString &fragmento, const QString &que);

class TXMLTFORMS {
public:
    // Raises as TDocumento; the document is left unchanged then.
    void AgregarDocumento(const QByteArray &texto1252);
    void AgregarDocumento(const QString &texto);
    void AgregarDocumento(TDocumento pagina);
    int NumDocumentos() const { return static_cast<int>(m_paginas.size()); }
    // "\r\n" + the page + "\r\n" for 0 <= i < NumDocumentos(); empty otherwise.
    QByteArray TextoDocumento(int i) const;

private:
    std::vector<TDocumento> m_paginas;
};

// The XML declaration every page file and template starts with.
inline constexpr const char *kDeclaracion1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
