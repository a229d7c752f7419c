// Reading the submission service's answer: the three kinds, the file number's checks, and the
// answers that must never pass for an accepted submission.
#include "common/Error.h"
#include "envio/RespuestaServicio.h"

#include <QtTest>

class PruebaRespuestaServicio : public QObject {
    Q_OBJECT
private slots:
    void clases_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("dato"); // the number, the message, or empty for a page
        const int ok = int(TipoRespuesta::Aceptada), error = int(TipoRespuesta::Rehusada),
                  pagina = int(TipoRespuesta::Pagina);
        QTest::newRow("OK CR LF") << QByteArray("OK\r\n12345\r\n") << ok << "12345";
        QTest::newRow("OK LF y blancos alrededor") << QByteArray("\n  OK\n12345\nmas\n") << ok << "12345";
        QTest::newRow("OK CR") << QByteArray("OK\r2019/000123-B") << ok << "2019/000123-B";
        QTest::newRow("ERROR con mensaje") << QByteArray("ERROR\r\nFalta el NIF.\r\n") << error << "Falta el NIF.";
        QTest::newRow("ERROR en Windows-1252")
            << QByteArray("ERROR\r\nA\xf1o no v\xe1lido") << error << QStringLiteral("Año no válido");
        QTest::newRow("ERROR sin mensaje")
            << QByteArray("ERROR\r\n") << error << "El servidor ha rechazado la solicitud sin indicar el motivo.";
        QTest::newRow("ERROR con marcas se queda en texto") << QByteArray("ERROR\n<b>x</b>") << error << "<b>x</b>";
        QTest::newRow("ok en minúsculas es una página") << QByteArray("ok\n1") << pagina << "";
        QTest::newRow("página") << QByteArray("<html><body>x</body></html>") << pagina << "";
    }
    void clases()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, tipo);
        QFETCH(QString, dato);
        const RespuestaServicio r = InterpretarRespuesta(cuerpo);
        QCOMPARE(int(r.tipo), tipo);
        if (r.tipo == TipoRespuesta::Aceptada)
            QCOMPARE(r.expediente, dato);
        else if (r.tipo == TipoRespuesta::Rehusada)
            QCOMPARE(r.mensaje, dato);
        else
            QCOMPARE(r.pagina, cuerpo);
    }

    // An "OK" the final PDF cannot carry, or no answer at all, is a failure told to the user.
    void rechazadas_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("vacía") << QByteArray(" \r\n\t") << "sin ningún contenido";
        QTest::newRow("OK sin número") << QByteArray("OK\r\n") << "ningún número de expediente";
        QTest::newRow("minúsculas") << QByteArray("OK\r\nexp12") << "«exp12»";
        QTest::newRow("marcas") << QByteArray("OK\r\n<b>12</b>") << "«<b>12</b>»";
        QTest::newRow("demasiado largo") << QByteArray("OK\r\n" + QByteArray(60, '7')) << "más de";
        QTest::newRow("control") << QByteArray("OK\r\n12\x01") << "«12?»";
    }
    void rechazadas()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, fragmento);
        try {
            InterpretarRespuesta(cuerpo);
            QFAIL("se aceptó una respuesta inservible");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(fragmento), qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(QStringLiteral("antes de enviarla de nuevo")), qPrintable(e.mensaje()));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaRespuestaServicio)
#include "test_respuesta_servicio.moc"
