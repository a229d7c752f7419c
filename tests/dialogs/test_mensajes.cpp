/*
 * Tests MostrarMensaje and its presenters. After InstalarCajasMensaje, every call opens a real
 * modal QMessageBox. Pulsador, or a local timer, polls QApplication::activeModalWidget every 10 ms
 * from inside that box's modal loop, records what the box shows and clicks a button, so the call
 * returns. Other tests swap the presenter: EstablecerPresentadorMensajes with an empty one gives
 * default answers, and nested RespondedorMensajesTemporal objects answer in place of the box and
 * restore the previous presenter when destroyed.
 */
#include "dialogs/CajaMensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// What the real message box looked like, and which button the test pressed.
struct CajaVista {
    QString titulo;
    QString texto;
    // NoIcon is the starting value, so a box that was never seen cannot pass the icon check by
    // chance.
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QStringList botones;
    QString predeterminado;
    // anchura is the box's width, and anchuraTitulo is the caption's width in the box's font.
    // cajaReal compares the two.
    int anchura = 0;
    int anchuraTitulo = 0;
};

// Waits for the modal box, records it and presses the button with `pulsar` as text (the
// default button when empty). A box that never appears fails the test instead of blocking.
class Pulsador : public QObject {
public:
    // The timer starts in the constructor, so the Pulsador must exist before MostrarMensaje is
    // called; its ticks then run inside the box's modal loop.
    explicit Pulsador(QString pulsar) : m_pulsar(std::move(pulsar))
    {
        m_temporizador.setInterval(10);
        connect(&m_temporizador, &QTimer::timeout, this, &Pulsador::Mirar);
        m_temporizador.start();
    }
    CajaVista vista;
    // vista_ok becomes true only once a box has been recorded. The tests check it before trusting
    // vista.
    bool vista_ok = false;

private:
    void Mirar()
    {
        // Nothing modal yet, or a modal widget that is not a QMessageBox, means waiting for the
        // next tick.
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caja)
            return;
        // The timer stops before anything else, so a later tick cannot record or click the same
        // box twice.
        m_temporizador.stop();
        vista.titulo = caja->windowTitle();
        vista.texto = caja->text();
        vista.icono = caja->icon();
        for (QAbstractButton *b : caja->buttons())
            vista.botones.append(b->text());
        // Sorting makes the comparison independent of button layout order; the data rows list "No"
        // before "Sí" for this reason.
        vista.botones.sort();
        vista.anchura = caja->width();
        vista.anchuraTitulo = caja->fontMetrics().horizontalAdvance(caja->windowTitle());
        if (caja->defaultButton())
            vista.predeterminado = caja->defaultButton()->text();
        vista_ok = true;
        // The default button is the starting choice. A button whose text equals m_pulsar replaces
        // it, and with no default the first button is used. For example, pulsar "Sí" on a box
        // whose default is "No" clicks "Sí".
        QAbstractButton *boton = caja->defaultButton();
        for (QAbstractButton *b : caja->buttons())
            if (!m_pulsar.isEmpty() && b->text() == m_pulsar)
                boton = b;
        if (!boton && !caja->buttons().isEmpty())
            boton = caja->buttons().first();
        boton->click();
    }
    QString m_pulsar;
    QTimer m_temporizador;
};
} // namespace

class PruebaMensajes : public QObject {
    Q_OBJECT
private slots:
    // Installs the real message boxes once, before any test in this class runs.
    void initTestCase() { InstalarCajasMensaje(); }

    void cajaReal_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("pulsar");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("icono");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<QString>("predeterminado");
        QTest::addColumn<int>("respuesta");
        // Each row gives the message type, the button to press (empty means the default), and the
        // title, icon, sorted buttons, default button and answer the call must produce.
        QTest::newRow("información") << int(kMensajeInformacion) << ""
                                     << "Información" << int(QMessageBox::Information) << QStringList{"Aceptar"}
                                     << "Aceptar" << int(kRespuestaAceptar);
        QTest::newRow("confirmación, No por defecto")
            << int(kMensajeConfirmacion) << ""
            << "Confirmación" << int(QMessageBox::Question) << QStringList{"No", "Sí"} << "No" << int(kRespuestaNo);
        QTest::newRow("confirmación, Sí")
            << int(kMensajeConfirmacion) << "Sí"
            << "Confirmación" << int(QMessageBox::Question) << QStringList{"No", "Sí"} << "No" << int(kRespuestaSi);
        // "¿Desea guardar los datos?": Enter keeps the user's work.
        QTest::newRow("confirmación, Sí por defecto")
            << int(kMensajeConfirmacionSi) << ""
            << "Confirmación" << int(QMessageBox::Question) << QStringList{"No", "Sí"} << "Sí" << int(kRespuestaSi);
        QTest::newRow("confirmación, Sí por defecto, No")
            << int(kMensajeConfirmacionSi) << "No"
            << "Confirmación" << int(QMessageBox::Question) << QStringList{"No", "Sí"} << "Sí" << int(kRespuestaNo);
        QTest::newRow("error") << int(kMensajeError) << ""
                               << "Error" << int(QMessageBox::Critical) << QStringList{"Aceptar"} << "Aceptar"
                               << int(kRespuestaAceptar);
        QTest::newRow("advertencia") << int(kMensajeAdvertencia) << ""
                                     << "Advertencia" << int(QMessageBox::Warning) << QStringList{"Aceptar"}
                                     << "Aceptar" << int(kRespuestaAceptar);
    }
    void cajaReal()
    {
        QFETCH(int, tipo);
        QFETCH(QString, pulsar);
        QFETCH(QString, titulo);
        QFETCH(int, icono);
        QFETCH(QStringList, botones);
        QFETCH(QString, predeterminado);
        QFETCH(int, respuesta);
        Pulsador pulsador(pulsar);
        // The call returns only after the Pulsador has clicked a button in the box.
        const int respondido = MostrarMensaje(QStringLiteral("¿Desea Salir?"), tipo);
        QVERIFY(pulsador.vista_ok);
        QCOMPARE(pulsador.vista.titulo, titulo);
        QCOMPARE(pulsador.vista.texto, QStringLiteral("¿Desea Salir?"));
        QCOMPARE(int(pulsador.vista.icono), icono);
        QCOMPARE(pulsador.vista.botones, botones);
        QCOMPARE(pulsador.vista.predeterminado, predeterminado);
        QCOMPARE(respondido, respuesta);
        // Wide enough for the caption beside the frame's buttons.
        QVERIFY2(pulsador.vista.anchura >= pulsador.vista.anchuraTitulo + 150,
                 qPrintable(QString::number(pulsador.vista.anchura)));
    }

    // CR, CR LF and LF all show as line breaks: the box's label holds three lines and is drawn
    // three lines high.
    void saltosDeLinea_data()
    {
        // The same three lines with CR, CR LF and LF separators.
        QTest::addColumn<QString>("texto");
        QTest::newRow("CR") << QStringLiteral(
            "Formulario No Generado\rSe ha producido el siguiente error: \rdisco lleno");
        QTest::newRow("CR LF") << QStringLiteral(
            "Formulario No Generado\r\nSe ha producido el siguiente error: \r\ndisco lleno");
        QTest::newRow("LF") << QStringLiteral(
            "Formulario No Generado\nSe ha producido el siguiente error: \ndisco lleno");
    }
    void saltosDeLinea()
    {
        QFETCH(QString, texto);
        QString mostrado;
        int alto = 0, altoLinea = 0;
        QTimer mirar;
        mirar.setInterval(10);
        connect(&mirar, &QTimer::timeout, this, [&] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caja)
                return;
            mirar.stop();
            // "qt_msgbox_label" is the objectName QMessageBox gives its text label.
            if (auto *etiqueta = caja->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                mostrado = etiqueta->text();
                alto = etiqueta->height();
                altoLinea = etiqueta->fontMetrics().lineSpacing();
            }
            caja->defaultButton()->click();
        });
        mirar.start();
        MostrarMensaje(texto, kMensajeError);
        // Every separator must reach the label as a single LF.
        QCOMPARE(mostrado, QStringLiteral("Formulario No Generado\nSe ha producido el siguiente error: \ndisco lleno"));
        // Three lines must take at least three times the font's line spacing in height.
        QVERIFY2(alto >= 3 * altoLinea, qPrintable(QStringLiteral("%1 < 3 × %2").arg(alto).arg(altoLinea)));
    }

    // A long line is not broken into a narrow column, and the box stays on a screen.
    void cajaAjustadaAlTexto()
    {
        // A single line with no separator, including a long address.
        const QString largo = QStringLiteral("No se ha podido abrir la dirección http://localhost:8080/ayuda");
        Pulsador pulsador{QString()};
        MostrarMensaje(largo, kMensajeError);
        QVERIFY(pulsador.vista_ok);
        // The width must be at least 320 so the line is not squeezed into a narrow column, and at
        // most 800.
        QVERIFY(pulsador.vista.anchura >= 320);
        QVERIFY(pulsador.vista.anchura <= 800);
    }

    // Without a box (command-line tools) a question gets its default answer.
    void sinCajaContestaElPredeterminado()
    {
        // The previous presenter is kept and restored at the end, so the real boxes return for any
        // later test.
        const PresentadorMensajes anterior = EstablecerPresentadorMensajes({});
        QCOMPARE(MostrarMensaje(QStringLiteral("¿Desea Salir?"), kMensajeConfirmacion), int(kRespuestaNo));
        QCOMPARE(MostrarMensaje(QStringLiteral("¿Desea guardar los datos?"), kMensajeConfirmacionSi),
                 int(kRespuestaSi));
        EstablecerPresentadorMensajes(anterior);
    }

    void tipoDesconocidoNoMuestraNada_data()
    {
        QTest::addColumn<int>("tipo");
        // 5 and -1 are outside the known message types.
        QTest::newRow("5") << 5;
        QTest::newRow("-1") << -1;
    }
    void tipoDesconocidoNoMuestraNada()
    {
        QFETCH(int, tipo);
        bool preguntado = false;
        RespondedorMensajesTemporal respondedor([&](const QString &, int) {
            preguntado = true;
            return int(kRespuestaAceptar);
        });
        // An unknown type returns -1 without reaching the responder.
        QCOMPARE(MostrarMensaje(QStringLiteral("x"), tipo), -1);
        QVERIFY(!preguntado);
    }

    void elRespondedorContestaYSeRestaura()
    {
        QList<int> tipos;
        {
            // The outer responder records each type it answers. While the inner one exists, it
            // answers instead.
            RespondedorMensajesTemporal exterior([&](const QString &, int t) {
                tipos.append(t);
                return int(kRespuestaNo);
            });
            {
                RespondedorMensajesTemporal interior([](const QString &, int) { return int(kRespuestaSi); });
                QCOMPARE(MostrarMensaje(QStringLiteral("¿Borrar?"), kMensajeConfirmacion), int(kRespuestaSi));
            }
            // Once the inner responder is destroyed, the outer one answers again with
            // kRespuestaNo.
            QCOMPARE(MostrarMensaje(QStringLiteral("¿Borrar?"), kMensajeConfirmacion), int(kRespuestaNo));
        }
        // A single recorded type proves the first call reached only the inner responder.
        QCOMPARE(tipos, QList<int>{kMensajeConfirmacion});
    }
};

QTEST_MAIN(PruebaMensajes)
#include "test_mensajes.moc"
