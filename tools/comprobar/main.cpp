// velmoran-comprobar [--texto] <check.xml>: checks the installation the request describes and
// reports in a window (and always as text on the standard output). Exit status: 0 everything
// works, 1 a check failed, 2 wrong usage or an unreadable request. --texto, or VELMORAN_VENTANA
// "oculta", shows no window.
#include "Comprobacion.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {
// Shows the report read-only in a fixed-width font, in a modal dialog that returns when Cerrar is
// pressed or the window is closed; the widgets are children of the dialog and are destroyed with
// it.
void MostrarVentana(const QString &informe)
{
    QDialog ventana;
    ventana.setWindowTitle(QStringLiteral("Comprobación de la instalación"));
    auto *texto = new QPlainTextEdit(informe, &ventana);
    texto->setReadOnly(true);
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *botones = new QDialogButtonBox(&ventana);
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::AcceptRole);
    QObject::connect(botones, &QDialogButtonBox::accepted, &ventana, &QDialog::accept);
    auto *columna = new QVBoxLayout(&ventana);
    columna->addWidget(texto);
    columna->addWidget(botones);
    ventana.resize(760, 460);
    ventana.exec();
}
} // namespace

int main(int argc, char **argv)
{
    bool soloTexto = qEnvironmentVariable("VELMORAN_VENTANA") == QLatin1String("oculta");
    QString peticion;
    // --texto may appear in any position. The first other argument is the request; a second one
    // clears it and stops the loop, so any extra argument leads to the usage message and exit 2.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--texto"))
            soloTexto = true;
        else if (peticion.isEmpty())
            peticion = a;
        else
            peticion.clear(), i = argc;
    }
    // Created after parsing, so a QApplication, which the window needs, is made only when a window
    // will be shown.
    std::unique_ptr<QCoreApplication> aplicacion
        = soloTexto ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    if (peticion.isEmpty()) {
        std::fputs("Uso: velmoran-comprobar [--texto] <check.xml>\n", stderr);
        return 2;
    }
    QString informe;
    int codigo = 0;
    try {
        const PeticionCheck p = LeerPeticionCheck(peticion);
        EntornoCheck entorno;
        entorno.carpetaDatos = RaizDatosPorDefecto();
        entorno.carpetaPrograma = QCoreApplication::applicationDirPath();
        const QList<ResultadoCheck> resultados = Comprobar(p, entorno);
        informe = InformeTexto(resultados);
        // Any failed check gives exit 1; an error while reading the request replaces the report
        // and gives 2.
        for (const ResultadoCheck &r : resultados)
            if (!r.bien)
                codigo = 1;
    } catch (const ErrorVelmoran &e) {
        informe = QStringLiteral("Error: %1\n").arg(e.mensaje());
        codigo = 2;
    }
    // The report is printed and flushed before the dialog opens, so the text is on the standard
    // output while the window waits.
    std::fputs(informe.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    if (!soloTexto)
        MostrarVentana(informe);
    return codigo;
}
