// The experience check: the working table it builds from the experience table (sums, counts,
// weighted amounts, the year that broke a limit) and the messages it shows.
#include "common/Error.h"
#include "common/Mensajes.h"
#include "formulario/Experiencia.h"
#include "formulario/FormModel.h"

#include <QtTest>

namespace {

using Filas = QList<QStringList>;

// One experience row: certificate, group, subgroup, annual amount and the five yearly amounts.
QStringList Obra(const QString &grupo, const QString &subgrupo, const QString &anual, const QStringList &anyos)
{
    // Cells 3 to 7 are fixed fillers. The annual amount lands at index 8 and the yearly amounts
    // start at index 9, which is where the check reads them.
    QStringList fila{QStringLiteral("C1"),
                     grupo,
                     subgrupo,
                     QStringLiteral("Obra"),
                     QStringLiteral("Entidad"),
                     QStringLiteral("1000"),
                     QStringLiteral("1000"),
                     QStringLiteral("12"),
                     anual};
    // With an empty list, as in importeAnualMaximo, the row stops at the annual amount, index 8.
    fila << anyos;
    return fila;
}

// n rows of the pair with the same amounts.
Filas Repetir(int n, const QStringList &fila) { return Filas(n, fila); }

// A model of the kind, experience years 2016..2020 (reference year 2020) and the rows.
void Preparar(FormModel &m, const QString &tipo, const Filas &filas)
{
    // The kind decides the limit: "O" rows warn above 6 works a year, "S" rows above 4. Only "S"
    // rows fill the compared columns with weighted amounts.
    m.EstablecerTexto(QStringLiteral("Etiposol"), tipo);
    m.EstablecerTexto(QStringLiteral("PBEdit1"), QStringLiteral("2020"));
    // Boxes 1 to 5 get 2016 to 2020, so yearly column k is year 2015 + k. For example, column 4 is
    // 2019, the year named in the seven-works message.
    for (int k = 1; k <= 5; ++k)
        m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E6aano"), k), QString::number(2015 + k));
    m.EstablecerCeldas(QStringLiteral("Sexperiencia"), filas);
}

// The working table's rows, cells joined by '|', rows by '\n'.
QString Resumen(const FormModel &m)
{
    QStringList s;
    // Empty cells show as nothing between bars, so "||" tells an empty cell from a "0".
    for (const QStringList &fila : m.Celdas(QStringLiteral("Stexperiencia")))
        s << fila.join(QLatin1Char('|'));
    return s.join(QLatin1Char('\n'));
}

} // namespace

class PruebaExperiencia : public QObject {
    Q_OBJECT
private slots:
    void comprobar_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<Filas>("filas");
        QTest::addColumn<QString>("resumen"); // Stexperiencia after the check
        QTest::addColumn<QStringList>("mensajes");

        // Columns: group, subgroup, five sums, largest annual, five counts, five compared, year.
        QTest::newRow("obras: tres filas de un par en un año")
            << "O"
            << Filas{Obra("C", "2", "500", {"0", "0", "100", "0", "0"}),
                     Obra("C", "2", "700", {"0", "0", "200", "0", "0"}),
                     Obra("C", "2", "600", {"0", "0", "300", "0", "0"})}
            << "C|2|0|0|600|0|0|700|0|0|3|0|0|0|0|600|0|0|" << QStringList{};
        // Pair A comes first because it appears first. Its sum cells keep the first row's text
        // ("1.000", "") rather than being reformatted. The largest annual is max(10, 30) = 30, and
        // only year 1 counts a work.
        QTest::newRow("obras: pares en orden de aparición, celdas del primero tal cual")
            << "O"
            << Filas{Obra("A", "1", "10", {"1.000", "", "0", "0", "0"}),
                     Obra("B", "3", "20", {"5", "5", "5", "5", "5"}), Obra("A", "1", "30", {"", "", "0", "0", "0"})}
            << "A|1|1.000||0|0|0|30|1|0|0|0|0|1.000||0|0|0|\n"
               "B|3|5|5|5|5|5|20|1|1|1|1|1|5|5|5|5|5|"
            << QStringList{};
        // Seven works of 200 in year 4 sum to 1400. That is above the largest annual of 100 and
        // beyond the limit of six, so the year column gets 4 and the message names 2019.
        QTest::newRow("obras: siete obras en el mejor año, por encima del máximo anual")
            << "O" << Repetir(7, Obra("C", "2", "100", {"0", "0", "0", "200", "0"}))
            << "C|2|0|0|0|1400|0|100|0|0|0|7|0|0|0|0|1400|0|4"
            << QStringList{"Para el Grupo 'C', Subgrupo '2' , se supera el máximo de 6 obras en el año 2019."};
        // The same seven works with an annual of 5000: 1400 does not exceed it, so there is no
        // message and the year cell stays empty.
        QTest::newRow("obras: siete obras sin superar el máximo anual")
            << "O" << Repetir(7, Obra("C", "2", "5000", {"0", "0", "0", "200", "0"}))
            << "C|2|0|0|0|1400|0|5000|0|0|0|7|0|0|0|0|1400|0|" << QStringList{};
        // Six works equal the limit without passing it, so there is no warning.
        QTest::newRow("obras: seis obras no pasan del límite")
            << "O" << Repetir(6, Obra("C", "2", "100", {"0", "0", "0", "200", "0"}))
            << "C|2|0|0|0|1200|0|100|0|0|0|6|0|0|0|0|1200|0|" << QStringList{};
        // Year 3 has 7 works totalling 700, but year 5 has one work of 5000. The table still shows
        // all the sums, yet no year is flagged and no message appears.
        QTest::newRow("obras: un año posterior mayor y con pocas obras retira el aviso")
            << "O"
            << (Repetir(7, Obra("K", "1", "10", {"0", "0", "100", "0", "0"}))
                << Obra("K", "1", "10", {"0", "0", "0", "0", "5000"}))
            << "K|1|0|0|700|0|5000|10|0|0|7|0|1|0|0|700|0|5000|" << QStringList{};
        // Two works in year 4: 100 + 50 = 150, weighted to 135 (a factor of 0.9). Years holding
        // "0" get an empty compared cell.
        QTest::newRow("servicios: dos trabajos de 100 y 50 ponderan 135")
            << "S"
            << Filas{Obra("L", "1", "10", {"", "", "0", "100", "0"}), Obra("L", "1", "10", {"", "", "0", "50", "0"})}
            << "L|1|||0|150|0|10|0|0|0|2|0||||135||" << QStringList{};
        // Three works: 300 gives 240 (0.8). Five works: 500 gives 350 (0.7).
        QTest::newRow("servicios: pesos por número de trabajos")
            << "S"
            << (Repetir(3, Obra("M", "1", "1000000", {"", "", "100", "", ""}))
                << Repetir(5, Obra("P", "2", "1000000", {"", "", "", "", "100"})))
            << "M|1|||300|||1000000|0|0|3|0|0|||240|||\n"
               "P|2|||||500|1000000|0|0|0|0|5|||||350|"
            << QStringList{};
        // Five works beyond the limit of four put 5 in the year column, and the message takes its
        // year 2020 from the fifth box.
        QTest::newRow("servicios: cinco trabajos superan el límite de cuatro")
            << "S" << Repetir(5, Obra("U", "1", "10", {"", "", "0", "0", "100"}))
            << "U|1|||0|0|500|10|0|0|0|0|5|||||350|5"
            << QStringList{"Para el Grupo 'U', Subgrupo '1' , se supera el máximo de 4 trabjos en el año 2020."};
        // 2 × 9999999999 = 19999999998, past any 32-bit range. Weighted by 0.9 it gives
        // 17999999998,2, written with a decimal comma.
        QTest::newRow("servicios: importes de diez cifras no desbordan")
            << "S"
            << Filas{Obra("R", "5", "1", {"", "", "9999999999", "", ""}),
                     Obra("R", "5", "1", {"", "", "9999999999", "", ""})}
            << "R|5|||19999999998|||1|0|0|2|0|0|||17999999998,2|||" << QStringList{};
        // With no input rows, the stale rows are replaced by one row of 19 empty cells (2 + 5 + 1
        // + 5 + 5 + 1 columns).
        QTest::newRow("tabla vacía: sin filas de resumen") << "O" << Filas{} << "||||||||||||||||||" << QStringList{};
    }

    void comprobar()
    {
        QFETCH(QString, tipo);
        QFETCH(Filas, filas);
        QFETCH(QString, resumen);
        QFETCH(QStringList, mensajes);
        FormModel m;
        Preparar(m, tipo, filas);
        // Stale rows seeded first prove that the check rewrites the working table instead of
        // appending to it.
        m.EstablecerCeldas(QStringLiteral("Stexperiencia"), {{"viejo"}, {"viejo"}});
        QStringList mostrados;
        // Every shown text is recorded. Information messages get an accept answer and any other
        // kind gets -1.
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int tipoMensaje) {
            mostrados << texto;
            return tipoMensaje == kMensajeInformacion ? int(kRespuestaAceptar) : -1;
        });
        ComprobarExperiencia(m);
        QCOMPARE(Resumen(m), resumen);
        QCOMPARE(mostrados, mensajes);
    }

    // The year of the message is that of the column's year box, whatever the reference year shows.
    void anyoDelMensajeSegunLaColumna()
    {
        FormModel m;
        // The amounts sit in column 2, whose box holds 2017, while the reference year below is set
        // to 2010.
        Preparar(m, QStringLiteral("O"), Repetir(7, Obra("C", "2", "100", {"0", "200", "0", "0", "0"})));
        m.EstablecerTexto(QStringLiteral("PBEdit1"), QStringLiteral("2010"));
        QStringList mostrados;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            mostrados << texto;
            return int(kRespuestaAceptar);
        });
        ComprobarExperiencia(m);
        QCOMPARE(mostrados,
                 QStringList{"Para el Grupo 'C', Subgrupo '2' , se supera el máximo de 6 obras en el año 2017."});
    }

    void importeIlegibleDejaLaTablaComoEstaba()
    {
        FormModel m;
        // The second row carries "xyz" in its second yearly cell, so the failure must name that
        // text and row 2.
        Preparar(m, QStringLiteral("O"),
                 {Obra("A", "1", "10", {"1", "1", "1", "1", "1"}), Obra("A", "1", "10", {"1", "xyz", "1", "1", "1"})});
        const Filas antes{{"viejo"}, {"viejo"}};
        m.EstablecerCeldas(QStringLiteral("Stexperiencia"), antes);
        RespondedorMensajesTemporal respondedor([](const QString &, int) { return int(kRespuestaAceptar); });
        try {
            ComprobarExperiencia(m);
            QFAIL("an unreadable amount was accepted");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("«xyz»")) && e.mensaje().contains(QLatin1String("fila 2")),
                     qPrintable(e.mensaje()));
        }
        // The check throws before it writes, so each old row is still "viejo". It reads back as 19
        // cells because the table has 19 columns.
        QCOMPARE(Resumen(m), QStringLiteral("viejo||||||||||||||||||\nviejo||||||||||||||||||"));
    }

    void importeAnualMaximo_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("subgrupo");
        QTest::addColumn<double>("maximo");
        // A/1 rows have annuals 300, "2.500" and 9. The point is a thousands separator, so the
        // largest is 2500.
        QTest::newRow("el mayor del par") << "A"
                                          << "1" << 2500.0;
        QTest::newRow("otro par") << "A"
                                  << "2" << 70.0;
        // No row has group B, so both B cases return 0. Subgroup 2 exists only under A.
        QTest::newRow("par ausente") << "B"
                                     << "1" << 0.0;
        QTest::newRow("subgrupo de otro grupo") << "B"
                                                << "2" << 0.0;
    }

    void importeAnualMaximo()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, subgrupo);
        QFETCH(double, maximo);
        FormModel m;
        Preparar(m, QStringLiteral("O"),
                 {Obra("A", "1", "300", {}), Obra("A", "2", "70", {}), Obra("A", "1", "2.500", {}),
                  Obra("A", "1", "9", {})});
        QCOMPARE(ImporteAnualMaximo(m, grupo, subgrupo), maximo);
    }
};

QTEST_GUILESS_MAIN(PruebaExperiencia)
#include "test_experiencia.moc"
