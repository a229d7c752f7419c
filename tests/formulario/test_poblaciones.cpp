// The town picker's lists without widgets: reading the lines, the province codes' bounds, the
// list of a province ("no consta" first and once, Spanish order), the incremental search, and the
// installed (encrypted) lists read in memory.
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "common/Texto1252.h"
#include "formulario/Poblaciones.h"

#include <QCollator>
#include <QDirIterator>
#include <QtTest>

namespace {

// Header plus three provinces, CRLF-ended and encoded with A1252; names carrying commas, such as
// "Coruña, A", must be read whole.
const QByteArray kProvincias = A1252(QStringLiteral("codigo,nombre\r\n07,Balears, Illes\r\n15,Coruña, A\r\n"
                                                    "46,Valencia/València\r\n"));
// Ten towns across two provinces, mixing case, accents, Ñ, a comma in a name and a "no consta" at
// code 002, so Lista's order and numbering can be checked.
const QByteArray kMunicipios = A1252(QStringLiteral("provincia,municipio,nombre\r\n"
                                                    "46,001,Ademuz\r\n"
                                                    "46,002,no consta\r\n"
                                                    "46,003,VALLADA\r\n"
                                                    "46,004,Ñoño\r\n"
                                                    "46,005,Nules\r\n"
                                                    "46,006,Ávila de prueba\r\n"
                                                    "46,007,vallanca\r\n"
                                                    "46,008,Eliana, l'\r\n"
                                                    "46,009,Zarra\r\n"
                                                    "15,030,Coruña, A\r\n"));

// Keeps only the names, in list order, for comparison with expected lists.
QStringList Nombres(const QList<MunicipioPoblacion> &lista)
{
    QStringList n;
    for (const MunicipioPoblacion &m : lista)
        n << m.nombre;
    return n;
}

} // namespace

class PruebaPoblaciones : public QObject {
    Q_OBJECT
private slots:
    void listaDeUnaProvincia()
    {
        const DatosPoblaciones d = DatosPoblaciones::Leer(kProvincias, kMunicipios);
        const QList<MunicipioPoblacion> lista = d.Lista(QStringLiteral("46"));
        // "no consta" first and once, code 000; then Spanish order without regard to case or
        // accents (Á with A, Ñ after N); names keep their commas.
        QCOMPARE(Nombres(lista),
                 (QStringList{"no consta", "Ademuz", "Ávila de prueba", "Eliana, l'", "Nules", "Ñoño", "VALLADA",
                              "vallanca", "Zarra"}));
        // The "no consta" entry is reported with code 000 and its province, although the file gave
        // it 002.
        QCOMPARE(lista[0].codigo, QStringLiteral("000"));
        QCOMPARE(lista[0].provincia, QStringLiteral("46"));
        // Index 3 is "Eliana, l'", which keeps its own code 008 after sorting.
        QCOMPARE(lista[3].codigo, QStringLiteral("008"));
        QCOMPARE(d.Provincias()[1].nombre, QStringLiteral("Coruña, A"));
        // Province 15 has no "no consta" line in the file, yet its list still starts with one.
        QCOMPARE(Nombres(d.Lista(QStringLiteral("15"))), (QStringList{"no consta", "Coruña, A"}));
        // Leading zeros do not matter: "046" finds position 2 and "7" position 0; an unknown code
        // gives -1.
        QCOMPARE(d.IndiceProvincia(QStringLiteral("046")), 2);
        QCOMPARE(d.IndiceProvincia(QStringLiteral("7")), 0);
        QCOMPARE(d.IndiceProvincia(QStringLiteral("99")), -1);
        // A code with no province gives an empty list, not an error.
        QVERIFY(d.Lista(QStringLiteral("28")).isEmpty()); // no such province in this list
    }

    void busqueda_data()
    {
        QTest::addColumn<QString>("texto");
        // The expected row in province 46's sorted list shown above, or -1 when nothing matches.
        QTest::addColumn<int>("fila");
        QTest::newRow("vacío: no consta") << "" << 0;
        // The search is by prefix and ignores case: "va" and "VA" both stop at VALLADA, the first
        // of the two names that start that way.
        QTest::newRow("va: VALLADA") << "va" << 6;
        QTest::newRow("VA: la misma") << "VA" << 6;
        QTest::newRow("vallan") << "vallan" << 7;
        // "no consta" starts with "no" but is not found, so row 0 is left out of the search.
        QTest::newRow("no busca en no consta") << "no" << -1;
        QTest::newRow("con coma") << "Eliana, " << 3;
        QTest::newRow("sin coincidencia") << "x" << -1;
        // Unlike the sort, the search does not fold accents: "avila" misses "Ávila de prueba".
        QTest::newRow("acento distinto no coincide") << "avila" << -1;
    }
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(int, fila);
        const DatosPoblaciones d = DatosPoblaciones::Leer(kProvincias, kMunicipios);
        QCOMPARE(BuscarMunicipio(d.Lista(QStringLiteral("46")), texto), fila);
    }

    void lineasRehusadas_data()
    {
        // Each row is a pair of files that Leer must refuse and a piece of text its message must
        // contain, naming the offending value or line.
        QTest::addColumn<QByteArray>("provincias");
        QTest::addColumn<QByteArray>("municipios");
        QTest::addColumn<QString>("motivo");
        const QByteArray p = "codigo,nombre\n46,Valencia\n", m = "provincia,municipio,nombre\n46,001,Ademuz\n";
        QTest::newRow("provincia 99") << QByteArray("codigo,nombre\n99,Ninguna\n") << m << "99";
        QTest::newRow("provincia 0 de un municipio") << p << QByteArray("p,m,n\n0,001,Cero\n") << "0";
        QTest::newRow("provincia 54") << p << QByteArray("p,m,n\n54,001,Fuera\n") << "54";
        QTest::newRow("código no numérico") << QByteArray("codigo,nombre\nXX,Ninguna\n") << m << "XX";
        // A province file with only its header is refused as empty.
        QTest::newRow("sin provincias") << QByteArray("codigo,nombre\r\n") << m << "vacía";
        QTest::newRow("municipio sin nombre") << p << QByteArray("p,m,n\n46,001\n") << "46,001";
    }
    void lineasRehusadas()
    {
        QFETCH(QByteArray, provincias);
        QFETCH(QByteArray, municipios);
        QFETCH(QString, motivo);
        try {
            // Reaching QFAIL means Leer accepted data it should have refused.
            DatosPoblaciones::Leer(provincias, municipios);
            QFAIL("se esperaba un error");
        } catch (const ErrorVelmoran &e) {
            // Every refusal shares one message prefix, whatever the cause.
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("Error al cargar datos de población: ")),
                     qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(motivo), qPrintable(e.mensaje()));
        }
    }

    void listasInstaladas()
    {
        RaizPrueba raiz;
        const DatosPoblaciones &d = DatosPoblaciones::Instalados();
        // The installed province list must hold 52 entries.
        QCOMPARE(d.Provincias().size(), 52);
        const int coruna = d.IndiceProvincia(QStringLiteral("15"));
        QCOMPARE(d.Provincias()[coruna].nombre, QStringLiteral("Coruña, A"));
        const QList<MunicipioPoblacion> valencia = d.Lista(QStringLiteral("46"));
        QCOMPARE(valencia[0].nombre, QStringLiteral("no consta"));
        QCOMPARE(Nombres(valencia).count(QStringLiteral("no consta")), 1);
        // Spanish collation without regard to case; the loop starts at 2 so "no consta" at index
        // 0, placed first regardless of order, is not compared.
        QCollator orden{QLocale(QLocale::Spanish, QLocale::Spain)};
        orden.setCaseSensitivity(Qt::CaseInsensitive);
        for (int i = 2; i < valencia.size(); ++i)
            QVERIFY2(orden.compare(valencia[i - 1].nombre, valencia[i].nombre) <= 0, qPrintable(valencia[i].nombre));
        // Town code 250 must be present and named València.
        const auto capital = std::find_if(valencia.begin(), valencia.end(),
                                          [](const MunicipioPoblacion &m) { return m.codigo == QLatin1String("250"); });
        QVERIFY(capital != valencia.end());
        QCOMPARE(capital->nombre, QStringLiteral("València"));
        // Read in memory: no plain copy next to the encrypted lists.
        QDirIterator it(CarpetaInstalacion(), {QStringLiteral("*.txt")}, QDir::Files);
        // QDirIterator here is not recursive and lists only files; the message names the first
        // .txt found.
        QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    }
};

QTEST_GUILESS_MAIN(PruebaPoblaciones)
#include "test_poblaciones.moc"
