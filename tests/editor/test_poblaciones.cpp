// The town picker through its widgets and the editor's town button: València first, the search
// box, switching province, a second showing keeping the province, accepting (button and double
// click), the editor copying the result, and a broken list refused with its message.
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "editor/TFpoblaciones.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Accepts the next modal town picker after choosing `provincia` and typing `texto`.
void AceptarAlAbrir(const QString &provincia, const QString &texto)
{
    // The lambda runs only once the event loop turns. The caller queues it and then clicks the
    // town button, so it runs while the picker is open and finds the picker as the active modal
    // widget.
    QTimer::singleShot(0, [provincia, texto] {
        auto *d = qobject_cast<TFpoblaciones *>(QApplication::activeModalWidget());
        QVERIFY(d);
        auto *combo = d->findChild<QComboBox *>("ComboBox1");
        // An empty province leaves the combo as the picker shows it. editorCopiaLaPoblacion relies
        // on this to check that a second showing keeps the province chosen before.
        if (!provincia.isEmpty()) {
            combo->setCurrentIndex(combo->findText(provincia));
            // ComboBox1Select is called right after the index is set, the same pair
            // primeraPresentacionYBusqueda uses to switch province.
            d->ComboBox1Select(combo->currentIndex());
        }
        QTest::keyClicks(d->findChild<QLineEdit *>("Emunicipio"), texto);
        // The accept click ends the modal picker, so BpoblacionClick returns to the test with the
        // result copied.
        d->findChild<QPushButton *>("bAceptar")->click();
    });
}

} // namespace

class PruebaTFpoblaciones : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

private slots:
    // One RaizPrueba serves the whole test case; each test builds its own picker or editor.
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }

    void primeraPresentacionYBusqueda()
    {
        TFpoblaciones d;
        d.show();
        auto *combo = d.findChild<QComboBox *>("ComboBox1");
        // The first showing has the province whose data is "46" selected, with row 0, "no consta",
        // as the current row.
        QCOMPARE(combo->currentData().toString(), QStringLiteral("46"));
        QCOMPARE(d.Lista().first().nombre, QStringLiteral("no consta"));
        QCOMPARE(d.FilaActual(), 0);
        auto *busca = d.findChild<QLineEdit *>("Emunicipio");
        QTest::keyClicks(busca, "va");
        // Typing "va" moves the current row to the first name that starts with "Va": that row has
        // the prefix and the row above it does not.
        QVERIFY(d.Lista()[d.FilaActual()].nombre.startsWith("Va", Qt::CaseInsensitive));
        QVERIFY(!d.Lista()[d.FilaActual() - 1].nombre.startsWith("Va", Qt::CaseInsensitive));
        busca->insert(QStringLiteral("lènc")); // "valènc": the capital
        QCOMPARE(d.Lista()[d.FilaActual()].nombre, QStringLiteral("València"));
        const int fila = d.FilaActual();
        // A search with no match leaves the current row where the last match put it.
        QTest::keyClicks(busca, "zzz"); // nothing matches: the row stays
        QCOMPARE(d.FilaActual(), fila);
        busca->clear();
        // An empty search box goes back to row 0.
        QCOMPARE(d.FilaActual(), 0);

        // Another province: its list, the search box emptied.
        QTest::keyClicks(busca, "al");
        // The province is picked by its data code, not its text. The "al" typed just before must
        // be gone after the switch.
        combo->setCurrentIndex(combo->findData("15"));
        d.ComboBox1Select(combo->currentIndex());
        QVERIFY(busca->text().isEmpty());
        QCOMPARE(d.Lista()[1].provincia, QStringLiteral("15"));
        // Nothing was searched after the switch, so the accept takes row 0. That gives code "000"
        // and "no consta" together with the new province's code and name.
        d.findChild<QPushButton *>("bAceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const ResultadoPoblacion r = d.Resultado();
        QCOMPARE(r.CodMunicipio, QStringLiteral("000"));
        QCOMPARE(r.Municipio, QStringLiteral("no consta"));
        QCOMPARE(r.CodProvincia, QStringLiteral("15"));
        QCOMPARE(r.Provincia, QStringLiteral("Coruña, A"));
    }

    void dobleClicAcepta()
    {
        TFpoblaciones d;
        d.show();
        auto *tabla = d.findChild<QTableWidget *>("StringGrid1");
        QTest::keyClicks(d.findChild<QLineEdit *>("Emunicipio"), "Alzira");
        // The signal is emitted directly with the current row, so the check does not depend on
        // where a mouse click would land in the grid.
        emit tabla->cellDoubleClicked(d.FilaActual(), 0);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Resultado().Municipio, QStringLiteral("Alzira"));
        QCOMPARE(d.Resultado().Provincia, QStringLiteral("Valencia/València"));
    }

    void editorCopiaLaPoblacion()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        // The accepting lambda is queued before the click, because BpoblacionClick does not return
        // while the picker is open.
        AceptarAlAbrir("Coruña, A", "santiago");
        e->BpoblacionClick();
        QCOMPARE(e->Modelo().Texto("Epoblacion"), QStringLiteral("Santiago de Compostela"));
        QCOMPARE(e->Modelo().Texto("Eprovincia"), QStringLiteral("Coruña, A"));
        QCOMPARE(e->Modelo().Texto("Eapoblacion"), QStringLiteral("Santiago de Compostela")); // the exit rule ran
        // A second showing keeps the province chosen before.
        AceptarAlAbrir(QString(), "arteixo");
        e->BpoblacionClick();
        QCOMPARE(e->Modelo().Texto("Epoblacion"), QStringLiteral("Arteixo"));
        QCOMPARE(e->Modelo().Texto("Eprovincia"), QStringLiteral("Coruña, A"));
        // Salir changes nothing.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton *>("bSalir")->click(); });
        // The same queued pattern presses bSalir instead of bAceptar.
        e->BpoblacionClick();
        QCOMPARE(e->Modelo().Texto("Epoblacion"), QStringLiteral("Arteixo"));
    }

    void listaRotaSeInforma()
    {
        InstalacionPrueba instalacion;
        // Forty 'x' bytes over provincias.bd in the test installation make loading the town data
        // fail.
        QVERIFY(EscribirTodo(instalacion.Ruta("provincias.bd"), QByteArray(40, 'x')));
        auto e = EditorAbierto("O", &m_usuario);
        QStringList cajas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            cajas << t;
            return kRespuestaAceptar;
        });
        // The failure reaches the user as exactly one message box, and Epoblacion stays empty.
        e->BpoblacionClick();
        QCOMPARE(cajas.size(), 1);
        QVERIFY2(cajas[0].startsWith("Error al cargar datos de población: "), qPrintable(cajas[0]));
        QVERIFY(e->Modelo().Texto("Epoblacion").isEmpty());
    }
};

QTEST_MAIN(PruebaTFpoblaciones)
#include "test_poblaciones.moc"
