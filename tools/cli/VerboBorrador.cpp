// velmoran-cli borrador FICHERO.pol SALIDA.pdf: the draft PDF of an application file, made as
// the editor's "Generar Borrador" makes it (GenerarDocumentoPDF), without windows.
#include "Verbos.h"

#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "config/RutasProgramas.h"
#include "draft/GenerarPDF.h"
#include "formulario/CargaSinVentana.h"
#include "formulario/FormModel.h"
#include "formulario/InterfazUsuario.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The load rules speak to nobody here: notices go to the error output, questions are answered No.
class InterfazConsola : public InterfazUsuario {
public:
    void Informar(const QString &texto) override { std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData()); }
    bool Confirmar(const QString &) override { return false; }
    void PedirFoco(const QString &) override { }
};

} // namespace

int VerboBorrador(const QStringList &argumentos)
{
    if (argumentos.size() != 2) {
        std::fputs("Uso: velmoran-cli borrador FICHERO.pol SALIDA.pdf\n", stderr);
        return 2;
    }
    const QString salida = QFileInfo(argumentos[1]).absoluteFilePath();
    try {
        const GeneracionEnCurso enCurso;
        // An older PDF at the output must not pass for this run's result if this run fails.
        if (QFileInfo(salida).isFile() && !QFile::remove(salida))
            throw ErrorVelmoran(QStringLiteral("No se puede reemplazar el archivo «%1».").arg(salida));
        FormModel modelo;
        // The same load as the editor's: its rules compute the totals and adjust older files.
        InterfazConsola consola;
        if (!CargarSinVentana(modelo, argumentos[0], consola))
            throw ErrorVelmoran(QStringLiteral("La solicitud %1 no tiene datos.").arg(argumentos[0]));
        const QString conversor
            = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kProgramaConversor);
        GenerarDocumentoPDF(modelo, conversor, salida, ModoImpresion::Borrador);
    } catch (const ErrorVelmoran &e) {
        std::fprintf(stderr, "Formulario No Generado\nSe ha producido el siguiente error: %s\n",
                     e.mensaje().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
