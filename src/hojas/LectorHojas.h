#pragma once
// Reading the first worksheet of a spreadsheet file into rows of text cells, without any
// spreadsheet program: .xlsx and .ods (zips of XML), .xls (FreeXL, in the fenced helper of
// LectorXls.h) and .csv (';'-separated).
//
// A cell reads as the text a person sees in it: text as it is; a number in the form its cell
// format shows (general numbers with a decimal comma, zero-padded codes such as "00" keep their
// zeros); a date as dd/mm/yyyy. Row 1 of the sheet is element 0; rows keep their gaps (an empty
// row in the middle is an empty list), trailing empty cells of a row may be missing.
//
// Every reader is bounded: files, zip entries, XML nesting, rows and columns are capped, so a
// malformed or hostile workbook raises ErrorVelmoran with a Spanish reason and never exhausts
// memory or hangs. The readers leave nothing on disk.
#include <QByteArray>
#include <QList>
#include <QString>

#include <QStringList>
#include <functional>

using Hoja = QList<QStringList>;

// Limits the readers keep.
inline constexpr qint64 kMaxBytesArchivo = 64LL * 1024 * 1024; // a file, or one unpacked zip entry
inline constexpr int kMaxEntradasZip = 4096;
inline constexpr int kMaxProfundidadXml = 64;
inline constexpr int kMaxFilasHoja = 200000;
inline constexpr int kMaxColumnasHoja = 256; // cells past this column are ignored

// The kind of file by its extension, letter case ignored.
enum class FormatoHoja { Xlsx, Ods, Xls, Csv };
// Raises ErrorVelmoran for an extension none of the readers takes.
FormatoHoja FormatoDeRuta(const QString &ruta);

// Asked while a workbook is read whether the user has cancelled the read.
using LecturaCancelada = std::function<bool()>;

// The first worksheet of a .xlsx, .ods or .xls file (by FormatoDeRuta). Raises ErrorVelmoran
// when the file cannot be read or is not a workbook of that kind. Only the .xls reader, which
// runs apart, heeds `cancelado`: its helper is ended at once and the read raises.
Hoja LeerHoja(const QString &ruta, const LecturaCancelada &cancelado = {});
Hoja LeerXlsx(const QString &ruta);
Hoja LeerOds(const QString &ruta);
Hoja LeerXls(const QString &ruta, const LecturaCancelada &cancelado = {});

// The records of a CSV file: ';' between fields, fields in double quotes may hold ';', line
// breaks and doubled quotes (""), as spreadsheet programs write them. Windows-1252, or UTF-8
// when the file starts with the UTF-8 mark. A line ending at the end of the file starts no
// further record; an empty line is a record of one empty field. Raises ErrorVelmoran when the
// file cannot be read or is too large.
Hoja LeerCsv(const QString &ruta);
Hoja PartirCsv(const QByteArray &bytes);

// dd/mm/yyyy of a spreadsheet date serial (days from 30/12/1899; fractions are the time of day,
// dropped). Raises ErrorVelmoran for a serial outside years 1 to 9999.
QString FechaDeSerie(double serie);
// dd/mm/yyyy of a text that starts with an ISO date (yyyy-mm-dd; a time after it is dropped), or
// `siNoEsFecha` when it does not start with a valid one.
QString FechaDeIso(const QString &iso, const QString &siNoEsFecha);
// The text a person sees for a number in a cell with the given number format code (an Excel
// format code; "" or "General" for the general format). Dates are recognised by the format's
// day, month or year letters.
QString TextoDeNumero(double valor, const QString &formato);
// Whether a number format code shows a date.
bool EsFormatoFecha(const QString &formato);
// Whether an Excel built-in number format id is a date format.
bool FormatoFechaIntegrado(int id);
