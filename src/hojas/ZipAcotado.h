#pragma once
// Bounded access to the parts of a zipped workbook (.xlsx, .ods) and a bounded XML pull reader
// for them. Used by the readers of LectorHojas only.
//
// ZipAcotado raises ErrorVelmoran (Spanish reason) when the file is not a readable zip, holds too
// many entries, or an entry is damaged or unpacks past kMaxBytesArchivo. XmlAcotado raises when
// the XML is malformed, declares a DTD (no entity tricks) or nests deeper than
// kMaxProfundidadXml. Neither writes anything to disk.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

class ZipAcotado {
public:
    explicit ZipAcotado(const QString &ruta);
    ~ZipAcotado();
    ZipAcotado(const ZipAcotado &) = delete;
    ZipAcotado &operator=(const ZipAcotado &) = delete;

    bool Existe(const QString &nombre);
    // The unpacked entry; raises when it is missing, damaged or too large.
    QByteArray Leer(const QString &nombre);

private:
    void *m_zip = nullptr; // unzFile
    QString m_ruta;
};

class XmlAcotado {
public:
    // `parte` names the part in messages.
    XmlAcotado(const QByteArray &xml, const QString &parte);
    // The next token; false at the end of the document. Raises as described above.
    bool Siguiente();
    QXmlStreamReader &r() { return m_lector; }
    int Profundidad() const { return m_profundidad; }
    // An attribute by local name, whatever its prefix.
    QString Atributo(QStringView nombre) const;

private:
    QXmlStreamReader m_lector;
    QString m_parte;
    int m_profundidad = 0;
};
