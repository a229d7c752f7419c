// The panel and the new-application dialog reached from the main window, with real editors:
// the modal dialogs are answered by the test while they run.
#include "ApoyoPruebas.h"
#include "app/Configurar.h"
#include "app/NombreSolicitud.h"
#include "app/PanelArchivo.h"
#include "app/PanelModelo.h"
#include "app/TFNuevaSolicitud.h"
#include "app/TFmenu.h"
#include "app/TFpanel.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "editor/TFPrincipal.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs `accion` on the modal dialog of type T as soon as it shows; records whether it did.
template <typename T>
void AlAbrirse(std::function<void(T &)> accion, bool *visto)
{
    // A zero-delay timer fires only once the event loop runs, which is inside the modal dialog's
    // own loop. So this must be called before the action that opens the dialog, and everything is
    // captured by value because the lambda outlives this call.
    QTimer::singleShot(0, [accion, visto] {
        // The cast is null while no modal is shown or while the modal on top is of another type.
        // Both cases reschedule the check for the next turn.
        auto *dialogo = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialogo) {
            AlAbrirse<T>(accion, visto); // not shown yet: try again on the next turn
            return;
        }
        *visto = true;
        accion(*dialogo);
    });
}

// Only sub-windows whose widget is a TFPrincipal are returned, in the MDI area's order.
QList<TFPrincipal *> Editores(TFmenu &menu)
{
    QList<TFPrincipal *> r;
    for (QMdiSubWindow *v : menu.Area()->subWindowList())
        if (auto *e = qobject_cast<TFPrincipal *>(v->widget()))
            r << e;
    return r;
}

void CerrarEditores(TFmenu &menu)
{
    // Each editor is marked with DescartarAlCerrar before the area closes all sub-windows.
    // processEvents then lets the closing finish before the next test.
    for (TFPrincipal *e : Editores(menu))
        e->DescartarAlCerrar();
    menu.Area()->closeAllSubWindows();
    QApplication::processEvents();
}

} // namespace

// m_respondedor answers every message box for the whole test case. m_mensajes collects the texts
// and is cleared in init, so each test sees only its own.
class PruebaPanelMenu : public QObject {
    Q_OBJECT
    RaizPrueba m_raiz;
    std::unique_ptr<RespondedorMensajesTemporal> m_respondedor;
    QStringList m_mensajes;

private slots:
    void initTestCase()
    {
        m_respondedor = std::make_unique<RespondedorMensajesTemporal>([this](const QString &t, int tipo) {
            m_mensajes << t;
            // Questions get "yes" and every other message gets "accept", so no box waits for
            // input.
            return EsPregunta(tipo) ? int(kRespuestaSi) : int(kRespuestaAceptar);
        });
    }
    void init() { m_mensajes.clear(); }

    void nuevaSolicitud_data()
    {
        QTest::addColumn<bool>("servicios");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("obras") << false << "O";
        // This row clicks Rservicios and expects type "S"; the obras row leaves the default and
        // expects "O".
        QTest::newRow("servicios") << true << "S";
    }
    void nuevaSolicitud()
    {
        QFETCH(bool, servicios);
        QFETCH(QString, tipo);
        ServiciosMenu s;
        s.nuevaSolicitud = NuevaSolicitudConDialogo;
        TFmenu menu(s);
        const QString nombre = "Nueva " + tipo;
        bool visto = false;
        // Registered before the trigger, because triggering blocks in the dialog's exec until it
        // closes.
        AlAbrirse<TFNuevaSolicitud>(
            [&](TFNuevaSolicitud &d) {
                if (servicios)
                    d.Rservicios->click();
                d.Enombre_archivo->setText(nombre);
                d.Baceptar->click();
            },
            &visto);
        menu.Accion("Bnueva")->trigger();
        QVERIFY(visto);
        const QString ruta = CarpetaPrograma() + "pendientes/" + nombre + ".pol";
        // The file lands in pendientes/ as the typed name plus ".pol". Once decrypted, it equals
        // the blank application of the chosen type.
        QCOMPARE(TCrypto().Descifrar(LeerTodo(ruta)), TextoSolicitudEnBlanco(tipo));
        const QList<TFPrincipal *> editores = Editores(menu);
        QCOMPARE(editores.size(), 1);
        QCOMPARE(editores[0]->FicheroSolicitud(), ruta);
        QCOMPARE(editores[0]->TipoSolicitud(), tipo);
        // For the obras row the caption ends in " - Nueva O".
        QVERIFY(editores[0]->windowTitle().endsWith(" - " + nombre));
        QVERIFY(menu.Accion("Bguardar")->isEnabled());
        QVERIFY(menu.Accion("Bvalidar")->isEnabled());
        // Creating the application raised no message box at all.
        QVERIFY(m_mensajes.isEmpty());
        CerrarEditores(menu);
    }

    void nuevaCancelada()
    {
        ServiciosMenu s;
        s.nuevaSolicitud = NuevaSolicitudConDialogo;
        TFmenu menu(s);
        bool visto = false;
        AlAbrirse<TFNuevaSolicitud>(
            [](TFNuevaSolicitud &d) {
                d.Enombre_archivo->setText("No creada");
                d.Bcancelar->click();
            },
            &visto);
        // Cancelling leaves no editor and no file, even though a name had been typed.
        menu.Accion("Nueva")->trigger();
        QVERIFY(visto);
        QVERIFY(Editores(menu).isEmpty());
        QVERIFY(!QFile::exists(CarpetaPrograma() + "pendientes/No creada.pol"));
    }

    // The panel opens the selected application in an editor of the main window and closes;
    // afterwards the current folder is the program's folder again.
    void panelAbre()
    {
        EscribirSolicitudPendiente("Del panel", TextoSolicitudEnBlanco("S"));
        ServiciosMenu s;
        s.abrirPanel = AbrirPanelControl;
        TFmenu menu(s);
        // The current folder is moved away on purpose; the check further down expects it to be the
        // program's folder again.
        QDir::setCurrent(QDir::tempPath());
        bool visto = false;
        AlAbrirse<TFpanel>(
            [](TFpanel &p) {
                const auto &filas = p.Modelo().Filas();
                for (size_t i = 0; i < filas.size(); ++i)
                    if (filas[i].nombre == "Del panel")
                        p.cuadrosClickCelda(int(i), kColSeleccionar);
                p.Boton("Babrir")->click();
            },
            &visto);
        menu.Accion("Bpanel")->trigger();
        QVERIFY(visto);
        const QList<TFPrincipal *> editores = Editores(menu);
        QCOMPARE(editores.size(), 1);
        QCOMPARE(editores[0]->FicheroSolicitud(), CarpetaPrograma() + "pendientes/Del panel.pol");
        // currentPath has no trailing slash, while CarpetaPrograma is compared with one.
        QCOMPARE(QDir::currentPath() + "/", CarpetaPrograma());
        QVERIFY(m_mensajes.isEmpty());
        CerrarEditores(menu);
    }

    // While a modal window of the main window is open, its tool bar and menu bar are shown
    // disabled; they come back when it closes.
    void barrasInactivasConVentanaModal_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::newRow("panel") << "Bpanel";
        QTest::newRow("nueva") << "Bnueva";
        QTest::newRow("configuración") << "Bconfigurar";
    }
    void barrasInactivasConVentanaModal()
    {
        QFETCH(QString, accion);
        ServiciosMenu s;
        s.abrirPanel = AbrirPanelControl;
        s.nuevaSolicitud = NuevaSolicitudConDialogo;
        s.configurar = AbrirConfiguracion;
        TFmenu menu(s);
        // The panel opened on the first activation would otherwise be one more modal dialog, since
        // abrirPanel is set here.
        menu.OmitirPanelInicial();
        menu.show();
        auto *barra = menu.findChild<QToolBar *>(QStringLiteral("ToolBar1"));
        QVERIFY(barra && barra->isEnabled() && menu.menuBar()->isEnabled());
        bool visto = false, barraInactiva = false, menuInactivo = false;
        // The std::function captures itself by reference so it can reschedule itself until a modal
        // exists. It reads both bars while the dialog is up, then rejects it so the trigger
        // returns. All three actions are expected to open a QDialog.
        std::function<void()> mirar = [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(0, mirar);
                return;
            }
            visto = true;
            barraInactiva = !barra->isEnabled();
            menuInactivo = !menu.menuBar()->isEnabled();
            qobject_cast<QDialog *>(modal)->reject();
        };
        QTimer::singleShot(0, mirar);
        menu.Accion(accion)->trigger();
        QVERIFY(visto);
        QVERIFY(barraInactiva);
        QVERIFY(menuInactivo);
        // After the dialog closes, both bars are enabled again.
        QVERIFY(barra->isEnabled());
        QVERIFY(menu.menuBar()->isEnabled());
    }

    // "Guardar" says when it saved in the status bar; unsaved changes show as a leading "*" in
    // the editor's caption (and in the main window's while the editor is maximised).
    void guardarSeVeYCambiosMarcados()
    {
        EscribirSolicitudPendiente("Marcada", TextoSolicitudEnBlanco("O"));
        ServiciosMenu s;
        TFmenu menu(s);
        menu.show();
        QString error;
        QVERIFY(AbrirEnEditor(menu, CarpetaPrograma() + "pendientes/Marcada.pol", "O", &error));
        TFPrincipal *editor = Editores(menu).value(0);
        QVERIFY(editor);
        auto *estado = menu.findChild<QLabel *>(QStringLiteral("EstadoGuardado"));
        QVERIFY(estado);
        QVERIFY(!editor->Modificada());
        QVERIFY2(!editor->windowTitle().startsWith('*'), qPrintable(editor->windowTitle()));
        QVERIFY(estado->text().isEmpty());

        // Changing the model alone marks the editor modified and puts "*" in front of its caption.
        editor->Modelo().EstablecerTexto(QStringLiteral("Enombre"), QStringLiteral("Construcciones Ribera"));
        QVERIFY(editor->Modificada());
        QVERIFY2(editor->windowTitle().startsWith("*Formulario - Marcada.pol"), qPrintable(editor->windowTitle()));
        // QTRY_COMPARE retries until its timeout, because the main window's title may update only
        // after pending events run.
        QTRY_COMPARE(menu.windowTitle(), QStringLiteral("*Marcada.pol - velmoran"));

        // The time is taken before saving, and both the minute before and the minute after are
        // accepted. A save at 10:59:59.9 that writes "11:00" still passes.
        const QTime antes = QTime::currentTime();
        menu.Accion(QStringLiteral("Bguardar"))->trigger();
        QVERIFY(!editor->Modificada());
        QVERIFY(!editor->windowTitle().startsWith('*'));
        QTRY_COMPARE(menu.windowTitle(), QStringLiteral("Marcada.pol - velmoran"));
        const QStringList posibles{"Guardado a las " + antes.toString("HH:mm"),
                                   "Guardado a las " + QTime::currentTime().toString("HH:mm")};
        QVERIFY2(posibles.contains(estado->text()), qPrintable(estado->text()));
        QVERIFY(estado->isVisible());
        QVERIFY(m_mensajes.isEmpty());
        CerrarEditores(menu);
        // The status text empties after the editors close, which may also take a later turn of the
        // loop.
        QTRY_VERIFY(estado->text().isEmpty());
    }

    // The first activation of the main window opens the panel, once.
    void primeraActivacion()
    {
        ServiciosMenu s;
        int paneles = 0;
        // The real panel still opens, but wrapped so each opening is counted and closed at once
        // with Bcerrar.
        s.abrirPanel = [&](TFmenu &m) {
            ++paneles;
            bool visto = false;
            AlAbrirse<TFpanel>([](TFpanel &p) { p.Boton("Bcerrar")->click(); }, &visto);
            AbrirPanelControl(m);
            QVERIFY(visto);
        };
        TFmenu menu(s);
        menu.show();
        menu.activateWindow();
        QTRY_COMPARE(paneles, 1);
        // A second activation is sent by hand; the count must stay at 1.
        QEvent activar(QEvent::WindowActivate);
        QApplication::sendEvent(&menu, &activar);
        QApplication::processEvents();
        QCOMPARE(paneles, 1);
    }
};

// Widgets and modal dialogs need a full QApplication.
QTEST_MAIN(PruebaPanelMenu)
#include "test_panel_menu.moc"
