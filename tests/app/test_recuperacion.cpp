// Recovery of unsaved work at start: the program killed while editing loses no typed value, and a
// recovery copy is applied only when the user says so.
//
// The editing program of the first test is this test program started again with --editar: it
// runs the real main window, editor and autosave (the code of velmoran), types into the editor's
// widgets, and is killed with SIGKILL once the copy is written. A separate process is needed so
// that the kill is real; typing from outside into the velmoran program itself would need a hook
// in it only for this. The start that follows runs OfrecerRecuperaciones, the start-up step of
// main.cpp, with a scripted user.
#include "ApoyoPruebas.h"
#include "app/PanelArchivo.h"
#include "app/RecuperacionArranque.h"
#include "app/TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "editor/TFPrincipal.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/Recuperacion.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

const QString kNombre = QStringLiteral("CONSTRUCCIONES DEL TAJO");
const QString kCp = QStringLiteral("45003");

TFPrincipal *EditorDe(TFmenu &menu, int i = 0)
{
    const QList<QMdiSubWindow *> ventanas = menu.Area()->subWindowList();
    return i < ventanas.size() ? qobject_cast<TFPrincipal *>(ventanas[i]->widget()) : nullptr;
}

// The editing program: opens the file, types, says when the recovery copy is written, then waits
// to be killed.
int Editar(const QString &raiz, const QString &fichero)
{
    CarpetasTemporales carpetas(raiz, QStringLiteral(VELMORAN_SHARE_DIR));
    QDir::setCurrent(raiz);
    TFmenu menu;
    menu.show();
    QString error;
    auto *editor = dynamic_cast<TFPrincipal *>(AbrirEnEditor(menu, fichero, QString(), &error));
    if (!editor) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    for (const auto &[campo, texto] : {std::pair{"Enombre", kNombre}, std::pair{"Ecp", kCp}}) {
        QWidget *control = editor->Control(QString::fromLatin1(campo));
        control->setFocus();
        QTest::keyClicks(control, texto);
    }
    const QString copia = editor->Recuperacion()->Copia();
    while (!QFile::exists(copia))
        QTest::qWait(50);
    std::printf("escrito\n");
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

class PruebaRecuperacionArranque : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    QString m_fichero;

    // A blank works application in pendientes/, as "Nueva Solicitud" leaves it.
    void Nueva()
    {
        FormModel m;
        m.EstablecerTexto("Etiposol", "O");
        ArchivoSolicitudPol().Escribir(m_fichero, ArchivoSolicitudPol().Generar(m));
    }

private slots:
    void init()
    {
        m_raiz = std::make_unique<RaizPrueba>();
        QDir::setCurrent(m_raiz->Carpeta());
        m_fichero = CarpetaPrograma() + "pendientes/nueva.pol";
        Nueva();
    }
    void cleanup() { m_raiz.reset(); }

    void matadoMientrasEdita()
    {
        const QByteArray antes = LeerTodo(m_fichero);
        QProcess editor;
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QCoreApplication::applicationFilePath(), {"--editar", m_raiz->Carpeta(), m_fichero});
        QVERIFY(editor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(editor.canReadLine() || editor.state() == QProcess::NotRunning, 60000);
        QCOMPARE(editor.readLine(), QByteArray("escrito\n"));
        ::kill(static_cast<pid_t>(editor.processId()), SIGKILL);
        QVERIFY(editor.waitForFinished());
        QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
        QCOMPARE(LeerTodo(m_fichero), antes); // the file itself was never written

        // The next start: the user is told and recovers.
        // Its lock, left by the killed editor, is taken over after telling (not a question).
        QStringList preguntas;
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            if (!EsPregunta(tipo))
                return kRespuestaAceptar;
            preguntas << texto;
            return kRespuestaSi;
        });
        TFmenu menu;
        menu.show();
        QCOMPARE(OfrecerRecuperaciones(menu), QStringList{m_fichero});
        QCOMPARE(preguntas.size(), 1);
        QVERIFY2(preguntas.first().contains("nueva.pol") && preguntas.first().contains("¿Desea recuperarla?"),
                 qPrintable(preguntas.first()));
        TFPrincipal *recuperado = EditorDe(menu);
        QVERIFY(recuperado);
        QCOMPARE(recuperado->Modelo().Texto("Enombre"), kNombre);
        QCOMPARE(recuperado->Modelo().Texto("Ecp"), kCp);
        QCOMPARE(LeerTodo(m_fichero), antes); // unsaved changes, until saved
        // and still safe meanwhile, in the recovering editor's own copy
        QCOMPARE(Recuperaciones(), QStringList{recuperado->Recuperacion()->Copia()});

        // Saved: the file holds them and the copy goes.
        recuperado->TBGuardarClick();
        QVERIFY(Recuperaciones().isEmpty());
        FormModel leido;
        QVERIFY(ArchivoSolicitudPol().Llenar(leido, ArchivoSolicitudPol().Leer(m_fichero)));
        QCOMPARE(leido.Texto("Enombre"), kNombre);
        QVERIFY(menu.CerrarHijas());
        QVERIFY(Recuperaciones().isEmpty());
    }

    // A copy of a file that was written since is never applied without asking; each answer does
    // what it says and no answer changes the file.
    void archivoCambiadoDesdeEntonces_data()
    {
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<bool>("abierta");
        QTest::addColumn<bool>("conservada");
        QTest::newRow("recuperar") << QList<int>{kRespuestaSi} << true << true;
        QTest::newRow("conservar") << QList<int>{kRespuestaNo, kRespuestaSi} << false << true;
        QTest::newRow("descartar") << QList<int>{kRespuestaNo, kRespuestaNo} << false << false;
    }
    void archivoCambiadoDesdeEntonces()
    {
        QFETCH(QList<int>, respuestas);
        QFETCH(bool, abierta);
        QFETCH(bool, conservada);
        ArchivoSolicitudPol archivo;
        FormModel m;
        m.EstablecerTexto("Etiposol", "O");
        m.EstablecerTexto("Enombre", "DE LA COPIA");
        EscribirRecuperacion({m_fichero, HuellaTexto(archivo.Leer(m_fichero)), archivo.Generar(m), {}, {}});
        m.EstablecerTexto("Enombre", "GUARDADA DESPUES");
        archivo.Escribir(m_fichero, archivo.Generar(m)); // another editor saved meanwhile
        const QByteArray cambiado = LeerTodo(m_fichero);

        QStringList textos;
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            textos << texto;
            return EsPregunta(tipo) && !respuestas.isEmpty() ? respuestas.takeFirst() : kRespuestaAceptar;
        });
        TFmenu menu;
        QCOMPARE(OfrecerRecuperaciones(menu).size(), abierta ? 1 : 0);
        QVERIFY(respuestas.isEmpty()); // asked every question
        QVERIFY2(textos.first().contains("ha cambiado"), qPrintable(textos.first()));
        QCOMPARE(LeerTodo(m_fichero), cambiado);
        // Recovered, the work is in the editor's own copy; kept, in the copy offered.
        QCOMPARE(QFile::exists(RutaRecuperacion(m_fichero)), conservada && !abierta);
        QCOMPARE(Recuperaciones().size(), conservada ? 1 : 0);
        if (abierta)
            QCOMPARE(EditorDe(menu)->Modelo().Texto("Enombre"), QString("DE LA COPIA"));
        for (QMdiSubWindow *v : menu.Area()->subWindowList())
            qobject_cast<TFPrincipal *>(v->widget())->DescartarAlCerrar();
    }

    // Copies that need no question: one its file already holds goes silently; one for a file
    // that never got written is offered and recovered, and saving writes the file.
    void sinPregunta_y_sinArchivo()
    {
        ArchivoSolicitudPol archivo;
        EscribirRecuperacion({m_fichero, QByteArray("x"), archivo.Leer(m_fichero), {}, {}});
        const QString perdido = CarpetaPrograma() + "pendientes/perdida.pol";
        FormModel m;
        m.EstablecerTexto("Etiposol", "O");
        m.EstablecerTexto("Enombre", "NUNCA GUARDADA");
        EscribirRecuperacion({perdido, {}, archivo.Generar(m), {}, {}});

        QStringList textos;
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            textos << texto;
            return EsPregunta(tipo) ? kRespuestaSi : kRespuestaAceptar;
        });
        TFmenu menu;
        QCOMPARE(OfrecerRecuperaciones(menu), QStringList{perdido});
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos.first().contains("perdida.pol"), qPrintable(textos.first()));
        QVERIFY(!QFile::exists(RutaRecuperacion(m_fichero)));
        TFPrincipal *editor = EditorDe(menu);
        QCOMPARE(editor->Modelo().Texto("Enombre"), QString("NUNCA GUARDADA"));
        editor->TBGuardarClick();
        QVERIFY(QFile::exists(perdido));
        QVERIFY(Recuperaciones().isEmpty());
        QVERIFY(menu.CerrarHijas());
    }

    // A file that became unreadable is never replaced without asking; recovered, saving mends it.
    void archivoIlegible()
    {
        ArchivoSolicitudPol archivo;
        FormModel m;
        m.EstablecerTexto("Etiposol", "O");
        m.EstablecerTexto("Enombre", "DE LA COPIA");
        EscribirRecuperacion({m_fichero, HuellaTexto(archivo.Leer(m_fichero)), archivo.Generar(m), {}, {}});
        QVERIFY(EscribirTodo(m_fichero, "dañado"));
        QStringList textos;
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            textos << texto;
            return EsPregunta(tipo) ? kRespuestaSi : kRespuestaAceptar;
        });
        TFmenu menu;
        QCOMPARE(OfrecerRecuperaciones(menu), QStringList{m_fichero});
        QVERIFY2(textos.size() == 1 && textos.first().contains("ha cambiado"), qPrintable(textos.join('|')));
        QCOMPARE(LeerTodo(m_fichero), QByteArray("dañado"));
        EditorDe(menu)->TBGuardarClick();
        FormModel leido;
        QVERIFY(archivo.Llenar(leido, archivo.Leer(m_fichero)));
        QCOMPARE(leido.Texto("Enombre"), QString("DE LA COPIA"));
        QVERIFY(menu.CerrarHijas());
    }

    // The file given on the command line opens in an editor; an unreadable one is said.
    void abrirArgumento()
    {
        QStringList textos;
        RespondedorMensajesTemporal r([&](const QString &texto, int) {
            textos << texto;
            return kRespuestaAceptar;
        });
        TFmenu menu;
        QVERIFY(AbrirArgumento(menu, m_fichero, {}));
        QVERIFY(EditorDe(menu));
        QCOMPARE(EditorDe(menu)->FicheroSolicitud(), m_fichero);
        QVERIFY(AbrirArgumento(menu, m_fichero, {m_fichero})); // recovered already: not twice
        QVERIFY(!EditorDe(menu, 1));
        QVERIFY(textos.isEmpty());
        QVERIFY(!AbrirArgumento(menu, CarpetaPrograma() + "pendientes/no-existe.pol", {}));
        QCOMPARE(textos.size(), 1);
        QVERIFY(menu.CerrarHijas());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--editar")
        return Editar(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    PruebaRecuperacionArranque prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_recuperacion.moc"
