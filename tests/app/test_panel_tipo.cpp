// What the panel tells about a file before opening or importing it: legacy, this program's
// (plain or encrypted, with a warning for another form version), or refused with its message.
#include "ApoyoPruebas.h"
#include "app/NombreSolicitud.h"
#include "app/PanelArchivo.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Each expected message is compared only with the first line of what was shown.
const QString kOtraVersion
    = "El archivo ha sido creado con una versión diferente de la aplicación. Compruebe que los datos se recuperan correctamente.";
const QString kCorrupto = "El archivo esta corrupto o no pertenece a la aplicación";
const QString kNoAbre
    = "No se ha podido abrir el archivo. Compruebe que el archivo pertenece a la aplicación y tiene permisos de acceso.";

// Builds a minimal ISO-8859-1 application. The form version and the program name in it decide how
// the file is judged.
QByteArray Documento(const QByteArray &form, const QByteArray &proy)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<solicitud><version><versionform>" + form
        + "</versionform><versionproy>" + proy + "</versionproy></version><soli/></solicitud>";
}
} // namespace

class PruebaPanelTipo : public QObject {
    Q_OBJECT
private slots:
    void tipo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cifrar");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("en blanco cifrada") << TextoSolicitudEnBlanco("O") << true << "xml" << QStringList{};
        QTest::newRow("en blanco en claro") << TextoSolicitudEnBlanco("S") << false << "xml" << QStringList{};
        // Form version "04_08_2015" is still read as xml but warns. The rows with "02_10_2019"
        // give no warning.
        QTest::newRow("otra version") << Documento("04_08_2015", "velmoran") << true << "xml"
                                      << QStringList{kOtraVersion};
        // A program name that starts with "velmoran" and goes on is accepted.
        QTest::newRow("nombre que sigue") << Documento("02_10_2019", "velmoran 3.2") << true << "xml" << QStringList{};
        QTest::newRow("otra aplicacion") << Documento("02_10_2019", "Otra") << true << "" << QStringList{kCorrupto};
        // The same name with different capitals is refused as corrupt, like "Otra".
        QTest::newRow("mayusculas distintas")
            << Documento("02_10_2019", "Velmoran") << false << "" << QStringList{kCorrupto};
        QTest::newRow("basura") << QByteArray("no es nada de esto, ni cifrado ni xml") << false << ""
                                << QStringList{kNoAbre};
        // An empty file is refused in the same way as unreadable bytes.
        QTest::newRow("vacio") << QByteArray() << false << "" << QStringList{kNoAbre};
        // Text that opens with an [edit] or [altres] section counts as the old "ini" kind, with
        // CRLF or LF line ends.
        QTest::newRow("antigua edit") << QByteArray("[edit]\r\nEnombre=Empresa\r\n") << false << "ini" << QStringList{};
        QTest::newRow("antigua altres") << QByteArray("[altres]\nx=1\n") << false << "ini" << QStringList{};
    }
    void tipo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cifrar);
        QFETCH(QString, tipo);
        QFETCH(QStringList, mensajes);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("a.pol");
        // With cifrar set, the bytes are stored encrypted with TCrypto before the check.
        QVERIFY(EscribirTodo(ruta, cifrar ? TCrypto().Cifrar(bytes) : bytes));
        QStringList vistos;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            vistos << t;
            return int(kRespuestaAceptar);
        });
        QCOMPARE(TipoFicheroPanel(ruta), tipo);
        // A file that is neither kind is refused with the reason on the lines after the message.
        QStringList primeras;
        for (const QString &v : vistos)
            primeras << v.section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(primeras, mensajes);
        if (mensajes == QStringList{kNoAbre})
            QVERIFY2(vistos[0].contains(QStringLiteral("a.pol no contiene una solicitud legible")),
                     qPrintable(vistos[0]));
    }

    void noExiste()
    {
        QStringList vistos;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            vistos << t;
            return int(kRespuestaAceptar);
        });
        // A missing path gives an empty type. The single message is kNoAbre followed by "No existe
        // el fichero" and the path on a second line.
        QCOMPARE(TipoFicheroPanel("/no/existe/a.pol"), QString());
        QCOMPARE(vistos, QStringList{kNoAbre + QStringLiteral("\nNo existe el fichero /no/existe/a.pol.")});
    }
};

QTEST_GUILESS_MAIN(PruebaPanelTipo)
#include "test_panel_tipo.moc"
