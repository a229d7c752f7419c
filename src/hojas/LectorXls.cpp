// The .xls reader (the old binary workbook) through FreeXL: the first worksheet.
#include "LectorHojas.h"

#include "common/Error.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace {
class LibroXls {
public:
    explicit LibroXls(const QString &ruta)
    {
        const QByteArray local = QFile::encodeName(ruta);
        if (freexl_open(local.constData(), &m_libro) != FREEXL_OK) {
            m_libro = nullptr;
            throw ErrorVelmoran(QStringLiteral("El archivo «%1» no es un libro .xls válido o está dañado.").arg(ruta));
        }
    }
    ~LibroXls()
    {
        if (m_libro)
            freexl_close(m_libro);
    }
    LibroXls(const LibroXls &) = delete;
    LibroXls &operator=(const LibroXls &) = delete;
    const void *get() const { return m_libro; }

private:
    const void *m_libro = nullptr;
};
} // namespace

Hoja LeerXls(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (!info.isFile())
        throw ErrorVelmoran(QStringLiteral("No se encuentra el archivo «%1».").arg(ruta));
    if (info.size() > kMaxBytesArchivo)
        throw ErrorVelmoran(QStringLiteral("El archivo «%1» es demasiado grande.").arg(ruta));
    LibroXls libro(ruta);
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_select_active_worksheet(libro.get(), 0) != FREEXL_OK
        || freexl_worksheet_dimensions(libro.get(), &filas, &columnas) != FREEXL_OK)
        throw ErrorVelmoran(QStringLiteral("El libro «%1» no tiene ninguna hoja legible.").arg(ruta));
    if (filas > static_cast<unsigned>(kMaxFilasHoja))
        throw ErrorVelmoran(QStringLiteral("La hoja tiene más de %1 filas.").arg(kMaxFilasHoja));
    const int nColumnas = qMin<int>(columnas, kMaxColumnasHoja);
    Hoja hoja;
    hoja.reserve(static_cast<qsizetype>(filas));
    for (unsigned int f = 0; f < filas; ++f) {
        QStringList fila;
        for (int c = 0; c < nColumnas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(libro.get(), f, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                throw ErrorVelmoran(QStringLiteral("El libro «%1» está dañado.").arg(ruta));
            QString texto;
            switch (v.type) {
            case FREEXL_CELL_INT: texto = QString::number(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: texto = TextoDeNumero(v.value.double_value, QString()); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: texto = QString::fromUtf8(v.value.text_value); break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                texto = QString::fromUtf8(v.value.text_value);
                texto = FechaDeIso(texto, texto);
                break;
            case FREEXL_CELL_TIME: texto = QString::fromLatin1(v.value.text_value); break;
            default: break;
            }
            fila.append(texto);
        }
        while (!fila.isEmpty() && fila.constLast().isEmpty())
            fila.removeLast();
        hoja.append(fila);
    }
    while (!hoja.isEmpty() && hoja.constLast().isEmpty())
        hoja.removeLast();
    return hoja;
}
