// The rules of the activity row editors without widgets: field checks and computed values, the
// empty-row rule, and the one list of group pairs the six grids hold.
#include "common/Error.h"
#include "common/LectorIni.h"
#include "formulario/FormModel.h"
#include "formulario/GruposServicios.h"
#include "formulario/ReglasActividad.h"

#include <QtTest>

#include <functional>

namespace {

// The six grids read across, "-" for an empty grid: "A-1 B-2 | C-3 | - ..." per grid.
QString Rejillas(const FormModel &m)
{
    // Builds the string the grid tests compare against: one entry per grid, rows inside a grid
    // joined by spaces and grids joined by " | ", so a pair placed in the wrong grid or the wrong
    // row changes the whole string.
    QStringList rejillas;
    for (int i = 0; i < kTablasGrupos; ++i) {
        QStringList filas;
        // f.value() yields an empty string for a missing cell, so a short row reads like an empty
        // one; the expected strings show an unused grid as a lone "-", which means such a grid
        // still returns one row whose first cell is empty.
        for (const QStringList &f : m.Celdas(TablaGrupos(i)))
            filas << (f.value(0).isEmpty() ? QStringLiteral("-") : f.value(0) + QLatin1Char('-') + f.value(1));
        rejillas << filas.join(QLatin1Char(' '));
    }
    return rejillas.join(QStringLiteral(" | "));
}

// Gives n distinct pairs numbered from desde: the group letter advances every nine and the
// subgroup cycles 1 to 9, so i = 0 gives A-1, i = 8 gives A-9, i = 9 gives B-1 and i = 64 gives
// H-2; Pares(65) therefore never produces the Z pairs that limiteDeSesentaYSeis adds afterwards.
QList<ParGrupo> Pares(int n, int desde = 0)
{
    QList<ParGrupo> p;
    for (int i = desde; i < desde + n; ++i)
        p.append({QString(QChar(u'A' + i / 9)), QString::number(i % 9 + 1)});
    return p;
}

// Inserts each pair as a new one, passing false and -1 rather than the true and grid index that
// the change calls in parRepetido use, and requires every insert to be reported as written.
void Insertar(FormModel &m, const QList<ParGrupo> &pares)
{
    for (const ParGrupo &p : pares)
        QCOMPARE(AceptarParGrupos(m, p, false, -1).estado, ResultadoGrupos::Escrito);
}

// Runs f and returns the message of any ErrorVelmoran it throws, or an empty string when it
// returns normally, so the tests read a non-empty result as a refusal; exceptions of other types
// are not caught here.
QString Error(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
    return {};
}

} // namespace

// Each private slot is one test case; a slot ending in _data only fills the rows that QFETCH reads
// in the slot of the same name, which then runs once per row.
class PruebaReglasActividad : public QObject {
    Q_OBJECT
private slots:
    // The rows check both ends of the accepted range: 01 and 11 pass while 00 and 12 fail, and a
    // single digit or a letter fails even where the value itself would lie in range.
    void grupoCotizacion_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("1 sin cero") << "1" << false;
        QTest::newRow("12") << "12" << false;
        QTest::newRow("07") << "07" << true;
        QTest::newRow("01") << "01" << true;
        QTest::newRow("11") << "11" << true;
        QTest::newRow("00") << "00" << false;
        QTest::newRow("letra") << "0a" << false;
    }
    void grupoCotizacion()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(GrupoCotizacionValido(texto), valido);
    }

    // Products of units and an amount in euros, both as text; an empty expected product means
    // ProductoEuros must throw, and Error() turns that throw into a non-empty message.
    void productos_data()
    {
        QTest::addColumn<QString>("unidades");
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("producto"); // empty: refused
        QTest::newRow("3 por 100") << "3"
                                   << "100"
                                   << "300";
        QTest::newRow("3 por 80") << "3"
                                  << "80"
                                  << "240";
        // 999 × 9999999999 = 9989999999001, which is beyond a 32-bit integer, so the product has
        // to be computed at a width that does not overflow there.
        QTest::newRow("999 por diez cifras") << "999"
                                             << "9999999999"
                                             << "9989999999001";
        // The point is a thousands separator, so "1.000" reads as 1000 and 2 × 1000 = 2000; a
        // comma decimal, in the next row, is refused instead.
        QTest::newRow("miles con punto") << "2"
                                         << "1.000"
                                         << "2000";
        QTest::newRow("decimales") << "2"
                                   << "10,5"
                                   << "";
        QTest::newRow("texto") << "x"
                               << "10"
                               << "";
    }
    void productos()
    {
        QFETCH(QString, unidades);
        QFETCH(QString, importe);
        QFETCH(QString, producto);
        if (producto.isEmpty())
            QVERIFY(!Error([&] { ProductoEuros(unidades, importe); }).isEmpty());
        else
            QCOMPARE(ProductoEuros(unidades, importe), producto);
    }

    // Annual amount of a contract: the rows show durations above 12 months scaling the amount by
    // 12 / months (1000 over 24 gives 500), durations of up to 12 keeping it whole, and an empty
    // duration giving 0.
    void importeAnual_data()
    {
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("meses");
        QTest::addColumn<QString>("anual"); // starting with '!': part of the message
        QTest::newRow("24 meses") << "1000"
                                  << "24"
                                  << "500";
        QTest::newRow("6 meses") << "1000"
                                 << "6"
                                 << "1000";
        QTest::newRow("12 meses") << "1000"
                                  << "12"
                                  << "1000";
        QTest::newRow("sin duración") << "1000"
                                      << ""
                                      << "0";
        // 25 × 12 / 24 = 12.5 becomes 12 and, in the next row, 35 × 12 / 24 = 17.5 becomes 18: a
        // half goes to the even neighbour, whichever direction that is.
        QTest::newRow("mitad al par hacia abajo") << "25"
                                                  << "24"
                                                  << "12";
        QTest::newRow("mitad al par hacia arriba") << "35"
                                                   << "24"
                                                   << "18";
        // A leading '!' marks an expected refusal; the rest of the text must appear in the thrown
        // message, here for a comma or a word where a whole number of months is required.
        QTest::newRow("duración con coma") << "1000"
                                           << "12,5"
                                           << "!número entero de meses";
        QTest::newRow("duración pegada") << "1000"
                                         << "doce"
                                         << "!número entero de meses";
    }
    void importeAnual()
    {
        QFETCH(QString, importe);
        QFETCH(QString, meses);
        QFETCH(QString, anual);
        // mid(1) drops the '!' marker before looking for the remaining text in the message.
        if (anual.startsWith(QLatin1Char('!')))
            QVERIFY(Error([&] { ImporteAnualEjecutado(importe, meses); }).contains(anual.mid(1)));
        else
            QCOMPARE(ImporteAnualEjecutado(importe, meses), anual);
    }

    // Works forms add all five yearly amounts (1+2+3+4+5 = 15), services only the last three
    // (3+4+5 = 12); an empty year counts 0, so "1.000" and "5" give 1005.
    void importeTrabajos_data()
    {
        QTest::addColumn<QStringList>("anyos");
        QTest::addColumn<bool>("obras");
        QTest::addColumn<QString>("suma");
        QTest::newRow("obras, cinco años") << QStringList{"1", "2", "3", "4", "5"} << true << "15";
        QTest::newRow("servicios, tres años") << QStringList{"1", "2", "3", "4", "5"} << false << "12";
        QTest::newRow("vacíos cuentan cero") << QStringList{"", "1.000", "", "", "5"} << true << "1005";
        QTest::newRow("ilegible") << QStringList{"", "", "1.2.3", "", ""} << true << "";
    }
    void importeTrabajos()
    {
        QFETCH(QStringList, anyos);
        QFETCH(bool, obras);
        QFETCH(QString, suma);
        // An unreadable year is refused with its own text quoted in «», so the message has to name
        // the exact value typed.
        if (suma.isEmpty())
            QVERIFY(Error([&] { ImporteTrabajos(anyos, obras); }).contains(QStringLiteral("«1.2.3»")));
        else
            QCOMPARE(ImporteTrabajos(anyos, obras), suma);
    }

    // With 2020 as reference, services accept 2018 but not 2017 and works accept 2016 but not
    // 2015, so the window reaches two years back for services and four for works; the following
    // year falls outside for both.
    void anyosAlquiler_data()
    {
        QTest::addColumn<bool>("obras");
        QTest::addColumn<int>("anyo");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("servicios, dos antes") << false << 2018 << true;
        QTest::newRow("servicios, tres antes") << false << 2017 << false;
        QTest::newRow("obras, cuatro antes") << true << 2016 << true;
        QTest::newRow("obras, cinco antes") << true << 2015 << false;
        QTest::newRow("año siguiente") << true << 2021 << false;
    }
    void anyosAlquiler()
    {
        QFETCH(bool, obras);
        QFETCH(int, anyo);
        QFETCH(bool, dentro);
        QCOMPARE(VentanaAnyosAlquiler(2020, obras).contiene(anyo), dentro);
    }

    // The text reads type.subtype.description: a two-digit pair found in the catalogue gets the
    // catalogue's description in place of the typed one, one-digit keys and plain text stay free
    // text, and a two-digit pair missing from the catalogue, or a negative type, is reported as
    // not existing.
    void tipoMaquina_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("par conocido") << "01.02.xyz" << int(TipoMaquina::Encontrado) << "01.02.Excavadora de ruedas";
        QTest::newRow("claves de una cifra") << "1.2.xyz" << int(TipoMaquina::Libre) << "1.2.xyz";
        QTest::newRow("par desconocido") << "01.09.xyz" << int(TipoMaquina::NoExiste) << "01.09.xyz";
        QTest::newRow("tipo -1") << "-1.02.xyz" << int(TipoMaquina::NoExiste) << "-1.02.xyz";
        QTest::newRow("texto libre") << "Grúa torre" << int(TipoMaquina::Libre) << "Grúa torre";
    }
    void tipoMaquina()
    {
        QFETCH(QString, texto);
        QFETCH(int, estado);
        QFETCH(QString, resultado);
        // A catalogue built in memory: the [tipos] section lists type 01 and a section named after
        // that type lists its subtype 02, which is the only pair the check can find.
        const LectorIni catalogo(QStringLiteral("[tipos]\n01=Excavadoras\n[01]\n02=Excavadora de ruedas\n").toUtf8(),
                                 QStringLiteral("maquinas.ini"));
        const TipoMaquina t = ComprobarTipoMaquina(texto, catalogo);
        QCOMPARE(int(t.estado), estado);
        QCOMPARE(t.texto, resultado);
    }

    // A stored row whose first cell is empty and second is not is a row: an insert goes after it.
    void filaConSoloSegundaCeldaNoSeSobrescribe()
    {
        FormModel m;
        const QString tabla = QStringLiteral("Spadmin");
        m.EstablecerCeldas(tabla, {{"", "Peón", "3"}});
        QVERIFY(!TablaActividadVacia(m, tabla));
        // -2 with false asks for the row a new entry goes to: with one stored row, even one whose
        // first cell is empty, it is row 1, after it; on the emptied table it is row 0.
        QCOMPARE(FilaParaEscribir(m, tabla, -2, false), 1);
        m.EstablecerCeldas(tabla, {});
        QCOMPARE(FilaParaEscribir(m, tabla, -2, false), 0);
        // On the emptied table, asking for row 3 with true is refused with a message.
        QVERIFY(!Error([&] { FilaParaEscribir(m, tabla, 3, true); }).isEmpty());
    }

    void sietePares()
    {
        FormModel m;
        Insertar(m, Pares(7));
        // Pairs are dealt one per grid in turn: the first six go to grids 0 to 5 and the seventh
        // returns to grid 0 as its second row, so the next insert is due in grid 1.
        QCOMPARE(Rejillas(m), QStringLiteral("A-1 A-7 | A-2 | A-3 | A-4 | A-5 | A-6"));
        QCOMPARE(ElegirTablaGrupos(m), 1);
    }

    void parRepetido()
    {
        FormModel m;
        Insertar(m, Pares(3));
        // Pares(3) stored A-1, A-2 and A-3 in grids 0, 1 and 2, so inserting A-2 again is refused
        // as repeated.
        QCOMPARE(AceptarParGrupos(m, {"A", "2"}, false, -1).estado, ResultadoGrupos::Repetido);
        // Changing a pair into itself is accepted; into another stored pair is not.
        QCOMPARE(AceptarParGrupos(m, {"A", "2"}, true, 1).estado, ResultadoGrupos::Escrito);
        QCOMPARE(AceptarParGrupos(m, {"A", "3"}, true, 1).estado, ResultadoGrupos::Repetido);
        // Changing grid 1 to B-1 replaces A-2 in place and reports the grid it wrote, leaving
        // every other grid as it was.
        const ResultadoGrupos r = AceptarParGrupos(m, {"B", "1"}, true, 1);
        QCOMPARE(r.estado, ResultadoGrupos::Escrito);
        QCOMPARE(r.indice, 1);
        QCOMPARE(Rejillas(m), QStringLiteral("A-1 | B-1 | A-3 | - | - | -"));
    }

    // A gap left by older data hides no pair: every pair is read and written back compactly.
    void huecoDeDatosAntiguos()
    {
        FormModel m;
        m.EstablecerCeldas(TablaGrupos(0), {{"A", "1"}, {"C", "2"}});
        m.EstablecerCeldas(TablaGrupos(2), {{"B", "3"}});
        // All three pairs are found although grid 1 is empty and grid 0 holds two rows.
        QCOMPARE(ParesGrupos(m), (QList<ParGrupo>{{"A", "1"}, {"B", "3"}, {"C", "2"}}));
        // The next insert writes every pair back one per grid in turn, closing the gap, with D-1
        // after them.
        Insertar(m, {{"D", "1"}});
        QCOMPARE(Rejillas(m), QStringLiteral("A-1 | B-3 | C-2 | D-1 | - | -"));
    }

    void limiteDeSesentaYSeis()
    {
        FormModel m;
        // 65 pairs fill the six grids in turn; the 66th pair is number 65 counted from 0, so it
        // lands in grid 65 % 6 = 5, row 65 / 6 = 10, giving that grid 11 rows and the six grids 6
        // × 11 = 66 pairs in all.
        EscribirParesGrupos(m, Pares(65));
        const ResultadoGrupos r = AceptarParGrupos(m, {"Z", "1"}, false, -1);
        QCOMPARE(r.estado, ResultadoGrupos::Escrito);
        // limite reports that this insert took the last place.
        QVERIFY(r.limite);
        QCOMPARE(r.indice, 5);
        QCOMPARE(r.fila, 10);
        QCOMPARE(m.Filas(TablaGrupos(5)), 11);
        // A 67th pair is refused as full, while a change of a stored pair at index 0 does not set
        // limite.
        QCOMPARE(AceptarParGrupos(m, {"Z", "2"}, false, -1).estado, ResultadoGrupos::Lleno);
        QVERIFY(!AceptarParGrupos(m, {"Z", "3"}, true, 0).limite); // a change is not an insert
    }

    // Pairs refused for services: L-2, V-8, S-9 and valid subgroups of N and S; L-1, V-3, A-2,
    // U-1, the lowercase u-2 and the empty pair stay admitted, and N without a subgroup or with
    // "--" is not refused.
    void paresNoAdmitidos_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("subgrupo");
        QTest::addColumn<bool>("retirado");
        QTest::newRow("L-2") << "L"
                             << "2" << true;
        QTest::newRow("L-1") << "L"
                             << "1" << false;
        QTest::newRow("todo N") << "N"
                                << "6" << true;
        QTest::newRow("todo S") << "S"
                                << "1" << true;
        QTest::newRow("V-8") << "V"
                             << "8" << true;
        QTest::newRow("V-3") << "V"
                             << "3" << false;
        QTest::newRow("vacío") << ""
                               << "" << false;
        QTest::newRow("obras A-2") << "A"
                                   << "2" << false;
        QTest::newRow("S-9") << "S"
                             << "9" << true;
        QTest::newRow("U-1") << "U"
                             << "1" << false;
        QTest::newRow("minúscula") << "u"
                                   << "2" << false;
        QTest::newRow("N sin subgrupo") << "N"
                                        << "" << false;
        QTest::newRow("N con subgrupo no válido") << "N"
                                                  << "--" << false;
    }
    void paresNoAdmitidos()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, subgrupo);
        QFETCH(bool, retirado);
        QCOMPARE(ParNoAdmitidoServicios(grupo, subgrupo), retirado);
    }
};

// QTEST_GUILESS_MAIN builds main() around a QCoreApplication, and the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaReglasActividad)
#include "test_reglas_actividad.moc"
