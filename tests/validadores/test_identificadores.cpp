/*
 * Checks the Spanish identity number validators of validadores/ValidadoresIdentidad.h: the control
 * letter for a number, and the NIF/NIE, NIF/NIE/CIF and CIF rules. Each validator takes its text
 * by reference and rewrites it to a normal form, without separators and with ASCII letters
 * upper-cased, whether or not it accepts it. validar checks both the answer and the rewritten
 * text, then feeds that text back in.
 */
#include "common/Error.h"
#include "validadores/ValidadoresIdentidad.h"

#include <QtTest>

// Picks which of the three validators a row runs; Q_DECLARE_METATYPE lets it serve as a QTest
// column.
enum class Regla { NIFNIE, NIFNIECIF, CIF };
Q_DECLARE_METATYPE(Regla)

class PruebaIdentificadores : public QObject {
    Q_OBJECT
private slots:
    void letraNIF_data()
    {
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QChar>("letra");
        // The letter repeats every 23 numbers: 23 gives the letter of 0, and 22 gives the last one
        // before the cycle restarts. The 32-bit maximum must work too, and a negative number
        // raises ErrorVelmoran.
        QTest::newRow("0") << qint64(0) << QChar(u'T');
        QTest::newRow("1") << qint64(1) << QChar(u'R');
        QTest::newRow("22, última de la tabla") << qint64(22) << QChar(u'E');
        QTest::newRow("23 vuelve al principio") << qint64(23) << QChar(u'T');
        QTest::newRow("12345678") << qint64(12345678) << QChar(u'Z');
        QTest::newRow("máximo de 32 bits") << qint64(2147483647) << QChar(u'M');
    }
    void letraNIF()
    {
        QFETCH(qint64, numero);
        QFETCH(QChar, letra);
        QCOMPARE(LetraNIF(numero), letra);
    }
    void letraNIFNegativoEsUnError() { QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, LetraNIF(-1)); }

    void validar_data()
    {
        QTest::addColumn<Regla>("regla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("normal");

        // Builds each row from UTF-8 literals so that the accented names and the µ and ñ texts
        // arrive intact as QString.
        const auto fila = [](const char *nombre, Regla regla, const char *texto, bool valido, const char *normal) {
            QTest::newRow(nombre) << regla << QString::fromUtf8(texto) << valido << QString::fromUtf8(normal);
        };
        // NIF
        fila("nif válido", Regla::NIFNIE, "12345678Z", true, "12345678Z");
        fila("nif letra errónea", Regla::NIFNIE, "12345678A", false, "12345678A");
        fila("nif con separadores y minúscula", Regla::NIFNIE, "12.345.678-z", true, "12345678Z");
        // Blanks and separators are removed and no minimum length applies, so "1R" is a full NIF.
        // A text that empties entirely counts as valid, while a lone digit without its letter does
        // not.
        fila("nif con blancos", Regla::NIFNIE, " 1 r ", true, "1R");
        fila("nif sin longitud mínima", Regla::NIFNIE, "1R", true, "1R");
        fila("nif con ceros a la izquierda", Regla::NIFNIE, "00000000T", true, "00000000T");
        fila("nif vacío", Regla::NIFNIE, "", true, "");
        fila("nif solo un guion queda vacío", Regla::NIFNIE, "-", true, "");
        fila("nif solo una cifra", Regla::NIFNIE, "5", false, "5");
        fila("nif dos letras al final", Regla::NIFNIE, "12345678ZZ", false, "12345678ZZ");
        fila("nif máximo de 32 bits", Regla::NIFNIE, "2147483647M", true, "2147483647M");
        // The number must fit in 32 bits: 2147483647 passes, and 2147483648 is refused even with a
        // letter.
        fila("nif que no cabe en 32 bits", Regla::NIFNIE, "2147483648Y", false, "2147483648Y");
        fila("nif con signo dentro", Regla::NIFNIE, "X+1234567L", false, "X+1234567L");
        // Non-ASCII letters are not upper-cased and make the text invalid, though the r after them
        // still becomes R.
        fila("solo mayúsculas ascii", Regla::NIFNIE, "µñ1r", false, "µñ1R");
        // NIE and special NIF
        fila("nie X", Regla::NIFNIE, "X1234567L", true, "X1234567L");
        fila("nie X con separadores", Regla::NIFNIE, "x-1234567-l", true, "X1234567L");
        // Y and Z stand for a leading 1 and 2 before the digits, so Y1234567 is checked as
        // 11234567, and Z147483648 becomes 2147483648, which no longer fits in 32 bits.
        fila("nie Y cuenta como 1", Regla::NIFNIE, "Y1234567X", true, "Y1234567X");
        fila("nie Y no cuenta como nada", Regla::NIFNIE, "Y1234567L", false, "Y1234567L");
        fila("nie Z cuenta como 2", Regla::NIFNIE, "z1234567r", true, "Z1234567R");
        fila("nie Z que no cabe en 32 bits", Regla::NIFNIE, "Z147483648Y", false, "Z147483648Y");
        // K and M take a seven-digit number checked against the same letter as X.
        fila("nif especial K", Regla::NIFNIE, "K1234567L", true, "K1234567L");
        fila("nif especial M", Regla::NIFNIE, "M1234567L", true, "M1234567L");
        fila("nie sin número", Regla::NIFNIE, "XL", false, "XL");
        fila("solo la letra", Regla::NIFNIE, "Z", false, "Z");
        fila("otra letra inicial", Regla::NIFNIE, "W1234567L", false, "W1234567L");
        // A CIF fails this rule but is still normalized.
        fila("un cif no es nif", Regla::NIFNIE, "b.12345674", false, "B12345674");
        // NIF, NIE or CIF
        fila("nifniecif nif", Regla::NIFNIECIF, "12345678-z", true, "12345678Z");
        fila("nifniecif nie Y", Regla::NIFNIECIF, "Y1234567X", true, "Y1234567X");
        fila("nifniecif nie X erróneo", Regla::NIFNIECIF, "X1234567A", false, "X1234567A");
        fila("nifniecif cif", Regla::NIFNIECIF, "b-1234567-4", true, "B12345674");
        fila("nifniecif cif erróneo", Regla::NIFNIECIF, "B12345675", false, "B12345675");
        // Under NIFNIECIF a leading K follows the NIF rule, so K1234567D, which is valid as a CIF,
        // is refused here.
        fila("nifniecif K va por la regla del nif", Regla::NIFNIECIF, "K1234567D", false, "K1234567D");
        fila("nifniecif ni cifra ni letra", Regla::NIFNIECIF, "#1234567L", false, "#1234567L");
        fila("nifniecif vacío tras separadores", Regla::NIFNIECIF, " . ", true, "");
        // CIF
        fila("cif control dígito", Regla::CIF, "B12345674", true, "B12345674");
        fila("cif control letra", Regla::CIF, "B1234567D", true, "B1234567D");
        fila("cif letra errónea", Regla::CIF, "B1234567E", false, "B1234567E");
        fila("cif dígito erróneo", Regla::CIF, "B12345675", false, "B12345675");
        fila("cif K solo con letra", Regla::CIF, "K1234567D", true, "K1234567D");
        fila("cif K no admite dígito", Regla::CIF, "K12345674", false, "K12345674");
        fila("cif u=0 con dígito 0", Regla::CIF, "B00000000", true, "B00000000");
        fila("cif u=0 con letra J", Regla::CIF, "B0000000J", true, "B0000000J");
        fila("cif c=1 dígito", Regla::CIF, "A58818501", true, "A58818501");
        fila("cif c=1 letra A", Regla::CIF, "A5881850A", true, "A5881850A");
        fila("cif Q con letra", Regla::CIF, "Q2826000H", true, "Q2826000H");
        fila("cif Q no admite dígito", Regla::CIF, "Q28260008", false, "Q28260008");
        fila("cif P u=0 no admite dígito", Regla::CIF, "P00000000", false, "P00000000");
        fila("cif N con letra", Regla::CIF, "N0012345E", true, "N0012345E");
        // X and T are outside the accepted first letters, and a letter among the digits or a wrong
        // length also fails.
        fila("cif primera letra fuera de los conjuntos", Regla::CIF, "X12345674", false, "X12345674");
        fila("cif primera letra T", Regla::CIF, "T1234567D", false, "T1234567D");
        fila("cif letra en medio", Regla::CIF, "B12A45674", false, "B12A45674");
        fila("cif de 8 caracteres", Regla::CIF, "B1234567", false, "B1234567");
        fila("cif de 10 caracteres", Regla::CIF, "B123456745", false, "B123456745");
        fila("cif con separadores", Regla::CIF, "b 1234567 d", true, "B1234567D");
        fila("cif vacío", Regla::CIF, "", true, "");
    }
    void validar()
    {
        QFETCH(Regla, regla);
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, normal);
        bool respuesta = false;
        switch (regla) {
        case Regla::NIFNIE: respuesta = ValidarNIFNIE(texto); break;
        case Regla::NIFNIECIF: respuesta = ValidarNIFNIECIF(texto); break;
        case Regla::CIF: respuesta = ValidarCIF(texto); break;
        }
        QCOMPARE(respuesta, valido);
        // texto was rewritten by the call, so this compares its normal form.
        QCOMPARE(texto, normal);
        // The normal form gives the same answer and stays as it is.
        QString otraVez = texto;
        switch (regla) {
        case Regla::NIFNIE: respuesta = ValidarNIFNIE(otraVez); break;
        case Regla::NIFNIECIF: respuesta = ValidarNIFNIECIF(otraVez); break;
        case Regla::CIF: respuesta = ValidarCIF(otraVez); break;
        }
        QCOMPARE(respuesta, valido);
        QCOMPARE(otraVez, normal);
    }
};

QTEST_GUILESS_MAIN(PruebaIdentificadores)
#include "test_identificadores.moc"
