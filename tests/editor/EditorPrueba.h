#pragma once
// Shared fixture of the editor's GUI tests: a data root with the installation data, editors
// opened on blank applications, a scripted user and a file kept in memory.
#include "ApoyoPruebas.h"
#include "UsuarioGuion.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/TFPrincipal.h"

#include <QTemporaryDir>

#include <memory>

// An application file in memory: what it holds, how often it was written, and the values
// that filling the form puts in.
struct ArchivoMemoria : ArchivoSolicitud {
    struct Estado {
        std::optional<QByteArray> guardado;
        int escrituras = 0;
        bool fallaEscritura = false;
        QHash<QString, QString> valores; // filled by Llenar; the form counts as loaded when not empty
    };
    std::shared_ptr<Estado> estado = std::make_shared<Estado>();
    QByteArray Leer(const QString &) override
    {
        if (!estado->guardado)
            throw ErrorVelmoran(QStringLiteral("No existe."));
        return *estado->guardado;
    }
    bool Llenar(FormModel &m, const QByteArray &) override
    {
        for (auto it = estado->valores.cbegin(); it != estado->valores.cend(); ++it)
            m.EstablecerTexto(it.key(), it.value());
        return !estado->valores.isEmpty();
    }
    QByteArray Generar(const FormModel &m) override { return m.FotoValores(); }
    void Escribir(const QString &, const QByteArray &t) override
    {
        if (estado->fallaEscritura)
            throw ErrorVelmoran(QStringLiteral("Disco lleno."));
        estado->guardado = t;
        ++estado->escrituras;
    }
};

inline std::unique_ptr<TFPrincipal> EditorAbierto(const QString &tipo, InterfazUsuario *usuario,
                                                  std::unique_ptr<ArchivoSolicitud> archivo = {},
                                                  const QDate &hoy = QDate(2026, 5, 10))
{
    auto editor = std::make_unique<TFPrincipal>(nullptr, hoy);
    editor->EstablecerInterfaz(usuario);
    if (archivo)
        editor->EstablecerArchivo(std::move(archivo));
    else
        EscribirTextoFicheroSolicitud(TextoSolicitudVacia(),
                                      CarpetaPrograma() + QStringLiteral("pendientes/prueba.pol"));
    editor->EstablecerTipoSolicitud(tipo);
    editor->DescartarAlCerrar(); // tests that close set it back
    if (!editor->AbrirSolicitud(CarpetaPrograma() + QStringLiteral("pendientes/prueba.pol")))
        qWarning("AbrirSolicitud: %s", qPrintable(editor->UltimoError()));
    return editor;
}
