// Reading HTTP answers as their bytes arrive: framing, interim answers, malformed and cut answers.
#include "common/Error.h"
#include "net/LectorRespuestaHttp.h"

#include <QtTest>

namespace {

// Feeds the answer in pieces of `trozo` bytes (0: all at once); answers whether it completed
// before the connection ended.
bool Alimentar(LectorRespuestaHttp &l, const QByteArray &bytes, int trozo)
{
    // A trozo of 0 feeds everything in one call.
    if (trozo == 0) {
        l.Anadir(bytes);
    } else {
        // mid clips the last piece: 10 bytes in pieces of 7 arrive as 7 and then 3.
        for (qsizetype i = 0; i < bytes.size(); i += trozo)
            l.Anadir(bytes.mid(i, trozo));
    }
    // This is read before any end of connection, so answers whose body runs until close report
    // false here.
    return l.Completa();
}

} // namespace

class PruebaRespuesta : public QObject {
    Q_OBJECT
private slots:
    // longitud is -1 when no Content-Length sets the body. aConnect builds a reader for the answer
    // to a CONNECT. completaSinCierre tells whether framing alone ends the answer.
    void respuestasCompletas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("aConnect");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<qint64>("longitud");
        QTest::addColumn<bool>("completaSinCierre");

        QTest::newRow("Content-Length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << false
                                        << 200 << QByteArray("hello") << qint64(5) << true;
        QTest::newRow("nombre de cabecera en minúsculas")
            << QByteArray("HTTP/1.1 404 Not Found\r\ncontent-length: 3\r\n\r\nabc") << false << 404 << QByteArray("abc")
            << qint64(3) << true;
        QTest::newRow("longitud cero") << QByteArray("HTTP/1.1 500 Error\r\nContent-Length: 0\r\n\r\n") << false << 500
                                       << QByteArray() << qint64(0) << true;
        // Chunk sizes are hex: 5, then 6 with the extension ";n=1" ignored, then A (10 bytes),
        // then 0 and an X-Fin trailer. The body is 5+6+10 = 21 bytes.
        QTest::newRow("troceada con extensión y remolque")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"
                          "6;n=1\r\n world\r\nA\r\n0123456789\r\n0\r\nX-Fin: 1\r\n\r\n")
            << false << 200 << QByteArray("hello world0123456789") << qint64(-1) << true;
        // Chunked framing wins, so the declared 99 is not reported and the length is -1.
        QTest::newRow("troceada manda sobre Content-Length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "2\r\nok\r\n0\r\n\r\n")
            << false << 200 << QByteArray("ok") << qint64(-1) << true;
        QTest::newRow("hasta el cierre") << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nOK\r\n123")
                                         << false << 200 << QByteArray("OK\r\n123") << qint64(-1) << false;
        // Only chunked is decoded as framing; any other coding leaves the body to run until the
        // connection closes.
        QTest::newRow("codificación que no es troceada: hasta el cierre")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nzz") << false << 200 << QByteArray("zz")
            << qint64(-1) << false;
        // The interim 100 answer is skipped; status and body come from the 503 that follows.
        QTest::newRow("100 Continue antes de la respuesta")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 503 No\r\nContent-Length: 2\r\n\r\nno") << false << 503
            << QByteArray("no") << qint64(2) << true;
        // A 204 is complete at the blank line with no length header.
        QTest::newRow("204 sin cuerpo") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << 204 << QByteArray()
                                        << qint64(-1) << true;
        QTest::newRow("líneas solo con LF") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false << 200
                                            << QByteArray("ok") << qint64(2) << true;
        QTest::newRow("sin texto de razón") << QByteArray("HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok") << false << 200
                                            << QByteArray("ok") << qint64(2) << true;
        // A 2xx answer to CONNECT ends at its blank line with no body, while a 407 answer to
        // CONNECT still reads its Content-Length body.
        QTest::newRow("túnel abierto") << QByteArray("HTTP/1.1 200 Connection established\r\n\r\n") << true << 200
                                       << QByteArray() << qint64(-1) << true;
        QTest::newRow("túnel rechazado con cuerpo")
            << QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 4\r\n\r\nauth") << true << 407
            << QByteArray("auth") << qint64(4) << true;
        // Bytes after the framed body are dropped, not added to it.
        QTest::newRow("lo que sigue a la respuesta se ignora")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokBASURA") << false << 200 << QByteArray("ok")
            << qint64(2) << true;
    }

    // Whole, byte by byte and in pieces of 7 bytes: the same answer.
    void respuestasCompletas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, aConnect);
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(qint64, longitud);
        QFETCH(bool, completaSinCierre);
        // The same bytes are fed whole, byte by byte and in 7-byte pieces, so headers, chunk lines
        // and CRLFs get split at many points.
        for (int trozo : {0, 1, 7}) {
            LectorRespuestaHttp l(aConnect);
            QCOMPARE(Alimentar(l, bytes, trozo), completaSinCierre);
            QVERIFY(l.CabeceraCompleta());
            // FinDeConexion must return true for every answer here, including those that only end
            // when the connection closes; the body is compared after that call.
            QVERIFY(l.FinDeConexion());
            QCOMPARE(l.Estado(), estado);
            QCOMPARE(l.Cuerpo(), cuerpo);
            QCOMPARE(l.LongitudAnunciada(), longitud);
        }
    }

    void cabeceras()
    {
        LectorRespuestaHttp l;
        // The second line of X-Doblada starts with blanks, so it continues the previous value and
        // is joined with one space into "a b".
        l.Anadir("HTTP/1.1 407 X\r\nProxy-Authenticate: Basic realm=\"v\"\r\nX-Doblada: a\r\n  b\r\n"
                 "Content-Length: 0\r\n\r\n");
        QCOMPARE(l.Cabecera("proxy-authenticate"), QByteArray("Basic realm=\"v\""));
        QCOMPARE(l.Cabecera("X-Doblada"), QByteArray("a b"));
        // Names are matched without regard to case; a missing header gives an empty array.
        QCOMPARE(l.Cabecera("No-Esta"), QByteArray());
    }

    void respuestasNoValidas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no es HTTP") << QByteArray("FOO 200 OK\r\n\r\n");
        QTest::newRow("código con letras") << QByteArray("HTTP/1.1 2OO OK\r\n\r\n");
        // The status must be exactly three digits between 100 and 599, so 99, 600 and 2000 are all
        // refused.
        QTest::newRow("código de dos cifras") << QByteArray("HTTP/1.1 99 X\r\n\r\n");
        QTest::newRow("código fuera de rango") << QByteArray("HTTP/1.1 600 X\r\n\r\n");
        QTest::newRow("código pegado a la razón") << QByteArray("HTTP/1.1 2000 X\r\n\r\n");
        QTest::newRow("cabecera sin dos puntos") << QByteArray("HTTP/1.1 200 OK\r\nMala\r\n\r\n");
        QTest::newRow("nombre con blanco") << QByteArray("HTTP/1.1 200 OK\r\nMal nombre: 1\r\n\r\n");
        QTest::newRow("longitudes distintas")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n");
        QTest::newRow("longitud negativa") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n");
        QTest::newRow("longitud con letras") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n");
        QTest::newRow("tamaño de trozo no hexadecimal")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n");
        // Chunk sizes are bare hex digits; the "0x" prefix is refused.
        QTest::newRow("tamaño de trozo con prefijo 0x")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n");
        QTest::newRow("trozo más largo que su tamaño")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n");
        // With no line end after 70000 bytes, the reader throws instead of waiting for more.
        QTest::newRow("cabecera interminable") << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(70000, 'a');
    }
    void respuestasNoValidas()
    {
        QFETCH(QByteArray, bytes);
        // Pieces of 1000 bytes spread the long header over many calls; the error must surface
        // while feeding, in both ways.
        for (int trozo : {0, 1000}) {
            LectorRespuestaHttp l;
            QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, Alimentar(l, bytes, trozo));
        }
    }

    void respuestasCortadas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nada") << QByteArray();
        QTest::newRow("cabecera a medias") << QByteArray("HTTP/1.1 200 OK\r\nContent-Len");
        QTest::newRow("faltan bytes del cuerpo") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello");
        QTest::newRow("falta el último trozo")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n");
        // After the last chunk of size 0, the blank line that ends the trailer is still required.
        QTest::newRow("falta el fin del remolque")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n");
    }
    // Cut answers throw nothing; they are simply neither complete nor acceptable as ended by the
    // connection closing.
    void respuestasCortadas()
    {
        QFETCH(QByteArray, bytes);
        LectorRespuestaHttp l;
        l.Anadir(bytes);
        QVERIFY(!l.Completa());
        QVERIFY(!l.FinDeConexion());
    }
};

QTEST_GUILESS_MAIN(PruebaRespuesta)
#include "test_respuesta.moc"
