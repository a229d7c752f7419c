/*
 * Checks the date conversions of validadores/Fechas.h: reading form text into a QDate with a
 * two-digit-year window around a given day, validating and rewriting form text in place,
 * formatting, and converting between the form's dd/MM/yyyy and the document's yyyy-MM-dd. Failures
 * are expected as ErrorConversion, except formatting an invalid date, which raises ErrorVelmoran.
 * The whole class runs twice through VELMORAN_MAIN_DOS_LOCALES, under the C and the Spanish
 * locale, so every row must give the same answer in both.
 */
#include "LocalesPrueba.h"
#include "common/Error.h"
#include "validadores/ErrorConversion.h"
#include "validadores/Fechas.h"

#include <QtTest>

namespace {
// Fixed so that the two-digit-year rows do not depend on the day the test runs.
const QDate kHoy(2025, 6, 15); // the century window is 1975..2074
}

class PruebaFechas : public QObject {
    Q_OBJECT
private slots:
    void textoAFecha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<QDate>("fecha"); // invalid: the text cannot be read
        // A default QDate is invalid; rows carrying it expect TextoAFecha to throw.
        const QDate mala;
        QTest::newRow("barras") << "01/02/2003" << kHoy << QDate(2003, 2, 1);
        // Dashes are accepted only as exactly two in place of both slashes; one dash mixed with a
        // slash, three dashes, the document's own order or dots are all refused.
        QTest::newRow("dos guiones") << "1-2-2003" << kHoy << QDate(2003, 2, 1);
        QTest::newRow("un guion no se convierte") << "1-2/2003" << kHoy << mala;
        QTest::newRow("tres guiones no se convierten") << "1-2-20-03" << kHoy << mala;
        QTest::newRow("fecha del documento no es de formulario") << "2003-02-01" << kHoy << mala;
        QTest::newRow("puntos") << "1.2.2003" << kHoy << mala;
        // Two-digit years fall in the hundred years starting fifty before hoy. With 2025 that is
        // 1975..2074, so 74 gives 2074 and 75 gives 1975; with hoy in 2060 the window is
        // 2010..2109, so 09 gives 2109. A one-digit year is read the same way, 0 giving 2000.
        QTest::newRow("año de dos cifras") << "5/6/07" << kHoy << QDate(2007, 6, 5);
        QTest::newRow("año 74 al final de la ventana") << "5/6/74" << kHoy << QDate(2074, 6, 5);
        QTest::newRow("año 75 al principio de la ventana") << "5/6/75" << kHoy << QDate(1975, 6, 5);
        QTest::newRow("año de una cifra") << "5/6/0" << kHoy << QDate(2000, 6, 5);
        QTest::newRow("ventana de otro año, 10") << "1/1/10" << QDate(2060, 1, 1) << QDate(2010, 1, 1);
        QTest::newRow("ventana de otro año, 09") << "1/1/09" << QDate(2060, 1, 1) << QDate(2109, 1, 1);
        // Three-digit years are taken literally, with no window; five digits and year 0000 are
        // refused.
        QTest::newRow("año de tres cifras sin ventana") << "1/2/207" << kHoy << QDate(207, 2, 1);
        QTest::newRow("año de cinco cifras") << "1/2/12345" << kHoy << mala;
        QTest::newRow("año cero") << "1/2/0000" << kHoy << mala;
        // Without a year, the year of hoy is used.
        QTest::newRow("solo día y mes") << "05/06" << kHoy << QDate(2025, 6, 5);
        // Blanks may come before each number and after the end, but not between a number and the
        // separator that follows it.
        QTest::newRow("blancos delante de los números y al final") << " 5/ 6/ 2007  " << kHoy << QDate(2007, 6, 5);
        QTest::newRow("blanco antes de la barra") << "5 /6/2007" << kHoy << mala;
        QTest::newRow("blanco antes de la segunda barra") << "5/6 /2007" << kHoy << mala;
        QTest::newRow("blanco antes de un guion") << "5 -6-2007" << kHoy << mala;
        // Day and month must form a real date, leap-year rule included; the day takes at most two
        // digits and nothing may follow the year.
        QTest::newRow("31 de febrero") << "31/02/2005" << kHoy << mala;
        QTest::newRow("día cero") << "00/01/2005" << kHoy << mala;
        QTest::newRow("mes 13") << "1/13/2005" << kHoy << mala;
        QTest::newRow("29 de febrero bisiesto") << "29/02/2024" << kHoy << QDate(2024, 2, 29);
        QTest::newRow("29 de febrero no bisiesto") << "29/02/2023" << kHoy << mala;
        QTest::newRow("día de tres cifras") << "001/02/2003" << kHoy << mala;
        QTest::newRow("texto detrás") << "1/2/2003x" << kHoy << mala;
        QTest::newRow("sin año tras la barra") << "1/2/" << kHoy << mala;
        QTest::newRow("sin mes") << "1//2003" << kHoy << mala;
        QTest::newRow("vacío") << "" << kHoy << mala;
    }
    void textoAFecha()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, hoy);
        QFETCH(QDate, fecha);
        if (fecha.isValid()) {
            QCOMPARE(TextoAFecha(texto, hoy), fecha);
        } else {
            QVERIFY_THROWS_EXCEPTION(ErrorConversion, TextoAFecha(texto, hoy));
        }
    }
    void textoAFechaUsaElAnyoEnCurso()
    {
        // The one-argument form takes today's date as hoy, so a date without a year gets the
        // current year.
        QCOMPARE(TextoAFecha(QStringLiteral("1/3")).year(), QDate::currentDate().year());
    }

    void esFechaValida_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("normal");
        // EsFechaValida rewrites the text it is given: readable dates become dd/MM/yyyy even when
        // the answer is false because they fall before 1 January 1900, while unreadable text is
        // left untouched. Empty text counts as valid.
        QTest::newRow("vacío") << "" << true << "";
        QTest::newRow("guiones") << "1-2-2003" << true << "01/02/2003";
        QTest::newRow("año de dos cifras") << "5/6/07" << true << "05/06/2007";
        QTest::newRow("sin año") << "5/6" << true << "05/06/2025";
        QTest::newRow("1 de enero de 1900") << "1/1/1900" << true << "01/01/1900";
        QTest::newRow("31/12/1899 se reescribe pero no vale") << "31/12/1899" << false << "31/12/1899";
        QTest::newRow("año de tres cifras se reescribe") << "1/2/207" << false << "01/02/0207";
        QTest::newRow("31/02 queda igual") << "31/02/2005" << false << "31/02/2005";
        QTest::newRow("día cero queda igual") << "00/01/2005" << false << "00/01/2005";
        QTest::newRow("texto queda igual") << "mañana" << false << "mañana";
    }
    void esFechaValida()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QFETCH(QString, normal);
        QCOMPARE(EsFechaValida(texto, kHoy), valida);
        // texto was passed by reference, so this checks the rewritten text, not the input.
        QCOMPARE(texto, normal);
    }

    void fechaATexto_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ceros a la izquierda") << QDate(2003, 2, 1) << "01/02/2003";
        QTest::newRow("fin de año") << QDate(1999, 12, 31) << "31/12/1999";
        // Years below 1000 are padded to four digits.
        QTest::newRow("año de tres cifras") << QDate(207, 2, 1) << "01/02/0207";
    }
    void fechaATexto()
    {
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        QCOMPARE(FechaATexto(fecha), texto);
    }
    void fechaATextoInvalidaEsUnError() { QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, FechaATexto(QDate())); }

    void fechaFormularioAXML_data()
    {
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("xml"); // null: raises
        QTest::newRow("normal") << "01/02/2003"
                                << "2003-02-01";
        // Empty text passes through as empty rather than raising.
        QTest::newRow("vacío") << ""
                               << "";
        QTest::newRow("con guiones") << "1-2-2003"
                                     << "2003-02-01";
        QTest::newRow("31 de febrero") << "31/02/2005" << QString();
        QTest::newRow("texto") << "abc" << QString();
    }
    void fechaFormularioAXML()
    {
        QFETCH(QString, formulario);
        QFETCH(QString, xml);
        if (xml.isNull()) {
            QVERIFY_THROWS_EXCEPTION(ErrorConversion, FechaFormularioAXML(formulario));
        } else {
            QCOMPARE(FechaFormularioAXML(formulario), xml);
        }
    }

    void fechaXMLAFormulario_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("formulario");
        QTest::newRow("normal") << "2003-02-01"
                                << "01/02/2003";
        QTest::newRow("vacío") << ""
                               << "";
        // FechaXMLAFormulario never raises: only a real date written exactly as yyyy-MM-dd is
        // converted, and anything else comes back unchanged, including single-digit parts and year
        // 0000.
        QTest::newRow("día que no existe queda igual") << "2003-02-30"
                                                       << "2003-02-30";
        QTest::newRow("ya en formato de formulario queda igual") << "01/02/2003"
                                                                 << "01/02/2003";
        QTest::newRow("sin ceros queda igual") << "2003-2-1"
                                               << "2003-2-1";
        QTest::newRow("letras quedan igual") << "abcd-ef-gh"
                                             << "abcd-ef-gh";
        QTest::newRow("año cero queda igual") << "0000-01-01"
                                              << "0000-01-01";
    }
    void fechaXMLAFormulario()
    {
        QFETCH(QString, xml);
        QFETCH(QString, formulario);
        QCOMPARE(FechaXMLAFormulario(xml), formulario);
        if (formulario != xml) // a converted date goes back to the same document text
            QCOMPARE(FechaFormularioAXML(formulario), xml);
    }

    void textoGuionBajoAFecha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("fecha");
        // TextoGuionBajoAFecha takes underscores only, with the year optional as in the form
        // dates.
        QTest::newRow("versión") << "18_11_2009" << QDate(2009, 11, 18);
        QTest::newRow("sin año") << "18_11" << QDate(QDate::currentDate().year(), 11, 18);
        QTest::newRow("guiones no") << "18-11-2009" << QDate();
        QTest::newRow("texto") << "02_10_20x9" << QDate();
    }
    void textoGuionBajoAFecha()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, fecha);
        if (fecha.isValid()) {
            QCOMPARE(TextoGuionBajoAFecha(texto), fecha);
        } else {
            QVERIFY_THROWS_EXCEPTION(ErrorConversion, TextoGuionBajoAFecha(texto));
        }
    }
};

// Both passes run every slot, and the exit code is the sum of their failures.
VELMORAN_MAIN_DOS_LOCALES(PruebaFechas)
#include "test_fechas.moc"
