#!/usr/bin/python3
# Makes personal.xls, the small .xls fixture of tests/hojas (Debian package python3-xlwt): a staff sheet with
# text, a number shown as "01" by its format, a plain number, a date cell and a second sheet.
import datetime
import xlwt

libro = xlwt.Workbook(encoding="cp1252")
hoja = libro.add_sheet("Datos")
hoja.write(0, 0, "Plantilla de medios personales de la empresa. Anexo")
for c, t in enumerate(["TIPO-ID", "IPF", "NAF", "APELLIDOS", "NOMBRE", "GC", "O", "OCUPACION",
                       "CODIGOOCUPACION", "EXPERIENCIA", "TITULACION"]):
    hoja.write(2, c, t)
ceros = xlwt.easyxf(num_format_str="00")
fecha = xlwt.easyxf(num_format_str="dd/mm/yyyy")
fila = ["1", "12345678Z", "281234567890", "GARCÍA LÓPEZ", "ANA ÑÚÑEZ"]
for c, t in enumerate(fila):
    hoja.write(3, c, t)
hoja.write(3, 5, "01")
hoja.write(3, 6, "A")
hoja.write(3, 7, "INGENIERA")
hoja.write(3, 8, 2431)
hoja.write(3, 9, 12)
hoja.write(3, 10, 1)
hoja.write(4, 0, 2.5)
hoja.write(4, 1, datetime.date(2003, 2, 1), fecha)
hoja.write(4, 2, 7, ceros)
libro.add_sheet("Otra").write(0, 0, "no se lee")
libro.save("personal.xls")
