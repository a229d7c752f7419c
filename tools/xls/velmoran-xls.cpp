// velmoran-xls: reads the first worksheet of an old binary workbook (.xls) with FreeXL and writes
// its cells on the standard output. FreeXL is not safe with hostile files, so the program that
// imports annexes runs this one in a process of its own, fenced in, and reads its answer strictly
// (hojas/LectorXls.cpp). No Qt: it must start fast and use little.
//
//   velmoran-xls <libro.xls>
//
// Answer (bytes, lines end in '\n'):
//   velmoran-xls 1
//   hoja <filas> <columnas>          the sheet's size; columnas at most kMaxColumnas
//   c <fila> <columna> <tipo> <n>    a cell that is not empty, in row then column order, followed
//   <n bytes>                        by its value and '\n'. tipo: e integer, r real (%.17g),
//                                    t text (UTF-8), f date or date-time (ISO), h time
//   fin
// or, when the workbook cannot be read, one line "error <motivo>" (abrir, hoja, filas, celda).
// Exit status 0 when it answered, 2 on wrong usage, 1 when the output could not be written.
#include <freexl.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kMaxFilas = 200000; // as the program's readers
constexpr unsigned kMaxColumnas = 256; // columns past this one are not read

int Error(const void *libro, const char *motivo)
{
    if (libro)
        freexl_close(libro);
    std::printf("error %s\n", motivo);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

void Celda(unsigned fila, unsigned columna, char tipo, const char *valor)
{
    const size_t n = std::strlen(valor);
    std::printf("c %u %u %c %zu\n", fila, columna, tipo, n);
    std::fwrite(valor, 1, n, stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("uso: velmoran-xls <libro.xls>\n", stderr);
        return 2;
    }
    std::printf("velmoran-xls 1\n");
    const void *libro = nullptr;
    // FreeXL may leave a half-built handle behind a failed open: it is closed all the same.
    if (freexl_open(argv[1], &libro) != FREEXL_OK)
        return Error(libro, "abrir");
    unsigned filas = 0;
    unsigned short columnas = 0;
    if (freexl_select_active_worksheet(libro, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(libro, &filas, &columnas) != FREEXL_OK)
        return Error(libro, "hoja");
    if (filas > kMaxFilas)
        return Error(libro, "filas");
    const unsigned leidas = columnas < kMaxColumnas ? columnas : kMaxColumnas;
    std::printf("hoja %u %u\n", filas, leidas);
    char numero[64];
    for (unsigned f = 0; f < filas; ++f)
        for (unsigned c = 0; c < leidas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(libro, f, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                return Error(libro, "celda");
            switch (v.type) {
            case FREEXL_CELL_INT:
                std::snprintf(numero, sizeof numero, "%d", v.value.int_value);
                Celda(f, c, 'e', numero);
                break;
            case FREEXL_CELL_DOUBLE:
                std::snprintf(numero, sizeof numero, "%.17g", v.value.double_value);
                Celda(f, c, 'r', numero);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (v.value.text_value)
                    Celda(f, c, 't', v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                if (v.value.text_value)
                    Celda(f, c, 'f', v.value.text_value);
                break;
            case FREEXL_CELL_TIME:
                if (v.value.text_value)
                    Celda(f, c, 'h', v.value.text_value);
                break;
            default: break;
            }
        }
    freexl_close(libro);
    std::printf("fin\n");
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
