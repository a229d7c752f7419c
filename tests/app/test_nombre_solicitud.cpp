// Names of applications and the files written under them: the checks, the blank and the empty
// application's exact text, encryption and atomic copies.
#include "ApoyoPruebas.h"
#include "app/NombreSolicitud.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/TCrypto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The XML declaration, ending in CRLF, that opens every application text.
const QByteArray kCabecera = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
// The version element that both the blank and the empty texts carry right after the solicitud tag.
const QByteArray kVersion
    = "<version><versionform>02_10_2019</versionform><versionproy>velmoran</versionproy></version>";
} // namespace

// What a prepared data root holds before anything is written.
const QStringList kRaizPreparada
    = {"borradores", "conf.bd", "enviados", "pendientes", "presentadas", "primera.bd", "restos-antiguos.hecho"};

// A fresh RaizPrueba for each test keeps files written by one test out of the next.
class PruebaNombreSolicitud : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;

private slots:
    void init()
    {
        m_raiz.reset(); // the previous one restores its folders first
        m_raiz = std::make_unique<RaizPrueba>();
    }

    void nombres_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("parteMensaje");
        // Valid names give an empty reason; invalid ones give a reason containing parteMensaje.
        QTest::newRow("normal") << "Empresa 2024" << true << "";
        QTest::newRow("acentos") << "Construcciones Núñez" << true << "";
        QTest::newRow("punto interior") << "v1.2 final" << true << "";
        QTest::newRow("vacio") << "" << false << "Este campo es necesario, por favor rellénelo.";
        QTest::newRow("solo espacios") << "   " << false << "Este campo es necesario";
        QTest::newRow("barra") << "a/b" << false << "'/'";
        QTest::newRow("barra invertida") << "a\\b" << false << "'\\'";
        QTest::newRow("subir") << ".." << false << "'..'";
        QTest::newRow("subir dentro") << "a..b" << false << "'..'";
        // A lone dot is refused with the same message as a climb.
        QTest::newRow("punto") << "." << false << "'..'";
        QTest::newRow("salto de linea") << "a\nb" << false << "control";
        QTest::newRow("tabulador") << "a\tb" << false << "control";
        QTest::newRow("nulo") << QString(QChar(0)) + "x" << false << "control";
        QTest::newRow("dos puntos") << "c:x" << false << "caracteres";
        QTest::newRow("asterisco") << "a*" << false << "caracteres";
        QTest::newRow("comillas") << "a\"b" << false << "caracteres";
        QTest::newRow("espacio final") << "abc " << false << "espacios";
        QTest::newRow("punto final") << "abc." << false << "punto";
        QTest::newRow("reservado") << "con" << false << "reservado";
        QTest::newRow("reservado con extension") << "LPT1.txt" << false << "reservado";
        // 201 characters are too long, while the row of 200 below is accepted.
        QTest::newRow("largo") << QString(201, 'a') << false << "largo";
        // 101 characters, well under 200, are refused when each is ñ, which takes two bytes in
        // UTF-8 (202 in all): the length check is not a plain character count.
        QTest::newRow("largo multibyte") << QString(101, QChar(0x00F1)) << false << "largo";
        QTest::newRow("justo") << QString(200, 'a') << true << "";
    }
    void nombres()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, valido);
        QFETCH(QString, parteMensaje);
        const QString motivo = MotivoNombreNoValido(nombre);
        // A name is valid exactly when the reason is empty; an empty expected fragment matches any
        // reason.
        QCOMPARE(motivo.isEmpty(), valido);
        QVERIFY2(motivo.contains(parteMensaje), qPrintable(motivo));
        if (valido) {
            // A valid name maps straight to pendientes/name.pol under the program folder.
            QCOMPARE(RutaPendiente(nombre), CarpetaPrograma() + "pendientes/" + nombre + ".pol");
        } else {
            // Both building the path and writing under an invalid name throw ErrorVelmoran.
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, RutaPendiente(nombre));
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, EscribirSolicitudPendiente(nombre, "x"));
        }
    }

    // Nothing is ever written outside pendientes/, whatever the name.
    void nadaFueraDePendientes()
    {
        // Parent climbs, an absolute path, a subfolder and a backslash climb must all throw.
        const QStringList malos = {"../fuera", "../../etc/x", "/tmp/x", "sub/x", "..\\x"};
        for (const QString &nombre : malos)
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, EscribirSolicitudPendiente(nombre, "x"));
        QDir raiz(m_raiz->Carpeta());
        // The root still holds exactly the prepared entries, in the sorted order entryList
        // returns, and pendientes stays empty.
        QCOMPARE(raiz.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), kRaizPreparada);
        QVERIFY(QDir(m_raiz->Carpeta() + "/pendientes").isEmpty());
    }

    void textoEnBlanco_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QByteArray>("codtipo");
        QTest::newRow("obras") << "O" << QByteArray("O");
        QTest::newRow("servicios") << "S" << QByteArray("S");
        // An empty type gives codtipo S, the same as servicios.
        QTest::newRow("otro es servicios") << "" << QByteArray("S");
    }
    void textoEnBlanco()
    {
        QFETCH(QString, tipo);
        QFETCH(QByteArray, codtipo);
        // The whole byte string is compared, so any change in order, spacing, encoding or default
        // values of the blank text fails.
        const QByteArray esperado = kCabecera + "<solicitud>" + kVersion + "<soli><codtipo>" + codtipo
            + "</codtipo><ab>1</ab><autorizajunta>N</autorizajunta><autorizajunta1>N</autorizajunta1>"
              "<autorizajunta2>N</autorizajunta2><autorizajunta3>N</autorizajunta3></soli></solicitud>";
        QCOMPARE(TextoSolicitudEnBlanco(tipo), esperado);
    }

    void textoVacio()
    {
        const QByteArray texto = TextoSolicitudVacia();
        // Both the empty-element form and the start-and-end-tag form of soli are accepted.
        QVERIFY2(texto == kCabecera + "<solicitud>" + kVersion + "<soli/></solicitud>"
                     || texto == kCabecera + "<solicitud>" + kVersion + "<soli></soli></solicitud>",
                 texto.constData());
    }

    // Written encrypted and atomically; an existing file is replaced only by a complete one.
    void escribeCifrado()
    {
        const QString ruta = EscribirSolicitudPendiente("uno", TextoSolicitudEnBlanco("O"));
        QCOMPARE(ruta, CarpetaPrograma() + "pendientes/uno.pol");
        const QByteArray bytes = LeerTodo(ruta);
        // The stored bytes hold no plain XML, and decrypting them with TCrypto gives the blank
        // text back.
        QVERIFY(!bytes.contains("<solicitud>"));
        QCOMPARE(TCrypto().Descifrar(bytes), TextoSolicitudEnBlanco("O"));
        // Only uno.pol remains in pendientes, so no temporary file is left behind.
        QCOMPARE(QDir(m_raiz->Carpeta() + "/pendientes").entryList(QDir::Files), QStringList{"uno.pol"});
    }

    void copiaBytes()
    {
        const QString origen = m_raiz->Carpeta() + "/presentadas/a.pol";
        // A 10-byte source with a zero byte and 0xff, so the copy must be byte for byte and not
        // stop at the zero.
        QVERIFY(EscribirTodo(origen,
                             QByteArray("\x00\x01"
                                        "cifrado\xff",
                                        10)));
        const QString destino = CarpetaPrograma() + "pendientes/b.pol";
        // The destination starts longer than the source; afterwards it must equal the source
        // exactly, with no old tail left.
        QVERIFY(EscribirTodo(destino, "viejo contenido mas largo que el nuevo"));
        CopiarSolicitud(origen, destino);
        QCOMPARE(LeerTodo(destino),
                 QByteArray("\x00\x01"
                            "cifrado\xff",
                            10));
    }

    // A copy onto the very same file is refused and the file keeps its bytes, however the two
    // paths are spelled.
    void copiaSobreSiMisma_data()
    {
        QTest::addColumn<QString>("otraForma");
        // Four spellings of one file: the same path, a ./ step, a ../ detour and a symbolic link
        // made at the root.
        QTest::newRow("misma ruta") << "pendientes/a.pol";
        QTest::newRow("con punto") << "pendientes/./a.pol";
        QTest::newRow("rodeo") << "pendientes/../pendientes/a.pol";
        QTest::newRow("enlace") << "enlace.pol";
    }
    void copiaSobreSiMisma()
    {
        QFETCH(QString, otraForma);
        const QString ruta = m_raiz->Carpeta() + "/pendientes/a.pol";
        QVERIFY(EscribirTodo(ruta, "contenido"));
        // The link at the root that points at pendientes/a.pol, used by the enlace row.
        QVERIFY(QFile::link(ruta, m_raiz->Carpeta() + "/enlace.pol"));
        // The copy must throw ErrorVelmoran saying the file would be copied onto itself; reaching
        // QFAIL means it did not throw.
        try {
            CopiarSolicitud(ruta, m_raiz->Carpeta() + "/" + otraForma);
            QFAIL("copied a file onto itself");
        } catch (const ErrorVelmoran &e) {
            QVERIFY(e.mensaje().contains("sobre sí mismo"));
        }
        // The file keeps its bytes after the refused copy.
        QCOMPARE(LeerTodo(ruta), QByteArray("contenido"));
    }

    void copiaSinOrigen()
    {
        const QString destino = CarpetaPrograma() + "pendientes/b.pol";
        QVERIFY(EscribirTodo(destino, "intacto"));
        // A missing source throws and leaves the destination's bytes as they were.
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, CopiarSolicitud(m_raiz->Carpeta() + "/no-existe.pol", destino));
        QCOMPARE(LeerTodo(destino), QByteArray("intacto"));
    }
};

// No windows are created: these tests deal with names, texts and files only.
QTEST_GUILESS_MAIN(PruebaNombreSolicitud)
#include "test_nombre_solicitud.moc"
