/*
 * Tests the byte and text helpers of CodecsTexto: XML escaping, removal of dots, and Base64
 * encoding from bytes and from a QIODevice. The escaping and dot rows run once on raw bytes and
 * again on the De1252 form of the same bytes, so both forms must agree. The Base64 rows go through
 * CodificarBase64 and StreamABase64 with the same expected text. Base64 output is also checked for
 * its length, its padding, staying on one line, surviving a round trip through
 * QByteArray::fromBase64, ignoring the device's read position, and raising an exception on a
 * device that is not open.
 */
#include "ApoyoPruebas.h"
#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include <QBuffer>
#include <QtTest>

class PruebaCodecsTexto : public QObject {
    Q_OBJECT
private slots:
    void escaparXML_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QByteArray>("escapado");
        QTest::newRow("vacio") << QByteArray() << QByteArray();
        QTest::newRow("menor, ampersand y dos comillas")
            << QByteArray("Obras <Norte> & \"Sur\"") << QByteArray("Obras &lt;Norte&gt; &amp; &quot;Sur&quot;");
        QTest::newRow("apostrofo") << QByteArray("l'Eixample") << QByteArray("l&apos;Eixample");
        // Existing entities are not recognised: the '&' of "&amp;" is escaped like any other.
        QTest::newRow("entidad ya escrita se escapa otra vez") << QByteArray("&amp;") << QByteArray("&amp;amp;");
        QTest::newRow("bytes altos y de control intactos")
            << QByteArray("Mu\xf1oz\t\x80\x01\xff") << QByteArray("Mu\xf1oz\t\x80\x01\xff");
        // The explicit lengths keep the zero byte, where a plain literal would end. The '<' after
        // that byte must still be escaped.
        QTest::newRow("byte cero intacto") << QByteArray("a\0<", 3) << QByteArray("a\0&lt;", 6);
    }
    void escaparXML()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QByteArray, escapado);
        QCOMPARE(EscaparXML(texto), escapado);
        QCOMPARE(EscaparXML(De1252(texto)), De1252(escapado));
    }

    void eliminarPuntos_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QByteArray>("sinPuntos");
        QTest::newRow("vacio") << QByteArray() << QByteArray();
        QTest::newRow("importe") << QByteArray("1.234.567,89") << QByteArray("1234567,89");
        QTest::newRow("cero y punto") << QByteArray("0.") << QByteArray("0");
        // Every dot is removed wherever it is, so a text of only dots becomes empty while commas
        // stay.
        QTest::newRow("solo puntos") << QByteArray("...") << QByteArray();
        QTest::newRow("sin puntos") << QByteArray("12,5") << QByteArray("12,5");
        QTest::newRow("bytes altos") << QByteArray("\xb7.\xb7") << QByteArray("\xb7\xb7");
    }
    void eliminarPuntos()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QByteArray, sinPuntos);
        QCOMPARE(EliminarPuntos(texto), sinPuntos);
        QCOMPARE(EliminarPuntos(De1252(texto)), De1252(sinPuntos));
    }

    void codificarBase64_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QByteArray>("base64");
        QTest::newRow("vacio") << QByteArray() << QByteArray();
        // One leftover byte gives two characters plus "==", two give three plus "=", and three
        // give four with no padding.
        QTest::newRow("1 byte") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("2 bytes") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("3 bytes") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("4 bytes") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("6 bytes") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        QTest::newRow("alfabeto estandar + y /") << QByteArray("\xfb\xef\xff", 3) << QByteArray("++//");
        // Four zero bytes make one full group of four characters, then one leftover byte padded
        // with "==": 8 characters in all.
        QTest::newRow("ceros") << QByteArray(4, '\0') << QByteArray("AAAAAA==");
    }
    void codificarBase64()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QByteArray, base64);
        QCOMPARE(CodificarBase64(datos), base64);
        QCOMPARE(StreamABase64(datos), base64);
    }

    // One line, 4 characters for every started group of 3 bytes, whatever the length.
    void base64UnaLinea()
    {
        QByteArray datos;
        for (int n = 0; n < 200; ++n) {
            const QByteArray texto = CodificarBase64(datos);
            // At step n the array holds n bytes. For example, n = 4 gives 4 * ((4 + 2) / 3) = 8
            // characters, and n = 0 gives none.
            QCOMPARE(texto.size(), 4 * ((n + 2) / 3));
            QVERIFY(!texto.contains('\n') && !texto.contains('\r'));
            QCOMPARE(QByteArray::fromBase64(texto), datos);
            // The cast spreads the byte values over the whole range, high bytes included.
            datos.append(static_cast<char>(n * 37));
        }
    }

    void streamABase64DesdeCualquierPosicion_data()
    {
        QTest::addColumn<qint64>("posicion");
        QTest::newRow("al principio") << qint64(0);
        QTest::newRow("en medio") << qint64(3);
        QTest::newRow("al final") << qint64(6);
    }
    void streamABase64DesdeCualquierPosicion()
    {
        QFETCH(qint64, posicion);
        QByteArray datos("foobar");
        QBuffer buffer(&datos);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY(buffer.seek(posicion));
        // The full encoding is expected whatever the start position, and the device is left at
        // position 0 afterwards.
        QCOMPARE(StreamABase64(buffer), QByteArray("Zm9vYmFy"));
        QCOMPARE(buffer.pos(), qint64(0));
    }

    void streamABase64Cerrado()
    {
        QByteArray datos("foobar");
        QBuffer buffer(&datos);
        // The buffer was never opened, so encoding it must raise ErrorVelmoran.
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, StreamABase64(buffer));
    }
};

QTEST_GUILESS_MAIN(PruebaCodecsTexto)
#include "test_codecs_texto.moc"
