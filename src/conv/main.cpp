// velmoran-conv: the converter runtime of the draft pipeline. It is started with the command
// lines of a Java runtime (see LineaJava.h) and runs the converter named by the main class.
// "--linea <text>" splits one parameter text by the Windows rules first.
#include "Conversores.h"
#include "LineaJava.h"
#include "common/DivisionComandos.h"
#include "common/Error.h"

#include <QGuiApplication>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// A run lives a fraction of a second and allocates in bursts (zlib's buffers for every stream,
// glyph outlines, whole PDFs): memory given back to the system on every free is asked for again
// at once, each time as fresh zeroed pages. The run keeps what it took until it ends instead.
void ConservarMemoria()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

void Uso()
{
    std::fprintf(stderr,
                 "uso: velmoran-conv [opciones de Java] <clase> <argumentos>\n"
                 "     velmoran-conv --linea \"<línea de parámetros>\"\n"
                 "clases: pdfConv, PdfMerge, PostProcesoCabsPies\n");
}
} // namespace

int main(int argc, char **argv)
{
    ConservarMemoria();
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    if (argumentos.size() == 2 && argumentos[0] == QLatin1String("--linea"))
        argumentos = DividirLineaComandos(argumentos[1]);
    LineaJava linea;
    try {
        linea = InterpretarLineaJava(argumentos);
    } catch (const ErrorVelmoran &e) {
        std::fprintf(stderr, "velmoran-conv: %s\n", e.mensaje().toLocal8Bit().constData());
        Uso();
        return kSalidaUso;
    }
    if (linea.clase == QLatin1String("PdfMerge")) {
        // Joining needs no fonts nor painting: the lighter application object starts faster.
        QCoreApplication aplicacion(argc, argv);
        return EjecutarPdfMerge(linea.argumentos);
    }
    if (linea.clase == QLatin1String("pdfConv") || linea.clase == QLatin1String("PostProcesoCabsPies")) {
        // The converters draw into PDFs only: no display is ever needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication aplicacion(argc, argv);
        return linea.clase == QLatin1String("pdfConv") ? EjecutarPdfConv(linea.argumentos)
                                                       : EjecutarCabsPies(linea.argumentos);
    }
    std::fprintf(stderr, "velmoran-conv: clase principal desconocida «%s».\n", linea.clase.toLocal8Bit().constData());
    Uso();
    return kSalidaUso;
}
