#include "ArchivoSolicitud.h"

#include "common/Error.h"

#include <QDir>

bool AbrirEnModelo(ArchivoSolicitud &archivo, FormModel &modelo, const QString &fichero)
{
    try {
        return archivo.Llenar(modelo, archivo.Leer(fichero));
    } catch (const ErrorVelmoran &e) {
        throw ErrorVelmoran(QStringLiteral("No se puede abrir la solicitud %1. %2")
                                .arg(QDir::toNativeSeparators(fichero), e.mensaje()));
    }
}

ResultadoGuardado GuardarDesdeModelo(ArchivoSolicitud &archivo, const FormModel &modelo, const QString &fichero,
                                     const std::function<bool(const QString &)> &confirmar)
{
    const QByteArray nuevo = archivo.Generar(modelo);
    bool igual = false;
    try {
        igual = archivo.Iguales(archivo.Leer(fichero), nuevo);
    } catch (const ErrorVelmoran &) {
        igual = false; // missing or unreadable: the content counts as changed
    }
    if (igual)
        return ResultadoGuardado::SinCambios;
    if (confirmar && !confirmar(QString::fromUtf8(kPreguntaGuardar)))
        return ResultadoGuardado::Descartada;
    archivo.Escribir(fichero, nuevo);
    return ResultadoGuardado::Guardada;
}
