// The activity row editors on an open editor, offscreen: the groups editor filling the six grids,
// the staff, machinery, rental and experience editors with their checks, computed columns and
// the editor's totals after each accept.
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "editor/ComandosTablas.h"
#include "editor/EditoresActividad.h"
#include "editor/ListaClaves.h"
#include "editor/RegistroEditoresFila.h"
#include "editor/TFgrupos.h"
#include "formulario/FormModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Sets the text and then calls SalidaCampo, as a user leaving the field would, so the editor's
// per-field check and reformatting run at once. Tests that only call setText (Etipo in maquinaria,
// Edur_trabajos, Eanyo3) leave that check for the accept button.
void Poner(EditorFila &ed, const char *campo, const QString &texto)
{
    ed.Edit(QString::fromLatin1(campo))->setText(texto);
    ed.SalidaCampo(QString::fromLatin1(campo));
}

// Joins a row's cells with '|', so empty cells show as adjacent separators. For example,
// "07|Peón|3|" is a row whose fourth cell is empty.
QString Fila(const FormModel &m, const QString &tabla, int fila) { return m.Fila(tabla, fila).join(QLatin1Char('|')); }

} // namespace

// Each test opens its own editor through EditorAbierto, passing m_usuario, and then drives one row
// editor on it. Messages go to m_usuario.mensajes, and tests check the FormModel cells with
// Celda(table, column, row).
class PruebaEditoresActividad : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    // Receives the messages the editors show. It is reset before every test, so the lists compared
    // below hold only that test's messages.
    UsuarioGuion m_usuario;

private slots:
    // Created once and kept for the whole run.
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }
    // Qt Test calls init before each test function, which is what clears the message list between
    // tests and between data rows.
    void init() { m_usuario = UsuarioGuion(); }

    // Every one of the five table names must give a non-null factory. QVERIFY2 prints the failing
    // name.
    void registrados()
    {
        for (const char *tabla : {"Sgrupos", "Spadmin", "Smaquinaria", "Smateriales", "Sexperiencia"})
            QVERIFY2(FabricaEditorDeTabla(QString::fromLatin1(tabla)), tabla);
    }

    // The editor's insert buttons open these windows, and the groups window then fills the grids.
    void botonesDelEditor_data()
    {
        // Each row pairs the editor button to press with the object name of the child window it
        // must open; findChild looks the window up by that name.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("clase");
        QTest::newRow("grupos") << "SpeedButton9"
                                << "TFgrupos";
        QTest::newRow("efectivos") << "SpeedButton6"
                                   << "TFefectivos";
        QTest::newRow("maquinaria") << "SpeedButton7"
                                    << "TFmaquinaria";
        QTest::newRow("materiales") << "afegir_maquina"
                                    << "TFmateriales";
        QTest::newRow("experiencia") << "SpeedButton8"
                                     << "TFexperiencia";
    }
    // Every window must open visible and in insert mode, which is why the button must read
    // "Insertar". Only the groups window is then clicked, to see a first insert land and a repeat
    // be refused.
    void botonesDelEditor()
    {
        QFETCH(QString, boton);
        QFETCH(QString, clase);
        auto e = EditorAbierto("O", &m_usuario);
        QVERIFY(e->Tablas().Pulsar(boton));
        auto *ventana = e->findChild<EditorFila *>(clase);
        QVERIFY(ventana);
        QVERIFY(ventana->isVisible());
        QCOMPARE(ventana->Baceptar()->text(), QStringLiteral("Insertar"));
        if (auto *g = qobject_cast<TFgrupos *>(ventana)) {
            g->Baceptar()->click();
            g->Baceptar()->click();
            // With nothing chosen, the first accept writes group A into Sgrupos1. The second
            // accept offers the same pair.
            QCOMPARE(e->Modelo().Celda(QStringLiteral("Sgrupos1"), 0, 0), QStringLiteral("A"));
            QCOMPARE(e->Modelo().Celda(QStringLiteral("Sgrupos2"), 0, 0), QString()); // A-1 twice: refused
            QCOMPARE(m_usuario.mensajes, QStringList{"Ya existe el grupo - subgrupo elegido. Revise los datos."});
        }
    }

    // Seven pairs C-1 to C-7 are inserted into a new row. Pairs 1 to 6 go to row 0 of Sgrupos1 to
    // Sgrupos6 in turn, and the seventh wraps to row 1 of Sgrupos1. So Sgrupos2 ends with one row.
    void gruposSietePares()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        TFgrupos g(*e);
        // Eleven entries is the size of the works group list in the test installation.
        QCOMPARE(g.Grupos()->rowCount(), 11); // the works list
        // The target grid must be chosen before Abrir. Abrir(-1) means a new row, shown by the
        // "Insertar" caption.
        g.EstablecerTabla(g.ElegirTablaGrupos());
        g.Abrir(-1);
        QCOMPARE(g.Baceptar()->text(), QStringLiteral("Insertar"));
        for (int n = 1; n <= 7; ++n) {
            QVERIFY(g.Grupos()->SeleccionarClave(QStringLiteral("C")));
            QVERIFY(g.Subgrupos()->SeleccionarClave(QString::number(n)));
            g.Baceptar()->click();
        }
        QCOMPARE(m.Celda(QStringLiteral("Sgrupos1"), 0, 0), QStringLiteral("C"));
        // Column 1, row 0 of the sixth grid holds the subgroup of the sixth pair.
        QCOMPARE(m.Celda(QStringLiteral("Sgrupos6"), 1, 0), QStringLiteral("6"));
        QCOMPARE(Fila(m, QStringLiteral("Sgrupos1"), 1), QStringLiteral("C|7"));
        QCOMPARE(m.Filas(QStringLiteral("Sgrupos2")), 1);
        QVERIFY(m_usuario.mensajes.isEmpty());

        // The same pair again is refused and nothing changes.
        g.Subgrupos()->SeleccionarClave(QStringLiteral("3"));
        // The group is still C and subgroup 3 is chosen, so C-3, already in Sgrupos3, is offered
        // again.
        g.Baceptar()->click();
        QCOMPARE(m_usuario.mensajes, QStringList{"Ya existe el grupo - subgrupo elegido. Revise los datos."});
        QCOMPARE(m.Filas(QStringLiteral("Sgrupos2")), 1);
    }

    // Without the installation's list nothing can be chosen: the accept says why, writes nothing.
    void gruposSinLista()
    {
        // The groups list file is deleted before the editor opens. The groups window then has no
        // list to choose from.
        InstalacionPrueba instalacion;
        QVERIFY(QFile::remove(instalacion.Ruta(QStringLiteral("grupos_O.bd"))));
        auto e = EditorAbierto("O", &m_usuario);
        QStringList errores;
        // Answers Aceptar to any message box so none waits for a user during the test.
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            errores << t;
            return kRespuestaAceptar;
        });
        TFgrupos g(*e);
        g.EstablecerTabla(g.ElegirTablaGrupos());
        g.Abrir(-1);
        g.Baceptar()->click();
        QCOMPARE(m_usuario.mensajes.size(), 1);
        // The single message must name the missing file.
        QVERIFY2(m_usuario.mensajes[0].contains(QLatin1String("grupos_O.bd")), qPrintable(m_usuario.mensajes[0]));
        QVERIFY(e->Modelo().Celda(QStringLiteral("Sgrupos1"), 0, 0).isEmpty());
    }

    // A row holding a pair no longer admitted for services opens on the first group.
    void gruposParNoAdmitido()
    {
        // On services, Sgrupos1 holds N-1, which the services list refuses, and Sgrupos2 holds
        // M-2, which it accepts.
        auto e = EditorAbierto("S", &m_usuario);
        FormModel &m = e->Modelo();
        m.EstablecerCeldas(QStringLiteral("Sgrupos1"), {{"N", "1"}});
        m.EstablecerCeldas(QStringLiteral("Sgrupos2"), {{"M", "2"}});
        TFgrupos g(*e);
        g.EstablecerTabla(QStringLiteral("Sgrupos1"));
        // Opening row 0 gives modify mode. Because N-1 is not admitted, the group list falls back
        // to L.
        g.Abrir(0);
        QCOMPARE(g.Baceptar()->text(), QStringLiteral("Modificar"));
        QCOMPARE(g.Grupos()->Clave(), QStringLiteral("L"));
        g.EstablecerTabla(QStringLiteral("Sgrupos2"));
        // After switching the grid, Refrescar reloads the window from the current row, and the
        // admitted pair M-2 is selected.
        g.Refrescar();
        QCOMPARE(g.Grupos()->Clave(), QStringLiteral("M"));
        QCOMPARE(g.Subgrupos()->Clave(), QStringLiteral("2"));
    }

    // The data show "1" refused like "12", while "07" is accepted. So the check goes by the
    // two-digit text as well as the range 01 to 11.
    void efectivos_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("mensaje"); // empty: accepted
        QTest::newRow("1") << "1"
                           << "El campo Grupo de Cotización debe tener un valor entre 01 y 11.";
        QTest::newRow("12") << "12"
                            << "El campo Grupo de Cotización debe tener un valor entre 01 y 11.";
        QTest::newRow("07") << "07"
                            << "";
    }
    void efectivos()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, mensaje);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        // Starts from one stored row with five workers.
        m.EstablecerCeldas(QStringLiteral("Spadmin"), {{"02", "Oficial", "5", "Temporal"}});
        TFefectivos ed(*e);
        ed.Abrir(-1);
        Poner(ed, "Egrupo", grupo);
        Poner(ed, "Ecategoria", QStringLiteral("Peón"));
        Poner(ed, "Enum", QStringLiteral("3"));
        ed.Baceptar()->click();
        if (mensaje.isEmpty()) {
            QVERIFY(m_usuario.mensajes.isEmpty());
            // The accepted row is appended after the stored one. totpersact becomes 5 + 3 = 8, and
            // the group field is emptied for the next entry.
            QCOMPARE(Fila(m, QStringLiteral("Spadmin"), 1), QStringLiteral("07|Peón|3|"));
            QCOMPARE(m.Texto(QStringLiteral("totpersact")), QStringLiteral("8"));
            QVERIFY(ed.Edit(QStringLiteral("Egrupo"))->text().isEmpty());
        } else {
            QCOMPARE(m_usuario.mensajes, QStringList{mensaje});
            // A refused accept adds no row, so the table keeps its single stored row.
            QCOMPARE(m.Filas(QStringLiteral("Spadmin")), 1);
        }
    }

    // Two identical inserts of 03 Peón 2 are made after a stored row whose first cell is empty.
    // The first lands in row 1, and the second is refused by its category.
    void efectivosRepetidoYFilaSinPrimeraCelda()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        // A stored row whose first cell is empty is kept: the insert goes after it.
        m.EstablecerCeldas(QStringLiteral("Spadmin"), {{"", "Oficial", "5", ""}});
        TFefectivos ed(*e);
        ed.Abrir(-1);
        for (int vez = 0; vez < 2; ++vez) {
            Poner(ed, "Egrupo", QStringLiteral("03"));
            Poner(ed, "Ecategoria", QStringLiteral("Peón"));
            Poner(ed, "Enum", QStringLiteral("2"));
            ed.Baceptar()->click();
        }
        QCOMPARE(Fila(m, QStringLiteral("Spadmin"), 0), QStringLiteral("|Oficial|5|"));
        QCOMPARE(Fila(m, QStringLiteral("Spadmin"), 1), QStringLiteral("03|Peón|2|"));
        QCOMPARE(m.Filas(QStringLiteral("Spadmin")), 2);
        QCOMPARE(m_usuario.mensajes, QStringList{"Ya existe la categoría introducida. Revise los datos."});
    }

    // The last two row columns are units times cost and units times value. For example, 3 × 100 =
    // 300 and 3 × 80 = 240. In the ten-digit row, 999 × 9999999999 = 9989999999001, which needs
    // more than 32 bits.
    void maquinaria_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("unidades");
        QTest::addColumn<QString>("coste");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("fila"); // empty: refused with `mensaje`
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("valor mayor que el coste") << "Grúa"
                                                  << "1"
                                                  << "100"
                                                  << "150"
                                                  << ""
                                                  << "El valor actual debe ser menor o igual al coste de adquisición.";
        QTest::newRow("productos") << "Grúa"
                                   << "3"
                                   << "100"
                                   << "80"
                                   << "Grúa|3|100|80|300|240"
                                   << "";
        // A two-digit type-subtype pair is looked up in the catalogue, and the typed description
        // is replaced by the catalogue's.
        QTest::newRow("par del catálogo") << "01.02.xyz"
                                          << "1"
                                          << "10"
                                          << "10"
                                          << "01.02.Excavadora hidráulica de ruedas|1|10|10|10|10"
                                          << "";
        // With one-digit keys the text is kept exactly as typed.
        QTest::newRow("claves de una cifra") << "1.2.xyz"
                                             << "1"
                                             << "10"
                                             << "10"
                                             << "1.2.xyz|1|10|10|10|10"
                                             << "";
        QTest::newRow("diez cifras por 999") << "Grúa"
                                             << "999"
                                             << "9999999999"
                                             << "9999999999"
                                             << "Grúa|999|9999999999|9999999999|9989999999001|9989999999001"
                                             << "";
        QTest::newRow("par que no existe")
            << "01.99.xyz"
            << "1"
            << "10"
            << "10"
            << ""
            << "Ha introducido un tipo-subtipo que no existe. Modifíquelo para continuar.";
    }
    // An empty `fila` means the accept must be refused with `mensaje` and nothing written to row
    // 0.
    void maquinaria()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, unidades);
        QFETCH(QString, coste);
        QFETCH(QString, valor);
        QFETCH(QString, fila);
        QFETCH(QString, mensaje);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        TFmaquinaria ed(*e);
        ed.Abrir(-1);
        // Etipo is set without leaving the field, so its lookup happens on accept.
        ed.Edit(QStringLiteral("Etipo"))->setText(tipo);
        Poner(ed, "Eunidades", unidades);
        Poner(ed, "Ecoste", coste);
        Poner(ed, "Evalor", valor);
        ed.Baceptar()->click();
        if (fila.isEmpty()) {
            QCOMPARE(m_usuario.mensajes.value(0), mensaje);
            QVERIFY(m.Celda(QStringLiteral("Smaquinaria"), 0, 0).isEmpty());
            return;
        }
        QVERIFY2(m_usuario.mensajes.isEmpty(), qPrintable(m_usuario.mensajes.join(QLatin1Char('\n'))));
        QCOMPARE(Fila(m, QStringLiteral("Smaquinaria"), 0), fila);
        // With a single row, the editor's acquisition and current totals equal that row's fifth
        // and sixth fields.
        QCOMPARE(m.Texto(QStringLiteral("Etadquisicioneur")), fila.section(QLatin1Char('|'), 4, 4));
        QCOMPARE(m.Texto(QStringLiteral("Etactualeur")), fila.section(QLatin1Char('|'), 5, 5));
    }

    // Changing a row: a free description is edited in Etipo, which takes the focus; a row from
    // the lists starts at the units.
    void maquinariaFocoAlModificar_data()
    {
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("texto libre") << "Grúa torre"
                                     << "Etipo"
                                     << "Grúa torre";
        QTest::newRow("de las listas") << "01.02.Excavadora hidráulica de ruedas"
                                       << "Eunidades"
                                       << "";
    }
    // A row is stored, made current, and opened for modifying. The test checks both what Etipo
    // shows and which widget holds the focus.
    void maquinariaFocoAlModificar()
    {
        QFETCH(QString, descripcion);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        m.EstablecerCeldas(QStringLiteral("Smaquinaria"), {{descripcion, "1", "10", "10", "10", "10"}});
        m.EstablecerFilaActual(QStringLiteral("Smaquinaria"), 0);
        TFmaquinaria ed(*e);
        ed.Abrir(0);
        QCOMPARE(ed.Baceptar()->text(), QStringLiteral("Modificar"));
        QTEST(ed.Edit(QStringLiteral("Etipo"))->text(), "tipo");
        QVERIFY(ed.focusWidget());
        QTEST(ed.focusWidget()->objectName(), "foco");
    }

    // A change accepted while the table is full: no message; the last row becomes current and
    // the window shows it to be changed.
    void efectivosModificarConLaTablaLlena()
    {
        // Fourteen rows are stored, with groups from i % 11 + 1 padded to two digits, so rows 11
        // to 13 reuse 01 to 03. Row 2 is then changed.
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        QList<QStringList> filas;
        for (int i = 0; i < 14; ++i)
            filas << QStringList{QStringLiteral("%1").arg(i % 11 + 1, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Categoría %1").arg(i), QStringLiteral("1"), QString()};
        m.EstablecerCeldas(QStringLiteral("Spadmin"), filas);
        m.EstablecerFilaActual(QStringLiteral("Spadmin"), 2);
        e->show();
        TFefectivos ed(*e);
        ed.Abrir(2);
        QCOMPARE(ed.Baceptar()->text(), QStringLiteral("Modificar"));
        Poner(ed, "Enum", QStringLiteral("7"));
        ed.Baceptar()->click();
        QVERIFY2(m_usuario.mensajes.isEmpty(), qPrintable(m_usuario.mensajes.join('|')));
        // Column 2 (the count) of row 2 now holds 7.
        QCOMPARE(m.Celda(QStringLiteral("Spadmin"), 2, 2), QStringLiteral("7"));
        // After the change, the table's current row and the window's edit row both move to the
        // last row, 13. The window then shows that row's category.
        QCOMPARE(m.FilaActual(QStringLiteral("Spadmin")), 13);
        QCOMPARE(ed.FilaEdicion(), 13);
        QCOMPARE(ed.Baceptar()->text(), QStringLiteral("Modificar"));
        QCOMPARE(ed.Edit(QStringLiteral("Ecategoria"))->text(), QStringLiteral("Categoría 13"));
    }

    // Without a free description the lists give it; modify mode selects them again.
    void maquinariaDesdeLasListas()
    {
        // Here no free description is typed. The type and subtype lists build the description as
        // "02." + subtype key + "." + subtype text.
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        TFmaquinaria ed(*e);
        ed.Abrir(-1);
        auto *tipos = ed.findChild<ListaClavesWidget *>(QStringLiteral("VLtipos"));
        auto *subtipos = ed.findChild<ListaClavesWidget *>(QStringLiteral("VLsubtipos"));
        QVERIFY(tipos->SeleccionarClave(QStringLiteral("02")));
        QVERIFY(subtipos->rowCount() > 0);
        const QString esperado = QStringLiteral("02.") + subtipos->Clave() + QLatin1Char('.') + subtipos->Valor();
        Poner(ed, "Eunidades", QStringLiteral("2"));
        // "1.000" is read with a thousands dot, so column 4 becomes 2 × 1000 = 2000.
        Poner(ed, "Ecoste", QStringLiteral("1.000"));
        Poner(ed, "Evalor", QStringLiteral("500"));
        ed.Baceptar()->click();
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 0, 0), esperado);
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 4, 0), QStringLiteral("2000"));
        // Resetting the type list first proves that reopening row 0 selects 02 again from the
        // stored description, and leaves Etipo empty.
        tipos->SeleccionarPrimera();
        m.EstablecerFilaActual(QStringLiteral("Smaquinaria"), 0);
        ed.Abrir(0);
        QCOMPARE(ed.Baceptar()->text(), QStringLiteral("Modificar"));
        QCOMPARE(tipos->Clave(), QStringLiteral("02"));
        QVERIFY(ed.Edit(QStringLiteral("Etipo"))->text().isEmpty());
    }

    // With PBEdit1 at 2020, services accept years down to 2018 and refuse 2017, and works accept
    // down to 2016 and refuse 2015.
    void materialesAnyo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("anyo");
        QTest::addColumn<QString>("mensaje"); // empty: accepted
        QTest::newRow("servicios, dos antes") << "S"
                                              << "2018"
                                              << "";
        QTest::newRow("servicios, tres antes") << "S"
                                               << "2017"
                                               << "El año tiene que estar dentro del trienio especificado";
        QTest::newRow("obras, cuatro antes") << "O"
                                             << "2016"
                                             << "";
        QTest::newRow("obras, cinco antes") << "O"
                                            << "2015"
                                            << "El año tiene que estar dentro del quinquenio especificado";
    }
    void materialesAnyo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, anyo);
        QFETCH(QString, mensaje);
        auto e = EditorAbierto(tipo, &m_usuario);
        FormModel &m = e->Modelo();
        m.EstablecerTexto(QStringLiteral("PBEdit1"), QStringLiteral("2020"));
        TFmateriales ed(*e);
        ed.Abrir(-1);
        // A valid year is entered first so that a refused year has a previous value to fall back
        // to.
        Poner(ed, "Eanyo", QStringLiteral("2019"));
        QVERIFY(m_usuario.mensajes.isEmpty());
        Poner(ed, "Eanyo", anyo);
        if (!mensaje.isEmpty()) {
            QCOMPARE(m_usuario.mensajes, QStringList{mensaje});
            QCOMPARE(ed.Edit(QStringLiteral("Eanyo"))->text(), QStringLiteral("2019")); // the previous year
            return;
        }
        Poner(ed, "Eempresas", QStringLiteral("Alquileres SA"));
        Poner(ed, "Eimportes", QStringLiteral("1.500"));
        Poner(ed, "Emaquinas", QStringLiteral("Grúas"));
        Poner(ed, "Enummaq", QStringLiteral("2"));
        ed.Baceptar()->click();
        QVERIFY(m_usuario.mensajes.isEmpty());
        // Amounts lose the thousands dot, so "1.500" is stored as 1500.
        const QString fila = anyo + QStringLiteral("|Alquileres SA|1500|Grúas|2");
        QCOMPARE(Fila(m, QStringLiteral("Smateriales"), 0), fila);
        // The accepted row is also written to Smateriales_aux.
        QCOMPARE(Fila(m, QStringLiteral("Smateriales_aux"), 0), fila);
    }

    // Closing the rental editor sorts the table by year and sums the years.
    void materialesSalirOrdenaYSuma()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        m.EstablecerTexto(QStringLiteral("PBEdit1"), QStringLiteral("2020"));
        // E5bano1 to E5bano5 hold 2016 to 2020, which places 2017 under index 2 and 2019 under
        // index 4.
        for (int k = 1; k <= 5; ++k)
            m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E5bano"), k), QString::number(2015 + k));
        TFmateriales ed(*e);
        ed.Abrir(-1);
        for (const auto &[anyo, importe] :
             {std::pair{"2019", "1.500"}, std::pair{"2017", "500"}, std::pair{"2019", "25"}}) {
            Poner(ed, "Eanyo", QString::fromLatin1(anyo));
            Poner(ed, "Eempresas", QStringLiteral("Alquileres SA"));
            Poner(ed, "Eimportes", QString::fromLatin1(importe));
            Poner(ed, "Emaquinas", QStringLiteral("Grúas"));
            Poner(ed, "Enummaq", QStringLiteral("1"));
            ed.Baceptar()->click();
        }
        QVERIFY2(m_usuario.mensajes.isEmpty(), qPrintable(m_usuario.mensajes.join(QLatin1Char('\n'))));
        // Leaving sorts the rows by year, giving 2017 (500), 2019 (1500) and 2019 (25). It also
        // sums per year: Ealquiler2 = 500 and Ealquiler4 = 1500 + 25 = 1525.
        ed.Bsalir()->click();
        QCOMPARE(m.Celda(QStringLiteral("Smateriales"), 0, 0), QStringLiteral("2017"));
        QCOMPARE(m.Celda(QStringLiteral("Smateriales"), 2, 1), QStringLiteral("1500"));
        QCOMPARE(m.Celda(QStringLiteral("Smateriales"), 2, 2), QStringLiteral("25"));
        QCOMPARE(m.Texto(QStringLiteral("Ealquiler2")), QStringLiteral("500"));
        QCOMPARE(m.Texto(QStringLiteral("Ealquiler4")), QStringLiteral("1525"));
    }

    // With 1000 worked in the year amounts, 24 months gives 500 per year. Six months leaves the
    // annual figure at 1000.
    void experienciaImporteAnual_data()
    {
        QTest::addColumn<QString>("meses");
        QTest::addColumn<QString>("anual");
        QTest::newRow("24 meses") << "24"
                                  << "500";
        QTest::newRow("6 meses") << "6"
                                 << "1000";
    }
    void experienciaImporteAnual()
    {
        QFETCH(QString, meses);
        QFETCH(QString, anual);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        for (int k = 1; k <= 5; ++k)
            m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E6aano"), k), QString::number(2015 + k));
        TFexperiencia ed(*e);
        ed.Abrir(-1);
        QCOMPARE(ed.RotuloAnyo(4)->text(), QStringLiteral("Año 2019:"));
        QVERIFY(ed.Grupos()->SeleccionarClave(QStringLiteral("C")));
        QVERIFY(ed.Subgrupos()->SeleccionarClave(QStringLiteral("2")));
        Poner(ed, "Edenominacion", QStringLiteral("Colegio"));
        Poner(ed, "Eentidad", QStringLiteral("Ayuntamiento"));
        Poner(ed, "Ecertif", QStringLiteral("C-1"));
        Poner(ed, "Etotal", QStringLiteral("2.000"));
        for (const char *campo : {"Eanyo1", "Eanyo2", "Eanyo3", "Eanyo5"})
            Poner(ed, campo, QStringLiteral("0"));
        Poner(ed, "Eanyo4", QStringLiteral("1.000"));
        Poner(ed, "Edur_trabajos", meses);
        // Eimp_trabajos is the sum of the five year amounts: 0 + 0 + 0 + 1000 + 0 = 1000.
        QCOMPARE(ed.Edit(QStringLiteral("Eimp_trabajos"))->text(), QStringLiteral("1000"));
        QCOMPARE(ed.Edit(QStringLiteral("Eimp_ejecutado"))->text(), anual);
        ed.Baceptar()->click();
        QVERIFY2(m_usuario.mensajes.isEmpty(), qPrintable(m_usuario.mensajes.join(QLatin1Char('\n'))));
        // The row order is certificate, group, subgroup, name, entity, total, work amount, months,
        // annual amount, then the five year amounts.
        QCOMPARE(Fila(m, QStringLiteral("Sexperiencia"), 0),
                 QStringLiteral("C-1|C|2|Colegio|Ayuntamiento|2000|1000|%1|%2|0|0|0|1000|0").arg(meses, anual));
        // The experience check ran on the accept.
        QCOMPARE(m.Celda(QStringLiteral("Stexperiencia"), 0, 0), QStringLiteral("C"));
        QCOMPARE(m.Celda(QStringLiteral("Stexperiencia"), 5, 0), QStringLiteral("1000"));
        QVERIFY(ed.Edit(QStringLiteral("Edenominacion"))->text().isEmpty()); // cleared for the next row
        // The year columns are kept under their years.
        QStringList columna;
        // The 2019 amount is kept under the key "2019", so it can be found by year rather than by
        // position.
        QVERIFY(e->Reglas().Anyos().experiencia.Recuperar(QStringLiteral("2019"), columna));
        QCOMPARE(columna, QStringList{"1000"});
    }

    // A duration with a comma or a pasted text gives a Spanish message, never a conversion error.
    void experienciaDuracionNoEntera_data()
    {
        QTest::addColumn<QString>("meses");
        QTest::newRow("coma") << "12,5";
        QTest::newRow("texto") << "doce";
    }
    // On services, Eanyo1 is hidden and Eanyo3 shown. The duration is set without leaving the
    // field, so only the accept checks it.
    void experienciaDuracionNoEntera()
    {
        QFETCH(QString, meses);
        auto e = EditorAbierto("S", &m_usuario);
        FormModel &m = e->Modelo();
        for (int k = 1; k <= 5; ++k)
            m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E6aano"), k), QString::number(2015 + k));
        TFexperiencia ed(*e);
        ed.Abrir(-1);
        // Services show the last three years only.
        QVERIFY(!ed.Edit(QStringLiteral("Eanyo1"))->isVisibleTo(&ed));
        QVERIFY(ed.Edit(QStringLiteral("Eanyo3"))->isVisibleTo(&ed));
        Poner(ed, "Eanyo3", QStringLiteral("100"));
        ed.Edit(QStringLiteral("Edur_trabajos"))->setText(meses);
        ed.Baceptar()->click();
        // Both "12,5" and "doce" give the same single message, and no row is written.
        QCOMPARE(m_usuario.mensajes,
                 QStringList{"La duración de los trabajos debe ser un número entero de meses, sin decimales."});
        QVERIFY(m.Celda(QStringLiteral("Sexperiencia"), 0, 0).isEmpty());
    }

    // Enter accepts without leaving the last field: a year amount not yet checked is checked then.
    void experienciaAnyoSinComprobar()
    {
        // Boxes shown through the message responder are collected separately from
        // m_usuario.mensajes.
        QStringList avisos;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            avisos << texto;
            return int(kRespuestaAceptar);
        });
        auto e = EditorAbierto("S", &m_usuario);
        FormModel &m = e->Modelo();
        for (int k = 1; k <= 5; ++k)
            m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E6aano"), k), QString::number(2015 + k));
        TFexperiencia ed(*e);
        ed.Abrir(-1);
        Poner(ed, "Edenominacion", QStringLiteral("Limpieza"));
        Poner(ed, "Eentidad", QStringLiteral("Ayuntamiento"));
        Poner(ed, "Ecertif", QStringLiteral("7"));
        Poner(ed, "Etotal", QStringLiteral("100"));
        Poner(ed, "Edur_trabajos", QStringLiteral("12"));
        // The year amount is typed without leaving the field. The accept must then run that
        // field's check first: one box appears, the field goes back to 0, and no row is written.
        ed.Edit(QStringLiteral("Eanyo3"))->setText(QStringLiteral("120000.50"));
        ed.Baceptar()->click();
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(ed.Edit(QStringLiteral("Eanyo3"))->text(), QStringLiteral("0"));
        QVERIFY(m.Celda(QStringLiteral("Sexperiencia"), 0, 0).isEmpty());
    }
};

// QTEST_MAIN supplies main and runs the slots in order. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PruebaEditoresActividad)
#include "test_editores_actividad.moc"
