// The field rules through the real widgets: typing, leaving fields, picking the company type,
// and what reaches the application file.
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "validadores/Validadores.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
// importePegadoAmbiguo compares this text whole against what the user is shown, so any change in
// the program's wording fails that test.
const QString kEsperadoAvisoEuros
    = QStringLiteral("Tiene que introducir una cantidad en euros, usando la coma \",\" del teclado alfabético "
                     "como separador de decimales; por ejemplo: 12345,67.");
} // namespace

class PruebaReglasEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

    // The window is made active and waited for, because the exit rules run on real focus changes,
    // which an inactive window does not deliver.
    static void Activar(TFPrincipal &e)
    {
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
    }
    // Types into a field and leaves it for `siguiente`.
    static void TeclearYSalir(TFPrincipal &e, const QString &campo, const QString &teclas, const QString &siguiente)
    {
        // The field's page becomes current first; a widget on a hidden tab cannot take the focus.
        e.PageControl1()->setCurrentIndex(e.Modelo().Campo(campo).definicion->pagina);
        QWidget *w = e.Control(campo);
        QVERIFY(w);
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QTest::keyClicks(w, teclas);
        // Moving the focus to `siguiente` is what runs the exit rule of `campo`; QTRY waits until
        // the focus has actually left.
        e.Control(siguiente)->setFocus();
        QTRY_VERIFY(!w->hasFocus());
    }

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }
    void init() { m_usuario = UsuarioGuion(); }

    void importeTecleado()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        TeclearYSalir(*e, "Ecapsus1", "120000.50", "Ecapsus2");
        // Typed as 120000.50, the amount ends as 120001 in both the model and the widget, so the
        // half euro is rounded up.
        QCOMPARE(e->Modelo().Texto("Ecapsus1"), QStringLiteral("120001"));
        QCOMPARE(qobject_cast<QLineEdit *>(e->Control("Ecapsus1"))->text(), QStringLiteral("120001"));
        // Eprimemi1, in the same column, gets the "0" fill once the first amount is in.
        QCOMPARE(e->Modelo().Texto("Eprimemi1"), QStringLiteral("0"));
    }

    void importePegadoAmbiguo()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        QStringList avisos;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            avisos << t;
            return kRespuestaAceptar;
        });
        // Page 11 is set by number; it is the page that holds Efondospropios1.
        e->PageControl1()->setCurrentIndex(11);
        QWidget *w = e->Control("Efondospropios1");
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QApplication::clipboard()->setText(QStringLiteral("120000.50"));
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        // The paste goes into the model unchanged; the amount rule only runs when the field is
        // left.
        QCOMPARE(e->Modelo().Texto("Efondospropios1"), QStringLiteral("120000.50"));
        // Saving leaves the field first: its rule refuses the text, so 12000050 is never written.
        QCOMPARE(e->GuardarSolicitud(), ResultadoGuardado::Guardada);
        // The refused text is replaced by "0", and exactly one message is shown, the euro warning.
        QCOMPARE(e->Modelo().Texto("Efondospropios1"), QStringLiteral("0"));
        QCOMPARE(avisos, QStringList{kEsperadoAvisoEuros});
        // The total that depends on Efondospropios1 stays "0", so the refused text never reached
        // the sum.
        QCOMPARE(e->Modelo().Texto("Etotfon1"), QStringLiteral("0"));
        const QByteArray guardado = LeerTextoFicheroSolicitud(e->FicheroSolicitud());
        QVERIFY(!guardado.contains("12000050"));
        // A text no exit rule saw is refused by the save itself.
        e->Modelo().EstablecerTexto("Eingresos2", "1,234.56");
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, e->GuardarSolicitud());
    }

    void telefonoRehusado()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        TeclearYSalir(*e, "Etelf", "96123456", "Emovil");
        // UsuarioGuion records the messages and focus requests. Eight digits give one message, an
        // emptied field, and one request to put the focus back on Etelf.
        QCOMPARE(m_usuario.mensajes, QStringList{"El teléfono debe introducirse con 9 dígitos."});
        QCOMPARE(e->Modelo().Texto("Etelf"), QString());
        QCOMPARE(m_usuario.focos, QStringList{"Etelf"});
    }

    // With the editor's own message boxes, a refused field gets the real focus back.
    void focoDevuelto()
    {
        auto e = EditorAbierto("O", &m_usuario);
        // With a null interface the editor shows its own message boxes, which the temporary
        // responder below records and accepts.
        e->EstablecerInterfaz(nullptr);
        QStringList cajas;
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            cajas << t;
            return kRespuestaAceptar;
        });
        Activar(*e);
        QWidget *movil = e->Control("Emovil");
        movil->setFocus();
        QTRY_VERIFY(movil->hasFocus());
        QTest::keyClicks(movil, "512345678");
        e->Control("Ecorreoe")->setFocus();
        // The message is already recorded right after setFocus, so the refusal happens as the
        // focus leaves.
        QCOMPARE(cajas, QStringList{"El móvil debe empezar por 6/7."});
        // The focus comes back later, so the check waits for it.
        QTRY_VERIFY(e->Control("Emovil")->hasFocus());
        // The refused mobile is not copied to Eamovil.
        QCOMPARE(e->Modelo().Texto("Eamovil"), QString());
    }

    void datosDeEmpresaEnOtrasPaginas()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        TeclearYSalir(*e, "Enombre", "acme, s.l.", "Edomicilio");
        TeclearYSalir(*e, "Eanif", "B12345674", "Eapais");
        // "acme, s.l." typed comes out as "ACME SL" on both other pages: upper case, without the
        // comma and dots.
        QCOMPARE(qobject_cast<QLineEdit *>(e->Control("Eanombre"))->text(), QStringLiteral("ACME SL"));
        QCOMPARE(qobject_cast<QLineEdit *>(e->Control("Eanombre1"))->text(), QStringLiteral("ACME SL"));
        // The NIF typed on page 0 reaches LNIF7 unchanged.
        QCOMPARE(e->Modelo().Texto("LNIF7"), QStringLiteral("B12345674"));
    }

    void tipoDeEmpresaElegido()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->Modelo().EstablecerTexto("Eregistro", "VALENCIA");
        auto *ab = qobject_cast<QComboBox *>(e->Control("AB"));
        QVERIFY(ab);
        // The scripted user answers no to the next question.
        m_usuario.respuesta = false;
        ab->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // choice would emit it.
        emit ab->activated(0);
        QCOMPARE(m_usuario.preguntas.size(), 1);
        // After the declined question, the combo goes back to index 1 and Eregistro keeps
        // "VALENCIA".
        QCOMPARE(ab->currentIndex(), 1);
        QCOMPARE(e->Modelo().Texto("Eregistro"), QStringLiteral("VALENCIA"));
    }

    // What is typed under a year is written to the file and read back, for both kinds.
    void anyosGuardados_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("works") << "O";
        QTest::newRow("services") << "S";
    }
    void anyosGuardados()
    {
        QFETCH(QString, tipo);
        auto e = EditorAbierto(tipo, &m_usuario);
        Activar(*e);
        QCOMPARE(e->Modelo().Texto("PBEdit1"), QStringLiteral("2025"));
        TeclearYSalir(*e, "Eadmon5", "500", "Eparticular5");
        TeclearYSalir(*e, "Eingresos3", "700", "Eobrassub3");
        // Etotal5 sums column 5; with only Eadmon5 filled, it equals 500.
        QCOMPARE(e->Modelo().Texto("Etotal5"), QStringLiteral("500"));
        QCOMPARE(e->GuardarSolicitud(), ResultadoGuardado::Guardada);

        // A second editor, built with a 2026 date, reads the saved file. It checks what was
        // written, not what the first editor holds in memory.
        TFPrincipal otro(nullptr, QDate(2026, 5, 10));
        otro.EstablecerInterfaz(&m_usuario);
        // DescartarAlCerrar keeps this editor from saving anything of its own.
        otro.DescartarAlCerrar();
        QVERIFY2(otro.AbrirSolicitud(e->FicheroSolicitud()), qPrintable(otro.UltimoError()));
        const FormModel &m = otro.Modelo();
        QCOMPARE(m.Texto("Etiposol"), tipo);
        // Column 5's year, E6bano5, is the reference year 2025, which also sits in PBEdit1 and
        // UpDown1.
        QCOMPARE(m.Texto("E6bano5"), QStringLiteral("2025"));
        QCOMPARE(m.Texto("Eadmon5"), QStringLiteral("500"));
        QCOMPARE(m.Texto("Eingresos3"), QStringLiteral("700"));
        QCOMPARE(m.Texto("Etotaleuros1"), QStringLiteral("500"));
        QCOMPARE(m.Texto("PBEdit1"), QStringLiteral("2025"));
        QCOMPARE(m.Posicion("UpDown1"), 2025);
        // Moving the reference year up and back brings the loaded values back.
        QVERIFY(otro.Modelo().EstablecerPosicion("UpDown1", 2026));
        QCOMPARE(m.Texto("Eadmon4"), QStringLiteral("500"));
        QVERIFY(otro.Modelo().EstablecerPosicion("UpDown1", 2025));
        QCOMPARE(m.Texto("Eadmon5"), QStringLiteral("500"));
        QCOMPARE(m.Texto("Eingresos3"), QStringLiteral("700"));
        QVERIFY(m_usuario.preguntas.isEmpty());
    }
};

QTEST_MAIN(PruebaReglasEditor)
#include "test_reglas_editor.moc"
