// The editor inside the main window: a blank application of either kind opens maximised as the
// active child window, the main window's commands reach it, and closing asks as it should.
#include "EditorPrueba.h"
#include "app/TFmenu.h"
#include "dialogs/Mensajes.h"
#include "editor/EditorEnBlanco.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

class PruebaEditorMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }

    void nombreProvisional()
    {
        QCOMPARE(NombreProvisional(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("Nueva 20260304-050607"));
    }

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
        TFPrincipal *editor = AbrirEditorEnBlanco(menu, tipo, "Nueva prueba");
        QVERIFY(editor);
        QCOMPARE(menu.EditorActivo(), static_cast<ComandosEditor *>(editor));
        QVERIFY(menu.Area()->activeSubWindow()->isMaximized());
        QCOMPARE(editor->FicheroSolicitud, CarpetaPrograma() + "pendientes/Nueva prueba.pol");
        QCOMPARE(editor->windowTitle(), QStringLiteral("Formulario - Nueva prueba.pol"));
        QCOMPARE(editor->TipoSolicitud(), tipo);
        QCOMPARE(editor->Modelo().Visible("Enumtratc4"), cuatroFilas);
        QVERIFY(menu.Accion("Bguardar")->isEnabled());
        QVERIFY(menu.Accion("Bvalidar")->isEnabled());
        // The main window's command reaches the editor, which says the work is not here yet.
        menu.Accion("Bvalidar")->trigger();
        QCOMPARE(cajas.size(), 1);
        QVERIFY2(cajas[0].contains("aún no está disponible"), qPrintable(cajas[0]));
        // Unchanged: closes without a question.
        cajas.clear();
        QVERIFY(menu.CerrarHijas());
        QVERIFY(cajas.isEmpty());
        QTRY_VERIFY(!menu.Accion("Bguardar")->isEnabled());
    }

    // A changed blank application asks; this version cannot write it, says so on Yes and keeps
    // the editor open with its data; No discards the changes and closes.
    void cerrarCambiada()
    {
        TFmenu menu;
        menu.show();
        TFPrincipal *editor = AbrirEditorEnBlanco(menu, "O", "Cambiada");
        QVERIFY(editor);
        editor->Modelo().EstablecerTexto("Enombre", "EMPRESA");
        QStringList cajas;
        int respuesta = kRespuestaSi;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int tipo) {
            cajas << QString::number(tipo) + ":" + t;
            return tipo == kMensajeConfirmacion ? respuesta : kRespuestaAceptar;
        });
        QVERIFY(!menu.CerrarHijas());
        QCOMPARE(cajas.size(), 2);
        QCOMPARE(cajas[0], QStringLiteral("1:¿Desea guardar los datos?"));
        QVERIFY(cajas[1].startsWith("2:No se han podido guardar los datos de la solicitud."));
        QCOMPARE(editor->Modelo().Texto("Enombre"), QStringLiteral("EMPRESA"));
        cajas.clear();
        respuesta = kRespuestaNo;
        QVERIFY(menu.CerrarHijas());
        QCOMPARE(cajas, QStringList{"1:¿Desea guardar los datos?"});
    }

    // Pictures that cannot be read: the user is told and no window is added.
    void sinImagenes()
    {
        RaizPrueba raiz;
        QVERIFY(QDir(raiz.Ruta("PNGS/Obras")).removeRecursively());
        TFmenu menu;
        QStringList cajas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int tipo) {
            cajas << QString::number(tipo) + ":" + t;
            return kRespuestaAceptar;
        });
        QVERIFY(!AbrirEditorEnBlanco(menu, "O", "Sin imagenes"));
        QCOMPARE(menu.Area()->subWindowList().size(), 0);
        QCOMPARE(cajas.size(), 1);
        QVERIFY2(cajas[0].startsWith("2:No se puede abrir la solicitud."), qPrintable(cajas[0]));
        EstablecerCarpetaPrograma(m_raiz->Ruta(""));
    }
};

QTEST_MAIN(PruebaEditorMenu)
#include "test_editor_menu.moc"
