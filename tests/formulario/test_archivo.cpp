// Application files: plain and encrypted reading, atomic writing and its failures, the kind of a
// picked file, the transport copy, and the editor's open and save on the form model.
#include "../data/solicitudes/RellenoModelo.h"
#include "ApoyoPruebas.h"
#include "ComprobarMotivo.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "common/Texto1252.h"
#include "document/FicheroSolicitud.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/FormModel.h"
#include "formulario/ImportarSolicitudIni.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <openssl/evp.h>

#include <cerrno>

namespace {

// Derives the AES-256 key as the SHA-256 of the salt followed by a fixed phrase passed through
// A1252. The openssl check in prepararEnvio shows that this matches the key the program uses for
// the transport copy.
QByteArray Clave(const QByteArray &sal)
{
    return QCryptographicHash::hash(sal + A1252(QStringLiteral("documento y carpeta B ocultar:Marta, 7.482.913 çeï")),
                                    QCryptographicHash::Sha256);
}

// AES-256-CBC without padding, for texts whose length is a multiple of 16.
QByteArray CBC(const QByteArray &clave, const QByteArray &iv, const QByteArray &datos)
{
    // Encrypts with OpenSSL directly so that a test can choose its own salt and IV. The program's
    // TCrypto does not let the test pick them.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // CBC can emit up to one extra block, so the buffer has 16 spare bytes. With padding off, only
    // n + m of them are used.
    QByteArray salida(datos.size() + 16, '\0');
    int n = 0, m = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char *>(clave.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    // With padding off, each input block gives exactly one output block. The input must therefore
    // already be a multiple of 16 bytes, or EVP_EncryptFinal_ex fails.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(salida.data()), &n,
                      reinterpret_cast<const unsigned char *>(datos.constData()), static_cast<int>(datos.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(salida.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    // Drops the spare block, so the result has the same length as the input.
    return salida.left(n + m);
}

// Builds a plain application XML with the given form version and project name, wrapping the body
// in soli. The defaults give the current version, and toLatin1 matches the ISO-8859-1 declaration.
QByteArray TextoDe(const QString &cuerpo, const QString &versionform = QString(VersionFormulario),
                   const QString &proyecto = QString(NombreAplicacion))
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<solicitud><version><versionform>%1</versionform>"
               "<versionproy>%2</versionproy></version><soli>%3</soli></solicitud>")
        .arg(versionform, proyecto, cuerpo)
        .toLatin1();
}

// Encrypts through the program's own TCrypto. The result has the stored file's layout that
// LeerFicheroSolicitud expects.
QByteArray Cifrar(const QByteArray &plano)
{
    TCrypto c;
    return c.Cifrar(plano);
}

} // namespace

// Shares one temporary root between all slots. initTestCase must run first, because it writes the
// machine catalogue and decrypts the works fixture into obras.
class TestArchivo : public QObject {
    Q_OBJECT
    QTemporaryDir raiz;
    CarpetasTemporales carpetas{raiz.path(), raiz.path()}; // the machine catalogue is made here
    QByteArray obras; // the works fixture, plain
    // The .pol handler shared by every open and save through the form model.
    ArchivoSolicitudPol pol;

    // Puts every test file under pendientes in the temporary root. leerClaroYCifrado passes
    // subfolders that nothing creates beforehand, so it relies on the writer making them.
    QString Ruta(const QString &nombre) const { return raiz.filePath(QStringLiteral("pendientes/") + nombre); }

private slots:
    // Encrypts the plain machine catalogue into maquinas.bd, where the program looks for it. It
    // also decrypts the works fixture once, so later tests can compare with plain XML.
    void initTestCase()
    {
        QVERIFY(raiz.isValid());
        TCrypto c;
        c.CifrarArchivo(CarpetaFuentes() + QStringLiteral("/data/maquinas.ini"),
                        raiz.filePath(QStringLiteral("maquinas.bd")));
        obras = c.Descifrar(LeerTodo(CarpetaFuentes() + QStringLiteral("/tests/data/solicitudes/obras.pol")));
        // A wrong key or a damaged fixture would not start with an XML declaration.
        QVERIFY(obras.startsWith("<?xml"));
    }

    void enClaro_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("claro");
        QTest::newRow("declaración") << QByteArray("<?xml version=\"1.0\"?><solicitud/>") << true;
        QTest::newRow("declaración en mayúsculas") << QByteArray("<?XML version=\"1.0\"?>") << true;
        // A UTF-8 byte order mark and leading blanks are skipped before the declaration is looked
        // for.
        QTest::newRow("marca y blancos") << QByteArray("\xEF\xBB\xBF \r\n\t<?xml version=\"1.0\"?>") << true;
        QTest::newRow("raíz sin declaración") << QByteArray("<solicitud><soli/></solicitud>") << true;
        QTest::newRow("raíz en mayúsculas") << QByteArray("<SOLICITUD>") << true;
        // The root name may be followed by whitespace before the closing bracket.
        QTest::newRow("raíz con blanco") << QByteArray("<solicitud\n>") << true;
        // A root that merely begins with solicitud is a different element and does not count.
        QTest::newRow("otra raíz") << QByteArray("<solicitudes>") << false;
        // The root tag appears only past the start, as it can by chance inside encrypted bytes.
        // Detection looks at the start only.
        QTest::newRow("texto cifrado que la contiene") << QByteArray("\x13\x88garbage<solicitud>more") << false;
        // An empty file is never taken as plain.
        QTest::newRow("vacío") << QByteArray() << false;
    }
    void enClaro()
    {
        QFETCH(QByteArray, bytes);
        QTEST(EsSolicitudEnClaro(bytes), "claro");
    }

    // Writes the same application encrypted and then plain to one nested path, overwriting it.
    // Each time it checks the form on disk, the size and the read-back content.
    void leerClaroYCifrado()
    {
        const TXMLSolicitudType d = LeerSolicitud(obras);
        for (const bool cifrar : {true, false}) {
            const QString ruta = Ruta(QStringLiteral("sub/carpeta/ida.pol"));
            EscribirFicheroSolicitud(d, ruta, cifrar);
            const QByteArray bytes = LeerTodo(ruta);
            QCOMPARE(EsSolicitudEnClaro(bytes), !cifrar);
            // Plain, the file is exactly the XML. Encrypted, it is longer by the size of an
            // encrypted empty text, which is the fixed overhead of the stored form.
            QCOMPARE(cifrar ? Cifrar(QByteArray()).size() + d.XMLFichero().size() : d.XMLFichero().size(),
                     bytes.size());
            // Both forms read back as the fixture XML, so the reader picks the right path without
            // being told.
            QCOMPARE(LeerFicheroSolicitud(ruta).XMLFichero(), obras);
        }
    }

    void cifradoQueContieneLaRaiz()
    {
        // A stored file whose IV bytes spell "<solicitud>": it is still decrypted.
        QByteArray plano = obras;
        // Spaces pad the XML to whole 16-byte blocks because the CBC helper has no padding.
        while (plano.size() % 16)
            plano.append(' ');
        const QByteArray sal("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
        const QByteArray iv("<solicitud>\x10\x11\x12\x13\x14", 16);
        const QString ruta = Ruta(QStringLiteral("iv.pol"));
        // Stores the layout the reader expects: an 8-byte salt, a 16-byte IV, then the ciphertext.
        // The root tag therefore sits at offset 8, not at the start.
        QVERIFY(EscribirTodo(ruta, sal + iv + CBC(Clave(sal), iv, plano)));
        // Confirms that the tag really is inside the stored bytes, so a search anywhere in the
        // file would wrongly call it plain.
        QVERIFY(LeerTodo(ruta).contains("<solicitud>"));
        QCOMPARE(LeerFicheroSolicitud(ruta).XMLFichero(), obras);
    }

    void leerFallos_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: the file does not exist
        QTest::newRow("no existe") << QByteArray();
        // Ten bytes are fewer than the 24 of salt and IV.
        QTest::newRow("más corto que la cabecera") << QByteArray("0123456789");
        // Not plain, and decrypting 300 constant bytes cannot give a valid application.
        QTest::newRow("cifrado con otra clave") << QByteArray(300, '\x5a');
        // Mismatched tags in a plain file must fail at parsing, not at detection.
        QTest::newRow("XML mal formado") << TextoDe(QStringLiteral("<nombre>a</soli>"));
        // The encrypted fixture cut to 2000 bytes.
        QTest::newRow("cifrado truncado") << Cifrar(obras).left(2000);
    }
    // Every kind of failure throws ErrorVelmoran, and its message must name the file so the user
    // knows which one failed.
    void leerFallos()
    {
        QFETCH(QByteArray, bytes);
        const QString ruta = Ruta(QStringLiteral("fallo.pol"));
        // Removes the previous row's file, so the empty row really means a missing file.
        QFile::remove(ruta);
        if (!bytes.isEmpty())
            QVERIFY(EscribirTodo(ruta, bytes));
        try {
            LeerFicheroSolicitud(ruta);
            QFAIL("se esperaba un error");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QLatin1String("fallo.pol")), qPrintable(e.mensaje()));
        }
    }

    // The tipo column is "ini" for an older file, "xml" for an application, or empty when refused.
    // The mensaje column is the first line of the single message expected, or empty for none. The
    // clase column is the message class, or -1 when no message is expected.
    void tipoDeFichero_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("clase");
        const QString sin;
        // An INI with an edit section or an ALTRES section is taken as an older file.
        QTest::newRow("legado edit") << QByteArray("[edit]\r\nEnombre=ACME\r\n") << "ini" << sin << -1;
        QTest::newRow("legado ALTRES") << QByteArray("[General]\nx=1\n[ALTRES]\ny=2\n") << "ini" << sin << -1;
        QTest::newRow("actual cifrado") << Cifrar(TextoDe(QString())) << "xml" << sin << -1;
        QTest::newRow("actual en claro") << TextoDe(QString()) << "xml" << sin << -1;
        // An older form version is still opened as XML, but with one warning.
        QTest::newRow("otra versión") << Cifrar(TextoDe(QString(), QStringLiteral("04_08_2015"))) << "xml"
                                      << QString(kAvisoOtraVersion) << int(kMensajeAdvertencia);
        // This project text is accepted without a message, whereas the uppercase form in the next
        // row is refused as corrupt.
        QTest::newRow("programa con sufijo")
            << Cifrar(TextoDe(QString(), QString(VersionFormulario), QStringLiteral("velmoran 3.2"))) << "xml" << sin
            << -1;
        QTest::newRow("programa en mayúsculas")
            << Cifrar(TextoDe(QString(), QString(VersionFormulario), QStringLiteral("VELMORAN"))) << ""
            << QString(kErrorCorrupto) << int(kMensajeError);
        // Well-formed XML with another root is reported as corrupt, not as unreadable.
        QTest::newRow("XML ajeno") << QByteArray("<?xml version=\"1.0\"?><factura><total>3</total></factura>") << ""
                                   << QString(kErrorCorrupto) << int(kMensajeError);
        // One hundred bytes that are neither INI nor an application cannot be opened.
        QTest::newRow("basura") << QByteArray(100, '\x01') << "" << QString(kErrorNoAbre) << int(kMensajeError);
        QTest::newRow("no existe") << QByteArray() << "" << QString(kErrorNoAbre) << int(kMensajeError);
        // The XML declaration rules out an older file, and the broken XML rules out an
        // application, so the file is refused rather than imported.
        QTest::newRow("XML roto con sección antigua")
            << QByteArray("<?xml version=\"1.0\"?>\r\n[edit]\r\nEnombre=ACME\r\n<solicitud>") << ""
            << QString(kErrorNoAbre) << int(kMensajeError);
        // A UTF-8 byte order mark before the section does not stop the file being recognised as an
        // older one.
        QTest::newRow("legado con marca UTF-8")
            << QByteArray("\xEF\xBB\xBF[edit]\r\nEnombre=ACME\r\n") << "ini" << sin << -1;
    }
    // The callback records each text and class that TipoDeFichero reports. That way both the
    // returned kind and the exact messages can be checked.
    void tipoDeFichero()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mensaje);
        QFETCH(int, clase);
        const QString ruta = Ruta(QStringLiteral("elegido.pol"));
        QFile::remove(ruta);
        if (!bytes.isEmpty())
            QVERIFY(EscribirTodo(ruta, bytes));
        QStringList vistos;
        QList<int> clases;
        const QString tipo = TipoDeFichero(ruta, [&](const QString &t, int c) {
            vistos << t;
            clases << c;
        });
        QTEST(tipo, "tipo");
        // Exactly one message is reported when the row expects one, and none otherwise.
        QCOMPARE(vistos.size(), mensaje.isEmpty() ? 0 : 1);
        if (!mensaje.isEmpty()) {
            // The first line is the message; a refusal of a file that is neither kind says why next.
            QCOMPARE(vistos[0].section(QLatin1Char('\n'), 0, 0), mensaje);
            // A can't-open message names the file as well.
            if (mensaje == QLatin1String(kErrorNoAbre))
                QVERIFY2(vistos[0].contains(QLatin1String("elegido.pol")), qPrintable(vistos[0]));
        }
        QCOMPARE(clases, clase < 0 ? QList<int>() : QList<int>{clase});
    }

    // Decrypts the transport copy with the command-line openssl. This proves the copy's format
    // independently of TCrypto.
    void prepararEnvio()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        QVERIFY2(!openssl.isEmpty(), "falta el programa openssl (paquete openssl)");
        const QString ruta = Ruta(QStringLiteral("envio.pol"));
        QVERIFY(EscribirTodo(ruta, Cifrar(obras)));
        const QByteArray guardado = LeerTodo(ruta);
        const Envio a = PrepararEnvio(ruta);
        const Envio b = PrepararEnvio(ruta);
        // Two preparations of the same file differ in both the text and the digest, so each call
        // encrypts anew.
        QVERIFY(a.base64 != b.base64);
        QVERIFY(a.digesto != b.digesto);
        QCOMPARE(LeerTodo(ruta), guardado); // nothing written
        const QByteArray bd = QByteArray::fromBase64(a.base64);
        // Decoding and re-encoding gives the same text, so the Base64 is plain and unwrapped.
        QCOMPARE(bd.toBase64(), a.base64);
        // A 24-byte header followed by PKCS-padded blocks. For example, a 1000-byte XML gives 24 +
        // (62 + 1) × 16 = 1032 bytes.
        QCOMPARE(bd.size(), 24 + (obras.size() / 16 + 1) * 16);
        QByteArray plano, errores;
        // The key comes from Clave over the first 8 bytes and the IV from the next 16. openssl enc
        // removes standard padding itself, so the output must be exactly the XML.
        QCOMPARE(Ejecutar(openssl,
                          {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-cbc"),
                           QStringLiteral("-K"), QString::fromLatin1(Clave(bd.left(8)).toHex()), QStringLiteral("-iv"),
                           QString::fromLatin1(bd.mid(8, 16).toHex())},
                          &plano, &errores, bd.mid(24)),
                 0);
        QCOMPARE(plano, obras);
        // The digest: MD5 of the whole padded file in uppercase hexadecimal, leading zeros dropped.
        bool corto = false;
        // A digest starting with a zero digit turns up with a chance of 1 in 16 per call, so 400
        // calls almost surely reach one. Every call's digest is checked along the way.
        for (int i = 0; i < 400 && !corto; ++i) {
            const Envio e = PrepararEnvio(ruta);
            QString md5 = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray::fromBase64(e.base64), QCryptographicHash::Md5).toHex().toUpper());
            // Drops leading zeros, so for example 0A3F becomes A3F.
            while (md5.startsWith(QLatin1Char('0')))
                md5.remove(0, 1);
            QCOMPARE(e.digesto, md5);
            corto = e.digesto.size() < 32;
        }
        QVERIFY(corto);
    }

    // A plain stored file is still encrypted, with padding, for transport. A file that is neither
    // plain nor decryptable makes PrepararEnvio throw.
    void prepararEnvioDeFicheroEnClaroYDeBasura()
    {
        const QString ruta = Ruta(QStringLiteral("envio2.pol"));
        QVERIFY(EscribirTodo(ruta, obras));
        TCrypto c;
        const std::optional<QByteArray> plano
            = c.DescifrarConRelleno(QByteArray::fromBase64(PrepararEnvio(ruta).base64));
        QVERIFY(plano);
        QCOMPARE(*plano, obras);
        QVERIFY(EscribirTodo(ruta, QByteArray(64, '\x07')));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, PrepararEnvio(ruta));
    }

    // A plain application whose memo holds a line that reads as an older file's section ("[edit]",
    // "[altres]") is an application: recognised as such, opened whole and never imported as an
    // older file, which would leave the form empty.
    void enClaroConLineaDeSeccion_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        // The model holds a memo's line breaks as LF (an XML reader reads CR LF so).
        QTest::newRow("observaciones, una línea [edit]") << "M6obs"
                                                         << "Primera línea\n[edit]\nÚltima";
        // Surrounding blanks and a change of case still look like a section to an INI reader.
        QTest::newRow("blancos y mayúsculas") << "M6obs"
                                              << "Antes\n   [EDIT]   \nDespués";
        // The section is followed by other text on the same line.
        QTest::newRow("texto tras la sección") << "Mobjsocial"
                                               << "Objeto social\n[altres] y algo más";
        // The section line is the last line of the memo.
        QTest::newRow("al final de la memoria") << "Morigen"
                                                << "Origen de la empresa\n[Altres]";
        // A line that looks like an older file's key follows the section.
        QTest::newRow("con claves de los antiguos") << "M6obs"
                                                    << "uno\n[edit]\nEnombre=OTRA\ndos";
    }
    // Opens the encrypted fixture, puts the memo text into the given field and saves it plain. It
    // then checks detection, opening and the older-file import on the result.
    void enClaroConLineaDeSeccion()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        const QString cifrada = Ruta(QStringLiteral("seccion-cifrada.pol"));
        QVERIFY(EscribirTodo(cifrada, Cifrar(obras)));
        FormModel original;
        QVERIFY(AbrirEnModelo(pol, original, cifrada));
        original.EstablecerTexto(campo, texto);
        QCOMPARE(original.Texto(campo), texto);
        // Generates the XML bytes for the model without writing anything. They are then written
        // plain and, later, encrypted.
        const QByteArray plano = pol.Generar(original);
        const QString ruta = Ruta(QStringLiteral("seccion.pol"));
        EscribirTextoFicheroSolicitud(plano, ruta, false);
        // The fixture shows the fault: read as INI, the file has an older file's section.
        const LectorIni comoIni(LeerTodo(ruta), ruta);
        QVERIFY(comoIni.ExisteSeccion(QStringLiteral("edit")) || comoIni.ExisteSeccion(QStringLiteral("altres")));

        QStringList vistos;
        // Detection reports an application and no message, even though the file has an INI
        // section.
        QCOMPARE(TipoDeFichero(ruta, [&](const QString &t, int) { vistos << t; }), QStringLiteral("xml"));
        QCOMPARE(vistos, QStringList());
        FormModel abierto;
        QVERIFY(AbrirEnModelo(pol, abierto, ruta));
        QCOMPARE(abierto.Texto(campo), texto);
        QCOMPARE(abierto.Texto(QStringLiteral("Enombre")), QStringLiteral("CONSTRUCCIONES RIBERA DEL TAJO, S.L."));
        // The whole model matches, not only the edited field, so nothing was lost on opening.
        QCOMPARE(abierto.FotoValores(), original.FotoValores());
        // Encrypted, the same content is the same application.
        EscribirTextoFicheroSolicitud(plano, cifrada, true);
        // An empty callback is allowed, since no message is expected.
        QCOMPARE(TipoDeFichero(cifrada, {}), QStringLiteral("xml"));
        // The older files' import refuses it before touching anything.
        try {
            LeerIniAntiguo(ruta);
            QFAIL("se importó como antigua una solicitud de esta versión");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("es una solicitud de esta versión")), qPrintable(e.mensaje()));
        }
    }

    // Opens the encrypted fixture and checks a text field, cell column 0 of row 1 of a table, and
    // a table's row count.
    void abrirCompleta()
    {
        const QString ruta = Ruta(QStringLiteral("completa.pol"));
        QVERIFY(EscribirTodo(ruta, Cifrar(obras)));
        FormModel m;
        QVERIFY(AbrirEnModelo(pol, m, ruta));
        QCOMPARE(m.Texto(QStringLiteral("Enombre")), QStringLiteral("CONSTRUCCIONES RIBERA DEL TAJO, S.L."));
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 0, 1), QStringLiteral("03.02.Camión hormigonera"));
        QCOMPARE(m.Filas(QStringLiteral("Sexperiencia")), 3);
    }

    // An application with an empty soli opens as false and leaves the model exactly as it was.
    void abrirSinDatos()
    {
        const QString ruta = Ruta(QStringLiteral("nueva.pol"));
        QVERIFY(EscribirTodo(ruta, Cifrar(TextoDe(QString()))));
        FormModel m;
        const QByteArray antes = m.FotoValores();
        QVERIFY(!AbrirEnModelo(pol, m, ruta));
        QVERIFY(m.FotoValores() == antes);
    }

    // A damaged file is refused whole: the model keeps what it had.
    void abrirDanada_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no existe") << QByteArray();
        // Cut to half the XML's length, which is well inside the encrypted data.
        QTest::newRow("cifrado truncado") << Cifrar(obras).left(obras.size() / 2);
        QTest::newRow("último byte cambiado") << [&] {
            QByteArray b = Cifrar(obras);
            // Flipping one bit of the last byte damages the final block.
            b[b.size() - 1] = static_cast<char>(b[b.size() - 1] ^ 0x40);
            return b;
        }();
        // Turns the unit count into a word, so the file decrypts and parses but a value fails.
        QTest::newRow("número de máquina no entero")
            << Cifrar(QByteArray(obras).replace("<unidades>3</unidades>", "<unidades>tres</unidades>"));
    }
    void abrirDanada()
    {
        QFETCH(QByteArray, bytes);
        const QString ruta = Ruta(QStringLiteral("danada.pol"));
        QFile::remove(ruta);
        if (!bytes.isEmpty())
            QVERIFY(EscribirTodo(ruta, bytes));
        FormModel m;
        // The model is filled first, so an unchanged snapshot shows that nothing was cleared or
        // half-loaded.
        relleno::RellenarModelo(m, false);
        const QByteArray antes = m.FotoValores();
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, AbrirEnModelo(pol, m, ruta));
        QVERIFY(m.FotoValores() == antes);
    }

    void guardar()
    {
        const QString ruta = Ruta(QStringLiteral("guardar.pol"));
        QFile::remove(ruta);
        FormModel m;
        // Fills the model with content that, once saved, reads back as the works fixture.
        relleno::RellenarModelo(m, true);
        QStringList preguntas;
        // Makes a question callback that records each question asked and gives the chosen answer.
        const auto Responder = [&](bool si) {
            return [&preguntas, si](const QString &p) {
                preguntas << p;
                return si;
            };
        };
        // A missing file counts as changed: asked, and written encrypted on Yes.
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta, Responder(true)), ResultadoGuardado::Guardada);
        QCOMPARE(preguntas, QStringList{QString::fromUtf8(kPreguntaGuardar)});
        const QByteArray escrito = LeerTodo(ruta);
        QVERIFY(!EsSolicitudEnClaro(escrito));
        QCOMPARE(LeerFicheroSolicitud(ruta).XMLFichero(), obras);
        // Unchanged: nothing asked, nothing written.
        preguntas.clear();
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta, Responder(true)), ResultadoGuardado::SinCambios);
        // Without a callback, as when not closing, there are still no changes and nothing is
        // written.
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta), ResultadoGuardado::SinCambios);
        QVERIFY(preguntas.isEmpty());
        QCOMPARE(LeerTodo(ruta), escrito);
        // Changed and answered No: the file stays as it was.
        m.EstablecerTexto(QStringLiteral("Enombre"), QStringLiteral("OTRA, S.A."));
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta, Responder(false)), ResultadoGuardado::Descartada);
        // The No answer counted as one question, and the file bytes did not change.
        QCOMPARE(preguntas.size(), 1);
        QCOMPARE(LeerTodo(ruta), escrito);
        // Changed, not closing: written without asking.
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta), ResultadoGuardado::Guardada);
        QCOMPARE(preguntas.size(), 1);
        QCOMPARE(LeerFicheroSolicitud(ruta).Get_soli().Get_nombre(), QStringLiteral("OTRA, S.A."));
    }

    void guardarFicheroEnClaroSinCambios()
    {
        // A plain file that already holds the content is left alone; once changed it is written encrypted.
        const QString ruta = Ruta(QStringLiteral("claro.pol"));
        QVERIFY(EscribirTodo(ruta, obras));
        FormModel m;
        relleno::RellenarModelo(m, true);
        // The comparison is by content, so a plain file with the same application counts as
        // unchanged.
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta), ResultadoGuardado::SinCambios);
        QCOMPARE(LeerTodo(ruta), obras);
        m.EstablecerTexto(QStringLiteral("Elugar"), QStringLiteral("Talavera"));
        QCOMPARE(GuardarDesdeModelo(pol, m, ruta), ResultadoGuardado::Guardada);
        QVERIFY(!EsSolicitudEnClaro(LeerTodo(ruta)));
    }

    // A refused save, or one that fills the disk part-way, says why in Spanish; the model and the
    // old file stay as they were and no temporary is left.
    void guardarFallido_data()
    {
        QTest::addColumn<qint64>("bytes"); // written before the failure
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("frase");
        // Each row gives a byte count before failing, an errno value, and the Spanish phrase the
        // message must contain.
        QTest::newRow("sin permiso") << qint64(0) << EACCES << "No tiene permiso para escribir en esa carpeta.";
        QTest::newRow("disco lleno a mitad") << qint64(700) << ENOSPC << "No queda espacio libre en el disco.";
    }
    void guardarFallido()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, numero);
        QFETCH(QString, frase);
        // A separate folder, so the final listing shows only this save's files.
        QTemporaryDir otra;
        const QString carpeta = otra.filePath(QStringLiteral("pendientes"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString ruta = carpeta + QStringLiteral("/bloqueada.pol");
        QVERIFY(EscribirTodo(ruta, Cifrar(TextoDe(QString()))));
        const QByteArray antes = LeerTodo(ruta);
        FormModel m;
        relleno::RellenarModelo(m, true);
        const QByteArray valores = m.FotoValores();
        QString mensaje;
        QString motivo;
        {
            // While this object is in scope, writes fail with the row's errno after the row's byte
            // count. The block ends it before the checks.
            FalloEscrituraTemporal fallo(bytes, numero);
            try {
                GuardarDesdeModelo(pol, m, ruta);
            } catch (const ErrorVelmoran &e) {
                mensaje = e.mensaje();
            }
            try {
                // The lower-level writer fails the same way, with the same Spanish opening.
                EscribirFicheroSolicitud(LeerSolicitud(obras), ruta);
            } catch (const ErrorVelmoran &e) {
                motivo = e.mensaje();
            }
        }
        QVERIFY2(mensaje.startsWith(QLatin1String("No se ha podido guardar la solicitud"))
                     && mensaje.contains(QLatin1String("bloqueada.pol")),
                 qPrintable(mensaje));
        QVERIFY(motivo.startsWith(QLatin1String("No se ha podido guardar la solicitud")));
        for (const QString &texto : {mensaje, motivo}) {
            QVERIFY2(texto.contains(frase), qPrintable(texto));
            // InglesEnMotivo must find no English in either message.
            QVERIFY2(InglesEnMotivo(texto).isEmpty(), qPrintable(texto));
        }
        QVERIFY(m.FotoValores() == valores);
        QCOMPARE(LeerTodo(ruta), antes);
        // Hidden entries are listed too, so a dot-named temporary left behind would fail the
        // check.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bloqueada.pol")});
    }

    // A path component that is a regular file makes the save fail with the Spanish message, not an
    // English system text.
    void carpetaQueEsUnFichero()
    {
        const QString bloqueo = Ruta(QStringLiteral("soy_un_fichero"));
        QVERIFY(EscribirTodo(bloqueo, "x"));
        FormModel m;
        try {
            GuardarDesdeModelo(pol, m, bloqueo + QStringLiteral("/sol.pol"));
            QFAIL("se esperaba un error");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().startsWith(QLatin1String("No se ha podido guardar la solicitud")),
                     qPrintable(e.mensaje()));
        }
    }
};

QTEST_GUILESS_MAIN(TestArchivo)
#include "test_archivo.moc"
