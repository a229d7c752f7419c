/*
 * Gives bounded access to zipped workbook parts through minizip, plus a bounded XML token reader
 * over QXmlStreamReader. ZipAcotado opens the archive in its constructor, refuses too many entries
 * and closes it in the destructor. Leer first calls Existe, which also makes the entry minizip's
 * current file, then checks the declared size and reads in 64 KiB blocks while enforcing the limit
 * on the actual bytes. XmlAcotado tracks element depth as Siguiente advances, raising on malformed
 * XML, a DTD or excessive nesting.
 */
#include "ZipAcotado.h"

#include "LectorHojas.h"

#include "common/Error.h"

#include <QFile>

#include <minizip/unzip.h>

namespace {
QString Danado(const QString &ruta)
{
    return QStringLiteral("El archivo «%1» no es un libro de hoja de cálculo válido o está dañado.").arg(ruta);
}
} // namespace

ZipAcotado::ZipAcotado(const QString &ruta) : m_ruta(ruta)
{
    m_zip = unzOpen64(QFile::encodeName(ruta).constData());
    if (!m_zip)
        throw ErrorVelmoran(Danado(ruta));
    unz_global_info64 info{};
    // The handle is closed by hand before each throw, because a constructor that throws never runs
    // the destructor.
    if (unzGetGlobalInfo64(m_zip, &info) != UNZ_OK) {
        unzClose(m_zip);
        throw ErrorVelmoran(Danado(ruta));
    }
    // The entry count is checked before any entry is touched.
    if (info.number_entry > static_cast<ZPOS64_T>(kMaxEntradasZip)) {
        unzClose(m_zip);
        throw ErrorVelmoran(
            QStringLiteral("El archivo «%1» tiene demasiadas partes para ser un libro de hoja de cálculo.").arg(ruta));
    }
}

ZipAcotado::~ZipAcotado() { unzClose(m_zip); }

// The third argument 1 asks minizip for a case-sensitive name match. On success the entry becomes
// the current file, which Leer relies on.
bool ZipAcotado::Existe(const QString &nombre)
{
    return unzLocateFile(m_zip, nombre.toUtf8().constData(), 1) == UNZ_OK;
}

QByteArray ZipAcotado::Leer(const QString &nombre)
{
    if (!Existe(nombre))
        throw ErrorVelmoran(QStringLiteral("Al libro «%1» le falta la parte «%2».").arg(m_ruta, nombre));
    unz_file_info64 info{};
    // Reads the header of the entry that Existe just located.
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw ErrorVelmoran(Danado(m_ruta));
    const QString grande = QStringLiteral("La parte «%1» del libro «%2» es demasiado grande.").arg(nombre, m_ruta);
    if (info.uncompressed_size > static_cast<ZPOS64_T>(kMaxBytesArchivo))
        throw ErrorVelmoran(grande);
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        throw ErrorVelmoran(Danado(m_ruta));
    QByteArray datos;
    // The size in the header may lie: stop reading past the limit whatever it says.
    char bloque[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(m_zip, bloque, sizeof bloque)) > 0) {
        // The check runs before appending, so `datos` never exceeds the limit. The current file is
        // closed before raising.
        if (datos.size() + n > kMaxBytesArchivo) {
            unzCloseCurrentFile(m_zip);
            throw ErrorVelmoran(grande);
        }
        datos.append(bloque, n);
    }
    const int cierre = unzCloseCurrentFile(m_zip); // UNZ_CRCERROR for a damaged entry
    if (n < 0 || cierre != UNZ_OK)
        throw ErrorVelmoran(Danado(m_ruta));
    return datos;
}

XmlAcotado::XmlAcotado(const QByteArray &xml, const QString &parte) : m_lector(xml), m_parte(parte)
{
    m_lector.setNamespaceProcessing(true);
}

bool XmlAcotado::Siguiente()
{
    if (m_lector.atEnd())
        return false;
    const auto tipo = m_lector.readNext();
    switch (tipo) {
    case QXmlStreamReader::Invalid:
        // An Invalid token with an error raises, naming the part, the line and the reader's
        // reason.
        if (m_lector.error() == QXmlStreamReader::PrematureEndOfDocumentError || m_lector.hasError())
            throw ErrorVelmoran(QStringLiteral("La parte «%1» del libro no es XML válido (línea %2: %3).")
                                    .arg(m_parte)
                                    .arg(m_lector.lineNumber())
                                    .arg(m_lector.errorString()));
        return false;
    case QXmlStreamReader::DTD:
        throw ErrorVelmoran(
            QStringLiteral("La parte «%1» del libro declara un DTD, que un libro de hoja de cálculo no lleva.")
                .arg(m_parte));
    case QXmlStreamReader::StartElement:
        // Depth goes up on each start tag and down on each end tag. For `<a><b/></a>` it runs 1,
        // 2, 1, 0.
        if (++m_profundidad > kMaxProfundidadXml)
            throw ErrorVelmoran(QStringLiteral("La parte «%1» del libro anida demasiados elementos.").arg(m_parte));
        break;
    case QXmlStreamReader::EndElement: --m_profundidad; break;
    case QXmlStreamReader::EndDocument: return false;
    default: break;
    }
    return true;
}

// With namespace processing on, name() is the local name, so "r:id" and "id" both match "id". An
// absent attribute and an empty one both give an empty string.
QString XmlAcotado::Atributo(QStringView nombre) const
{
    for (const QXmlStreamAttribute &a : m_lector.attributes())
        if (a.name() == nombre)
            return a.value().toString();
    return {};
}
