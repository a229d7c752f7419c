#!/usr/bin/python3
# Makes the largest workbooks the .xls import accepts, to measure the time of the reader
# velmoran-xls (its limits are in src/hojas/LectorXls.h) (Debian package python3-xlwt):
#   anexo.xls   every row a .xls sheet holds (65,536) × the staff annex's 11 text columns, 30 MB
#   lleno.xls   65,536 rows × 60 columns of numbers and texts, just under the import's 64 MB
# Usage: crear_xls_grande.py <folder> [columns of lleno.xls], then for instance
#   time sh -c 'build/test/bin/velmoran-xls <folder>/lleno.xls | cat > /dev/null'
import sys
import xlwt

def anexo(ruta):
    libro = xlwt.Workbook(encoding="cp1252")
    hoja = libro.add_sheet("Datos")
    for f in range(65536):
        for c in range(11):
            hoja.write(f, c, "TEXTO %05d-%02d ÁÉÍÓÚ Ñ" % (f, c))
    libro.save(ruta)

def lleno(ruta, columnas):
    libro = xlwt.Workbook(encoding="cp1252")
    hoja = libro.add_sheet("Datos")
    for f in range(65536):
        fila = hoja.row(f)
        for c in range(columnas):
            if c % 4 == 0:
                fila.write(c, "t%d.%d" % (f, c))
            else:
                fila.write(c, f * 1000.5 + c)
        if f % 1000 == 0:
            hoja.flush_row_data()
    libro.save(ruta)

if __name__ == "__main__":
    anexo(sys.argv[1] + "/anexo.xls")
    lleno(sys.argv[1] + "/lleno.xls", int(sys.argv[2]) if len(sys.argv) > 2 else 60)
