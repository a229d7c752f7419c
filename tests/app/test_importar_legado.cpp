// The control panel's import of a legacy INI application: the new copy opens in an editor filled
// from the file, or no editor stays and the reason is given.
#include "ApoyoPruebas.h"
#include "app/PanelArchivo.h"
#include "app/RecuperacionArranque.h"
#include "app/TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/TFPrincipal.h"
#include "formulario/FormModel.h"
#include "formulario/ImportarSolicitudIni.h"
#include "formulario/MapeoSolicitud.h"
#include "validadores/Avisos.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own TFmenu, while the data root, the recorded messages and the responder
// belong to the test object and last the whole run; init() empties the recorded messages before
// each test.
class PruebaImportarLegado : public QObject {
    Q_OBJECT
    RaizPrueba m_raiz;
    // The text of every message shown, in order, so a test can look for the old-version notice or
    // require it to be the only one.
    QStringList m_mensajes;
    // Questions get No and any other message gets Accept, so no box waits for a user during a
    // test.
    RespondedorMensajesTemporal m_respondedor{[this](const QString &t, int tipo) {
        m_mensajes << t;
        return EsPregunta(tipo) ? int(kRespuestaNo) : int(kRespuestaAceptar);
    }};

    // Path of a legacy fixture under the source tree's tests/data/legado folder.
    static QString Legado(const char *nombre) { return CarpetaFuentes() + "/tests/data/legado/" + nombre; }
    static QString CopiaNueva()
    {
        // Each call writes the empty application text to pendientes/antigua.pol and returns that
        // path as the import's target.
        const QString destino = CarpetaPrograma() + "pendientes/antigua.pol";
        EscribirTextoFicheroSolicitud(TextoSolicitudVacia(), destino);
        return destino;
    }

private slots:
    // Sets VELMORAN_DIR to the test root once, before the first test creates a menu.
    void initTestCase() { qputenv("VELMORAN_DIR", m_raiz.Carpeta().toUtf8()); }
    void init() { m_mensajes.clear(); }

    void abreLaCopiaLlena()
    {
        TFmenu menu;
        menu.show();
        QString error;
        auto *editor
            = dynamic_cast<TFPrincipal *>(ImportarEnEditor(menu, CopiaNueva(), Legado("completa.ini"), &error));
        QVERIFY2(editor, qPrintable(error));
        QCOMPARE(menu.Area()->subWindowList().size(), 1);
        QCOMPARE(editor->Modelo().Texto("Enombre"), QStringLiteral("CONSTRUCCIONES RIBERA SL"));
        QCOMPARE(editor->Modelo().Celda("Sgrupos2", 0, 1), QStringLiteral("A"));
        QVERIFY(editor->Interactivo());
        // The target file's name appears in the title exactly once.
        QCOMPARE(editor->windowTitle().count(QLatin1String("antigua.pol")), 1);
        QVERIFY(m_mensajes.contains(QString::fromUtf8(kAvisoVersionAntigua)));
        // The imported values are the application's: saving writes them in the present format.
        QCOMPARE(editor->GuardarSolicitud(), ResultadoGuardado::Guardada);
        QCOMPARE(LeerFicheroSolicitud(editor->FicheroSolicitud()).Get_soli().Get_nombre(),
                 QStringLiteral("CONSTRUCCIONES RIBERA SL"));
        editor->DescartarAlCerrar();
        QVERIFY(menu.CerrarHijas());
    }

    void unFalloNoDejaEditor_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("fragmento");
        // Each row names a legacy file whose import must fail and a fragment that its error text
        // must contain.
        QTest::newRow("huge count") << "cuenta_enorme.ini"
                                    << "«experiencia»";
        QTest::newRow("unreadable amount") << "importe_ilegible.ini"
                                           << "1001";
    }
    void unFalloNoDejaEditor()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, fragmento);
        TFmenu menu;
        QString error;
        // The fixture names are ASCII, so toLatin1 hands Legado the same name.
        QVERIFY(!ImportarEnEditor(menu, CopiaNueva(), Legado(archivo.toLatin1().constData()), &error));
        QVERIFY2(error.contains(fragmento), qPrintable(error));
        QVERIFY(menu.Area()->subWindowList().isEmpty());
        // After the failed import, MostrarAvisos() must still return true.
        QVERIFY(MostrarAvisos());
    }

    // A legacy file given on the command line (or opened from the desktop) is imported into the
    // pending folder under its name and opens filled; the file given stays as it was.
    void archivoAntiguoDeLaLineaDeOrdenes()
    {
        // A folder outside the data root holds the file given on the command line; it has a .pol
        // name but legacy INI contents.
        QTemporaryDir fuera;
        const QString origen = fuera.filePath("de_escritorio.pol");
        QVERIFY(QFile::copy(Legado("completa.ini"), origen));
        QFile f(origen);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes before opening, compared at the end to show that the given file is left
        // unchanged.
        const QByteArray antes = f.readAll();
        f.close();
        TFmenu menu;
        menu.show();
        QVERIFY(AbrirArgumento(menu, origen, {}));
        auto *editor = dynamic_cast<TFPrincipal *>(menu.EditorActivo());
        QVERIFY(editor);
        const QString destino = CarpetaPrograma() + "pendientes/de_escritorio.pol";
        // Absolute paths are compared, so the two spellings of the data root need not match.
        QCOMPARE(QFileInfo(editor->FicheroSolicitud()).absoluteFilePath(), QFileInfo(destino).absoluteFilePath());
        QCOMPARE(editor->Modelo().Texto("Enombre"), QStringLiteral("CONSTRUCCIONES RIBERA SL"));
        // The old-version notice is the only message shown.
        QCOMPARE(m_mensajes, QStringList{QString::fromUtf8(kAvisoVersionAntigua)});
        QVERIFY(QFileInfo::exists(destino));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
        editor->DescartarAlCerrar();
        QVERIFY(menu.CerrarHijas());
        // Removes the imported copy from the pending folder.
        QFile::remove(destino);
    }

    // Opening runs the same adjustment: when it raises, the open is reported and no editor stays.
    void aperturaCuyoAjusteFallaNoDejaEditor()
    {
        // The year before the current one, computed at run time; it goes into field E5bano5 and
        // the first cell of the Smateriales row.
        const QString anyo = QString::number(QDate::currentDate().year() - 1); // in the new editor's window
        FormModel m;
        m.EstablecerTexto("E5bano5", anyo);
        m.EstablecerCeldas("Smateriales", {{anyo, "GRUAS SA", "12a", "GRUA", "1"}});
        // The file is built from the model through the present mapping rather than imported from
        // INI.
        TXMLSolicitudType doc = NuevaSolicitud();
        FormularioASolicitud(m, doc);
        const QString ruta = CarpetaPrograma() + "pendientes/rota.pol";
        EscribirTextoFicheroSolicitud(doc.XMLFichero(), ruta);
        TFmenu menu;
        QString error;
        // Opening must fail, give an error containing 1001 and add no subwindow.
        QVERIFY(!AbrirEnEditor(menu, ruta, QString(), &error));
        QVERIFY2(error.contains(QLatin1String("1001")), qPrintable(error));
        QVERIFY(menu.Area()->subWindowList().isEmpty());
    }
};

QTEST_MAIN(PruebaImportarLegado)
#include "test_importar_legado.moc"
