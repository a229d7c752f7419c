// The table commands in the editor window: buttons, keys, double click, mouse press and the
// pop-up menus reach the table rules; totals, widths and the rental window follow.
#include "EditorPrueba.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "formulario/GruposFormulario.h"
#include "formulario/TablasFormulario.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Null when the named control is missing or is not a table.
QTableWidget *Tabla(TFPrincipal &e, const QString &nombre) { return qobject_cast<QTableWidget *>(e.Control(nombre)); }

// The name must belong to a QPushButton; otherwise the cast gives null and click() is called on
// it.
void Pulsar(TFPrincipal &e, const QString &boton) { qobject_cast<QPushButton *>(e.Control(boton))->click(); }

// Builds n rows of the given width, with only the first cell filled. For example, Filas(2, 3)
// gives {"f0", "", ""} and {"f1", "", ""}, and deleting row 0 leaves "f1" first.
QList<QStringList> Filas(int n, int columnas, const QString &prefijo = QStringLiteral("f"))
{
    QList<QStringList> filas;
    for (int i = 0; i < n; ++i) {
        // Creates a list of columnas empty strings.
        QStringList fila(columnas);
        fila[0] = prefijo + QString::number(i);
        filas << fila;
    }
    return filas;
}

// The editor showing the page of a table, active, with the table focused.
void Mostrar(TFPrincipal &e, const QString &tabla)
{
    e.show();
    // Switches to the table's page, taken from its catalogue definition, so the table can be shown
    // and take focus.
    e.PageControl1()->setCurrentIndex(e.Modelo().Campo(tabla).definicion->pagina);
    // Key events in the tests need an active window; the wait ensures activation finished before
    // any key is sent.
    QApplication::setActiveWindow(&e);
    QVERIFY(QTest::qWaitForWindowActive(&e));
    QTableWidget *t = Tabla(e, tabla);
    t->setFocus();
    // Focus may arrive after an event round trip, so QTRY polls until it does.
    QTRY_VERIFY(t->hasFocus());
}

} // namespace

// Each slot opens its own editor, so data set in one row cannot reach another. UsuarioGuion
// collects the messages shown and the questions asked.
class PruebaComandosTablasEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }
    // Resets the recorded messages and questions before every row.
    void init() { m_usuario = UsuarioGuion(); }

    // The delete of each table, from its button, its key or its menu.
    void borrar_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("via"); // button name, "tecla" or "menu"
        // filas is the row count before the delete; quedan is the row count expected after it.
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("quedan");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("administradores, botón") << "Scadmin"
                                                << "Button6" << 3 << 2 << "";
        // Deleting the only row leaves one empty row, so the count stays at 1.
        QTest::newRow("administradores, la única") << "Scadmin"
                                                   << "Button6" << 1 << 1 << "";
        // With no data, the grid still has its one empty row. The delete shows the message and
        // asks nothing.
        QTest::newRow("titulares vacía") << "Scapital"
                                         << "SpeedButton10" << 0 << 1 << "No hay datos que borrar";
        QTest::newRow("escrituras, tecla") << "Sescrituras"
                                           << "tecla" << 2 << 1 << "";
        QTest::newRow("experiencia, tecla") << "Sexperiencia"
                                            << "tecla" << 3 << 2 << "";
        QTest::newRow("alquiler, menú") << "Smateriales"
                                        << "menu" << 2 << 1 << "";
        QTest::newRow("maquinaria vacía, menú") << "Smaquinaria"
                                                << "menu" << 0 << 1 << "No hay datos que borrar";
    }
    void borrar()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, via);
        QFETCH(int, filas);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        QList<QStringList> celdas = Filas(filas, m.Columnas(tabla));
        // In this grid the first column holds a year. Setting it to E5bano5, the last year of the
        // rental window, keeps the rows in the grid, and the row names move to column 1.
        if (tabla == QLatin1String("Smateriales"))
            for (QStringList &f : celdas) {
                f[1] = f[0];
                f[0] = m.Texto("E5bano5");
            }
        m.EstablecerCeldas(tabla, celdas);
        Mostrar(*e, tabla);
        if (via == QLatin1String("tecla")) {
            // The tables act on the release of Delete, so sending the release alone is enough.
            QTest::keyRelease(Tabla(*e, tabla), Qt::Key_Delete);
        } else if (via == QLatin1String("menu")) {
            // The pop-up menu is shared among tables. EstablecerTablaMenu selects the table its
            // actions work on, and the action is then found by object name.
            e->Tablas().EstablecerTablaMenu(tabla);
            e->Tablas().PopupMenu1()->findChild<QAction *>("Borrar")->trigger();
        } else {
            Pulsar(*e, via);
        }
        // QTEST compares against the data column named here.
        QTEST(m.Filas(tabla), "quedan");
        QTEST(m_usuario.mensajes.join("|"), "mensaje");
        // Exactly one confirmation is asked when there was data to delete, and none when the table
        // was empty.
        QCOMPARE(m_usuario.preguntas.size(), filas > 0 ? 1 : 0);
        // The current row starts at 0, so row 0 is deleted. Celda takes the column before the row,
        // which is why Smateriales reads column 1. With two or more rows, "f1" is now first; with
        // one, the cell is empty.
        if (filas > 0)
            QCOMPARE(m.Celda(tabla, tabla == QLatin1String("Smateriales") ? 1 : 0, 0),
                     filas > 1 ? QStringLiteral("f1") : QString());
    }

    // Without a key of their own, the administrators' and holders' tables ignore Delete.
    void sinTeclas()
    {
        // Holders' table with two rows: releasing Delete must leave both rows in place and ask
        // nothing.
        auto e = EditorAbierto("O", &m_usuario);
        e->Modelo().EstablecerCeldas("Scapital", Filas(2, 3));
        Mostrar(*e, "Scapital");
        QTest::keyRelease(Tabla(*e, "Scapital"), Qt::Key_Delete);
        QCOMPARE(e->Modelo().Filas("Scapital"), 2);
        QVERIFY(m_usuario.preguntas.isEmpty());
    }

    // Deleting row 0 of each table recomputes the totals from what remains.
    void totalesTrasBorrar()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        m.EstablecerCeldas("Spadmin", {{"1", "Peón", "4"}, {"2", "Oficial", "6"}});
        m.EstablecerCeldas("Smaquinaria", {{"Grúa", "1", "", "", "100", "50"}, {"Pala", "2", "", "", "20", "10"}});
        Pulsar(*e, "Button14");
        // Only {"2", "Oficial", "6"} remains, so the staff total is its third cell: 6.
        QCOMPARE(m.Texto("totpersact"), QStringLiteral("6"));
        Pulsar(*e, "Button16");
        // Only the Pala row remains, so its last two cells, 20 and 10, become the purchase and
        // current totals.
        QCOMPARE(m.Texto("Etadquisicioneur"), QStringLiteral("20"));
        QCOMPARE(m.Texto("Etactualeur"), QStringLiteral("10"));
    }

    // Past 36 rows the long tables are 18 pixels wider than built, also after a delete.
    void anchoPasado36()
    {
        // For each table, 37 rows exceed 36, so the width grows by 18. Deleting row 0 leaves 36
        // rows and brings the width back to the built value.
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        // Each literal becomes a QString on its iteration.
        for (const QString tabla : {"Smaquinaria", "Sexperiencia"}) {
            const int construido = m.Geometria(tabla).width();
            m.EstablecerCeldas(tabla, Filas(37, m.Columnas(tabla)));
            // EstablecerCeldas alone does not resize; TrasCambio applies the width rule. Both the
            // model geometry and the widget width are checked.
            e->Tablas().TrasCambio(tabla);
            QCOMPARE(m.Geometria(tabla).width(), construido + 18);
            QCOMPARE(Tabla(*e, tabla)->width(), construido + 18);
            m.EstablecerFilaActual(tabla, 0);
            // BuscarTabla gives the table's delete button, so each table is emptied through its
            // own command.
            Pulsar(*e, BuscarTabla(tabla)->borrar);
            QCOMPARE(m.Geometria(tabla).width(), construido);
        }
    }

    // The hint of every table button is the documented text; the capital holders' name the
    // holders (their documented texts copied the administrators').
    void pistas_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("pista");
        // Hints are compared exactly, including the trailing spaces of two texts.
        const char *const kPistas[][2] = {
            {"SpeedButton9", "Insertar / Modificar grupos - subgrupo"},
            {"BGrupoAn", "Modificar grupos - subgrupo"},
            {"BgrupoEl", "Borrar grupo - subgrupo seleccionado"},
            {"SpeedButton2", "Insertar nueva escritura social"},
            {"Button3", "Modificar escritura social"},
            {"Button4", "Borrar escritura seleccionada"},
            {"SpeedButton1", "Insertar titular"},
            {"SpeedButton11", "Modificar titulares"},
            {"SpeedButton10", "Borrar titular seleccionado"},
            {"SpeedButton3", "Insertar Administrador"},
            {"Button5", "Modificar Administradores"},
            {"Button6", "Borrar Administrador seleccionado"},
            {"SpeedButton4", "Insertar Apoderados"},
            {"Button7", "Modificar Apoderados"},
            {"Button8", "Eliminar apoderado seleccionado"},
            {"SpeedButton5", "Insertar director "},
            {"Button9", "Modificar Directores"},
            {"Button10", "Borrar director seleccionado"},
            {"SpeedButton6", "Insertar efectivo personal"},
            {"Button13", "Modificar efectivos personales"},
            {"Button14", "Borrar efectivo personal seleccionado"},
            {"SpeedButton7", "Insertar maquinaria"},
            {"Button15", "Modificar maquinaria"},
            {"Button16", "Borrar maquinaria seleccionada"},
            {"afegir_maquina", "Insertar Máquina"},
            {"editar_maquina", "Modificar Máquina"},
            {"eliminar_maquina", "Borrar Máquina seleccionada"},
            {"SpeedButton8", "Insertar experiencia "},
            {"Button1", "Modificar experiencia"},
            {"Button2", "Borrar experiencia seleccionada"},
        };
        // fromUtf8 keeps the accented letters; the row is named after the button.
        for (const auto &[boton, pista] : kPistas)
            QTest::newRow(boton) << QString::fromLatin1(boton) << QString::fromUtf8(pista);
    }
    void pistas()
    {
        QFETCH(QString, boton);
        auto e = EditorAbierto("O", &m_usuario);
        QWidget *w = e->Control(boton);
        QVERIFY(w);
        QTEST(w->toolTip(), "pista");
    }

    // Each table is filled up to the given count before its insert or modify button is pressed.
    void rehusos_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("escrituras") << "Sescrituras"
                                    << "SpeedButton2" << 25 << "No se pueden introducir más escrituras sociales";
        QTest::newRow("directores") << "Sdireccion"
                                    << "SpeedButton5" << 10 << "No se pueden introducir más directores";
        QTest::newRow("administradores, modificar") << "Scadmin"
                                                    << "Button5" << 33 << "No se pueden introducir más Administradores";
        QTest::newRow("personal") << "Spadmin"
                                  << "SpeedButton6" << 14 << "No se pueden introducir más efectivos personales";
        QTest::newRow("grupos") << "Sgrupos1"
                                << "SpeedButton9" << 12 << "No se pueden introducir más grupos-subgrupos";
    }
    void rehusos()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, boton);
        QFETCH(int, filas);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        m.EstablecerCeldas(tabla, Filas(filas, m.Columnas(tabla)));
        // The last row is made current, so the modify button has a row to act on.
        m.EstablecerFilaActual(tabla, filas - 1);
        const QList<QStringList> antes = m.Celdas(tabla);
        Pulsar(*e, boton);
        QTEST(m_usuario.mensajes.join("|"), "mensaje");
        // A refused command must leave every cell as it was.
        QCOMPARE(m.Celdas(tabla), antes);
        // A null result counts as no row window having been shown.
        EditorFila *v = e->Tablas().EditorDe(tabla, false);
        QVERIFY(!v || !v->isVisible());
    }

    // Enter and double click change the selected row; "Modificar" of the menu too.
    void modificar_data()
    {
        QTest::addColumn<QString>("via");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("doble clic") << "doble";
        QTest::newRow("menú") << "menu";
    }
    // The director row window must open in modify mode on row 1, whichever way it is reached.
    void modificar()
    {
        QFETCH(QString, via);
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        // Row 1 has "B" in column 0, which is the text the window's Eapellidos field must show.
        m.EstablecerCeldas("Sdireccion", {{"A", "a", "Gerente", "1R"}, {"B", "b", "Director", "2W"}});
        Mostrar(*e, "Sdireccion");
        QTableWidget *t = Tabla(*e, "Sdireccion");
        m.EstablecerFilaActual("Sdireccion", 1);
        if (via == QLatin1String("enter")) {
            QTest::keyClick(t, Qt::Key_Return);
        } else if (via == QLatin1String("doble")) {
            // Center of the cell at row 1, column 0. Mouse events go to the viewport, so the point
            // is in viewport coordinates.
            const QPoint p = t->visualRect(t->model()->index(1, 0)).center();
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
        } else {
            e->Tablas().EstablecerTablaMenu("Sdireccion");
            e->Tablas().PopupMenu1()->findChild<QAction *>("Modificar")->trigger();
        }
        EditorFila *v = e->Tablas().EditorDe("Sdireccion", false);
        QVERIFY(v && v->isVisible());
        QVERIFY(v->ModoModificar());
        QCOMPARE(v->Edit("Eapellidos")->text(), QStringLiteral("B"));
        // Pressing on another row moves the window to it.
        const QPoint p = t->visualRect(t->model()->index(0, 0)).center();
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, p);
        // The window may update after the event is processed, so QTRY polls until it shows row 0's
        // "A".
        QTRY_COMPARE(v->Edit("Eapellidos")->text(), QStringLiteral("A"));
        QCOMPARE(v->FilaEdicion(), 0);
    }

    // The menu of the holders has no "Insertar".
    void menuTitulares()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Mostrar(*e, "Scapital");
        QTableWidget *t = Tabla(*e, "Scapital");
        // Emitting the signal opens the menu without a real right click. The popup appears
        // asynchronously, hence QTRY.
        emit t->customContextMenuRequested(QPoint(5, 5));
        QMenu *menu = e->Tablas().PopupMenu1();
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!menu->findChild<QAction *>("Insertar")->isVisible());
        menu->hide();
        emit Tabla(*e, "Scadmin")->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(menu->isVisible());
        // After the holders' menu has hidden Insertar, the administrators' menu shows it again, so
        // the actions are set for each table every time the menu opens.
        QVERIFY(menu->findChild<QAction *>("Insertar")->isVisible());
        menu->hide();
    }

    // Arrow keys walk the group grids in reading order.
    void flechasGrupos()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        // Reading order is Sgrupos1 through Sgrupos6 on row 0, then Sgrupos1 row 1. Filled with A,
        // B…F on row 0 and G on Sgrupos1 row 1, the letters read A to G.
        for (int n = 1; n <= 6; ++n)
            m.EstablecerCeldas(GridGrupos(n),
                               n == 1 ? QList<QStringList>{{"A", "1"}, {"G", "7"}}
                                      : QList<QStringList>{{QString(QChar('A' + n - 1)), "1"}});
        Mostrar(*e, "Sgrupos6");
        // Right from the last grid's row 0 goes to the next item in reading order: Sgrupos1 row 1
        // (G).
        QTest::keyClick(Tabla(*e, "Sgrupos6"), Qt::Key_Right);
        QTRY_VERIFY(Tabla(*e, "Sgrupos1")->hasFocus());
        QCOMPARE(m.FilaActual("Sgrupos1"), 1);
        QTest::keyClick(Tabla(*e, "Sgrupos1"), Qt::Key_Left);
        QTRY_VERIFY(Tabla(*e, "Sgrupos6")->hasFocus());
        QCOMPARE(m.FilaActual("Sgrupos6"), 0);
        // Nothing to the right of Sgrupos1 row 1: the key stays with the grid.
        Tabla(*e, "Sgrupos1")->setFocus();
        m.EstablecerFilaActual("Sgrupos1", 1);
        QTest::keyClick(Tabla(*e, "Sgrupos1"), Qt::Key_Right);
        QVERIFY(Tabla(*e, "Sgrupos1")->hasFocus());

        // Delete on Sgrupos2 row 0: the pairs move back, Sgrupos1 loses its second row.
        Tabla(*e, "Sgrupos2")->setFocus();
        QTRY_VERIFY(Tabla(*e, "Sgrupos2")->hasFocus());
        // Releasing Delete on B shifts each later pair back one grid: C to Sgrupos2 and so on,
        // with G ending in Sgrupos6.
        QTest::keyRelease(Tabla(*e, "Sgrupos2"), Qt::Key_Delete);
        QStringList lectura;
        for (int n = 1; n <= 6; ++n)
            lectura << m.Celda(GridGrupos(n), 0, 0);
        QCOMPARE(lectura.join(' '), QStringLiteral("A C D E F G"));
        QCOMPARE(m.Filas("Sgrupos1"), 1);
    }

    // The rental window follows the reference year and brings the rows of its years back.
    void ventanaAlquiler()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        // E5bano5 is the last year of the five-year rental window. Rows are set for that year (A,
        // 10) and for four years earlier (B, 5).
        const int ultimo = m.Texto("E5bano5").toInt();
        m.EstablecerCeldas("Smateriales",
                           {{QString::number(ultimo), "A", "10"}, {QString::number(ultimo - 4), "B", "5"}});
        // Moving the up-down one step raises every window year by one. The row four years back
        // falls outside and leaves the grid, and year ultimo moves to the fourth column, giving
        // Ealquiler4 = 10.
        QVERIFY(m.EstablecerPosicion("UpDown1", m.Posicion("UpDown1") + 1));
        QCOMPARE(m.Texto("E5bano5"), QString::number(ultimo + 1));
        QCOMPARE(m.Filas("Smateriales"), 1);
        QCOMPARE(m.Texto("Ealquiler4"), QStringLiteral("10"));
        // Stepping back brings B's row back. B now comes first (column 1, row 0) ahead of A, and
        // its year is first in the window, giving Ealquiler1 = 5.
        QVERIFY(m.EstablecerPosicion("UpDown1", m.Posicion("UpDown1") - 1));
        QCOMPARE(m.Celda("Smateriales", 1, 0), QStringLiteral("B"));
        QCOMPARE(m.Celda("Smateriales", 1, 1), QStringLiteral("A"));
        QCOMPARE(m.Texto("Ealquiler1"), QStringLiteral("5"));
    }
};

QTEST_MAIN(PruebaComandosTablasEditor)
#include "test_comandos_tablas.moc"
