// Accessible names and reading order of the editor's pages, from the catalogue and the shipped
// layouts: every control that takes the focus has a Spanish name on every page of both kinds,
// the Sí/No boxes name their question, year columns name their year field, a control without
// any caption fails the data check, and Tab's order reads the page top to bottom and left to right.
#include "ApoyoPruebas.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/NombresAccesibles.h"
#include "formulario/OrdenLectura.h"
#include "formulario/Paginas.h"

#include <QtTest>

// Registers ColocacionCampo with the meta-type system so that QTest can use QList<ColocacionCampo>
// as a data column in ordenDeLectura_data.
Q_DECLARE_METATYPE(ColocacionCampo)

namespace {

QString Carpeta() { return CarpetaFuentes() + QStringLiteral("/data/paginas"); }

// Reads the shipped layout for one page image from the pages folder; the same path is used to read
// the file and is also handed to LeerDisposicion.
DisposicionPagina Leer(int imagen)
{
    const QString ruta = RutaDisposicion(Carpeta(), imagen);
    return LeerDisposicion(LeerArchivo(ruta), QStringLiteral("O"), ruta);
}

} // namespace

class PruebaAccesibilidad : public QObject {
    Q_OBJECT
private slots:
    // Walks every image in kOrdenImagenes and, on each, the reading order of both the "O" and "S"
    // kinds, so a control missing from either order is never checked here.
    void todasLasPaginasNombranSusControles()
    {
        for (const int imagen : kOrdenImagenes) {
            const DisposicionPagina d = Leer(imagen);
            ComprobarNombresAccesibles(d, QString::number(imagen)); // raises on the first unnamed one
            const QHash<QString, NombreAccesible> nombres = NombresAccesibles(d);
            for (const QString &tipo : {QStringLiteral("O"), QStringLiteral("S")})
                for (const QString &campo : OrdenLecturaPagina(d, tipo)) {
                    // Fields whose catalogue entry has a negative page are skipped; every other
                    // field in the order must have a non-empty name and a description beginning
                    // "Página ".
                    if (BuscarDefinicion(campo)->pagina < 0)
                        continue;
                    QVERIFY2(!nombres.value(campo).nombre.isEmpty(), qPrintable(campo));
                    QVERIFY2(nombres.value(campo).descripcion.startsWith(QStringLiteral("Página ")), qPrintable(campo));
                }
        }
    }

    // The anyo column stays empty except for a year column, where it holds the field that carries
    // that column's year, as with Ecapsus2 and E3aano2.
    void nombres_data()
    {
        QTest::addColumn<int>("imagen");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("anyo");
        QTest::newRow("rótulo en capitales") << 1 << "Enombre"
                                             << "Empresa"
                                             << "Página 1, Datos de la empresa"
                                             << "";
        QTest::newRow("siglas cortas") << 1 << "Ecp"
                                       << "C.P."
                                       << "Página 1, Datos de la empresa"
                                       << "";
        // The Sí box and its N-suffixed No box share the question text and differ only in the
        // trailing answer word.
        QTest::newRow("casilla Sí") << 1 << "Csoli1"
                                    << "¿Solicita la clasificación por primera vez? Sí"
                                    << "Página 1, Antecedentes de clasificación"
                                    << "";
        QTest::newRow("casilla No") << 1 << "Csoli1N"
                                    << "¿Solicita la clasificación por primera vez? No"
                                    << "Página 1, Antecedentes de clasificación"
                                    << "";
        QTest::newRow("fila de una lista")
            << 8 << "Efalta2"
            << "Fecha de alta, fila 2"
            << "Página 8, D) Actividades empresariales dadas de alta en el Impuesto sobre Actividades Económicas"
            << "";
        // A B-prefixed calendar button takes its name from the date field it belongs to, fila
        // included, behind "Calendario: ".
        QTest::newRow("calendario de su fecha")
            << 8 << "BEfalta3"
            << "Calendario: Fecha de alta, fila 3"
            << "Página 8, D) Actividades empresariales dadas de alta en el Impuesto sobre Actividades Económicas"
            << "";
        QTest::newRow("columna de año") << 11 << "Ecapsus2"
                                        << "I. Capital suscrito"
                                        << "Página 11, A) Patrimonio neto de los tres últimos ejercicios (euros)"
                                        << "E3aano2";
    }
    // A field missing from the map gives a default NombreAccesible from QHash::value, so the
    // comparisons fail instead of crashing.
    void nombres()
    {
        QFETCH(int, imagen);
        QFETCH(QString, campo);
        const NombreAccesible n = NombresAccesibles(Leer(imagen)).value(campo);
        QTEST(n.nombre, "nombre");
        QTEST(n.descripcion, "descripcion");
        QTEST(n.campoAnyo, "anyo");
    }

    void unControlSinRotuloNoPasaLaComprobacion()
    {
        // The year up-down has no caption in the catalogue: placed where nothing is printed
        // around it, nothing can name it.
        QVERIFY(BuscarDefinicion(QStringLiteral("UpDown1"))->rotulo.isEmpty());
        // A one-field layout built in memory, holding a pagina line and a campo line for UpDown1
        // only.
        const QByteArray texto = "pagina 1 802 1134\ncampo UpDown1 300 300 17 21\n";
        const DisposicionPagina d = LeerDisposicion(texto, QStringLiteral("O"), QStringLiteral("prueba"));
        // The check has to throw ErrorVelmoran with a message naming the field; returning normally
        // reaches QFAIL.
        try {
            ComprobarNombresAccesibles(d, QStringLiteral("prueba"));
            QFAIL("a control without a caption passed the check");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("UpDown1")), qPrintable(e.mensaje()));
        }
    }

    // The cases show capitals turned to sentence case with the accent kept, the NIF acronym left
    // in capitals, a trailing colon dropped, already readable text unchanged and a leading number
    // kept.
    void rotulos_data()
    {
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("legible");
        QTest::newRow("capitales") << "DOMICILIO SOCIAL"
                                   << "Domicilio social";
        QTest::newRow("acento") << "POBLACIÓN"
                                << "Población";
        QTest::newRow("siglas") << "NIF DEL REPRESENTANTE:"
                                << "NIF del representante";
        QTest::newRow("ya legible") << "Fecha de inscripción"
                                    << "Fecha de inscripción";
        QTest::newRow("número delante") << "3. SOLVENCIA ECONÓMICA Y FINANCIERA"
                                        << "3. Solvencia económica y financiera";
    }
    void rotulos()
    {
        QFETCH(QString, rotulo);
        QTEST(RotuloLegible(rotulo), "legible");
    }

    void ordenDeLectura_data()
    {
        QTest::addColumn<QList<ColocacionCampo>>("campos");
        QTest::addColumn<QStringList>("orden");
        // Placed out of order on purpose: rows by top, left to right within a row.
        QTest::newRow("filas") << QList<ColocacionCampo>{{"Ecp", {510, 526, 80, 20}},
                                                         {"Eprovincia", {200, 526, 250, 20}},
                                                         {"Bpoblacion", {614, 495, 26, 22}},
                                                         {"Epoblacion", {200, 496, 410, 20}},
                                                         {"Enombre", {200, 436, 562, 20}}}
                               << QStringList{"Enombre", "Epoblacion", "Bpoblacion", "Eprovincia", "Ecp"};
        // Spadmin, with top 206, is read first; the three buttons at top 764 follow by left (30,
        // 126, 222), and totpersact at 812 comes last.
        QTest::newRow("tabla y sus botones debajo")
            << QList<ColocacionCampo>{{"Button14", {222, 764, 90, 24}},
                                      {"SpeedButton6", {30, 764, 90, 24}},
                                      {"Spadmin", {30, 206, 716, 550}},
                                      {"Button13", {126, 764, 90, 24}},
                                      {"totpersact", {600, 812, 100, 20}}}
            << QStringList{"Spadmin", "SpeedButton6", "Button13", "Button14", "totpersact"};
        // LNIF11 is left out of the result, so only Enombre remains in the order.
        QTest::newRow("etiquetas fuera") << QList<ColocacionCampo>{{"LNIF11", {644, 76, 118, 18}},
                                                                   {"Enombre", {200, 436, 562, 20}}}
                                         << QStringList{"Enombre"};
    }
    void ordenDeLectura()
    {
        QFETCH(QList<ColocacionCampo>, campos);
        QTEST(OrdenLectura(campos), "orden");
    }

    void elAnyoDeReferenciaVaPrimeroEnLaPaginaUno()
    {
        const QStringList orden = OrdenLecturaPagina(Leer(1), QStringLiteral("O"));
        // Requiring more than ten entries keeps the mid() comparisons below from passing on a page
        // that was cut short.
        QVERIFY(orden.size() > 10);
        // On page 1 the reference-year edit and its up-down come before the questionnaire boxes,
        // and each Sí box is directly followed by its No box.
        QCOMPARE(orden.mid(0, 3), (QStringList{"PBEdit1", "UpDown1", "Csoli1"}));
        QCOMPARE(orden.mid(3, 3), (QStringList{"Csoli1N", "Csoli2", "Csoli2N"}));
        QVERIFY(orden.indexOf("Enombre") < orden.indexOf("Edomicilio"));
        QVERIFY(orden.indexOf("Eprovincia") < orden.indexOf("Ecp"));
    }
};

// Runs the tests under a QCoreApplication, since no widget is created.
QTEST_GUILESS_MAIN(PruebaAccesibilidad)
#include "test_accesibilidad.moc"
