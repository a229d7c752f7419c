#pragma once
// Small workbooks made by the tests themselves: .xlsx with libxlsxwriter (as a spreadsheet
// program writes them), and any zip of parts with minizip (.ods, and hand-made or broken .xlsx).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <minizip/zip.h>
#include <xlsxwriter.h>

// A sheet of text cells (row 1 first); `enLinea` writes inline strings instead of shared ones.
inline bool CrearXlsxTexto(const QString &ruta, const QList<QStringList> &filas, bool enLinea = false)
{
    lxw_workbook_options opciones{};
    opciones.constant_memory = enLinea ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *libro = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    if (!libro)
        return false;
    lxw_worksheet *hoja = workbook_add_worksheet(libro, nullptr);
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            if (!filas[f][c].isEmpty())
                worksheet_write_string(hoja, f, static_cast<lxw_col_t>(c), filas[f][c].toUtf8().constData(), nullptr);
    return workbook_close(libro) == LXW_NO_ERROR;
}

inline bool CrearZip(const QString &ruta, const QList<QPair<QString, QByteArray>> &partes)
{
    zipFile zip = zipOpen64(QFile::encodeName(ruta).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool bien = true;
    for (const auto &[nombre, datos] : partes) {
        bien = bien
            && zipOpenNewFileInZip64(zip, nombre.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1)
                == ZIP_OK
            && zipWriteInFileInZip(zip, datos.constData(), static_cast<unsigned>(datos.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && bien;
}

// The parts of a minimal .xlsx around the given sheet XML (and shared strings when given).
inline QList<QPair<QString, QByteArray>> PartesXlsx(const QByteArray &hoja, const QByteArray &compartidos = {})
{
    QList<QPair<QString, QByteArray>> partes{
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"H\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), hoja},
    };
    if (!compartidos.isEmpty())
        partes.append({QStringLiteral("xl/sharedStrings.xml"), compartidos});
    return partes;
}

// A sheet XML with the given <sheetData> content.
inline QByteArray HojaXml(const QByteArray &datos)
{
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>"
        + datos + "</sheetData></worksheet>";
}
