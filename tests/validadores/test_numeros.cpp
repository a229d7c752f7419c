/*
 * Data-driven QtTest cases that pin down how decimal text in the form's notation becomes a double
 * and back. In that notation a comma separates decimals and a point groups thousands. The cases
 * also check how doubles are rounded and how decimal text moves between the form and the XML
 * document. Each test slot has a _data twin that declares columns and adds rows, and QtTest runs
 * the slot once per row, with QFETCH reading that row's values. Besides the conversions, the cases
 * require that infinity and NaN throw ErrorVelmoran, and that the two rounding modes differ only
 * on ties.
 */
#include "LocalesPrueba.h"
#include "common/Error.h"
#include "validadores/ErrorConversion.h"
#include "validadores/Numeros.h"

#include <QtTest>

#include <cmath>
#include <limits>

class PruebaNumeros : public QObject {
    Q_OBJECT
private slots:
    // Rows with legible false carry 0.0 only to fill the column; textoAReal compares the value
    // only for readable rows.
    void textoAReal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("legible");
        QTest::addColumn<double>("valor");
        QTest::newRow("decimal con coma") << "1234,5" << true << 1234.5;
        QTest::newRow("con millares") << "1.234,56" << true << 1234.56;
        // The point is taken as a thousands separator wherever it stands, so "1.5" reads as
        // fifteen, not as one and a half.
        QTest::newRow("el punto es de millares") << "1.5" << true << 15.0;
        QTest::newRow("signo y blancos") << "  -12,5 " << true << -12.5;
        QTest::newRow("signo más") << "+3" << true << 3.0;
        QTest::newRow("cero") << "0" << true << 0.0;
        // Both "0." and ".0" are expected to throw, while ",5" and "5," are read, so a bare
        // leading or trailing comma is allowed but a point in these positions is not.
        QTest::newRow("0. queda vacío") << "0." << false << 0.0;
        QTest::newRow(".0 queda vacío") << ".0" << false << 0.0;
        QTest::newRow("coma al principio") << ",5" << true << 0.5;
        QTest::newRow("coma al final") << "5," << true << 5.0;
        // An exponent follows the mantissa: 1,5E3 is 1.5 × 1000 = 1500. An exponent with no digits
        // after it, as in "1e", fails.
        QTest::newRow("exponente") << "1,5E3" << true << 1500.0;
        QTest::newRow("exponente negativo") << "1E-6" << true << 1e-6;
        QTest::newRow("exponente sin cifras") << "1e" << false << 0.0;
        QTest::newRow("letras") << "abc" << false << 0.0;
        QTest::newRow("vacío") << "" << false << 0.0;
        QTest::newRow("solo signo") << "-" << false << 0.0;
        QTest::newRow("dos comas") << "1,2,3" << false << 0.0;
        // Blanks are allowed only around the whole text, as in "  -12,5 "; one inside the number
        // or between sign and digits makes it unreadable.
        QTest::newRow("blanco dentro") << "1 000" << false << 0.0;
        QTest::newRow("blanco tras el signo") << "- 5" << false << 0.0;
        QTest::newRow("símbolo detrás") << "12,5%" << false << 0.0;
        // 1E400 exceeds the largest double (about 1.8E308), so it must fail rather than come back
        // as infinity.
        QTest::newRow("desbordamiento") << "1E400" << false << 0.0;
        // A digit from a non-Latin script is rejected; only ASCII digits count.
        QTest::newRow("cifra no latina") << "٣" << false << 0.0;
    }
    // Both conversion functions must return the same value on every readable row. On failure they
    // differ: TextoAReal throws ErrorConversion, while TextoARealCodigo must throw an
    // ErrorVelmoran that is not an ErrorConversion and whose message is the code 1001.
    void textoAReal()
    {
        QFETCH(QString, texto);
        QFETCH(bool, legible);
        QFETCH(double, valor);
        if (legible) {
            QCOMPARE(TextoAReal(texto), valor);
            QCOMPARE(TextoARealCodigo(texto), valor);
        } else {
            QVERIFY_THROWS_EXCEPTION(ErrorConversion, TextoAReal(texto));
            try {
                TextoARealCodigo(texto);
                // Reached only if TextoARealCodigo returned normally on an unreadable row.
                QFAIL("debía fallar");
            } catch (const ErrorConversion &) {
                QFAIL("el error con código no es un error de conversión");
            } catch (const ErrorVelmoran &e) {
                QCOMPARE(e.mensaje(), QStringLiteral("1001"));
            }
        }
    }

    // The expected texts show the general format's rules: at most 15 significant digits, no
    // trailing zeros, and exponent form below 0,00001 or from 16 integer digits up.
    void realATextoGeneral_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("decimal") << 1234.5 << "1234,5";
        QTest::newRow("entero") << 3.0 << "3";
        QTest::newRow("cero") << 0.0 << "0";
        // Negative zero is written without a minus sign.
        QTest::newRow("cero negativo") << -0.0 << "0";
        QTest::newRow("negativo") << -2.5 << "-2,5";
        // 0.1 + 0.2 is 0.30000000000000004 in binary floating point; cut to 15 significant digits
        // it prints as 0,3.
        QTest::newRow("0,1 + 0,2") << 0.1 + 0.2 << "0,3";
        QTest::newRow("un tercio") << 1.0 / 3 << "0,333333333333333";
        QTest::newRow("dos tercios redondea") << 2.0 / 3 << "0,666666666666667";
        QTest::newRow("0,00001 sin exponente") << 0.00001 << "0,00001";
        // 0,00001 is the smallest magnitude written plainly; 0,0000099 already switches to
        // exponent form.
        QTest::newRow("por debajo de 0,00001") << 0.0000099 << "9,9E-6";
        QTest::newRow("millonésima") << 1e-6 << "1E-6";
        QTest::newRow("negativo pequeño") << -1.5e-7 << "-1,5E-7";
        QTest::newRow("15 cifras enteras") << 123456789012345.0 << "123456789012345";
        // Sixteen integer digits switch to exponent form: 1e15 prints as 1E15, while the 15-digit
        // 123456789012345 stays plain.
        QTest::newRow("16 cifras enteras") << 1e15 << "1E15";
        QTest::newRow("16 cifras redondeadas") << 1234567890123456.0 << "1,23456789012346E15";
        // 999999999999999.9 rounds at 15 significant digits to 1000000000000000, which has 16
        // digits, so the exponent form is chosen after rounding and the text is 1E15.
        QTest::newRow("redondeo que añade cifra") << 999999999999999.9 << "1E15";
        QTest::newRow("grande") << 1e20 << "1E20";
    }
    void realATextoGeneral()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(RealATextoGeneral(valor), texto);
        // What it writes reads back as the value to 15 significant digits.
        const double leido = TextoAReal(texto);
        // The tolerance is relative to the value. For 1/3 the allowed error is about 3.3e-15,
        // enough for the digits dropped in printing. For 0.0 and -0.0 it is zero, so zero must
        // read back exactly.
        QVERIFY2(std::fabs(leido - valor) <= std::fabs(valor) * 1e-14, qPrintable(texto));
    }

    // Two decimals with point-grouped thousands, ties away from zero judged on the decimal value
    // as written. 0.285 and 1.005 are stored slightly below the tie in binary yet must still round
    // up.
    void realATextoDosDecimales_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("millares") << 12345.6 << "12.345,60";
        QTest::newRow("cero") << 0.0 << "0,00";
        QTest::newRow("mil") << 1000.0 << "1.000,00";
        QTest::newRow("menos de mil") << 123.0 << "123,00";
        QTest::newRow("mitad hacia arriba") << 0.125 << "0,13";
        QTest::newRow("0,285 tal como se escribe") << 0.285 << "0,29";
        QTest::newRow("1,005 tal como se escribe") << 1.005 << "1,01";
        // 999,995 rounds to 1000,00, and the carry adds a thousands group, giving 1.000,00.
        QTest::newRow("acarreo hasta los millares") << 999.995 << "1.000,00";
        QTest::newRow("negativo") << -1234567.891 << "-1.234.567,89";
        // A negative value that rounds to zero prints without a minus sign.
        QTest::newRow("negativo que redondea a cero") << -0.001 << "0,00";
        QTest::newRow("negativo mitad lejos de cero") << -0.125 << "-0,13";
        QTest::newRow("grande") << 1e15 << "1.000.000.000.000.000,00";
    }
    void realATextoDosDecimales()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(RealATextoDosDecimales(valor), texto);
    }

    // Whole units, ties away from zero, with no thousands separators at any size.
    void realATextoEntero_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("redondea") << 1234.56 << "1235";
        QTest::newRow("mitad hacia arriba") << 2.5 << "3";
        QTest::newRow("mitad negativa lejos de cero") << -2.5 << "-3";
        QTest::newRow("medio") << 0.5 << "1";
        QTest::newRow("casi medio") << 0.4999 << "0";
        QTest::newRow("negativo que redondea a cero") << -0.4 << "0";
        QTest::newRow("negativo") << -1234.0 << "-1234";
        QTest::newRow("cero") << 0.0 << "0";
        QTest::newRow("sin separadores") << 1e12 << "1000000000000";
        // 1000 / 0.166386 is about 6010.12, which rounds to 6010.
        QTest::newRow("pesetas a euros") << 1000 / 0.166386 << "6010";
    }
    void realATextoEntero()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(RealATextoEntero(valor), texto);
    }

    void valoresNoFinitosSonUnError_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity();
        QTest::newRow("menos infinito") << -std::numeric_limits<double>::infinity();
        QTest::newRow("no es un número") << std::numeric_limits<double>::quiet_NaN();
    }
    // Each of the three writers must refuse infinity and NaN by throwing ErrorVelmoran instead of
    // returning text.
    void valoresNoFinitosSonUnError()
    {
        QFETCH(double, valor);
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, RealATextoGeneral(valor));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, RealATextoDosDecimales(valor));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, RealATextoEntero(valor));
    }

    // MitadesAlPar sends a tie to the even last digit, MitadesLejosDeCero away from zero. As with
    // the writers, a tie is judged on the decimal value as written, not on the stored binary
    // value.
    void redondearDecimales_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<bool>("alPar");
        QTest::addColumn<double>("resultado");
        QTest::newRow("empate al par hacia abajo") << 0.125 << 2 << true << 0.12;
        // 0.135 is stored slightly above the tie; rounding to the even 4 gives 0.14 either way.
        QTest::newRow("empate al par hacia arriba") << 0.135 << 2 << true << 0.14;
        // 0.145 is stored slightly below the tie yet must be treated as one; 4 is even, so it goes
        // down to 0.14.
        QTest::newRow("0,145 es empate como se escribe") << 0.145 << 2 << true << 0.14;
        QTest::newRow("no es empate") << 12345.678 << 2 << true << 12345.68;
        QTest::newRow("negativo al par") << -0.125 << 2 << true << -0.12;
        QTest::newRow("entero al par 2,5") << 2.5 << 0 << true << 2.0;
        QTest::newRow("entero al par 3,5") << 3.5 << 0 << true << 4.0;
        QTest::newRow("lejos de cero") << 0.125 << 2 << false << 0.13;
        QTest::newRow("lejos de cero negativo") << -2.5 << 0 << false << -3.0;
        // 0.004 to two decimals becomes 0.00, compared as exactly zero.
        QTest::newRow("todo se redondea") << 0.004 << 2 << true << 0.0;
    }
    void redondearDecimales()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(bool, alPar);
        QFETCH(double, resultado);
        QCOMPARE(
            RedondearDecimales(valor, decimales, alPar ? ModoRedondeo::MitadesAlPar : ModoRedondeo::MitadesLejosDeCero),
            resultado);
    }

    // The XML form drops thousands points and writes a point for the decimal comma. Reading it
    // back gives comma notation without grouping, so "1.234,56" returns as "1234,56", not as
    // typed.
    void decimalesDelDocumento_data()
    {
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("deVuelta");
        QTest::newRow("millares") << "1.234,56"
                                  << "1234.56"
                                  << "1234,56";
        QTest::newRow("vacío") << ""
                               << ""
                               << "";
        // Text that does not read as a number, such as "0.", must come out empty rather than
        // throw.
        QTest::newRow("0. queda vacío") << "0."
                                        << ""
                                        << "";
        QTest::newRow("entero") << "12"
                                << "12"
                                << "12";
        QTest::newRow("negativo") << "-3,5"
                                  << "-3.5"
                                  << "-3,5";
    }
    // Each direction is checked on its own: the second call starts from the row's expected XML,
    // not from the first call's result.
    void decimalesDelDocumento()
    {
        QFETCH(QString, formulario);
        QFETCH(QString, xml);
        QFETCH(QString, deVuelta);
        QCOMPARE(DecimalFormularioAXML(formulario), xml);
        QCOMPARE(DecimalXMLAFormulario(xml), deVuelta);
    }
};

VELMORAN_MAIN_DOS_LOCALES(PruebaNumeros)
#include "test_numeros.moc"
