#include "ArchivoSolicitud.h"

#include "common/Error.h"

#include <QDir>

bool AbrirEnModelo(ArchivoSolicitud &archivo, FormModel &modelo, const QString &fichero, QByteArray *leido)
{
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
    if (confirmar && !confirmar(QString::fromUtf8(kPreguntaGuardar)))
        return ResultadoGuardado::Descartada;
    archivo.Escribir(fichero, nuevo);
    if (guardado)
        *guardado = nuevo;
    return ResultadoGuardado::Guardada;
}
