/*
 * Checks TCrypto against an independent reference built from single AES-256 block operations
 * through OpenSSL's EVP interface. The stored layout is an 8-byte salt, a 16-byte IV, then CBC
 * over each whole 16-byte block and a shorter tail XORed with the AES encryption of the last chain
 * value; the key is SHA-256 of the salt followed by a fixed phrase. Tests cover fixed files,
 * random lengths, fresh salt and IV per call, too-short input, padding helpers, the MD5 text form,
 * file decryption to another file or in place, and round trips with the openssl command.
 */
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "common/TCrypto.h"
#include "common/Texto1252.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/evp.h>

namespace {

// The reference: key derivation and the stored-file transform written again, block by block,
// on single AES block operations, so it shares nothing with the code under test.
QByteArray ClaveReferencia(const QByteArray &sal)
{
    // Encoded as Windows-1252; the assertion pins the phrase at 50 bytes so an encoding that
    // widened its non-ASCII letters would be caught in debug builds.
    const QByteArray frase = A1252(QStringLiteral("documento y carpeta B ocultar:Marta, 7.482.913 çeï"));
    Q_ASSERT(frase.size() == 50);
    // Salt first, then phrase: the 32-byte SHA-256 is the AES-256 key, so each salt gives its own
    // key.
    return QCryptographicHash::hash(sal + frase, QCryptographicHash::Sha256);
}

// Runs exactly one 16-byte block through AES-256 with no chaining and padding off; the chaining is
// done by hand in TransformarReferencia.
QByteArray BloqueAES(const QByteArray &clave, const QByteArray &bloque, bool cifrar)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // Twice the block size, leaving room for what EVP_CipherUpdate may write beyond the input
    // length; only the first 16 bytes are returned.
    unsigned char salida[32];
    int n = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char *>(clave.constData()),
                      nullptr, cifrar ? 1 : 0);
    // Without this, decryption of a single block would hold it back waiting to check padding.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, salida, &n, reinterpret_cast<const unsigned char *>(bloque.constData()), 16);
    EVP_CIPHER_CTX_free(ctx);
    return QByteArray(reinterpret_cast<const char *>(salida), 16);
}

// The result takes a's length; b must be at least as long.
QByteArray Xor(const QByteArray &a, const QByteArray &b)
{
    QByteArray r(a.size(), '\0');
    for (qsizetype i = 0; i < a.size(); ++i)
        r[i] = static_cast<char>(a[i] ^ b[i]);
    return r;
}

// encadenado holds the previous ciphertext block, starting as the IV: encryption gives C = AES(P
// xor prev), decryption P = AES⁻¹(C) xor prev with prev = C. For 36 bytes two blocks fill 0..31,
// then i is 32 and the 4-byte tail is XORed with the first 4 bytes of AES(second ciphertext
// block). Output length always equals input length.
QByteArray TransformarReferencia(const QByteArray &clave, const QByteArray &iv, const QByteArray &datos, bool cifrar)
{
    QByteArray salida;
    QByteArray encadenado = iv;
    qsizetype i = 0;
    for (; i + 16 <= datos.size(); i += 16) {
        const QByteArray bloque = datos.mid(i, 16);
        if (cifrar) {
            encadenado = BloqueAES(clave, Xor(bloque, encadenado), true);
            salida += encadenado;
        } else {
            salida += Xor(BloqueAES(clave, bloque, false), encadenado);
            encadenado = bloque;
        }
    }
    // The tail uses AES encryption in both directions, so the same XOR undoes itself; empty input
    // or whole blocks skip it.
    if (i < datos.size())
        salida += Xor(datos.mid(i), BloqueAES(clave, encadenado, true).left(datos.size() - i));
    return salida;
}

QByteArray CifrarReferencia(const QByteArray &sal, const QByteArray &iv, const QByteArray &plano)
{
    // Output layout: salt (8), IV (16), body.
    return sal + iv + TransformarReferencia(ClaveReferencia(sal), iv, plano, true);
}

QByteArray DescifrarReferencia(const QByteArray &bd)
{
    // Splits a stored file at bytes 8 and 24 and re-derives the key from its salt.
    return TransformarReferencia(ClaveReferencia(bd.left(8)), bd.mid(8, 16), bd.mid(24), false);
}

QByteArray Aleatorio(qsizetype n)
{
    QByteArray datos(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        datos[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return datos;
}

QByteArray Hex(const char *texto) { return QByteArray::fromHex(texto); }

// Empty when openssl is not on the PATH.
QString RutaOpenssl() { return QStandardPaths::findExecutable(QStringLiteral("openssl")); }

} // namespace

class PruebaTCrypto : public QObject {
    Q_OBJECT
private slots:
    // A fixed file computed outside the program (salt 00..07, IV 10..1f).
    void vectorFijo_data()
    {
        QTest::addColumn<QByteArray>("bd");
        QTest::addColumn<QByteArray>("plano");
        // A 24-byte header plus 36 body bytes: two whole blocks and a 4-byte tail.
        QTest::newRow("dos bloques y cola de 4")
            << Hex("0001020304050607101112131415161718191a1b1c1d1e1f211096ae447b92162ad6264bc"
                   "68641e66f6ab6441c7d092692b21aeda5a0e4c0926b1e31")
            << QByteArray("Solicitud de clasificaci\xf3n, 2019 (O)");
        QTest::newRow("solo cola") << Hex("0001020304050607101112131415161718191a1b1c1d1e1f523d57976b")
                                   << QByteArray("Hola.");
        // An empty plain text stores just the 24-byte header.
        QTest::newRow("vacio") << Hex("0001020304050607101112131415161718191a1b1c1d1e1f") << QByteArray();
    }
    void vectorFijo()
    {
        QFETCH(QByteArray, bd);
        QFETCH(QByteArray, plano);
        QCOMPARE(TCrypto().Descifrar(bd), plano);
        // With the file's own salt and IV the reference reproduces the stored bytes exactly.
        QCOMPARE(CifrarReferencia(bd.left(8), bd.mid(8, 16), plano), bd);
    }

    // Every length class: empty, tail only, whole blocks, whole blocks and tail, across the
    // 8192-byte pieces and across the cipher's internal pieces of 1 MiB.
    void igualQueLaReferencia_data()
    {
        QTest::addColumn<int>("n");
        // 0 is empty; 1 and 15 tail only; 16 and 32 whole blocks; 17 and 31 both; around 8192 the
        // pieces; the last crosses 1 MiB with a whole block and a 7-byte tail.
        for (int n : {0, 1, 15, 16, 17, 31, 32, 100, 8191, 8192, 8193, 16400, (1 << 20) + 16 + 7})
            QTest::addRow("%d bytes", n) << n;
    }
    void igualQueLaReferencia()
    {
        QFETCH(int, n);
        const QByteArray plano = Aleatorio(n);
        TCrypto crypto;
        const QByteArray bd = crypto.Cifrar(plano);
        // No padding: the file is the plain length plus the 24-byte header.
        QCOMPARE(bd.size(), n + 24);
        // Same salt and IV give the same bytes as the reference, and both directions agree.
        QCOMPARE(CifrarReferencia(bd.left(8), bd.mid(8, 16), plano), bd);
        QCOMPARE(DescifrarReferencia(bd), plano);
        QCOMPARE(crypto.Descifrar(bd), plano);
    }

    // Fifteen bytes hold no whole block, so the body is the plain text XORed with the first 15
    // bytes of AES(IV).
    void colaCortaEsXorConAESDelIV()
    {
        const QByteArray plano("quince bytes!!!");
        QCOMPARE(plano.size(), 15);
        const QByteArray bd = TCrypto().Cifrar(plano);
        const QByteArray flujo = BloqueAES(ClaveReferencia(bd.left(8)), bd.mid(8, 16), true);
        QCOMPARE(bd.mid(24), Xor(plano, flujo.left(15)));
    }

    // Each Cifrar draws a fresh salt and IV; a new salt also means a new key, so all three parts
    // differ while both decrypt.
    void dosCifradosDifieren()
    {
        const QByteArray plano("mismo texto, dos veces, con sal e IV nuevos cada vez");
        TCrypto crypto;
        const QByteArray a = crypto.Cifrar(plano);
        const QByteArray b = crypto.Cifrar(plano);
        QVERIFY(a.left(8) != b.left(8));
        QVERIFY(a.mid(8, 16) != b.mid(8, 16));
        QVERIFY(a.mid(24) != b.mid(24));
        QCOMPARE(crypto.Descifrar(a), plano);
        QCOMPARE(crypto.Descifrar(b), plano);
    }

    // Too short for salt and IV: a Spanish error, never a crash or an empty answer.
    void descifrarDatosIncompletos_data()
    {
        QTest::addColumn<int>("n");
        // Every length here is below the 24-byte header.
        for (int n : {0, 1, 8, 23})
            QTest::addRow("%d bytes", n) << n;
    }
    void descifrarDatosIncompletos()
    {
        QFETCH(int, n);
        TCrypto crypto;
        try {
            crypto.Descifrar(QByteArray(n, 'x'));
            QFAIL("debía fallar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("incompletos")), qPrintable(e.mensaje()));
        }
        // The padded variant reports the same failure as an empty optional instead of throwing.
        QVERIFY(!crypto.DescifrarConRelleno(QByteArray(n, 'x')).has_value());
    }

    // Rellenar adds 16 - n % 16 bytes each holding that count, so 1..16: 17 bytes get 15 of 0x0f
    // and a whole multiple of 16 gets a full block of 0x10.
    void rellenar_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QByteArray>("relleno");
        QTest::newRow("vacio: bloque entero de 16") << QByteArray() << QByteArray(16, '\x10');
        QTest::newRow("15: uno de 1") << QByteArray(15, 'a') << QByteArray(15, 'a') + QByteArray(1, '\x01');
        QTest::newRow("16: bloque entero") << QByteArray(16, 'a') << QByteArray(16, 'a') + QByteArray(16, '\x10');
        QTest::newRow("17: quince de 15") << QByteArray(17, 'a') << QByteArray(17, 'a') + QByteArray(15, '\x0f');
    }
    void rellenar()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QByteArray, relleno);
        QCOMPARE(TCrypto::Rellenar(datos), relleno);
        // Removing the padding gives back the original.
        QCOMPARE(TCrypto::QuitarRelleno(relleno), datos);
    }

    // Removal looks at the last byte only.
    void quitarRellenoIndulgente_data()
    {
        // QuitarRelleno reads the last byte v; when v is 1..16 and no larger than the data it
        // drops v bytes without checking them, otherwise the input comes back unchanged:
        // "abcdxy\x03" loses 3 and gives "abcd", while "ab\x05" is too short for 5.
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("vacio") << QByteArray() << QByteArray();
        // The length is given because the char* constructor would stop at the NUL.
        QTest::newRow("ultimo 0: nada") << QByteArray("abc\x00", 4) << QByteArray("abc\x00", 4);
        QTest::newRow("ultimo 17: nada") << QByteArray("abc\x11") << QByteArray("abc\x11");
        QTest::newRow("ultimo 0xFF: nada") << QByteArray("abc\xff") << QByteArray("abc\xff");
        QTest::newRow("3 sin comprobar los otros") << QByteArray("abcdxy\x03") << QByteArray("abcd");
        QTest::newRow("16 de 16") << QByteArray(16, '\x10') << QByteArray();
        QTest::newRow("mayor que los datos: nada") << QByteArray("ab\x05") << QByteArray("ab\x05");
    }
    void quitarRellenoIndulgente()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QByteArray, esperado);
        QCOMPARE(TCrypto::QuitarRelleno(datos), esperado);
    }

    void cifrarConRellenoAlargaElOriginal_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {0, 1, 15, 16, 8193})
            QTest::addRow("%d bytes", n) << n;
    }
    void cifrarConRellenoAlargaElOriginal()
    {
        QFETCH(int, n);
        const QByteArray original = Aleatorio(n);
        QByteArray plano = original;
        TCrypto crypto;
        const std::optional<QByteArray> bd = crypto.CifrarConRelleno(plano);
        QVERIFY(bd.has_value());
        // CifrarConRelleno pads its argument in place, so plano afterwards is the padded text.
        QCOMPARE(plano, TCrypto::Rellenar(original));
        QCOMPARE(bd->size(), 24 + plano.size());
        // The padded length is a multiple of 16, so there is no tail and the body is plain CBC
        // that the reference decrypts to the padded text.
        QCOMPARE(DescifrarReferencia(*bd), plano);
        const std::optional<QByteArray> vuelta = crypto.DescifrarConRelleno(*bd);
        QVERIFY(vuelta.has_value());
        QCOMPARE(*vuelta, original);
        // Empty input gets a full 16-byte pad, giving 24 + 16 = 40, and Descifrar without padding
        // removal returns that pad.
        if (n == 0) {
            QCOMPARE(bd->size(), 40);
            QCOMPARE(crypto.Descifrar(*bd), QByteArray(16, '\x10'));
        }
    }

    // TextoDigesto prints a digest as uppercase hex with leading zeros dropped, like a number: a
    // leading 0A leaves 31 digits, 000A 29, 00000D 27; inner and trailing zeros stay.
    void textoDigesto_data()
    {
        QTest::addColumn<QByteArray>("digesto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin cero inicial")
            << Hex("d41d8cd98f00b204e9800998ecf8427e") << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
        QTest::newRow("0A: 31 cifras") << Hex("0add9f8dc4e819b04e6beef536071302")
                                       << QStringLiteral("ADD9F8DC4E819B04E6BEEF536071302");
        QTest::newRow("000A: 29 cifras") << Hex("000a403848f77c1d560567eb2105091f")
                                         << QStringLiteral("A403848F77C1D560567EB2105091F");
        QTest::newRow("00000D: 27 cifras")
            << Hex("00000d8b72859113ad6b4e93c80a6b1f") << QStringLiteral("D8B72859113AD6B4E93C80A6B1F");
        QTest::newRow("ceros interiores y finales")
            << Hex("10000000000000000000000000000000") << QStringLiteral("10000000000000000000000000000000");
    }
    void textoDigesto()
    {
        QFETCH(QByteArray, digesto);
        QFETCH(QString, texto);
        QCOMPARE(TCrypto::TextoDigesto(digesto), texto);
    }

    // ObtenerMD5 gives the MD5 of the data in TextoDigesto's form; two inputs are chosen so their
    // digests begin with zeros, matching the rows above.
    void obtenerMD5_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacio") << QByteArray() << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
        QTest::newRow("abc") << QByteArray("abc") << QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
        QTest::newRow("empieza por 0A") << QByteArray("velmoran724")
                                        << QStringLiteral("ADD9F8DC4E819B04E6BEEF536071302");
        QTest::newRow("empieza por 000A")
            << QByteArray("velmoran80940") << QStringLiteral("A403848F77C1D560567EB2105091F");
    }
    void obtenerMD5()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, texto);
        QCOMPARE(TCrypto::ObtenerMD5(datos), texto);
    }

    void descifrarArchivo_data()
    {
        QTest::addColumn<bool>("mismoFichero");
        QTest::newRow("a otro fichero") << false;
        QTest::newRow("en el mismo fichero") << true;
    }
    void descifrarArchivo()
    {
        QFETCH(bool, mismoFichero);
        QTemporaryDir dir;
        const QByteArray plano = Aleatorio(9000);
        const QString origen = dir.filePath(QStringLiteral("municipios.bd"));
        // The separate destination lies in a subfolder not yet created, so DescifrarArchivo must
        // create it.
        const QString destino = mismoFichero ? origen : dir.filePath(QStringLiteral("sub/municipios.txt"));
        TCrypto crypto;
        QVERIFY(EscribirTodo(origen, crypto.Cifrar(plano)));
        QVERIFY(crypto.DescifrarArchivo(origen, destino));
        QCOMPARE(LeerTodo(destino), plano);
        // When decrypting elsewhere the source stays encrypted and intact.
        if (!mismoFichero)
            QCOMPARE(crypto.Descifrar(LeerTodo(origen)), plano);
    }

    // A failure leaves the destination as it was (or absent) and says why in Spanish.
    void descifrarArchivoQueFalla_data()
    {
        QTest::addColumn<QByteArray>("contenidoOrigen"); // empty: no source file
        QTest::addColumn<bool>("mismoFichero");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no existe") << QByteArray() << false << QStringLiteral("No existe el fichero");
        // One byte short of the 24-byte header.
        QTest::newRow("incompleto") << QByteArray(23, 'z') << false << QStringLiteral("No se puede descifrar");
        QTest::newRow("incompleto en el mismo fichero")
            << QByteArray(10, 'z') << true << QStringLiteral("No se puede descifrar");
    }
    void descifrarArchivoQueFalla()
    {
        QFETCH(QByteArray, contenidoOrigen);
        QFETCH(bool, mismoFichero);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString origen = dir.filePath(QStringLiteral("origen.bd"));
        const QString destino = mismoFichero ? origen : dir.filePath(QStringLiteral("destino.txt"));
        // No source file is written for the empty-content row.
        if (!contenidoOrigen.isEmpty())
            QVERIFY(EscribirTodo(origen, contenidoOrigen));
        // The destination is filled first so a failure can be shown to leave it as it was; when it
        // is the source, it keeps the source bytes.
        const QByteArray previo = mismoFichero ? contenidoOrigen : QByteArray("contenido anterior");
        QVERIFY(EscribirTodo(destino, previo));
        try {
            TCrypto().DescifrarArchivo(origen, destino);
            QFAIL("debía fallar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(mensaje), qPrintable(e.mensaje()));
        }
        QCOMPARE(LeerTodo(destino), previo);
        // No temporary is left behind: only the destination remains when the source is absent or
        // is the same file, otherwise source and destination.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 contenidoOrigen.isEmpty() || mismoFichero ? 1 : 2);
    }

    void descifrarArchivoDestinoImposible()
    {
        QTemporaryDir dir;
        const QString origen = dir.filePath(QStringLiteral("a.bd"));
        QVERIFY(EscribirTodo(origen, TCrypto().Cifrar("abc")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
        try {
            // The destination is an existing directory, so writing fails with "No se puede
            // escribir" and the directory survives.
            TCrypto().DescifrarArchivo(origen, dir.filePath(QStringLiteral("carpeta")));
            QFAIL("debía fallar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("No se puede escribir")), qPrintable(e.mensaje()));
        }
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("carpeta"))).isDir());
    }

    // The padded variant is standard AES-256-CBC: the openssl command reads what we write and
    // we read what it writes, given the key and the IV.
    void interoperaConOpenssl_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {0, 5, 16, 1000})
            QTest::addRow("%d bytes", n) << n;
    }
    void interoperaConOpenssl()
    {
        QFETCH(int, n);
        const QString openssl = RutaOpenssl();
        // A missing openssl fails the test rather than skipping it.
        QVERIFY2(!openssl.isEmpty(), "falta el programa openssl (paquete openssl)");
        QTemporaryDir dir;
        const QByteArray original = Aleatorio(n);
        TCrypto crypto;

        // Ours to openssl.
        QByteArray plano = original;
        const std::optional<QByteArray> bd = crypto.CifrarConRelleno(plano);
        QVERIFY(bd.has_value());
        const QString cifrado = dir.filePath(QStringLiteral("nuestro.bin"));
        // Only the body goes to openssl; the key, derived by the reference from the salt, and the
        // IV are passed in hex.
        QVERIFY(EscribirTodo(cifrado, bd->mid(24)));
        QByteArray salida, errores;
        QCOMPARE(
            Ejecutar(openssl,
                     {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                      QString::fromLatin1(ClaveReferencia(bd->left(8)).toHex()), QStringLiteral("-iv"),
                      QString::fromLatin1(bd->mid(8, 16).toHex()), QStringLiteral("-in"), cifrado},
                     &salida, &errores),
            0);
        // openssl enc strips standard padding when decrypting, so its output is the unpadded
        // original.
        QCOMPARE(salida, original);

        // Openssl's to ours: salt and IV in front, the key derived from that salt.
        const QByteArray sal = Aleatorio(8), iv = Aleatorio(16);
        const QString claro = dir.filePath(QStringLiteral("claro.bin"));
        QVERIFY(EscribirTodo(claro, original));
        QCOMPARE(Ejecutar(openssl,
                          {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                           QString::fromLatin1(ClaveReferencia(sal).toHex()), QStringLiteral("-iv"),
                           QString::fromLatin1(iv.toHex()), QStringLiteral("-in"), claro},
                          &salida, &errores),
                 0);
        // Prefixing salt and IV turns openssl's output into the stored layout.
        const std::optional<QByteArray> vuelta = crypto.DescifrarConRelleno(sal + iv + salida);
        QVERIFY(vuelta.has_value());
        QCOMPARE(*vuelta, original);
        // Plain Descifrar keeps the padding, which equals Rellenar's, so both pad the same way.
        QCOMPARE(crypto.Descifrar(sal + iv + salida), TCrypto::Rellenar(original));
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(PruebaTCrypto)
#include "test_tcrypto.moc"
