// The panel and the new-application dialog reached from the main window, with real editors:
// the modal dialogs are answered by the test while they run.
#include "ApoyoPruebas.h"
#include "app/NombreSolicitud.h"
#include "app/PanelModelo.h"
#include "app/TFNuevaSolicitud.h"
#include "app/TFmenu.h"
#include "app/TFpanel.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "editor/TFPrincipal.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs `accion` on the modal dialog of type T as soon as it shows; records whether it did.
template <typename T>
void AlAbrirse(std::function<void(T &)> accion, bool *visto)
{
    QTimer::singleShot(0, [accion, visto] {
        auto *dialogo = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialogo) {
            AlAbrirse<T>(accion, visto); // not shown yet: try again on the next turn
            return;
        }
        *visto = true;
        accion(*dialogo);
    });
}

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
    for (TFPrincipal *e : Editores(menu))
        e->NoGuardarAlCerrar = true;
    menu.Area()->closeAllSubWindows();
    QApplication::processEvents();
}

} // namespace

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
            return EsPregunta(tipo) ? int(kRespuestaSi) : int(kRespuestaAceptar);
        });
    }
    void init() { m_mensajes.clear(); }

    void nuevaSolicitud_data()
    {
        QTest::addColumn<bool>("servicios");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("obras") << false << "O";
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
        QCOMPARE(TCrypto().Descifrar(LeerTodo(ruta)), TextoSolicitudEnBlanco(tipo));
        const QList<TFPrincipal *> editores = Editores(menu);
        QCOMPARE(editores.size(), 1);
        QCOMPARE(editores[0]->FicheroSolicitud, ruta);
        QCOMPARE(editores[0]->TipoSolicitud(), tipo);
        QVERIFY(editores[0]->windowTitle().endsWith(" - " + nombre));
        QVERIFY(menu.Accion("Bguardar")->isEnabled());
        QVERIFY(menu.Accion("Bvalidar")->isEnabled());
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
        QCOMPARE(editores[0]->FicheroSolicitud, CarpetaPrograma() + "pendientes/Del panel.pol");
        QCOMPARE(QDir::currentPath() + "/", CarpetaPrograma());
        QVERIFY(m_mensajes.isEmpty());
        CerrarEditores(menu);
    }

    // The first activation of the main window opens the panel, once.
    void primeraActivacion()
    {
        ServiciosMenu s;
        int paneles = 0;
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
        QEvent activar(QEvent::WindowActivate);
        QApplication::sendEvent(&menu, &activar);
        QApplication::processEvents();
        QCOMPARE(paneles, 1);
    }
};

QTEST_MAIN(PruebaPanelMenu)
#include "test_panel_menu.moc"
