// The people and company row editors through their widgets, opened by the editor's table
// commands: insert, change, duplicates refused, limits, the field checks (also on Enter), the
// date picker, and a row editor outliving nothing of its editor.
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "editor/TFcalendario.h"
#include "validadores/Validadores.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Nif indexes this string by a remainder mod 23; it has one letter for each remainder from 0 to
// 22.
const QString kLetras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
// Returns the decimal digits of n followed by the letter of kLetras at n % 23. For example,
// Nif(32) is "32" plus the letter at index 9. The limit tests insert such values without a
// refusal, and each n gives a different NIF.
QString Nif(int n) { return QString::number(n) + kLetras[n % 23]; }

// `n` rows of people (surnames P<i>, name, office, NIF of i) in a table of 4 or 6 columns.
void Personas(FormModel &m, const QString &tabla, int n)
{
    // Each row gets its own surname and NIF, so the rows never collide with one another or with
    // the NIF a test types later.
    QList<QStringList> filas;
    for (int i = 1; i <= n; ++i) {
        // Sapoderados rows have six cells: surname, name, empty, NIF, a date and empty. The other
        // tables get four cells, with "Vocal" as the third.
        if (tabla == QLatin1String("Sapoderados"))
            filas << QStringList{QStringLiteral("P%1").arg(i), "N", "", Nif(i), "01/01/2001", ""};
        else
            filas << QStringList{QStringLiteral("P%1").arg(i), "N", "Vocal", Nif(i)};
    }
    // The rows are put straight into the model without going through a row editor, so a limit test
    // can start just below its limit.
    m.EstablecerCeldas(tabla, filas);
}

} // namespace

// Types the text key by key (letters outside ASCII too).
static void Escribir(QWidget *w, const QString &texto)
{
    // ASCII characters go as ordinary key clicks. Any other character goes as a key event with
    // Key_unknown that carries the character as its text, so "García" or "Peón" reach the edit
    // with their accents.
    for (const QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// m_raiz is built once for the whole run. m_usuario is replaced before each test, so its mensajes
// list only holds what the current test caused.
class PruebaEditoresFila : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    // Collects the texts shown to the user in mensajes, which the tests compare word for word.
    UsuarioGuion m_usuario;

    // Looks the control up by name in the editor and requires it to be a QPushButton. On failure
    // the button's name is reported.
    static void Pulsar(TFPrincipal &e, const QString &boton)
    {
        auto *b = qobject_cast<QPushButton *>(e.Control(boton));
        QVERIFY2(b, qPrintable(boton));
        b->click();
    }
    // Gets the table's row editor from the editor's table commands. When it is visible, it is made
    // the active window and the helper waits for that. If it never becomes active, the helper
    // returns null so the caller's QVERIFY(v) fails instead of typing into an inactive window. An
    // editor that is hidden or null is returned as it is.
    static EditorFila *Ventana(TFPrincipal &e, const QString &tabla)
    {
        EditorFila *v = e.Tablas().EditorDe(tabla, false);
        if (v && v->isVisible()) {
            QApplication::setActiveWindow(v);
            if (!QTest::qWaitForWindowActive(v))
                return nullptr;
        }
        return v;
    }
    // Types into the edits (field name -> text), leaving each one for the next.
    static void Teclear(EditorFila &v, const QList<QPair<QString, QString>> &textos)
    {
        // Each edit is focused and the helper waits until focus has really arrived. Then all its
        // text is selected, so the typed text replaces what was there.
        for (const auto &[campo, texto] : textos) {
            QLineEdit *e = v.Edit(campo);
            QVERIFY2(e, qPrintable(campo));
            e->setFocus();
            QTRY_VERIFY(e->hasFocus());
            e->selectAll();
            Escribir(e, texto);
        }
        // Moving focus to the accept button makes the last edit lose focus. Its exit check then
        // runs, which is what the porcentaje and fechaDeManana tests observe.
        v.Baceptar()->setFocus(); // leaves the last edit
    }
    // Joins the row's cells with '|' so a whole row compares in one QCOMPARE, e.g.
    // "García|Ana|Presidenta|1R".
    static QString Celdas(const FormModel &m, const QString &tabla, int fila)
    {
        return m.Fila(tabla, fila).join(QLatin1Char('|'));
    }

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }
    void init() { m_usuario = UsuarioGuion(); }

    // SpeedButton3 opens the Scadmin editor. The test walks an insert, a refused duplicate NIF, a
    // second insert and then a change of row 0.
    void insertarYModificar()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton3");
        EditorFila *v = Ventana(*e, "Scadmin");
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->windowTitle(), QStringLiteral("Administradores"));
        QVERIFY(v->ModoInsertar());
        // A fresh insert reports -2 here, while a change reports the row index (0 further down).
        QCOMPARE(v->FilaEdicion(), -2);
        Teclear(*v, {{"Eapellidos", "García"}, {"Enombre", "Ana"}, {"Ecargo", "Presidenta"}, {"Enif", "1r"}});
        v->Baceptar()->click();
        FormModel &m = e->Modelo();
        QCOMPARE(m.Filas("Scadmin"), 1);
        // The "1r" that was typed is stored as "1R": the NIF is upper-cased before it reaches the
        // cell.
        QCOMPARE(Celdas(m, "Scadmin", 0), QStringLiteral("García|Ana|Presidenta|1R"));
        // Still open for the next one, cleared.
        QVERIFY(v->isVisible() && v->ModoInsertar());
        QVERIFY(v->Edit("Eapellidos")->text().isEmpty());

        // The same NIF again is refused, with the focus on the NIF.
        Teclear(*v, {{"Eapellidos", "Pérez"}, {"Enombre", "Luis"}, {"Ecargo", "Vocal"}, {"Enif", "1R"}});
        v->Baceptar()->click();
        // QList::value(0) gives an empty string when there is no message, so a missing message
        // fails the comparison instead of reading out of range.
        QCOMPARE(m_usuario.mensajes.value(0),
                 QStringLiteral("Ya existe un Adminisrador con ese NIF. Revise los datos."));
        QTRY_VERIFY(v->Edit("Enif")->hasFocus());
        QCOMPARE(m.Filas("Scadmin"), 1);
        // Only the NIF is retyped. The surname, name and post of the refused attempt are still in
        // their edits and go in with the new NIF.
        Teclear(*v, {{"Enif", "2w"}});
        v->Baceptar()->click();
        QCOMPARE(m.Filas("Scadmin"), 2);

        // A change keeps its own NIF.
        m.EstablecerFilaActual("Scadmin", 0);
        Pulsar(*e, "Button5");
        QVERIFY(v->ModoModificar());
        QCOMPARE(v->FilaEdicion(), 0);
        QCOMPARE(v->Edit("Enombre")->text(), QStringLiteral("Ana"));
        Teclear(*v, {{"Ecargo", "Consejera"}});
        v->Baceptar()->click();
        QCOMPARE(Celdas(m, "Scadmin", 0), QStringLiteral("García|Ana|Consejera|1R"));
        QCOMPARE(m.Filas("Scadmin"), 2);
        // There is still only the one duplicate message: a row that keeps its own NIF is not
        // counted as a duplicate of itself.
        QCOMPARE(m_usuario.mensajes.size(), 1);
    }

    // Enter accepts without leaving the NIF: its check runs anyway.
    void enterComprueba_data()
    {
        // nif is what is typed, celda is the NIF cell afterwards, and mensaje is every message
        // joined with '|'.
        QTest::addColumn<QString>("nif");
        QTest::addColumn<QString>("celda");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("se normaliza") << "12345678z"
                                      << "12345678Z"
                                      << "";
        // A wrong letter is refused: no row is written, so the cell reads empty, and the NIF
        // message is shown.
        QTest::newRow("se rehúsa") << "12345678A"
                                   << ""
                                   << "Debe indicar un NIF o NIE válido.";
    }
    // SpeedButton5 opens the Sdireccion editor. Return is pressed while the NIF edit still has
    // focus, so no focus-out happens before the accept.
    void enterComprueba()
    {
        QFETCH(QString, nif);
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton5");
        EditorFila *v = Ventana(*e, "Sdireccion");
        QVERIFY(v);
        Teclear(*v, {{"Eapellidos", "A"}, {"Enombre", "B"}, {"Ecargo", "Gerente"}});
        QLineEdit *enif = v->Edit("Enif");
        enif->setFocus();
        QTRY_VERIFY(enif->hasFocus());
        Escribir(enif, nif);
        QTest::keyClick(enif, Qt::Key_Return);
        // Celda takes the column before the row (as limiteApoderados confirms), so this is column
        // 3, the NIF, of row 0.
        QTEST(e->Modelo().Celda("Sdireccion", 3, 0), "celda");
        QTEST(m_usuario.mensajes.join("|"), "mensaje");
    }

    // With 31 rows already present, the 32nd is still written. The limit message follows, and the
    // window switches to change mode on that new row (index 31) with its data still shown.
    void limiteAdministradores()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Personas(e->Modelo(), "Scadmin", 31);
        Pulsar(*e, "SpeedButton3");
        EditorFila *v = Ventana(*e, "Scadmin");
        QVERIFY(v);
        Teclear(*v, {{"Eapellidos", "Z"}, {"Enombre", "Z"}, {"Ecargo", "Z"}, {"Enif", Nif(32)}});
        v->Baceptar()->click();
        QCOMPARE(e->Modelo().Filas("Scadmin"), 32);
        QCOMPARE(m_usuario.mensajes,
                 QStringList{"Se ha alcanzado el límite de Administradores que se pueden introducir"});
        QVERIFY(v->ModoModificar());
        QCOMPARE(v->FilaEdicion(), 31);
        QCOMPARE(v->Edit("Eapellidos")->text(), QStringLiteral("Z"));
    }

    // With 9 rows present, the 10th is accepted quietly. The 11th is accepted too, but brings the
    // limit message and hides the window. After that, the table command refuses to open it at all.
    void limiteDirectoresCierra()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Personas(e->Modelo(), "Sdireccion", 9);
        Pulsar(*e, "SpeedButton5");
        EditorFila *v = Ventana(*e, "Sdireccion");
        QVERIFY(v);
        for (int n : {10, 11}) {
            Teclear(*v, {{"Eapellidos", "D"}, {"Enombre", "D"}, {"Ecargo", "D"}, {"Enif", Nif(n)}});
            v->Baceptar()->click();
        }
        QCOMPARE(e->Modelo().Filas("Sdireccion"), 11);
        // Exactly one message after both inserts shows that the 10th produced none.
        QCOMPARE(m_usuario.mensajes,
                 QStringList{"Se ha alcanzado el límite de directores que se pueden introducir. "
                             "La ventana se cerrará"});
        QVERIFY(!v->isVisible());
        // The editor now refuses a new one.
        Pulsar(*e, "SpeedButton5");
        QCOMPARE(m_usuario.mensajes.last(), QStringLiteral("No se pueden introducir más directores"));
        QVERIFY(!v->isVisible());
    }

    // The attorneys' window goes back to insert mode after each accept, but not past its limit.
    void limiteApoderados()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Personas(e->Modelo(), "Sapoderados", 28);
        Pulsar(*e, "SpeedButton4");
        EditorFila *v = Ventana(*e, "Sapoderados");
        QVERIFY(v);
        for (int n = 29; n <= 33; ++n) {
            Teclear(
                *v,
                {{"Eapellidos", QString::number(n)}, {"Enombre", "A"}, {"Enif", Nif(n)}, {"Efescrit", "01/02/2003"}});
            v->Baceptar()->click();
        }
        QCOMPARE(e->Modelo().Filas("Sapoderados"), 31);
        QVERIFY(v->ModoModificar());
        // Column 0 of row 30 ends as "33": the last accept changed that row instead of adding a
        // 34th.
        QCOMPARE(e->Modelo().Celda("Sapoderados", 0, 30), QStringLiteral("33"));
    }

    // SpeedButton2 opens the Sescrituras editor. The first deed's description is fixed and
    // disabled. Once that row exists, the description opens up. The same description and date
    // given twice are refused as a duplicate.
    void escrituras()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton2");
        EditorFila *v = Ventana(*e, "Sescrituras");
        QVERIFY(v);
        QLineEdit *descripcion = v->Edit("Edeescritura");
        QCOMPARE(descripcion->text(), QStringLiteral("Constitución"));
        QVERIFY(!descripcion->isEnabled());
        // "1/2/2003" is stored padded as "01/02/2003".
        Teclear(*v, {{"Efeescritura", "1/2/2003"}});
        v->Baceptar()->click();
        FormModel &m = e->Modelo();
        QCOMPARE(Celdas(m, "Sescrituras", 0), QStringLiteral("Constitución|01/02/2003"));
        QVERIFY(descripcion->isEnabled());
        // The first pass adds "Ampliación". The second, identical pass is the duplicate that is
        // refused, with focus back on the description.
        for (int vez = 0; vez < 2; ++vez) {
            Teclear(*v, {{"Edeescritura", "Ampliación"}, {"Efeescritura", "05/06/2007"}});
            v->Baceptar()->click();
        }
        QCOMPARE(m.Filas("Sescrituras"), 2);
        QCOMPARE(m_usuario.mensajes, QStringList{"Ya existe esta escritura. Revise los datos."});
        QTRY_VERIFY(descripcion->hasFocus());
    }

    // After leaving the field: a comma keeps two decimals, a point becomes a comma, letters are
    // dropped ("1a0" gives "10,00"), 150 is refused and cleared, and an empty field stays empty
    // without any message.
    void porcentaje_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto"); // after leaving
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("45,5") << "45,5"
                              << "45,50"
                              << "";
        QTest::newRow("punto por coma") << "12.5"
                                        << "12,50"
                                        << "";
        QTest::newRow("letras fuera") << "1a0"
                                      << "10,00"
                                      << "";
        QTest::newRow("150") << "150"
                             << ""
                             << "Debe indicar un porcentaje válido.";
        QTest::newRow("vacío") << ""
                               << ""
                               << "";
    }
    void porcentaje()
    {
        QFETCH(QString, teclas);
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton1");
        EditorFila *v = Ventana(*e, "Scapital");
        QVERIFY(v);
        MostrarAvisosTemporal sinAvisos(false);
        Teclear(*v, {{"Epart", teclas}});
        // Read after Teclear moved focus away, so this is the text left by the field's exit check.
        QTEST(v->Edit("Epart")->text(), "texto");
        QTEST(m_usuario.mensajes.join("|"), "mensaje");
    }

    // The date is taken from the editor's Hoy(), not the system clock, so "tomorrow" is one day
    // after the editor's own today. On leaving the field it is refused, cleared and refocused.
    void fechaDeManana()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton4");
        EditorFila *v = Ventana(*e, "Sapoderados");
        QVERIFY(v);
        Teclear(*v, {{"Efescrit", e->Hoy().addDays(1).toString("dd/MM/yyyy")}});
        QCOMPARE(m_usuario.mensajes, QStringList{"La fecha no debe ser posterior a la fecha de hoy."});
        QVERIFY(v->Edit("Efescrit")->text().isEmpty());
        QTRY_VERIFY(v->Edit("Efescrit")->hasFocus());
    }

    // The calendar of a row editor: the title band only navigates; a day fills the field, which
    // is then checked.
    void calendario()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton4");
        EditorFila *v = Ventana(*e, "Sapoderados");
        QVERIFY(v);
        QDate elegida;
        bool abiertoTrasTitulo = false;
        // A zero timer runs once the event loop turns, which here happens while the click on
        // BEfescrit below has the modal calendar open. If the active modal widget is not a
        // TFcalendario, nothing is clicked and the checks after the click fail.
        QTimer::singleShot(0, [&] {
            auto *c = qobject_cast<TFcalendario *>(QApplication::activeModalWidget());
            if (!c)
                return;
            QCalendarWidget *cal = c->Calendario();
            // The calendar opens on the editor's today.
            QCOMPARE(cal->selectedDate(), e->Hoy());
            auto *anterior = cal->findChild<QToolButton *>("qt_calendar_prevmonth");
            QTest::mouseClick(anterior, Qt::LeftButton);
            // Recorded right after the month arrow is clicked: the arrow must only change the
            // month and leave the dialog open.
            abiertoTrasTitulo = c->isVisible();
            auto *vista = cal->findChild<QTableView *>("qt_calendar_calendarview");
            // The cell at model row 3, column 3 of the previous month's grid. Any day of that
            // month is before Hoy().
            const QModelIndex dia = vista->model()->index(3, 3);
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(dia).center());
            // Kept to compare with the text the field receives.
            elegida = cal->selectedDate();
        });
        v->findChild<QPushButton *>("BEfescrit")->click();
        QVERIFY(abiertoTrasTitulo);
        QVERIFY(elegida.isValid() && elegida < e->Hoy());
        // The chosen day reaches the field formatted as dd/MM/yyyy.
        QCOMPARE(v->Edit("Efescrit")->text(), elegida.toString("dd/MM/yyyy"));

        // A future day is refused by the field's own check.
        QTimer::singleShot(0, [&] {
            auto *c = qobject_cast<TFcalendario *>(QApplication::activeModalWidget());
            if (!c)
                return;
            QCalendarWidget *cal = c->Calendario();
            // The next month's grid is shown, so the day clicked lies after Hoy() and the field's
            // check must refuse it.
            QTest::mouseClick(cal->findChild<QToolButton *>("qt_calendar_nextmonth"), Qt::LeftButton);
            auto *vista = cal->findChild<QTableView *>("qt_calendar_calendarview");
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                              vista->visualRect(vista->model()->index(3, 3)).center());
        });
        v->findChild<QPushButton *>("BEfescrit")->click();
        QVERIFY(v->Edit("Efescrit")->text().isEmpty());
        // Still a single message in total: the valid day picked earlier produced none.
        QCOMPARE(m_usuario.mensajes, QStringList{"La fecha no debe ser posterior a la fecha de hoy."});
    }

    // The editor's own date fields open the same calendar; the day goes into the form.
    void calendarioDelEditor()
    {
        // Here it is the editor's own date field, opened through BCalendarioClick with the
        // button's name. The field is enabled in the model first.
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        const QString campo = QStringLiteral("Efechaini");
        QVERIFY(e->Control("BEfechaini"));
        e->Modelo().EstablecerHabilitado(campo, true);
        QTimer::singleShot(0, [&] {
            auto *c = qobject_cast<TFcalendario *>(QApplication::activeModalWidget());
            if (!c)
                return;
            QCalendarWidget *cal = c->Calendario();
            QTest::mouseClick(cal->findChild<QToolButton *>("qt_calendar_prevmonth"), Qt::LeftButton);
            auto *vista = cal->findChild<QTableView *>("qt_calendar_calendarview");
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                              vista->visualRect(vista->model()->index(2, 2)).center());
        });
        e->BCalendarioClick("BEfechaini");
        QString texto = e->Modelo().Texto(campo);
        // Only a non-empty, valid date is required, since which day cell (2, 2) of the previous
        // month holds depends on today.
        QVERIFY2(!texto.isEmpty() && EsFechaValida(texto), qPrintable(texto));
        // The model's text and the QLineEdit on the form must show the same date.
        QCOMPARE(qobject_cast<QLineEdit *>(e->Control(campo))->text(), texto);
    }

    // A row editor of another table built on the base from its definition alone, with a
    // drop-down field: written, shown again on a change, checked as required.
    void editorConLista()
    {
        // Built from this definition alone, with no table command. Abrir(-1) opens the window for
        // an insert and Abrir(0) for a change of row 0. The "Repetida." and "Límite." texts belong
        // to this definition.
        static const DefinicionEditorFila kPersonal{"TFprueba",
                                                    "Prueba",
                                                    "Spadmin",
                                                    {{"Egrupo", "Grupo:", 2, 0},
                                                     {"Ecategoria", "Categoría:", 40, 1},
                                                     {"Enum", "Número:", 5, 2},
                                                     {"ComboTipo", "Contrato:", 0, 3, {}, {"Fijo", "Eventual"}}},
                                                    {"Egrupo", "ComboTipo"},
                                                    {"Ecategoria"},
                                                    "Repetida.",
                                                    15,
                                                    true,
                                                    "Límite."};
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        // v is declared after e, so it is destroyed before the editor it was built on.
        EditorFila v(*e, kPersonal);
        v.Abrir(-1);
        QApplication::setActiveWindow(&v);
        QVERIFY(QTest::qWaitForWindowActive(&v));
        auto *lista = qobject_cast<QComboBox *>(v.Control("ComboTipo"));
        // The drop-down field is a QComboBox, and Edit() returns null for it.
        QVERIFY(lista && !v.Edit("ComboTipo"));
        Teclear(v, {{"Egrupo", "1"}, {"Ecategoria", "Peón"}, {"Enum", "4"}});
        v.Baceptar()->click();
        // Accepting with no choice made in the list gives the required-field message and puts
        // focus on the list.
        QCOMPARE(m_usuario.mensajes, QStringList{"Este campo es necesario, por favor rellénelo."});
        QTRY_VERIFY(lista->hasFocus());
        lista->setCurrentIndex(1);
        v.Baceptar()->click();
        FormModel &m = e->Modelo();
        QCOMPARE(Celdas(m, "Spadmin", 0), QStringLiteral("1|Peón|4|Eventual"));
        QCOMPARE(m.Texto("totpersact"), QStringLiteral("4")); // totals follow any row editor
        // After the accept, the list is left with no selection, ready for the next insert.
        QCOMPARE(lista->currentIndex(), -1);
        v.Abrir(0);
        QVERIFY(v.ModoModificar());
        // Opening row 0 for a change selects the stored "Eventual" again.
        QCOMPARE(lista->currentText(), QStringLiteral("Eventual"));
    }

    // Closing the editor hides its row editors; destroying it destroys them.
    void editorCerrado()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        Pulsar(*e, "SpeedButton3");
        QPointer<EditorFila> v = e->Tablas().EditorDe("Scadmin", false);
        QVERIFY(v && v->isVisible());
        QVERIFY(e->close());
        QVERIFY(v && !v->isVisible());
        e.reset();
        QVERIFY(!v);
    }
};

QTEST_MAIN(PruebaEditoresFila)
#include "test_editores_fila.moc"
