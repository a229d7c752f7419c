/*
 * Maps an annex button's name to one annex through TipoDeBoton and AnexoDeTipo, then uses the
 * name's first letter to pick one of five actions. Each action takes its file picker, opener and
 * viewer check from AccionesAnexo when set, and from the desktop otherwise. Input templates and
 * help documents are read from the installation folder. The user's template copies and imports
 * live under CarpetaEntradaAnexos. The import, export and clearing themselves run in the hojas
 * layer's commands, on the form model.
 */
#include "BotonesAnexo.h"

#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "hojas/AnexosModelo.h"
#include "hojas/ExportarAnexo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QUrl>

namespace {
// A read shorter than this shows no progress at all.
constexpr int kEsperaAntesDeMostrarMs = 400;

// Shows the error itself and answers false on failure, so callers need not report it again.
bool Abrir(const AccionesAnexo &acciones, const QString &ruta)
{
    const bool abierto = acciones.abrir ? acciones.abrir(ruta) : QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
    if (!abierto)
        MostrarMensaje(QStringLiteral("No se ha podido abrir «%1».").arg(QDir::toNativeSeparators(ruta)),
                       kMensajeError);
    return abierto;
}

// The user's own copy of the input template (made from the installation's when missing, never
// overwritten), opened with the spreadsheet program.
void AbrirPlantilla(const DefinicionAnexo &d, const AccionesAnexo &acciones)
{
    const QString origen
        = QDir(CarpetaInstalacion()).filePath(QStringLiteral("Plantillas/Anexos/Entrada/") + d.plantilla);
    const QString copia = QDir(CarpetaEntradaAnexos()).filePath(d.plantilla);
    // The copy is made only when missing, so whatever the user saved in it survives later clicks.
    if (!QFile::exists(copia)) {
        if (!QFile::exists(origen)) {
            MostrarMensaje(QStringLiteral("No se encuentra la plantilla «%1» en la instalación.").arg(d.plantilla),
                           kMensajeError);
            return;
        }
        if (!QDir().mkpath(CarpetaEntradaAnexos()) || !QFile::copy(origen, copia)) {
            MostrarMensaje(QStringLiteral("No se ha podido copiar la plantilla «%1» en «%2».")
                               .arg(d.plantilla, QDir::toNativeSeparators(CarpetaEntradaAnexos())),
                           kMensajeError);
            return;
        }
        // Gives the owner write permission on the copy, so the user can save in it whatever
        // permissions it was made with.
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
    }
    Abrir(acciones, copia);
}

void Importar(FormModel &modelo, Anexo anexo, QWidget *padre, const AccionesAnexo &acciones)
{
    // The folder is created first so the dialog can start in it even before any template copy
    // exists.
    QDir().mkpath(CarpetaEntradaAnexos());
    const QString ruta = acciones.elegirArchivo
        ? acciones.elegirArchivo(padre, CarpetaEntradaAnexos())
        : QFileDialog::getOpenFileName(padre, QStringLiteral("Importar"), CarpetaEntradaAnexos(),
                                       QStringLiteral("Fichero Excel, OpenDocument o CSV (*.csv *.xls *.xlsx *.ods)"),
                                       nullptr, QFileDialog::ReadOnly);
    if (ruta.isEmpty())
        return;
    // A workbook read apart may take a while: the user sees it and may end it at once. The dialog
    // shows only when the read lasts; the reader asks it on every turn of the event loop.
    QProgressDialog progreso(QStringLiteral("Leyendo «%1»…").arg(QFileInfo(ruta).fileName()),
                             QStringLiteral("Cancelar"), 0, 0, padre);
    progreso.setObjectName(QStringLiteral("ProgresoImportarAnexo"));
    progreso.setWindowTitle(QStringLiteral("Importar"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setAutoReset(false);
    progreso.setAutoClose(false);
    progreso.setMinimumDuration(kEsperaAntesDeMostrarMs);
    progreso.setValue(0); // starts the clock of the minimum duration
    // Both lambdas capture the dialog on this stack frame, so they are valid only while
    // ComandoImportarAnexo runs; terminada hides the dialog once the read is over.
    EsperaLectura espera;
    espera.cancelado = [&progreso] { return progreso.wasCanceled(); };
    espera.terminada = [&progreso] { progreso.hide(); };
    ComandoImportarAnexo(modelo, anexo, ruta, nullptr, espera);
}

void Exportar(const FormModel &modelo, Anexo anexo, const AccionesAnexo &acciones)
{
    // An empty path means no file was produced, so there is nothing to announce or open.
    const QString ruta = ComandoExportarAnexo(modelo, anexo);
    if (ruta.isEmpty())
        return;
    // The export is done whatever the spreadsheet program does: that is said first.
    MostrarMensaje(kMensajeExportacionCorrecta, kMensajeInformacion);
    Abrir(acciones, ruta);
}

void Ayuda(const DefinicionAnexo &d, const AccionesAnexo &acciones)
{
    // A viewer query that answers empty skips help silently; with no query set, the document is
    // opened anyway.
    if (acciones.rutaVisor && acciones.rutaVisor().isEmpty())
        return;
    const QString ruta = QDir(CarpetaInstalacion()).filePath(QStringLiteral("docs/") + d.ayuda);
    if (!QFile::exists(ruta)) {
        MostrarMensaje(QStringLiteral("No se encuentra el documento de ayuda «%1» en la instalación.").arg(d.ayuda),
                       kMensajeError);
        return;
    }
    Abrir(acciones, ruta);
}
} // namespace

// Built on the program's data folder, apart from the installation's Plantillas, so the user's
// copies never overwrite installed templates.
QString CarpetaEntradaAnexos() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("Plantillas/Anexos/Entrada")); }

bool PulsarBotonAnexo(const QString &boton, FormModel &modelo, QWidget *padre, const AccionesAnexo &acciones)
{
    // A name needs a letter, at least one character of type and "Btn", so five characters at
    // least; e.g. "iPersonalBtn" passes.
    if (!boton.endsWith(QLatin1String("Btn")) || boton.size() < 5)
        return false;
    // A name whose type matches no annex is not an annex button; false lets the caller try its
    // other handlers.
    const std::optional<Anexo> anexo = AnexoDeTipo(TipoDeBoton(boton));
    if (!anexo)
        return false;
    const DefinicionAnexo &d = Definicion(*anexo);
    // Each handled letter answers true even when its action then fails, since any failure has
    // already been shown.
    switch (boton[0].unicode()) {
    case u'n': AbrirPlantilla(d, acciones); return true;
    case u'i': Importar(modelo, *anexo, padre, acciones); return true;
    case u'e': Exportar(modelo, *anexo, acciones); return true;
    case u'b': ComandoBorrarAnexo(modelo, *anexo); return true;
    case u'a': Ayuda(d, acciones); return true;
    default: return false;
    }
}
