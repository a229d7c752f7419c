// The editor inside the main window: a blank application of either kind opens maximised as the
// active child window, the main window's commands reach it, and closing asks as it should.
#include "../data/solicitudes/SolicitudValida.h"
#include "ApoyoPruebas.h"
#include "app/ListaErrores.h"
#include "app/NombreSolicitud.h"
#include "app/PanelArchivo.h"
#include "app/TFInfoerrores.h"
#include "app/TFmenu.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "editor/TFPrincipal.h"
#include "formulario/ArchivoSolicitudPol.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QtTest>

// A blank application written under `nombre` and opened as the program opens it; nullptr (with
// the reason) when it could not be opened.
static TFPrincipal *AbrirEnBlanco(TFmenu &menu, const QString &tipo, const QString &nombre, QString *error = nullptr)
{
    const QString ruta = EscribirSolicitudPendiente(nombre, TextoSolicitudEnBlanco(tipo));
    return dynamic_cast<TFPrincipal *>(AbrirEnEditor(menu, ruta, tipo, error));
}

class PruebaEditorMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }

    void abrirEnBlanco_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("cuatroFilas");
        QTest::newRow("obras") << "O" << true;
        QTest::newRow("servicios") << "S" << false;
    }
    void abrirEnBlanco()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, cuatroFilas);
        TFmenu menu;
        menu.show();
        QStringList cajas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            cajas << t;
            return kRespuestaNo;
        });
        TFPrincipal *editor = AbrirEnBlanco(menu, tipo, "Nueva prueba");
        QVERIFY(editor);
        QCOMPARE(menu.EditorActivo(), static_cast<ComandosEditor *>(editor));
        QVERIFY(menu.Area()->activeSubWindow()->isMaximized());
        QCOMPARE(editor->FicheroSolicitud(), CarpetaPrograma() + "pendientes/Nueva prueba.pol");
        QCOMPARE(editor->windowTitle(), QStringLiteral("Formulario - Nueva prueba.pol"));
        QCOMPARE(editor->TipoSolicitud(), tipo);
        QCOMPARE(editor->Modelo().Visible("Enumtratc4"), cuatroFilas);
        QVERIFY(menu.Accion("Bguardar")->isEnabled());
        QVERIFY(menu.Accion("Bvalidar")->isEnabled());
        // The main window's command reaches the editor: the blank application's faults go to the
        // report window, without a message box.
        menu.Accion("Bvalidar")->trigger();
        QVERIFY2(cajas.isEmpty(), qPrintable(cajas.join('\n')));
        QVERIFY(!Errores().isEmpty());
        QVERIFY(Infoerrores()->isVisible());
        Infoerrores()->Cancelar();
        // Saved, then closed unchanged: no question.
        editor->TBGuardarClick();
        cajas.clear();
        QVERIFY(menu.CerrarHijas());
        QVERIFY(cajas.isEmpty());
        QTRY_VERIFY(!menu.Accion("Bguardar")->isEnabled());
    }

    // Validating from the main window: faults in the report window, whose "Ir al error" reaches the
    // field on its page; a correct application gives the success message and no report.
    void validar()
    {
        TFmenu menu;
        menu.show();
        QStringList cajas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            cajas << t;
            return kRespuestaNo;
        });
        TFPrincipal *editor = AbrirEnBlanco(menu, "O", "Validar");
        QVERIFY(editor);
        menu.Accion("Bvalidar")->trigger();
        const QList<LineaError> lineas = Errores();
        QCOMPARE(lineas.size(), 89);
        QCOMPARE(lineas[3].texto, QStringLiteral("El campo 'Empresa' de la página 1 no puede estar vacío."));
        QCOMPARE(lineas[3].control.data(), editor->Control("Enombre"));
        QVERIFY(Infoerrores()->isVisible());
        auto *lista = Infoerrores()->findChild<QListWidget *>("LBErrores");
        lista->setCurrentRow(16); // the first fault of page 5
        Infoerrores()->IrAlError();
        QVERIFY(!Infoerrores()->isVisible());
        QCOMPARE(editor->PageControl1()->currentIndex(), 5);

        QVERIFY(menu.CerrarHijas());

        FormModel valida;
        relleno::RellenarValida(valida, false);
        const QString ruta = EscribirSolicitudPendiente("Correcta", ArchivoSolicitudPol().Generar(valida));
        QVERIFY(AbrirEnEditor(menu, ruta, "S", nullptr));
        cajas.clear();
        menu.Accion("Bvalidar")->trigger();
        QCOMPARE(cajas, QStringList{QStringLiteral("Los datos introducidos en la solicitud son correctos.")});
        QVERIFY(Errores().isEmpty());
        QVERIFY(!Infoerrores()->isVisible());
        QVERIFY(menu.CerrarHijas());
    }

    // A changed application asks on closing: No discards the changes and closes, Yes writes them.
    void cerrarCambiada()
    {
        TFmenu menu;
        menu.show();
        QStringList cajas;
        int respuesta = kRespuestaNo;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int tipo) {
            cajas << QString::number(tipo) + ":" + t;
            return EsPregunta(tipo) ? respuesta : kRespuestaAceptar;
        });
        TFPrincipal *editor = AbrirEnBlanco(menu, "O", "Cambiada");
        QVERIFY(editor);
        const QString ruta = editor->FicheroSolicitud();
        editor->Modelo().EstablecerTexto("Enombre", "DESCARTADA");
        QVERIFY(menu.CerrarHijas());
        QCOMPARE(cajas, QStringList{"4:¿Desea guardar los datos?"});
        QCOMPARE(LeerFicheroSolicitud(ruta).Get_soli().Get_nombre(), QString());

        cajas.clear();
        respuesta = kRespuestaSi;
        editor = dynamic_cast<TFPrincipal *>(AbrirEnEditor(menu, ruta, QString(), nullptr));
        QVERIFY(editor);
        editor->Modelo().EstablecerTexto("Enombre", "EMPRESA");
        QVERIFY(menu.CerrarHijas());
        QCOMPARE(cajas, QStringList{"4:¿Desea guardar los datos?"});
        QCOMPARE(LeerFicheroSolicitud(ruta).Get_soli().Get_nombre(), QStringLiteral("EMPRESA"));
    }

    // Pictures that cannot be read: the user is told why and no window is added.
    void sinImagenes()
    {
        InstalacionPrueba instalacion;
        QVERIFY(QDir(instalacion.Ruta("PNGS/Obras")).removeRecursively());
        TFmenu menu;
        QString error;
        QVERIFY(!AbrirEnBlanco(menu, "O", "Sin imagenes", &error));
        QCOMPARE(menu.Area()->subWindowList().size(), 0);
        QVERIFY2(error.contains("PNGS"), qPrintable(error));
    }
};

QTEST_MAIN(PruebaEditorMenu)
#include "test_editor_menu.moc"
