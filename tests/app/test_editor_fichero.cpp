// The editor on real application files: opened from the main window, edited, saved.
#include "ApoyoPruebas.h"
#include "ComprobarMotivo.h"
#include "app/PanelArchivo.h"
#include "app/TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/FalloEscritura.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "document/FicheroSolicitud.h"
#include "editor/TFPrincipal.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <cerrno>

class PruebaEditorFichero : public QObject {
    Q_OBJECT
    RaizPrueba m_raiz;
    TFPrincipal *Abrir(TFmenu &menu, const QString &ruta, QString *error = nullptr)
    {
        return dynamic_cast<TFPrincipal *>(AbrirEnEditor(menu, ruta, QString(), error));
    }
private slots:
    void initTestCase() { qputenv("VELMORAN_DIR", m_raiz.Carpeta().toUtf8()); }

    void abreEditaYGuarda_data()
    {
        QTest::addColumn<QString>("fijo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("obras") << "obras.pol"
                               << "CONSTRUCCIONES RIBERA DEL TAJO, S.L.";
        QTest::newRow("servicios") << "servicios.pol"
                                   << "LIMPIEZAS Y MANTENIMIENTOS SAGRA, S.A.";
    }
    void abreEditaYGuarda()
    {
        QFETCH(QString, fijo);
        QFETCH(QString, nombre);
        const QString ruta = CarpetaPrograma() + "pendientes/" + fijo;
        QFile::remove(ruta);
        QVERIFY(QFile::copy(CarpetaFuentes() + "/tests/data/solicitudes/" + fijo, ruta));
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
        TFmenu menu;
        menu.show();
        TFPrincipal *editor = Abrir(menu, ruta);
        QVERIFY(editor);
        QCOMPARE(editor->Modelo().Texto("Enombre"), nombre);
        // The first save settles what the editor derives itself (totals, the experience summary).
        editor->TBGuardarClick();
        QVERIFY(menu.CerrarHijas());
        const QByteArray guardado = LeerTodo(ruta);

        // Opened again and saved unchanged: nothing is written.
        editor = Abrir(menu, ruta);
        QVERIFY(editor);
        QCOMPARE(editor->Modelo().Texto("Enombre"), nombre);
        editor->TBGuardarClick();
        QCOMPARE(LeerTodo(ruta), guardado);

        // A change is written, encrypted, and reads back.
        editor->Modelo().EstablecerTexto("Enombre", nombre + " (cambio)");
        editor->TBGuardarClick();
        QVERIFY(LeerTodo(ruta) != guardado);
        QCOMPARE(LeerFicheroSolicitud(ruta).Get_soli().Get_nombre(), nombre + " (cambio)");

        // Closing after the save asks nothing.
        int preguntas = 0;
        RespondedorMensajesTemporal r([&](const QString &, int) {
            ++preguntas;
            return int(kRespuestaNo);
        });
        QVERIFY(menu.CerrarHijas());
        QCOMPARE(preguntas, 0);
    }

    void cerrarConCambiosPregunta()
    {
        const QString ruta = CarpetaPrograma() + "pendientes/preguntar.pol";
        QFile::remove(ruta);
        QVERIFY(QFile::copy(CarpetaFuentes() + "/tests/data/solicitudes/obras.pol", ruta));
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
        const QByteArray original = LeerTodo(ruta);
        TFmenu menu;
        menu.show();
        TFPrincipal *editor = Abrir(menu, ruta);
        QVERIFY(editor);
        editor->Modelo().EstablecerTexto("Edomicilio", "Calle Nueva, 1");
        QStringList preguntas;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            preguntas << t;
            return int(kRespuestaNo);
        });
        QVERIFY(menu.CerrarHijas());
        QCOMPARE(preguntas, QStringList{QStringLiteral("¿Desea guardar los datos?")});
        QCOMPARE(LeerTodo(ruta), original); // No: nothing written
    }

    // Opening a file whose CIF its exit rule refuses keeps it, says nothing while opening, and the
    // save writes it back unchanged; the validation names the fault.
    void cifErroneoSeConservaAlAbrirYGuardar()
    {
        const QString ruta = CarpetaPrograma() + "pendientes/cif.pol";
        QFile::remove(ruta);
        QVERIFY(QFile::copy(CarpetaFuentes() + "/tests/data/solicitudes/obras-cif-erroneo.pol", ruta));
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int tipo) {
            mensajes << t;
            return EsPregunta(tipo) ? int(kRespuestaNo) : int(kRespuestaAceptar);
        });
        TFmenu menu;
        menu.show();
        TFPrincipal *editor = Abrir(menu, ruta);
        QVERIFY(editor);
        QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join(u'|')));
        QCOMPARE(editor->Modelo().Texto("Eanif"), QStringLiteral("B45123456"));
        editor->Modelo().EstablecerTexto("Edomicilio", "Calle Nueva, 1"); // a change makes the save write
        editor->TBGuardarClick();
        QVERIFY(TCrypto().Descifrar(LeerTodo(ruta)).contains(">B45123456<"));
        QVERIFY(menu.CerrarHijas());
    }

    // A save that fills the disk part-way is told in Spanish, on the button and on closing; the
    // editor stays open with the change and the file on disk keeps its old content.
    void guardadoFallidoAvisaYConservaLosDatos()
    {
        const QString ruta = CarpetaPrograma() + "pendientes/lleno.pol";
        QFile::remove(ruta);
        QVERIFY(QFile::copy(CarpetaFuentes() + "/tests/data/solicitudes/obras.pol", ruta));
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
        const QByteArray original = LeerTodo(ruta);
        TFmenu menu;
        menu.show();
        TFPrincipal *editor = Abrir(menu, ruta);
        QVERIFY(editor);
        editor->Modelo().EstablecerTexto("Enombre", "RIBERA NUEVA, S.L.");
        QStringList errores;
        RespondedorMensajesTemporal r([&](const QString &t, int tipo) {
            if (EsPregunta(tipo))
                return int(kRespuestaSi);
            errores << t;
            return int(kRespuestaAceptar);
        });
        {
            FalloEscrituraTemporal lleno(512, ENOSPC);
            editor->TBGuardarClick();
            QVERIFY(!menu.CerrarHijas());
        }
        QCOMPARE(errores.size(), 2);
        for (const QString &error : std::as_const(errores)) {
            QVERIFY2(error.startsWith("No se han podido guardar los datos de la solicitud.\n")
                         && error.contains("lleno.pol") && error.contains("No queda espacio libre en el disco."),
                     qPrintable(error));
            QVERIFY2(InglesEnMotivo(error).isEmpty(), qPrintable(error));
        }
        QCOMPARE(editor->Modelo().Texto("Enombre"), QStringLiteral("RIBERA NUEVA, S.L."));
        QCOMPARE(LeerTodo(ruta), original);
        // No temporary left; only the lock of the editor that still has it open.
        QCOMPARE(QDir(CarpetaPrograma() + "pendientes").entryList({"lleno.pol*"}, QDir::Files | QDir::Hidden),
                 (QStringList{"lleno.pol", "lleno.pol.bloqueo"}));
        // With room again the same editor saves the change.
        editor->TBGuardarClick();
        QCOMPARE(errores.size(), 2);
        QCOMPARE(LeerFicheroSolicitud(ruta).Get_soli().Get_nombre(), QStringLiteral("RIBERA NUEVA, S.L."));
        QVERIFY(menu.CerrarHijas());
    }

    void ficheroDanadoNoDejaEditor()
    {
        const QString ruta = CarpetaPrograma() + "pendientes/danado.pol";
        QByteArray bytes = LeerTodo(CarpetaFuentes() + "/tests/data/solicitudes/obras.pol");
        bytes.truncate(bytes.size() / 2);
        QVERIFY(EscribirTodo(ruta, bytes));
        TFmenu menu;
        QString error;
        QVERIFY(!Abrir(menu, ruta, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(menu.Area()->subWindowList().isEmpty());
        QCOMPARE(LeerTodo(ruta), bytes);
    }
};

QTEST_MAIN(PruebaEditorFichero)
#include "test_editor_fichero.moc"
