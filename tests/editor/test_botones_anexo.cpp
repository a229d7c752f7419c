// The annex buttons: every one of the fifteen does its work on the model (import through the
// picked file, export opened, clear, template and help opened from the installation), and
// the installed input templates are read by the import as empty-but-valid layouts.
#include "ApoyoPruebas.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "editor/BotonesAnexo.h"
#include "formulario/FormModel.h"
#include "hojas/AnexosModelo.h"
#include "hojas/ExportarAnexo.h"
#include "hojas/LectorXls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
const QString kEsperadoMensajeImportacionCorrecta = QStringLiteral("Se ha realizado correctamente la importación");
const QString kEsperadoMensajeExportacionCorrecta = QStringLiteral("Se ha realizado correctamente la exportación");
} // namespace

namespace {
// Whether a process of this machine runs with `argumento` among its arguments.
bool ProcesoConArgumento(const QByteArray &argumento)
{
    // Reads the process list from /proc, so the check works only where that directory exists; when
    // it is missing the loop finds nothing and the function returns false.
    const QStringList procesos = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : procesos) {
        QFile linea(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // The first-character check skips entries that are not process ids. cmdline holds the
        // arguments separated by NUL bytes, so splitting on '\0' gives whole arguments and the
        // match is exact, not a substring. A process that ends between the listing and the open
        // fails to open and is skipped.
        if (pid.front().isDigit() && linea.open(QIODevice::ReadOnly) && linea.readAll().split('\0').contains(argumento))
            return true;
    }
    return false;
}
} // namespace

class PruebaBotonesAnexo : public QObject {
    Q_OBJECT
private slots:
    void todosLosBotones()
    {
        RaizPrueba raiz;
        FormModel modelo;
        QStringList mensajes, abiertos;
        QString elegido;
        // Records every text shown and answers "aceptar", so no message box waits for a person.
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            mensajes << texto;
            return int(kRespuestaAceptar);
        });
        // The file picker returns whatever `elegido` holds at that moment, the opener records the
        // path and reports success, and the third action returns a non-empty name.
        AccionesAnexo acciones{[&](QWidget *, const QString &) { return elegido; },
                               [&](const QString &ruta) {
                                   abiertos << ruta;
                                   return true;
                               },
                               [] { return QStringLiteral("visor"); }};
        int botones = 0;
        // Counts the catalogue buttons whose names end in "Btn"; the test expects fifteen.
        for (const DefinicionCampo &d : CatalogoCampos())
            if (d.tipo == TipoCampo::Boton && d.nombre.endsWith(QLatin1String("Btn")))
                ++botones;
        QCOMPARE(botones, 15);

        // A staff row exported, cleared, and imported back from the export.
        const QStringList fila{"1", "12345678Z", "281234567890", "=1+1", "ANA", "01", "A", "X", "2431", "", "1"};
        // The "=1+1" cell must come back as the same text after the export and import round trip,
        // as the comparison further down requires.
        EstablecerFilasAnexo(modelo, Anexo::Personal, {fila});
        QVERIFY(PulsarBotonAnexo(QStringLiteral("ePersonalBtn"), modelo, nullptr, acciones));
        QCOMPARE(abiertos.size(), 1);
        // The export opened exactly one file, and that file lies under the export folder.
        QVERIFY(abiertos[0].startsWith(CarpetaExportacion()));
        QCOMPARE(mensajes.last(), kEsperadoMensajeExportacionCorrecta);
        QVERIFY(PulsarBotonAnexo(QStringLiteral("bPersonalBtn"), modelo, nullptr, acciones));
        // After clearing, the annex's sheet count field reads "0".
        QCOMPARE(modelo.Texto("Etranumhojas"), QStringLiteral("0"));
        // The picker now returns the file just exported, so the import reads back what was
        // written.
        elegido = abiertos[0];
        QVERIFY(PulsarBotonAnexo(QStringLiteral("iPersonalBtn"), modelo, nullptr, acciones));
        QCOMPARE(mensajes.last(), kEsperadoMensajeImportacionCorrecta);
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal), QList<QStringList>{fila});
        // Cancelling the file dialog does nothing.
        elegido.clear();
        // Counts the messages so far. Importing with an empty pick must still return true but add
        // no message.
        const int vistos = static_cast<int>(mensajes.size());
        QVERIFY(PulsarBotonAnexo(QStringLiteral("iAsistenciaBtn"), modelo, nullptr, acciones));
        QCOMPARE(mensajes.size(), vistos);

        // "Abrir" copies the installed template into the data root once, and opens the copy.
        abiertos.clear();
        QVERIFY(PulsarBotonAnexo(QStringLiteral("nMaquinariaBtn"), modelo, nullptr, acciones));
        QCOMPARE(abiertos, QStringList{CarpetaEntradaAnexos() + QStringLiteral("/maquinaria-anexo-entrada.xlsx")});
        QVERIFY(QFile::exists(abiertos[0]));

        // "Ayuda" opens the installed help document of its annex.
        for (Anexo anexo : kAnexos) {
            abiertos.clear();
            // The help button's name is 'a' plus the annex type with its first letter in upper
            // case, plus "Btn"; a type of "personal" gives "aPersonalBtn".
            QVERIFY(PulsarBotonAnexo(QLatin1Char('a') + Definicion(anexo).tipo.at(0).toUpper()
                                         + Definicion(anexo).tipo.mid(1) + QStringLiteral("Btn"),
                                     modelo, nullptr, acciones));
            QCOMPARE(abiertos, QStringList{CarpetaInstalacion() + QStringLiteral("docs/") + Definicion(anexo).ayuda});
            // The opened help must exist and begin with the PDF header.
            QVERIFY(LeerTodo(abiertos[0]).startsWith("%PDF-"));
        }

        // False for names that are not annex buttons: a catalogue button without the "Btn" ending,
        // and an unknown first letter.
        QVERIFY(!PulsarBotonAnexo(QStringLiteral("Bpoblacion"), modelo, nullptr, acciones));
        QVERIFY(!PulsarBotonAnexo(QStringLiteral("xPersonalBtn"), modelo, nullptr, acciones));
    }

    // An export that the spreadsheet program cannot open still tells its success first, then
    // what failed.
    void exportacionSinProgramaDiceElExitoPrimero()
    {
        RaizPrueba raiz;
        FormModel modelo;
        QList<QPair<QString, int>> mensajes;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int tipo) {
            mensajes.append({texto, tipo});
            return int(kRespuestaAceptar);
        });
        // The opener returns false, so opening the exported file fails after the export itself has
        // succeeded.
        AccionesAnexo acciones{[](QWidget *, const QString &) { return QString(); },
                               [](const QString &) { return false; }, [] { return QStringLiteral("visor"); }};
        EstablecerFilasAnexo(modelo, Anexo::Personal,
                             {{"1", "12345678Z", "281234567890", "", "ANA", "01", "A", "X", "2431", "", "1"}});
        QVERIFY(PulsarBotonAnexo(QStringLiteral("ePersonalBtn"), modelo, nullptr, acciones));
        // Exactly two messages, in this order: the success as information, then the failure to
        // open as an error.
        QCOMPARE(mensajes.size(), 2);
        QCOMPARE(mensajes[0].first, kEsperadoMensajeExportacionCorrecta);
        QCOMPARE(mensajes[0].second, int(kMensajeInformacion));
        QVERIFY2(mensajes[1].first.startsWith(QStringLiteral("No se ha podido abrir")), qPrintable(mensajes[1].first));
        QCOMPARE(mensajes[1].second, int(kMensajeError));
    }

    // The installed templates hold the layout the import reads; their data range starts empty.
    void plantillasInstaladas()
    {
        RaizPrueba raiz;
        for (Anexo anexo : kAnexos) {
            const QString ruta
                = CarpetaInstalacion() + QStringLiteral("/Plantillas/Anexos/Entrada/") + Definicion(anexo).plantilla;
            // Row 0 holds the title, row 2 the headers, and a size of exactly three rows means no
            // data rows follow.
            const Hoja hoja = LeerHoja(ruta);
            QCOMPARE(hoja.value(0).value(0), Definicion(anexo).titulo);
            QCOMPARE(hoja.value(2), Definicion(anexo).cabeceras);
            QCOMPARE(hoja.size(), 3);
        }
    }

    void ayudaSinVisorNoHaceNada()
    {
        RaizPrueba raiz;
        FormModel modelo;
        QStringList abiertos;
        // No file picker is given, and the viewer name is empty.
        AccionesAnexo acciones{{},
                               [&](const QString &r) {
                                   abiertos << r;
                                   return true;
                               },
                               [] { return QString(); }};
        // The button still counts as handled, but with no viewer it opens nothing.
        QVERIFY(PulsarBotonAnexo(QStringLiteral("aPersonalBtn"), modelo, nullptr, acciones));
        QVERIFY(abiertos.isEmpty());
    }

    // "Cancelar" of the import's progress dialog ends a .xls reader that hangs within a second;
    // the annex keeps its rows.
    void cancelarLaImportacion()
    {
        using namespace std::chrono_literals;
        RaizPrueba raiz;
        QTemporaryDir dir;
        // The helper may write no file: it is known by a sleep of its own length.
        const QByteArray marca = "58." + QByteArray::number(QCoreApplication::applicationPid());
        const QString ayudante = dir.filePath(QStringLiteral("cuelga"));
        // exec replaces the shell, so the process carrying the marker argument is the hanging
        // reader itself.
        QVERIFY(EscribirTodo(ayudante, "#!/bin/sh\nexec sleep " + marca + "\n"));
        QVERIFY(QFile::setPermissions(ayudante, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString libro = dir.filePath(QStringLiteral("libro.xls"));
        // The content does not matter, because the helper never reads it.
        QVERIFY(EscribirTodo(libro, "no se lee: el lector se cuelga antes"));
        LectorXlsExterno externo;
        externo.programa = ayudante;
        // The 120 s limit is far above the helper's sleep, so within the one second measured only
        // "Cancelar" can end the reader.
        externo.limites.tiempo = 120s;
        const LectorXlsTemporal lector(externo);

        FormModel modelo;
        const QList<QStringList> antes{
            {"1", "12345678Z", "281234567890", "GARCÍA", "ANA", "01", "A", "INGENIERA", "2431", "12", "1"}};
        EstablecerFilasAnexo(modelo, Anexo::Personal, antes);
        QStringList mensajes;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            mensajes << texto;
            return int(kRespuestaAceptar);
        });
        QElapsedTimer reloj;
        // Stays -1 until the click and then holds the elapsed time, so the timer clicks only once.
        qint64 pulsado = -1;
        QString boton;
        QTimer usuario;
        usuario.setInterval(10);
        // Acts as the user every 10 ms. It waits until the helper is running, so the click lands
        // while the reader hangs. Because the timer fires during PulsarBotonAnexo, events keep
        // being processed inside that call.
        connect(&usuario, &QTimer::timeout, this, [&] {
            if (pulsado >= 0 || !ProcesoConArgumento(marca))
                return;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *progreso = qobject_cast<QProgressDialog *>(w);
                // Picks out the import's progress dialog by its object name, among all the visible
                // top-level widgets.
                if (!progreso || !progreso->isVisible()
                    || progreso->objectName() != QLatin1String("ProgresoImportarAnexo"))
                    continue;
                // Takes the dialog's first push button; its text is checked afterwards.
                auto *cancelar = progreso->findChild<QPushButton *>();
                if (!cancelar)
                    continue;
                boton = cancelar->text();
                pulsado = reloj.elapsed();
                cancelar->click();
            }
        });
        AccionesAnexo acciones{[&](QWidget *, const QString &) { return libro; }, {}, {}};
        reloj.start();
        usuario.start();
        QVERIFY(PulsarBotonAnexo(QStringLiteral("iPersonalBtn"), modelo, nullptr, acciones));
        const qint64 fin = reloj.elapsed();
        QVERIFY2(pulsado >= 0, "no se vio el diálogo de progreso");
        QCOMPARE(boton, QStringLiteral("Cancelar"));
        // From the click to the return of PulsarBotonAnexo must take less than one second.
        QVERIFY2(fin - pulsado < 1000, qPrintable(QStringLiteral("%1 ms tras «Cancelar»").arg(fin - pulsado)));
        QCOMPARE(mensajes,
                 QStringList{QStringLiteral("Se ha cancelado la importación. El anexo conserva los datos que tenía.")});
        // The cancelled import leaves the rows set before it unchanged.
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal), antes);
        // The hanging helper must no longer be running after the cancel.
        QVERIFY(!ProcesoConArgumento(marca));
        // No progress dialog may stay visible after the call.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QProgressDialog *>(w) || !w->isVisible());
    }
};

QTEST_MAIN(PruebaBotonesAnexo)
#include "test_botones_anexo.moc"
