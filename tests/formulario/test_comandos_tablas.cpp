// The table rules without widgets: deleting a row, the group grids (reading order, arrows,
// deleting a pair), refusals of insert and change, the totals that follow the staff and machinery
// tables, the widening past 36 rows, the rental rows and their year window.
#include "UsuarioGuion.h"
#include "common/Error.h"
#include "formulario/FormModel.h"
#include "formulario/GruposFormulario.h"
#include "formulario/MaterialesAlquiler.h"
#include "formulario/ReglasAnyos.h"
#include "formulario/TablasFormulario.h"

#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
const QString kEsperadoNoHayDatos = QStringLiteral("No hay datos que borrar");
const QString kEsperadoPreguntaBorrar = QStringLiteral("¿Está seguro que desea eliminar este dato?");
} // namespace

namespace {

// The first cell of every row, "-" for an empty one.
QString Primeras(const FormModel &m, const QString &tabla, int columna = 0)
{
    QStringList s;
    for (int f = 0; f < m.Filas(tabla); ++f)
        s << (m.Celda(tabla, columna, f).isEmpty() ? QStringLiteral("-") : m.Celda(tabla, columna, f));
    return s.join(QLatin1Char(' '));
}

// Turns space-separated tokens into two-column rows: a dash becomes an empty row, and any other
// token t becomes t and tb. For example, "a -" gives {a, ab} and {empty, empty}.
QList<QStringList> Columna0(const QString &textos)
{
    QList<QStringList> filas;
    for (const QString &t : textos.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        filas << QStringList{t == QLatin1String("-") ? QString() : t, t == QLatin1String("-") ? QString() : t + "b"};
    return filas;
}

// The group grids filled with `pares` pairs in reading order: pair i is group "G<i>", subgroup "<i>".
void LlenarGrupos(FormModel &m, int pares)
{
    // Pair i goes to grid i modulo kGridsGrupos. With the six grids the rows expect, seven pairs
    // put G0 to G5 on row 0 and G6 on row 1 of grid 1.
    std::array<QList<QStringList>, kGridsGrupos> celdas;
    for (int i = 0; i < pares; ++i)
        celdas[i % kGridsGrupos].append({QStringLiteral("G%1").arg(i), QString::number(i)});
    for (int n = 1; n <= kGridsGrupos; ++n)
        m.EstablecerCeldas(GridGrupos(n), celdas[n - 1]);
}

// The group grids in reading order ("G0 G1 ..."), "-" for an empty place, then the rows per grid.
QString LecturaGrupos(const FormModel &m)
{
    QStringList s;
    int filasMax = 0;
    QStringList filas;
    for (int n = 1; n <= kGridsGrupos; ++n) {
        filasMax = std::max(filasMax, m.Filas(GridGrupos(n)));
        filas << QString::number(m.Filas(GridGrupos(n)));
    }
    // Reads row by row across the grids, which is the order in which pairs were laid out.
    for (int f = 0; f < filasMax; ++f)
        for (int n = 1; n <= kGridsGrupos; ++n)
            if (f < m.Filas(GridGrupos(n))) {
                const QString g = m.Celda(GridGrupos(n), 0, f);
                s << (g.isEmpty() ? QStringLiteral("-") : g);
            }
    return s.join(QLatin1Char(' ')) + QStringLiteral(" | ") + filas.join(QLatin1Char(','));
}

// Sets the five year fields named by FormModel::Nombre from the prefix and 1 to 5. For example,
// E5bano with 2010 gives 2010 to 2014.
void Ventana(FormModel &m, const char *prefijo, int primero)
{
    for (int k = 1; k <= 5; ++k)
        m.EstablecerTexto(FormModel::Nombre(QLatin1String(prefijo), k), QString::number(primero + k - 1));
}

} // namespace

class PruebaComandosTablas : public QObject {
    Q_OBJECT
private slots:
    // The filas column is column 0 before the deletion, and actual is the current row. The
    // pregunta column says whether the confirmation was asked.
    void borrarFila_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("filas"); // column 0 before
        QTest::addColumn<int>("actual");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("pregunta");
        // Deleting the only row leaves one empty row, not an empty table.
        QTest::newRow("la única fila queda vacía") << "Scadmin"
                                                   << "a" << 0 << true << "-"
                                                   << "" << true;
        QTest::newRow("fila del medio") << "Sescrituras"
                                        << "a b c" << 1 << true << "a c"
                                        << "" << true;
        QTest::newRow("última fila") << "Sdireccion"
                                     << "a b c" << 2 << true << "a b"
                                     << "" << true;
        QTest::newRow("respuesta no") << "Sapoderados"
                                      << "a b" << 0 << false << "a b"
                                      << "" << true;
        // An empty table gets a message instead of a question.
        QTest::newRow("tabla vacía") << "Smaquinaria"
                                     << "-" << 0 << true << "-"
                                     << "No hay datos que borrar" << false;
        // In the staff table the selected row itself must hold data. Another filled row is not
        // enough.
        QTest::newRow("personal: fila elegida vacía") << "Spadmin"
                                                      << "a -" << 1 << true << "a -"
                                                      << "No hay datos que borrar" << false;
        // Deleting the staff row with data leaves a single empty row.
        QTest::newRow("personal: fila elegida con datos") << "Spadmin"
                                                          << "- b" << 1 << true << "-"
                                                          << "" << true;
    }
    void borrarFila()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, filas);
        QFETCH(int, actual);
        QFETCH(bool, respuesta);
        QFETCH(QString, mensaje);
        QFETCH(bool, pregunta);
        FormModel m;
        m.EstablecerCeldas(tabla, Columna0(filas));
        m.EstablecerFilaActual(tabla, actual);
        UsuarioGuion u;
        u.respuesta = respuesta;
        const bool borrado = BorrarFila(m, tabla, u);
        QTEST(Primeras(m, tabla), "despues");
        QCOMPARE(u.mensajes.join("|"), mensaje);
        QCOMPARE(u.preguntas, pregunta ? QStringList{kEsperadoPreguntaBorrar} : QStringList{});
        // BorrarFila reports a deletion only when it asked and the answer was Yes.
        QCOMPARE(borrado, pregunta && respuesta);
    }

    // Deleting an experience row keeps every cached year column in step with the rows, so moving
    // the window away and back puts each amount on its own row and adds no row.
    void experienciaTrasBorrar()
    {
        FormModel m;
        // Limits the first experience year field to 2000 to 2030, so moving the window is allowed.
        m.EstablecerLimites("UDE6aano1", 2000, 2030);
        VentanasAnyos anyos(m, {}, {});
        const QString t = QStringLiteral("Sexperiencia");
        Ventana(m, "E6aano", 2005);
        QList<QStringList> filas;
        for (const char *cert : {"c0", "c1", "c2"}) {
            QStringList fila(m.Columnas(t));
            fila[0] = QString::fromLatin1(cert);
            // Column 9 holds the amount for the window's first year.
            fila[9] = QStringLiteral("x") + fila[0]; // the 2005 amount
            filas << fila;
        }
        m.EstablecerCeldas(t, filas);
        // Moving the window to 2010 moves the 2005 amounts into the cache and empties column 9.
        QVERIFY(anyos.Experiencia(2010)); // 2005 leaves the window into the cache
        QCOMPARE(Primeras(m, t, 9), QStringLiteral("- - -"));
        m.EstablecerFilaActual(t, 1);
        UsuarioGuion u;
        // Passing the experience cache makes the deletion remove row 1's cached amounts too.
        QVERIFY(BorrarFila(m, t, u, &anyos.experiencia));
        QVERIFY(anyos.Experiencia(2005));
        QCOMPARE(Primeras(m, t), QStringLiteral("c0 c2"));
        // Back at 2005, the amounts of c0 and c2 return to their own rows, and c1's amount is
        // gone.
        QCOMPARE(Primeras(m, t, 9), QStringLiteral("xc0 xc2"));

        // The only row deleted: its cached amounts go with it.
        m.EstablecerCeldas(t, {filas[0]});
        QVERIFY(anyos.Experiencia(2010));
        m.EstablecerFilaActual(t, 0);
        QVERIFY(BorrarFila(m, t, u, &anyos.experiencia));
        // New text in the emptied row must not bring back the deleted row's old amount.
        m.EstablecerCelda(t, 0, 0, "nueva");
        QVERIFY(anyos.Experiencia(2005));
        QCOMPARE(Primeras(m, t, 9), QStringLiteral("-"));
        QCOMPARE(m.Filas(t), 1);
    }

    void borrarGrupo_data()
    {
        QTest::addColumn<int>("pares");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("despues");
        // Seven pairs: deleting row 0 of Sgrupos2 moves the later pairs back and Sgrupos1 loses row 1.
        QTest::newRow("siete pares, Sgrupos2 fila 0") << 7 << 2 << 0 << "G0 G2 G3 G4 G5 G6 | 1,1,1,1,1,1";
        QTest::newRow("siete pares, el último") << 7 << 1 << 1 << "G0 G1 G2 G3 G4 G5 | 1,1,1,1,1,1";
        // Eight pairs: the freed place is row 1 of Sgrupos2, whatever grid was last used.
        QTest::newRow("ocho pares, el primero") << 8 << 1 << 0 << "G1 G2 G3 G4 G5 G6 G7 | 2,1,1,1,1,1";
        // Deleting the one pair leaves every grid with a single empty row.
        QTest::newRow("un par") << 1 << 1 << 0 << "- - - - - - | 1,1,1,1,1,1";
        QTest::newRow("tres pares, el del medio") << 3 << 2 << 0 << "G0 G2 - - - - | 1,1,1,1,1,1";
        // G5 is in grid 6, row 0. The twelve pairs left fill exactly two rows in each grid.
        QTest::newRow("trece pares, Sgrupos6 fila 0")
            << 13 << 6 << 0 << "G0 G1 G2 G3 G4 G6 G7 G8 G9 G10 G11 G12 | 2,2,2,2,2,2";
    }
    void borrarGrupo()
    {
        QFETCH(int, pares);
        QFETCH(int, grid);
        QFETCH(int, fila);
        FormModel m;
        LlenarGrupos(m, pares);
        m.EstablecerFilaActual(GridGrupos(grid), fila);
        UsuarioGuion u;
        QVERIFY(BorrarGrupo(m, GridGrupos(grid), u));
        QTEST(LecturaGrupos(m), "despues");
        // One confirmation is asked before the pair is removed.
        QCOMPARE(u.preguntas, QStringList{kEsperadoPreguntaBorrar});
    }

    void borrarGrupoVacio()
    {
        FormModel m;
        LlenarGrupos(m, 2);
        m.EstablecerFilaActual(GridGrupos(3), 0);
        UsuarioGuion u;
        // Row 0 of grid 3 is empty with only two pairs, so it gets a message and no question.
        QVERIFY(!BorrarGrupo(m, GridGrupos(3), u));
        QCOMPARE(u.mensajes, QStringList{kEsperadoNoHayDatos});
        QVERIFY(u.preguntas.isEmpty());
        u.respuesta = false;
        // Answered No, so nothing is removed.
        QVERIFY(!BorrarGrupo(m, GridGrupos(1), u));
        QCOMPARE(LecturaGrupos(m), QStringLiteral("G0 G1 - - - - | 1,1,1,1,1,1"));
    }

    void moverGrupo_data()
    {
        QTest::addColumn<int>("pares");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("derecha");
        QTest::addColumn<QString>("destino"); // "grid,fila" or "-"
        // Right moves to the next grid on the same row.
        QTest::newRow("derecha") << 7 << 1 << 0 << true << "2,0";
        // Right from the last grid wraps to the first grid on the next row.
        QTest::newRow("derecha desde Sgrupos6") << 7 << 6 << 0 << true << "1,1";
        // With six pairs, grid 1 has no row 1 to wrap to.
        QTest::newRow("derecha desde Sgrupos6 sin fila siguiente") << 6 << 6 << 0 << true << "-";
        QTest::newRow("izquierda") << 7 << 3 << 0 << false << "2,0";
        // Left from the first grid wraps to the last grid on the previous row.
        QTest::newRow("izquierda desde Sgrupos1") << 7 << 1 << 1 << false << "6,0";
        // There is no place before the first one.
        QTest::newRow("izquierda desde Sgrupos1 fila 0") << 7 << 1 << 0 << false << "-";
        // With seven pairs, grid 2 has only row 0.
        QTest::newRow("derecha a una fila que no existe") << 7 << 1 << 1 << true << "-";
    }
    // Only the returned destination is checked, not the model.
    void moverGrupo()
    {
        QFETCH(int, pares);
        QFETCH(int, grid);
        QFETCH(int, fila);
        QFETCH(bool, derecha);
        FormModel m;
        LlenarGrupos(m, pares);
        const std::optional<CeldaGrupo> a = MoverGrupo(m, {grid, fila}, derecha);
        QTEST(a ? QStringLiteral("%1,%2").arg(a->grid).arg(a->fila) : QStringLiteral("-"), "destino");
    }

    void rehusos_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("seleccionada");
        QTest::addColumn<bool>("insertar"); // refused
        QTest::addColumn<bool>("modificar"); // refused
        // For the group grids, the selected row decides: with 12 rows, row 11 refuses both insert
        // and change, and row 10 neither.
        QTest::newRow("grupos 12, fila 11") << "Sgrupos3" << 12 << 11 << true << true;
        QTest::newRow("grupos 12, fila 10") << "Sgrupos3" << 12 << 10 << false << false;
        // For deeds, insert is refused from 25 rows, and change only once the selected row is
        // index 25.
        QTest::newRow("escrituras 24") << "Sescrituras" << 24 << 23 << false << false;
        QTest::newRow("escrituras 25") << "Sescrituras" << 25 << 24 << true << false;
        QTest::newRow("escrituras 26, fila 25") << "Sescrituras" << 26 << 25 << true << true;
        QTest::newRow("titulares 32") << "Scapital" << 32 << 31 << false << false;
        QTest::newRow("titulares 33, fila 32") << "Scapital" << 33 << 32 << true << true;
        QTest::newRow("administradores 33, fila 31") << "Scadmin" << 33 << 31 << true << false;
        QTest::newRow("apoderados 29") << "Sapoderados" << 29 << 28 << true << false;
        QTest::newRow("apoderados 30, fila 29") << "Sapoderados" << 30 << 29 << true << true;
        QTest::newRow("directores 9") << "Sdireccion" << 9 << 8 << false << false;
        QTest::newRow("directores 10") << "Sdireccion" << 10 << 9 << true << false;
        QTest::newRow("directores 11, fila 10") << "Sdireccion" << 11 << 10 << true << true;
        QTest::newRow("personal 14") << "Spadmin" << 14 << 13 << true << false;
        QTest::newRow("personal 15, fila 14") << "Spadmin" << 15 << 14 << true << true;
        // The machinery and experience tables have no row limit.
        QTest::newRow("maquinaria sin límite") << "Smaquinaria" << 500 << 499 << false << false;
        QTest::newRow("experiencia sin límite") << "Sexperiencia" << 1008 << 1007 << false << false;
    }
    void rehusos()
    {
        QFETCH(QString, tabla);
        QFETCH(int, filas);
        QFETCH(int, seleccionada);
        // Every table named in the rows must have a definition.
        const DefinicionTabla *d = BuscarTabla(tabla);
        QVERIFY(d);
        QTEST(InsertarRehusado(*d, filas, seleccionada), "insertar");
        QTEST(ModificarRehusado(*d, filas, seleccionada), "modificar");
    }

    void botones()
    {
        // Every button of the commands is a field of the form, and names one table.
        FormModel m;
        for (const DefinicionTabla &d : DefinicionesTablas())
            for (const QString &b : {d.insertar, d.modificar, d.borrar}) {
                QVERIFY2(m.Existe(b), qPrintable(b));
                // The button maps back to the very same definition, compared by address.
                QCOMPARE(TablaDeBoton(b), &d);
            }
    }

    void totales()
    {
        FormModel m;
        // 1.002 is read with the dot as a thousands separator: 3 + 1002 = 1005. The empty row
        // counts as nothing.
        m.EstablecerCeldas("Spadmin", {{"1", "Peones", "3"}, {"2", "Oficiales", "1.002"}, {"", "", ""}});
        TotalesPersonal(m);
        QCOMPARE(m.Texto("totpersact"), QStringLiteral("1005"));
        // The totals add up columns 4 and 5 as given, here 21 and 8. They are not worked out from
        // the units or prices, and the empty cells of Pala add zero.
        m.EstablecerCeldas("Smaquinaria", {{"Grúa", "2", "10,5", "4", "21", "8"}, {"Pala", "1", "", "", "", ""}});
        TotalesMaquinaria(m);
        QCOMPARE(m.Texto("Etadquisicioneur"), QStringLiteral("21"));
        QCOMPARE(m.Texto("Etactualeur"), QStringLiteral("8"));
    }

    // An amount that cannot be read names its table and row; the totals stay as they were.
    void importeIlegible()
    {
        FormModel m;
        m.EstablecerCeldas("Smaquinaria", {{"Grúa", "1", "1", "1", "5", "5"}, {"Pala", "1", "1", "1", "abc", "2"}});
        m.EstablecerTexto("Etadquisicioneur", "7");
        try {
            TotalesMaquinaria(m);
            QFAIL("sin error");
        } catch (const ErrorVelmoran &e) {
            // Rows are numbered from 1, so the second row is reported as fila 2, together with the
            // table's title and the bad text.
            QVERIFY2(e.mensaje().contains("fila 2") && e.mensaje().contains("Maquinaria en propiedad")
                         && e.mensaje().contains("abc"),
                     qPrintable(e.mensaje()));
        }
        // The total is left at its old value because the failure comes before it is written.
        QCOMPARE(m.Texto("Etadquisicioneur"), QStringLiteral("7"));
    }

    void anchoLargas()
    {
        FormModel m;
        const QString t = QStringLiteral("Smaquinaria");
        m.EstablecerGeometria(t, QRect(30, 306, 721, 620));
        // With 36 rows the width stays 721.
        m.EstablecerFilas(t, 36);
        AjustarAnchoTabla(m, t);
        QCOMPARE(m.Geometria(t).width(), 721);
        m.EstablecerFilas(t, 37);
        AjustarAnchoTabla(m, t);
        AjustarAnchoTabla(m, t); // checked twice, widened once
        // From 37 rows the table is widened by 18 pixels. A second call does not add another 18.
        QCOMPARE(m.Geometria(t), QRect(30, 306, 739, 620));
        // Moved and narrowed by another layout while widened: its own width comes back.
        m.EstablecerGeometria(t, QRect(10, 306, 739 - 169, 620));
        m.EstablecerFilas(t, 2);
        AjustarAnchoTabla(m, t);
        // Once the rows drop, the 18 pixels are taken back from whatever width the other layout
        // set: 570 becomes 552.
        QCOMPARE(m.Geometria(t), QRect(10, 306, 721 - 169, 620));
        // Other tables keep their width.
        m.EstablecerGeometria("Scadmin", QRect(0, 0, 700, 100));
        m.EstablecerFilas("Scadmin", 40);
        AjustarAnchoTabla(m, "Scadmin");
        // Only this table is widened; Scadmin keeps 700 even with 40 rows.
        QCOMPARE(m.Geometria("Scadmin").width(), 700);
    }

    void alquilerOrden()
    {
        FormModel m;
        m.EstablecerTexto("Etiposol", "O");
        Ventana(m, "E5bano", 2010);
        // Only the E5bano years define the rental window, so this field must be ignored.
        m.EstablecerTexto("PBEdit1", "2030"); // another page's year: not the rental window
        MaterialesAlquiler alquiler(m);
        m.EstablecerCeldas("Smateriales",
                           {{"2013", "A", "100"},
                            {"2011", "B", "1.000,5"},
                            {"2013", "C", "50"},
                            {"2001", "D", "7"},
                            {"", "X", ""},
                            {"2011", "E", ""}});
        alquiler.CalcularTotalesMateriales(true);
        // Rows inside 2010 to 2014 are sorted by year, keeping their order within a year, and the
        // row with no year goes last. The 2001 row leaves the table.
        QCOMPARE(Primeras(m, "Smateriales", 1), QStringLiteral("B E A C X"));
        // The 2001 row waits in the store.
        QCOMPARE(alquiler.Almacen().size(), size_t(1));
        // The yearly totals are 2011 = 1000,5 (1.000,5 plus an empty amount) and 2013 = 100 + 50 =
        // 150. The years without rows are 0.
        const QStringList esperados{"0", "1000,5", "0", "150", "0"};
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(m.Texto(FormModel::Nombre("Ealquiler", k)), esperados[k - 1]);
    }

    // A row outside the window waits in the store and comes back when the window includes its
    // year: works show five years, services three.
    void alquilerVentana_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("vuelta"); // companies in the table when the window is back
        QTest::addColumn<int>("almacen");
        // A five-year window ending in 2014 includes both 2011 and 2014, so all three rows return,
        // sorted by year.
        QTest::newRow("obras") << "O"
                               << "B A C" << 0;
        // Services keep the 2011 row in the store, outside the window.
        QTest::newRow("servicios") << "S"
                                   << "A C" << 1;
    }
    void alquilerVentana()
    {
        QFETCH(QString, tipo);
        FormModel m;
        m.EstablecerTexto("Etiposol", tipo);
        Ventana(m, "E5bano", 2010);
        MaterialesAlquiler alquiler(m);
        m.EstablecerCeldas("Smateriales", {{"2014", "A", "1"}, {"2011", "B", "2"}, {"2014", "C", "3"}});
        Ventana(m, "E5bano", 2016);
        alquiler.ActualizarTablaMaterial(2020);
        // With the window moved to 2016 to 2020, every row goes to the store and the table is left
        // with one empty row.
        QCOMPARE(Primeras(m, "Smateriales", 1), QStringLiteral("-"));
        QCOMPARE(alquiler.Almacen().size(), size_t(3));
        QCOMPARE(m.Texto("Ealquiler5"), QStringLiteral("0"));
        Ventana(m, "E5bano", 2010);
        alquiler.ActualizarTablaMaterial(2014);
        QTEST(Primeras(m, "Smateriales", 1), "vuelta");
        QTEST(static_cast<int>(alquiler.Almacen().size()), "almacen");
        // In either kind, the fifth total is 1 + 3, from the two 2014 rows.
        QCOMPARE(m.Texto("Ealquiler5"), QStringLiteral("4"));
    }
};

QTEST_GUILESS_MAIN(PruebaComandosTablas)
#include "test_comandos_tablas.moc"
