// Reading the submission service's answer: the three kinds, every "OK" an acceptance with its
// number as given, and the empty answer that is none.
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
        // The TipoRespuesta values are stored as ints in the data table.
        const int ok = int(TipoRespuesta::Aceptada), error = int(TipoRespuesta::Rehusada),
                  pagina = int(TipoRespuesta::Pagina);
        // The line after OK is the number, whether lines end in CR LF, LF or CR alone. Blanks
        // around OK are allowed, and any lines after the number are ignored ("mas").
        QTest::newRow("OK CR LF") << QByteArray("OK\r\n12345\r\n") << ok << "12345";
        QTest::newRow("OK LF y blancos alrededor") << QByteArray("\n  OK\n12345\nmas\n") << ok << "12345";
        QTest::newRow("OK CR") << QByteArray("OK\r2019/000123-B") << ok << "2019/000123-B";
        // Every "OK" is an acceptance; its number is kept as given, printable or not.
        QTest::newRow("OK sin número") << QByteArray("OK\r\n") << ok << "";
        // The number is not trimmed: its leading blank is kept.
        QTest::newRow("OK minúsculas y blancos") << QByteArray("OK\r\n exp 12_a\r\n") << ok << " exp 12_a";
        QTest::newRow("OK marcas") << QByteArray("OK\r\n<b>12</b>") << ok << "<b>12</b>";
        QTest::newRow("OK control") << QByteArray("OK\r\n12\x01") << ok << "12\x01";
        QTest::newRow("OK largo") << QByteArray("OK\r\n" + QByteArray(60, '7')) << ok << QString(60, u'7');
        QTest::newRow("ERROR con mensaje") << QByteArray("ERROR\r\nFalta el NIF.\r\n") << error << "Falta el NIF.";
        // The ERROR text is decoded as Windows-1252.
        QTest::newRow("ERROR en Windows-1252")
            << QByteArray("ERROR\r\nA\xf1o no v\xe1lido") << error << QStringLiteral("Año no válido");
        // An ERROR with no text gets this default message.
        QTest::newRow("ERROR sin mensaje")
            << QByteArray("ERROR\r\n") << error << "El servidor ha rechazado la solicitud sin indicar el motivo.";
        QTest::newRow("ERROR con marcas se queda en texto") << QByteArray("ERROR\n<b>x</b>") << error << "<b>x</b>";
        // OK must be uppercase; "ok" makes the answer a page.
        QTest::newRow("ok en minúsculas es una página") << QByteArray("ok\n1") << pagina << "";
        QTest::newRow("página") << QByteArray("<html><body>x</body></html>") << pagina << "";
    }
    void clases()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, tipo);
        QFETCH(QString, dato);
        // Each kind is checked on its own field: the number, the message, or, for a page, the
        // whole body unchanged.
        const RespuestaServicio r = InterpretarRespuesta(cuerpo);
        QCOMPARE(int(r.tipo), tipo);
        if (r.tipo == TipoRespuesta::Aceptada)
            QCOMPARE(r.expediente, dato);
        else if (r.tipo == TipoRespuesta::Rehusada)
            QCOMPARE(r.mensaje, dato);
        else
            QCOMPARE(r.pagina, cuerpo);
    }

    // No answer at all is a failure told to the user, with how to check before sending again.
    void vacia()
    {
        try {
            // Blanks, CR, LF and tabs only count as no content, so this must throw.
            InterpretarRespuesta(" \r\n\t");
            QFAIL("se aceptó una respuesta vacía");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("sin ningún contenido")), qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(QStringLiteral("antes de enviarla de nuevo")), qPrintable(e.mensaje()));
        }
    }

    void expedienteLegible_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("legible");
        // ExpedienteLegible shows an empty number as "(ninguno)" and replaces each control
        // character or line or paragraph separator with '?'.
        QTest::newRow("vacío") << ""
                               << "(ninguno)";
        QTest::newRow("control") << "12\x01"
                                 << "12?";
        QTest::newRow("salto de línea") << "12\n34"
                                        << "12?34";
        QTest::newRow("separador de líneas") << QStringLiteral("12\u202834") << "12?34";
        QTest::newRow("separador de párrafos") << QStringLiteral("12\u2029") << "12?";
        QTest::newRow("letras y blancos") << QStringLiteral("Nº 12 ÁB") << QStringLiteral("Nº 12 ÁB");
        // Anything over 200 characters is cut: 250 sevens become 200 sevens followed by "…".
        QTest::newRow("largo") << QString(250, u'7') << QString(200, u'7') + QStringLiteral("…");
    }
    void expedienteLegible()
    {
        QFETCH(QString, numero);
        QFETCH(QString, legible);
        QCOMPARE(ExpedienteLegible(numero), legible);
    }
};

QTEST_GUILESS_MAIN(PruebaRespuestaServicio)
#include "test_respuesta_servicio.moc"
