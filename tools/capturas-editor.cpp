// velmoran-capturas: draws pages of the editor, as a person sees them, into PNG files: both
// kinds of application, blank, with the pictures and controls of the installation data.
// Usage: velmoran-capturas <output folder> [page index...] (default: the pages 1, 4, 12 and 16-17)
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/TFPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so no display is needed; a platform already set in the
    // environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    QStringList argumentos = aplicacion.arguments().mid(1);
    if (argumentos.isEmpty()) {
        std::fputs("Uso: velmoran-capturas <carpeta> [página...]\n", stderr);
        return 2;
    }
    const QString salida = argumentos.takeFirst();
    QList<int> paginas;
    for (const QString &a : argumentos)
        paginas.append(a.toInt());
    if (paginas.isEmpty())
        paginas = {0, 4, 12, 17};
    try {
        // The editor works in a temporary program folder prepared from the installation folder. It
        // holds one blank application file, opened once for each kind.
        QTemporaryDir raiz;
        PrepararCarpetaPrograma(raiz.path(), DirectorioInstalacion());
        EstablecerCarpetaPrograma(raiz.path());
        EscribirTextoFicheroSolicitud(TextoSolicitudVacia(), raiz.filePath(QStringLiteral("pendientes/captura.pol")));
        QDir().mkpath(salida);
        for (const QString &tipo : {QStringLiteral("O"), QStringLiteral("S")}) {
            // A fresh editor is made for each kind, and the kind is set before the file is opened.
            TFPrincipal editor;
            editor.EstablecerTipoSolicitud(tipo);
            if (!editor.AbrirSolicitud(raiz.filePath(QStringLiteral("pendientes/captura.pol"))))
                throw ErrorVelmoran(editor.UltimoError());
            editor.resize(1640, 1220);
            editor.show();
            for (const int p : paginas) {
                editor.PageControl1()->setCurrentIndex(p);
                // Processing events lets the tab switch lay out and paint the page before it is
                // grabbed.
                QApplication::processEvents();
                // The widget inside the page's scroll area is grabbed, so the picture covers the
                // whole page at its own size rather than only the visible part of the window.
                QWidget *contenido = editor.Caja(p)->widget();
                // Named after the printed page number of the tab ("Pág. 16-17" gives 16-17).
                const QString numero = editor.PageControl1()->tabText(p).section(QLatin1Char(' '), -1);
                const QString nombre
                    = QStringLiteral("%1/editor-%2-%3.png")
                          .arg(salida,
                               tipo == QLatin1String("O") ? QStringLiteral("obras") : QStringLiteral("servicios"),
                               numero);
                if (!contenido->grab().save(nombre))
                    throw ErrorVelmoran(QStringLiteral("No se puede escribir %1.").arg(nombre));
            }
            // The editor is told to discard the application before it is destroyed at the end of
            // the loop body.
            editor.DescartarAlCerrar();
        }
    } catch (const ErrorVelmoran &e) {
        // Any failure ends the run with status 1; a missing output folder argument ends it earlier
        // with 2.
        std::fprintf(stderr, "velmoran-capturas: %s\n", e.mensaje().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
