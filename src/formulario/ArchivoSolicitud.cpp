/*
 * Implements the open and save flow over any ArchivoSolicitud. Opening reads the file and then
 * fills the model, wrapping either failure in one message that names the file. Saving generates
 * the text first and compares it with the stored text or with the text the editor saw, so an
 * unchanged form writes nothing. GuardarSobreLoVisto detects a changed or vanished file through
 * TextoVistoDe and asks a DecidirConflicto; the default, PreguntarConflicto, proposes a name found
 * by FicheroLibre. Escribir runs only after every question has been answered.
 */
#include "ArchivoSolicitud.h"

#include "common/Error.h"
#include "common/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

bool AbrirEnModelo(ArchivoSolicitud &archivo, FormModel &modelo, const QString &fichero, QByteArray *leido)
{
    // Errors from both Leer and Llenar land here, so the message always names the file, with the
    // platform's separators.
    try {
        const QByteArray texto = archivo.Leer(fichero);
        if (leido)
            *leido = texto;
        return archivo.Llenar(modelo, texto);
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se puede abrir la solicitud %1. %2")
                                .arg(QDir::toNativeSeparators(fichero), e.mensaje()));
    }
}

ResultadoGuardado GuardarDesdeModelo(ArchivoSolicitud &archivo, const FormModel &modelo, const QString &fichero,
                                     const std::function<bool(const QString &)> &confirmar, QByteArray *guardado)
{
    const QByteArray nuevo = archivo.Generar(modelo);
    QByteArray actual;
    bool igual = false;
    try {
        // Any read or compare failure makes the file count as changed rather than stopping the
        // save.
        actual = archivo.Leer(fichero);
        igual = archivo.Iguales(actual, nuevo);
    } catch (const ErrorVelmoran &) {
        igual = false; // missing or unreadable: the content counts as changed
    }
    if (igual) {
        if (guardado)
            *guardado = actual;
        return ResultadoGuardado::SinCambios;
    }
    // Confirmation is asked only once the content is known to differ, so an unchanged form never
    // prompts.
    if (confirmar && !confirmar(QString::fromUtf8(kPreguntaGuardar)))
        return ResultadoGuardado::Descartada;
    archivo.Escribir(fichero, nuevo);
    if (guardado)
        *guardado = nuevo;
    return ResultadoGuardado::Guardada;
}

DecisionConflicto PreguntarConflicto(ConflictoGuardado conflicto, const QString &fichero, const QString &nueva)
{
    const QString nombre = QFileInfo(fichero).fileName();
    const QString otro = QFileInfo(nueva).fileName();
    const QString situacion = conflicto == ConflictoGuardado::Desaparecido
        ? QStringLiteral("La solicitud «%1» ya no existe: se ha borrado o cambiado de nombre desde que la abrió.")
              .arg(nombre)
        : QStringLiteral("El archivo de la solicitud «%1» ha cambiado desde que lo abrió: otra persona u otra "
                         "ventana del programa lo ha guardado.")
              .arg(nombre);
    if (MostrarMensaje(situacion
                           + QStringLiteral("\n¿Desea guardar sus datos como una solicitud nueva, «%1»?\n"
                                            "(Si responde que no, podrá sustituir el archivo o no guardar.)")
                                 .arg(otro),
                       kMensajeConfirmacionSi)
        == kRespuestaSi)
        return DecisionConflicto::GuardarComoNueva;
    if (conflicto == ConflictoGuardado::Desaparecido)
        return DecisionConflicto::Cancelar; // a new application under its name is the only way to write it
    const QString sustituir
        = QStringLiteral("¿Desea sustituir lo que tiene ahora «%1» por sus datos? Lo que guardó la otra persona se "
                         "perderá.")
              .arg(nombre);
    if (MostrarMensaje(sustituir, kMensajeConfirmacion) == kRespuestaSi)
        return DecisionConflicto::Sobrescribir;
    return DecisionConflicto::Cancelar;
}

QByteArray TextoVistoDe(ArchivoSolicitud &archivo, const QString &fichero)
{
    try {
        return archivo.Leer(fichero);
    } catch (const ErrorVelmoran &) {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); // damaged: its very bytes
    }
}

QString FicheroLibre(const QString &fichero)
{
    const QFileInfo info(fichero);
    const QString base = info.completeBaseName();
    const QString extension = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    // The counter has no upper bound; "informe.pol" gives "informe (2).pol", then "informe
    // (3).pol" if that exists, and "informe" without a suffix gives "informe (2)".
    for (int n = 2;; ++n) {
        const QString candidato = info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
        if (!QFileInfo::exists(candidato))
            return candidato;
    }
}

ResultadoGuardado GuardarSobreLoVisto(ArchivoSolicitud &archivo, const FormModel &modelo, QString &fichero,
                                      QByteArray &visto, const std::function<bool(const QString &)> &confirmar,
                                      const DecidirConflicto &decidir)
{
    const QByteArray nuevo = archivo.Generar(modelo);
    // An empty `visto` means no file was seen, so this path never answers SinCambios and a fresh
    // editor always goes on to write.
    if (!visto.isEmpty() && archivo.Iguales(visto, nuevo))
        return ResultadoGuardado::SinCambios; // the form is what the editor saw: nothing to write or ask
    if (confirmar && !confirmar(QString::fromUtf8(kPreguntaGuardar)))
        return ResultadoGuardado::Descartada;

    // Written only over the very text the editor saw (or where there was no file).
    QString destino = fichero;
    const bool existe = QFileInfo::exists(fichero);
    std::optional<ConflictoGuardado> conflicto;
    // No file and nothing seen is not a conflict. Once a file exists, an empty `visto` never
    // equals it: empty text means unreadable, and any other text differs from empty. So a file
    // created meanwhile, or an unreadable one, always counts as Cambiado.
    if (!visto.isEmpty() && !existe) {
        conflicto = ConflictoGuardado::Desaparecido;
    } else if (existe) {
        const QByteArray actual = TextoVistoDe(archivo, fichero);
        if (actual.isEmpty() || actual != visto)
            conflicto = ConflictoGuardado::Cambiado;
    }
    if (conflicto) {
        // A vanished file leaves its own name free, so the new application takes it; a changed one
        // needs a free name beside it.
        const QString nueva = *conflicto == ConflictoGuardado::Desaparecido ? fichero : FicheroLibre(fichero);
        // Without a decider, any conflict cancels.
        switch (decidir ? decidir(*conflicto, fichero, nueva) : DecisionConflicto::Cancelar) {
        case DecisionConflicto::GuardarComoNueva: destino = nueva; break;
        case DecisionConflicto::Sobrescribir: break;
        case DecisionConflicto::Cancelar: return ResultadoGuardado::Cancelada;
        }
    }
    archivo.Escribir(destino, nuevo);
    // `fichero` and `visto` change only after Escribir returns, so a failed write leaves both as
    // they were.
    fichero = destino;
    visto = nuevo;
    return ResultadoGuardado::Guardada;
}
