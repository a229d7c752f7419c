/*
 * Table-driven tests of the form's field validators. Each row picks a validator through the
 * Validador enum and gives the typed text, whether it is accepted, the text the field must hold
 * afterwards, and any message box expected. Validators take the text by reference and may rewrite
 * it. While a Mensajes object exists, message boxes are recorded instead of shown, so the tests
 * can compare their exact text and type. Other slots cover ValidarRango, the MostrarAvisos switch
 * that silences the boxes, and the scoped MostrarAvisosTemporal that must restore that switch,
 * even when an exception leaves its scope.
 */
#include "LocalesPrueba.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "validadores/Validadores.h"

#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
// Each constant is expected from one validator only: CampoRequerido, Euros, EurosPositivos and
// Porcentaje. In these rows the other validators never show a box.
const QString kEsperadoAvisoCampoRequerido = QStringLiteral("Este campo es necesario; por favor, rellénelo.");
const QString kEsperadoAvisoEuros
    = QStringLiteral("Tiene que introducir una cantidad en euros, usando la coma \",\" del teclado alfabético "
                     "como separador de decimales; por ejemplo: 12345,67.");
const QString kEsperadoAvisoEurosPositivos
    = QStringLiteral("Tiene que introducir una cantidad positiva en euros, sin separación de millares y usando la "
                     "coma \",\" del teclado alfabético como separador de decimales; por ejemplo: 12345,67.");
const QString kEsperadoAvisoPorcentaje
    = QStringLiteral("El porcentaje tiene que estar entre 0 y 100; por ejemplo: 99,9.");
} // namespace

// Lets one data column choose which validator a row runs; Q_DECLARE_METATYPE below is what lets
// QTest::addColumn and QFETCH carry it.
enum class Validador {
    TieneValor,
    CampoRequerido,
    CodigoPostal,
    Telefono,
    Correo,
    Entero,
    Porcentaje,
    EurosPositivos,
    Euros,
};
Q_DECLARE_METATYPE(Validador)

namespace {
// Runs the chosen validator on texto in place, so any rewriting is visible to the caller. The
// final return false is reached only for a value outside the enum's members.
bool Aplicar(Validador v, QString &texto)
{
    switch (v) {
    case Validador::TieneValor: return TieneValor(texto);
    case Validador::CampoRequerido: return CampoRequerido(texto);
    case Validador::CodigoPostal: return ValidarCodigoPostal(texto);
    case Validador::Telefono: return ValidarTelefono(texto);
    case Validador::Correo: return ValidarCorreo(texto);
    case Validador::Entero: return ValidarEntero(texto);
    case Validador::Porcentaje: return ValidarPorcentaje(texto);
    case Validador::EurosPositivos: return ValidarEurosPositivos(texto);
    case Validador::Euros: return ValidarEuros(texto);
    }
    return false;
}

// Records the message boxes instead of showing them.
struct Mensajes {
    QStringList textos;
    QList<int> tipos;
    // The lambda appends to textos and tipos, which are declared above it and so are constructed
    // before the recorder. Each box is answered with kRespuestaAceptar.
    RespondedorMensajesTemporal respondedor{[this](const QString &texto, int tipo) {
        textos.append(texto);
        tipos.append(tipo);
        return int(kRespuestaAceptar);
    }};
};
} // namespace

class PruebaValidadores : public QObject {
    Q_OBJECT
private slots:
    // The aviso column holds the one box text expected, or stays empty when none is; fila defaults
    // it, so most rows omit it.
    void validar_data()
    {
        QTest::addColumn<Validador>("validador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("aviso"); // the validator's own message, empty for none

        // fromUtf8 makes accented names and texts such as "12,5€" reach the validator as those
        // characters.
        const auto fila = [](const char *nombre, Validador v, const char *texto, bool valido, const char *normal,
                             const QString &aviso = {}) {
            QTest::newRow(nombre) << v << QString::fromUtf8(texto) << valido << QString::fromUtf8(normal) << aviso;
        };
        using V = Validador;
        fila("tiene valor vacío", V::TieneValor, "", false, "");
        // A single blank counts as a value for TieneValor.
        fila("tiene valor blanco", V::TieneValor, " ", true, " ");
        fila("requerido vacío avisa", V::CampoRequerido, "", false, "", kEsperadoAvisoCampoRequerido);
        fila("requerido con texto", V::CampoRequerido, "x", true, "x");

        fila("postal vacío", V::CodigoPostal, "", true, "");
        fila("postal cinco cifras", V::CodigoPostal, "28001", true, "28001");
        fila("postal cuatro cifras", V::CodigoPostal, "2800", false, "2800");
        fila("postal seis cifras", V::CodigoPostal, "280011", false, "280011");
        fila("postal letra O", V::CodigoPostal, "28O01", false, "28O01");
        // The blank is not stripped, so " 2800" fails and stays as typed.
        fila("postal con blanco", V::CodigoPostal, " 2800", false, " 2800");

        fila("teléfono vacío", V::Telefono, "", true, "");
        // Blanks, hyphens and points are removed and the nine digits remain, so the field is
        // rewritten to 911234567.
        fila("teléfono con separadores", V::Telefono, "91 123-45.67", true, "911234567");
        // Separators are removed even when the result is then rejected: eight digits are too few,
        // yet the field keeps 91123456.
        fila("teléfono corto se reescribe", V::Telefono, "91-123456", false, "91123456");
        fila("teléfono largo", V::Telefono, "9112345678", false, "9112345678");
        fila("teléfono con letra", V::Telefono, "91123456a", false, "91123456a");
        fila("teléfono con paréntesis", V::Telefono, "(91)1234567", false, "(91)1234567");
        // A lone hyphen is stripped to empty, yet the validator reports failure, unlike a field
        // that was empty to begin with.
        fila("teléfono solo guion", V::Telefono, "-", false, "");

        fila("correo vacío", V::Correo, "", true, "");
        fila("correo normal", V::Correo, "usuario@dominio.es", true, "usuario@dominio.es");
        fila("correo mínimo", V::Correo, "a@b.c", true, "a@b.c");
        fila("correo sin arroba", V::Correo, "a.b.c", false, "a.b.c");
        fila("correo sin punto", V::Correo, "a@b", false, "a@b");
        // Needs an @ and a point after it: "a.b@c" fails because its only point comes before the
        // @.
        fila("correo punto solo antes", V::Correo, "a.b@c", false, "a.b@c");
        fila("correo dos arrobas sin punto", V::Correo, "a@b@c", false, "a@b@c");

        fila("entero vacío", V::Entero, "", true, "");
        fila("entero", V::Entero, "123", true, "123");
        fila("entero con signo más", V::Entero, "+5", true, "+5");
        // The accepted range is that of a 32-bit int, -2147483648 to 2147483647; one past the top
        // fails.
        fila("entero mínimo", V::Entero, "-2147483648", true, "-2147483648");
        fila("entero máximo", V::Entero, "2147483647", true, "2147483647");
        fila("entero que no cabe", V::Entero, "2147483648", false, "2147483648");
        fila("entero con decimales", V::Entero, "1,5", false, "1,5");
        fila("entero con blanco", V::Entero, " 5", false, " 5");
        fila("entero solo signo", V::Entero, "-", false, "-");
        // Only decimal digits with an optional sign are accepted, with no blanks, comma or hex
        // prefix.
        fila("entero hexadecimal", V::Entero, "0x10", false, "0x10");

        fila("porcentaje vacío", V::Porcentaje, "", true, "");
        fila("porcentaje decimal", V::Porcentaje, "99,9", true, "99,9");
        fila("porcentaje cero", V::Porcentaje, "0", true, "0");
        fila("porcentaje cien", V::Porcentaje, "100", true, "100");
        // Accepts 0 to 100 inclusive and shows kEsperadoAvisoPorcentaje for anything else,
        // including a symbol or a thousands point.
        fila("porcentaje sobre cien", V::Porcentaje, "100,01", false, "100,01", kEsperadoAvisoPorcentaje);
        fila("porcentaje negativo", V::Porcentaje, "-1", false, "-1", kEsperadoAvisoPorcentaje);
        fila("porcentaje con símbolo", V::Porcentaje, "50%", false, "50%", kEsperadoAvisoPorcentaje);
        fila("porcentaje con millares", V::Porcentaje, "1.000", false, "1.000", kEsperadoAvisoPorcentaje);

        fila("euros positivos vacío", V::EurosPositivos, "", true, "");
        // The field is rewritten with two decimals and point-grouped thousands, rounding ties to
        // even: 12345,675 becomes 12.345,68 and 12345,665 becomes 12.345,66.
        fila("euros positivos redondea", V::EurosPositivos, "12345,678", true, "12.345,68");
        fila("euros positivos empate al par arriba", V::EurosPositivos, "12345,675", true, "12.345,68");
        fila("euros positivos empate al par abajo", V::EurosPositivos, "12345,665", true, "12.345,66");
        fila("euros positivos 0,125", V::EurosPositivos, "0,125", true, "0,12");
        fila("euros positivos un decimal", V::EurosPositivos, "1,5", true, "1,50");
        fila("euros positivos cero", V::EurosPositivos, "0", true, "0,00");
        // 999,995 is a tie whose even neighbour is 1000,00, so the carry yields 1.000,00.
        fila("euros positivos acarreo", V::EurosPositivos, "999,995", true, "1.000,00");
        fila("euros positivos exponente", V::EurosPositivos, "1E3", true, "1.000,00");
        fila("euros positivos su propio texto", V::EurosPositivos, "1.234,56", true, "1.234,56");
        fila("euros positivos millones", V::EurosPositivos, "1.234.567,89", true, "1.234.567,89");
        // Grouped text is accepted only with groups of three after the first and a decimal part:
        // 1.234,56 passes, while 1.234, 12.34,56 and 1234.567,00 fail and keep their text.
        fila("euros positivos punto como decimal", V::EurosPositivos, "1.5", false, "1.5",
             kEsperadoAvisoEurosPositivos);
        fila("euros positivos millares sin decimales", V::EurosPositivos, "1.234", false, "1.234",
             kEsperadoAvisoEurosPositivos);
        fila("euros positivos grupo mal", V::EurosPositivos, "12.34,56", false, "12.34,56",
             kEsperadoAvisoEurosPositivos);
        fila("euros positivos grupo de cuatro", V::EurosPositivos, "1234.567,00", false, "1234.567,00",
             kEsperadoAvisoEurosPositivos);
        fila("euros positivos punto decimal", V::EurosPositivos, "1234.56", false, "1234.56",
             kEsperadoAvisoEurosPositivos);
        fila("euros positivos 0.", V::EurosPositivos, "0.", false, "0.", kEsperadoAvisoEurosPositivos);
        fila("euros positivos negativo", V::EurosPositivos, "-5", false, "-5", kEsperadoAvisoEurosPositivos);
        fila("euros positivos letras", V::EurosPositivos, "abc", false, "abc", kEsperadoAvisoEurosPositivos);

        fila("euros vacío", V::Euros, "", true, "");
        // Rounds to whole euros, ties away from zero, with no thousands separator: 1.234,56
        // becomes 1235.
        fila("euros con millares", V::Euros, "1.234,56", true, "1235");
        fila("euros mitad", V::Euros, "2,5", true, "3");
        fila("euros mitad negativa", V::Euros, "-2,5", true, "-3");
        fila("euros por debajo de medio", V::Euros, "0,4", true, "0");
        fila("euros exponente", V::Euros, "1E3", true, "1000");
        // A trailing symbol is not stripped; the text is rejected and kept as typed.
        fila("euros con símbolo", V::Euros, "12,5€", false, "12,5€", kEsperadoAvisoEuros);
        fila("euros letras", V::Euros, "abc", false, "abc", kEsperadoAvisoEuros);
    }
    void validar()
    {
        QFETCH(Validador, validador);
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, normal);
        QFETCH(QString, aviso);
        // Created before the validator runs, so any box it shows is recorded rather than
        // displayed.
        Mensajes mensajes;
        QCOMPARE(Aplicar(validador, texto), valido);
        QCOMPARE(texto, normal);
        QCOMPARE(mensajes.textos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
        // Every recorded box must be of the information type.
        for (int tipo : std::as_const(mensajes.tipos))
            QCOMPARE(tipo, int(kMensajeInformacion));
        if (valido) {
            // A value the program wrote is accepted again unchanged when the field is left twice.
            QVERIFY(Aplicar(validador, texto));
            QCOMPARE(texto, normal);
            // The count must still be what the first call produced, which proves the second call
            // showed no box.
            QCOMPARE(mensajes.textos.size(), aviso.isEmpty() ? 0 : 1);
        }
    }

    // ValidarRango uses inclusive bounds. Unlike the Entero validator, it treats empty text as
    // outside the range, and "5,0" fails because it is not an integer.
    void validarRango_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("bajo");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("vacío fuera") << "" << 1 << 10 << false;
        QTest::newRow("en medio") << "5" << 1 << 10 << true;
        QTest::newRow("límite bajo") << "1" << 1 << 10 << true;
        QTest::newRow("límite alto") << "10" << 1 << 10 << true;
        QTest::newRow("por encima") << "11" << 1 << 10 << false;
        QTest::newRow("por debajo") << "0" << 1 << 10 << false;
        QTest::newRow("no es entero") << "5,0" << 1 << 10 << false;
        QTest::newRow("negativos") << "-5" << -10 << -1 << true;
        QTest::newRow("año de fabricación") << "1899" << 1900 << 2025 << false;
    }
    void validarRango()
    {
        QFETCH(QString, texto);
        QFETCH(int, bajo);
        QFETCH(int, alto);
        QFETCH(bool, dentro);
        QCOMPARE(ValidarRango(texto, bajo, alto), dentro);
    }

    // One failing input for each validator that shows a box.
    void avisosSilenciados_data()
    {
        QTest::addColumn<Validador>("validador");
        QTest::addColumn<QString>("texto");
        QTest::newRow("requerido") << Validador::CampoRequerido << QString();
        QTest::newRow("porcentaje") << Validador::Porcentaje << QStringLiteral("101");
        QTest::newRow("euros positivos") << Validador::EurosPositivos << QStringLiteral("-1");
        QTest::newRow("euros") << Validador::Euros << QStringLiteral("x");
    }
    void avisosSilenciados()
    {
        QFETCH(Validador, validador);
        QFETCH(QString, texto);
        Mensajes mensajes;
        // The switch must be on at entry; elInterruptorSeRestauraAunConErrores turns it back on at
        // its end so that the tests after it start the same way.
        QVERIFY(MostrarAvisos());
        {
            MostrarAvisosTemporal silencio(false);
            QVERIFY(!MostrarAvisos());
            QString copia = texto;
            QVERIFY(!Aplicar(validador, copia)); // the answer does not change
            QCOMPARE(copia, texto);
            // Silencing only suppresses the box: the result and the untouched text match the
            // unsilenced call below.
            QVERIFY(mensajes.textos.isEmpty());
        }
        QVERIFY(MostrarAvisos());
        QString copia = texto;
        QVERIFY(!Aplicar(validador, copia));
        // With the guard gone, the same input must show exactly one box.
        QCOMPARE(mensajes.textos.size(), 1);
    }

    void elInterruptorSeRestauraAunConErrores()
    {
        // Unwinding runs the guard's destructor, so the switch must be on again once the exception
        // is caught.
        try {
            MostrarAvisosTemporal silencio(false);
            throw ErrorVelmoran(QStringLiteral("fallo a mitad de la importación"));
        } catch (const ErrorVelmoran &) {
        }
        QVERIFY(MostrarAvisos());

        EstablecerMostrarAvisos(false);
        {
            // The nested guard turns boxes on inside a period set off by EstablecerMostrarAvisos.
            MostrarAvisosTemporal anidado(true);
            QVERIFY(MostrarAvisos());
        }
        QVERIFY(!MostrarAvisos()); // back to what it was, not simply on
        // Restored so the slots that follow find boxes shown.
        EstablecerMostrarAvisos(true);
    }
};

VELMORAN_MAIN_DOS_LOCALES(PruebaValidadores)
#include "test_validadores.moc"
