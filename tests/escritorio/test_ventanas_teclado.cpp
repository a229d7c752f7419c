// Where the keys go, on a real desktop (Xvfb + openbox): real key presses (xdotool, through the X
// server to whatever window the window manager gave the focus) after "Insertar" reach the new row
// editor; a row editor's message box takes the keyboard, is answered by a key, and the correction
// typed next lands in the field the message was about; the date picker opens beside its field
// without covering it and gives the keyboard back.
#include "../editor/EditorPrueba.h"
#include "EsperaEscritorio.h"
#include "app/NombreSolicitud.h"
#include "app/PanelArchivo.h"
#include "app/TFmenu.h"
#include "common/Mensajes.h"
#include "dialogs/CajaMensajes.h"
#include "dialogs/FiltroInteraccion.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "editor/EditoresActividad.h"
#include "editor/FocoVisible.h"
#include "editor/ListaClaves.h"
#include "editor/TFcalendario.h"
#include "editor/TFgrupos.h"
#include "editor/TeclasEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

// WCAG 2.2 relative luminance and contrast ratio.
double Luminancia(QRgb c)
{
    auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}
double Contraste(QRgb a, QRgb b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focus frame of `control` as drawn in its window: the lowest contrast between the frame's
// colour and the pixels on either side of its band, along the four sides (`donde` tells where).
double ContrasteMarco(QWidget *control, QString *donde)
{
    QWidget *padre = control->parentWidget();
    const QRect zona = control->geometry().adjusted(-8, -8, 8, 8).intersected(padre->rect());
    const QImage img = padre->grab(zona).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint o = control->geometry().topLeft() - zona.topLeft(); // the control in the image
    const int w = control->width(), h = control->height();
    const QRgb marco = kColorMarcoFoco | 0xFF000000u;
    double peor = 1e9;
    // Offsets from the control's edge outwards: the band is where the frame colour is; its
    // neighbours are the first pixels on either side that are not the frame colour.
    auto lado = [&](QPoint borde, QPoint fuera, const char *nombre) {
        QPoint p = borde - 4 * fuera; // a frame kept inside its parent lies over the control
        while (img.valid(p - fuera) && img.pixel(p) == marco)
            p -= fuera; // from the inner side of the band
        int paso = 1;
        while (paso <= 12 && img.valid(p) && img.pixel(p) != marco) {
            p += fuera;
            ++paso;
        }
        if (!img.valid(p) || img.pixel(p) != marco) {
            peor = 0;
            *donde = QStringLiteral("%1: sin marco").arg(QLatin1String(nombre));
            return;
        }
        const QPoint dentro = p - fuera;
        while (img.valid(p) && img.pixel(p) == marco)
            p += fuera;
        for (const QPoint &vecino : {dentro, p}) {
            if (!img.valid(vecino))
                continue;
            const double c = Contraste(marco, img.pixel(vecino));
            if (c < peor) {
                peor = c;
                *donde = QStringLiteral("%1, junto a #%2")
                             .arg(QLatin1String(nombre))
                             .arg(img.pixel(vecino) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
            }
        }
    };
    for (int x = 2; x < w - 2; x += 3) {
        lado(o + QPoint(x, 0), QPoint(0, -1), "arriba");
        lado(o + QPoint(x, h - 1), QPoint(0, 1), "abajo");
    }
    for (int y = 2; y < h - 2; y += 3) {
        lado(o + QPoint(0, y), QPoint(-1, 0), "izquierda");
        lado(o + QPoint(w - 1, y), QPoint(1, 0), "derecha");
    }
    return peor;
}

// Real key events through the X server (xdotool), to the window that has the focus there.
void Teclas(const QStringList &argumentos) { QProcess::execute(QStringLiteral("xdotool"), argumentos); }
void Escribir(const QString &texto)
{
    Teclas({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), texto});
}
void Tecla(const QString &tecla) { Teclas({QStringLiteral("key"), tecla}); }

// Answers each message box as a person would: once the box is the active window, with Enter. A
// box that never becomes active is noted and closed after a while, so the test ends.
class Contestador : public QObject {
public:
    Contestador()
    {
        m_reloj.setInterval(50);
        connect(&m_reloj, &QTimer::timeout, this, [this] { Mirar(); });
        m_reloj.start();
    }
    QStringList textos; // the boxes answered, in order
    QStringList sinActivar; // the boxes that never took the keyboard

private:
    void Mirar()
    {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible()) {
            m_caja = nullptr;
            return;
        }
        if (caja != m_caja) {
            m_caja = caja;
            m_espera.start();
        }
        if (caja == m_contestada) {
            // Answered: the key is on its way and the box closes when it arrives.
            if (m_espera.elapsed() > kEsperaEscritorio / 2) {
                sinActivar << caja->text();
                caja->done(QMessageBox::Ok);
            }
            return;
        }
        if (caja->isActiveWindow() && QApplication::focusWidget() && QApplication::focusWidget()->window() == caja) {
            textos << caja->text();
            m_contestada = caja;
            m_espera.start();
            Tecla(QStringLiteral("Return"));
        } else if (m_espera.elapsed() > kEsperaEscritorio / 2) {
            sinActivar << caja->text();
            caja->done(QMessageBox::Ok);
        }
    }
    QTimer m_reloj;
    QPointer<QMessageBox> m_caja;
    QPointer<QMessageBox> m_contestada;
    QElapsedTimer m_espera;
};

// Where the keyboard is, for failure messages.
QByteArray Foco()
{
    QWidget *f = QApplication::focusWidget();
    QWidget *a = QApplication::activeWindow();
    return QStringLiteral("foco: %1 (%2), ventana activa: %3")
        .arg(f ? f->objectName() : QStringLiteral("ninguno"),
             f ? QString::fromLatin1(f->metaObject()->className()) : QString(),
             a ? a->objectName() + QLatin1Char('/') + QString::fromLatin1(a->metaObject()->className())
               : QStringLiteral("ninguna"))
        .toUtf8();
}

// The window that really has the keyboard (QWidget::isActiveWindow also answers true for a tool
// window whose parent is active).
bool Activa(QWidget *w)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, kEsperaEscritorio);
}

bool Tapa(const QRect &marco, const QLineEdit *campo)
{
    return marco.intersects(QRect(campo->mapToGlobal(QPoint(0, 0)), campo->size()));
}

} // namespace

class PruebaVentanasTeclado : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;

    // An editor on a blank works application, shown and active, whose messages are real boxes.
    static std::unique_ptr<TFPrincipal> Editor()
    {
        auto e = EditorAbierto(QStringLiteral("O"), nullptr);
        e->resize(1000, 800);
        e->show();
        e->activateWindow();
        if (!QTest::qWaitForWindowActive(e.get(), kEsperaEscritorio))
            qWarning("el editor no se ha activado");
        return e;
    }
    // The button's page comes up and the button is pressed, as with the mouse.
    static void Pulsar(TFPrincipal &e, const char *boton)
    {
        auto *b = qobject_cast<QPushButton *>(e.Control(QLatin1String(boton)));
        QVERIFY2(b, boton);
        e.PageControl1()->setCurrentIndex(e.Modelo().Campo(QLatin1String(boton)).definicion->pagina);
        b->setFocus(Qt::MouseFocusReason);
        b->click();
    }

private slots:
    void initTestCase()
    {
        m_raiz = std::make_unique<RaizPrueba>();
        InstalarCajasMensaje();
        InstalarFiltroInteraccion();
        QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0, "falta xdotool");
    }

    // After "Insertar" the keys typed go into the new row editor, Enter accepts there, and closing
    // it gives the keyboard back to the editor; "Insertar" again while it is open behind the
    // editor brings it back with the keyboard.
    void insertarTomaElTeclado()
    {
        auto e = Editor();
        Pulsar(*e, "SpeedButton3"); // administrators: Insertar
        EditorFila *v = e->Tablas().EditorDe(QStringLiteral("Scadmin"), false);
        QVERIFY(v && v->isVisible());
        QVERIFY2(Activa(v), "el editor de filas no ha tomado el teclado");
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Eapellidos"))->hasFocus(), Foco().constData(),
                                  kEsperaEscritorio);
        Escribir(QStringLiteral("Garcia\tAna\tVocal\t1r"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Edit(QStringLiteral("Enif"))->text(), QStringLiteral("1r"), kEsperaEscritorio);
        QCOMPARE(v->Edit(QStringLiteral("Eapellidos"))->text(), QStringLiteral("Garcia"));
        QCOMPARE(v->Edit(QStringLiteral("Enombre"))->text(), QStringLiteral("Ana"));
        Tecla(QStringLiteral("Return"));
        FormModel &m = e->Modelo();
        QTRY_COMPARE_WITH_TIMEOUT(m.Fila(QStringLiteral("Scadmin"), 0).join(QLatin1Char('|')),
                                  QStringLiteral("Garcia|Ana|Vocal|1R"), kEsperaEscritorio);
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Eapellidos"))->hasFocus(), Foco().constData(),
                                  kEsperaEscritorio); // ready for the next row

        // Back to the editor with the row editor still open, then "Insertar" again.
        e->activateWindow();
        QVERIFY2(Activa(e.get()), Foco().constData());
        Pulsar(*e, "SpeedButton3");
        QVERIFY2(Activa(v), "el editor de filas abierto no ha vuelto a tomar el teclado");
        Escribir(QStringLiteral("Perez"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Edit(QStringLiteral("Eapellidos"))->text(), QStringLiteral("Perez"),
                                  kEsperaEscritorio);

        // "Salir" gives the keyboard back to the editor, on its table.
        v->Bsalir()->click();
        QVERIFY2(Activa(e.get()), Foco().constData());
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() && QApplication::focusWidget()->window() == e.get(),
                                 kEsperaEscritorio);
        QCOMPARE(QApplication::focusWidget(), e->Control(QStringLiteral("Scadmin")));
    }

    // The groups window by keyboard alone: Insert in a group grid opens it on "Grupos"; the arrows
    // move in each list, Tab goes from "Grupos" to "Subgrupos" to the accept button and Shift+Tab
    // back; Enter, or Space on the button, writes the pair chosen (any subgroup, not only the
    // first); Escape closes it and the keyboard goes back to the grid.
    void ventanaDeGruposPorTeclado()
    {
        auto e = Editor();
        FormModel &m = e->Modelo();
        auto pares = [&m] {
            QStringList p;
            for (int n = 1; n <= 6; ++n) {
                const QString t = QStringLiteral("Sgrupos%1").arg(n);
                for (int f = 0; f < m.Filas(t); ++f)
                    if (!m.Celda(t, 0, f).isEmpty())
                        p << m.Celda(t, 0, f) + m.Celda(t, 1, f);
            }
            p.sort();
            return p;
        };
        QWidget *rejilla = e->Control(QStringLiteral("Sgrupos1"));
        e->PageControl1()->setCurrentIndex(m.Campo(QStringLiteral("Sgrupos1")).definicion->pagina);
        rejilla->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2_WITH_TIMEOUT(rejilla->hasFocus(), Foco().constData(), kEsperaEscritorio);
        Contestador contestador;
        Tecla(QStringLiteral("Insert"));
        TFgrupos *v = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((v = e->findChild<TFgrupos *>()) && v->isVisible(), Foco().constData(),
                                  kEsperaEscritorio);
        QVERIFY2(Activa(v), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(v->Grupos()->hasFocus(), Foco().constData(), kEsperaEscritorio);
        for (const char *t : {"Down", "Down", "Tab", "Down", "Down"})
            Tecla(QLatin1String(t));
        QTRY_VERIFY2_WITH_TIMEOUT(v->Subgrupos()->hasFocus() && v->Subgrupos()->Clave() == QLatin1String("3"),
                                  Foco().constData(), kEsperaEscritorio);
        QCOMPARE(v->Grupos()->Clave(), QStringLiteral("C"));
        Tecla(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(pares(), QStringList{QStringLiteral("C3")}, kEsperaEscritorio);

        // Shift+Tab back to "Grupos", another group, then Tab, Tab to the button and Space.
        v->activateWindow();
        QVERIFY2(Activa(v), Foco().constData());
        v->Subgrupos()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2_WITH_TIMEOUT(v->Subgrupos()->hasFocus(), Foco().constData(), kEsperaEscritorio);
        Tecla(QStringLiteral("shift+Tab"));
        QTRY_VERIFY2_WITH_TIMEOUT(v->Grupos()->hasFocus(), Foco().constData(), kEsperaEscritorio);
        Tecla(QStringLiteral("Up"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Grupos()->Clave(), QStringLiteral("B"), kEsperaEscritorio);
        for (const char *t : {"Tab", "Down", "Tab"})
            Tecla(QLatin1String(t));
        QTRY_VERIFY2_WITH_TIMEOUT(v->Baceptar()->hasFocus(), Foco().constData(), kEsperaEscritorio);
        QCOMPARE(v->Subgrupos()->Clave(), QStringLiteral("2"));
        Tecla(QStringLiteral("space"));
        QTRY_COMPARE_WITH_TIMEOUT(pares(), (QStringList{QStringLiteral("B2"), QStringLiteral("C3")}),
                                  kEsperaEscritorio);
        QVERIFY2(contestador.textos.isEmpty(), qPrintable(contestador.textos.join(QLatin1Char('\n'))));

        v->activateWindow();
        QVERIFY2(Activa(v), Foco().constData());
        Tecla(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!v->isVisible(), kEsperaEscritorio);
        QVERIFY2(Activa(e.get()), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(QApplication::focusWidget()
                                      && QApplication::focusWidget()->objectName().startsWith(QLatin1String("Sgrupos")),
                                  Foco().constData(), kEsperaEscritorio);
    }

    // Escape closes a row editor without changes, in change mode and in insert mode, with an edit
    // holding a text its check would refuse (no message then): the table keeps its rows, and the
    // keyboard goes back to the table.
    void escapeCierraSinCambios_data()
    {
        QTest::addColumn<bool>("modificar");
        QTest::addColumn<QString>("texto");
        QTest::newRow("modificar") << true << QStringLiteral("Perez");
        QTest::newRow("insertar") << false << QStringLiteral("Perez\tLuis\t2w\t01/02/2020");
        QTest::newRow("nif rechazado") << true << QStringLiteral("\t\t123");
    }
    void escapeCierraSinCambios()
    {
        QFETCH(bool, modificar);
        QFETCH(QString, texto);
        auto e = Editor();
        FormModel &m = e->Modelo();
        const QString tabla = QStringLiteral("Sapoderados");
        m.EstablecerCeldas(tabla,
                           {{QStringLiteral("GARCIA"), QStringLiteral("ANA"), QString(), QStringLiteral("1R"),
                             QStringLiteral("01/01/2020")}});
        m.EstablecerFilaActual(tabla, 0);
        e->PageControl1()->setCurrentIndex(e->Modelo().Campo(tabla).definicion->pagina);
        e->Control(tabla)->setFocus();
        QTRY_VERIFY2_WITH_TIMEOUT(e->Control(tabla)->hasFocus(), Foco().constData(), kEsperaEscritorio);
        const QList<QStringList> antes{m.Fila(tabla, 0)};
        Contestador contestador;
        Tecla(modificar ? QStringLiteral("Return") : QStringLiteral("Insert"));
        EditorFila *v = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((v = e->Tablas().EditorDe(tabla, false)) && v->isVisible(), Foco().constData(),
                                  kEsperaEscritorio);
        QVERIFY2(Activa(v), Foco().constData());
        QCOMPARE(v->ModoModificar(), modificar);
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Eapellidos"))->hasFocus(), Foco().constData(),
                                  kEsperaEscritorio);
        Tecla(QStringLiteral("ctrl+a"));
        Escribir(texto);
        QTRY_VERIFY_WITH_TIMEOUT(!v->Edit(QStringLiteral("Eapellidos"))->text().isEmpty()
                                     || texto.startsWith(QLatin1Char('\t')),
                                 kEsperaEscritorio);
        Tecla(QStringLiteral("Escape"));
        QTRY_VERIFY2_WITH_TIMEOUT(!v->isVisible(), "Escape no cierra el editor de filas", kEsperaEscritorio);
        // Closed: whatever the keys would have written is in the model by now.
        QCOMPARE(m.Filas(tabla), 1);
        QCOMPARE(m.Fila(tabla, 0), antes.first());
        QVERIFY2(contestador.textos.isEmpty(), qPrintable(contestador.textos.join(QLatin1Char('\n'))));
        QVERIFY2(Activa(e.get()), Foco().constData());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e->Control(tabla), kEsperaEscritorio);
    }

    // A row editor's message takes the keyboard, Enter answers it, and the correction typed next
    // goes into the field the message was about.
    void mensajeYCorreccion()
    {
        auto e = Editor();
        Contestador contestador;
        Pulsar(*e, "SpeedButton3");
        EditorFila *v = e->Tablas().EditorDe(QStringLiteral("Scadmin"), false);
        QVERIFY2(Activa(v), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Eapellidos"))->hasFocus(), Foco().constData(),
                                  kEsperaEscritorio);
        Escribir(QStringLiteral("Garcia\tAna\tVocal\t123"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Edit(QStringLiteral("Enif"))->text(), QStringLiteral("123"), kEsperaEscritorio);
        Tecla(QStringLiteral("Tab")); // leaving the NIF runs its check: a message box
        QTRY_COMPARE_WITH_TIMEOUT(contestador.textos, QStringList{QStringLiteral("Debe indicar un NIF o NIE válido.")},
                                  kEsperaEscritorio);
        QVERIFY2(contestador.sinActivar.isEmpty(), qPrintable(contestador.sinActivar.join(QLatin1Char('\n'))));
        QVERIFY2(Activa(v), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Enif"))->hasFocus(), Foco().constData(), kEsperaEscritorio);
        Escribir(QStringLiteral("1r"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Edit(QStringLiteral("Enif"))->text(), QStringLiteral("1r"), kEsperaEscritorio);
        QCOMPARE(v->Edit(QStringLiteral("Eapellidos"))->text(), QStringLiteral("Garcia"));
        Tecla(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(e->Modelo().Fila(QStringLiteral("Scadmin"), 0).join(QLatin1Char('|')),
                                  QStringLiteral("Garcia|Ana|Vocal|1R"), kEsperaEscritorio);
        QCOMPARE(contestador.textos.size(), 1);
    }

    // The experience editor's "necesario" message: the focus goes to the empty field, which the
    // message names, and what is typed next fills it; no other field changes.
    void experienciaCampoNecesario()
    {
        auto e = Editor();
        FormModel &m = e->Modelo();
        for (int k = 1; k <= 5; ++k)
            m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E6aano"), k), QString::number(2019 + k));
        Contestador contestador;
        Pulsar(*e, "SpeedButton8");
        auto *v = qobject_cast<TFexperiencia *>(e->Tablas().EditorDe(QStringLiteral("Sexperiencia"), false));
        QVERIFY(v);
        QVERIFY2(Activa(v), Foco().constData());
        QVERIFY(v->Grupos()->SeleccionarClave(QStringLiteral("C")));
        QVERIFY(v->Subgrupos()->SeleccionarClave(QStringLiteral("2")));
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Edenominacion"))->hasFocus(), Foco().constData(),
                                  kEsperaEscritorio);
        // Everything but the certificate number, typed field by field with Tab.
        Escribir(QStringLiteral("Colegio\tAyuntamiento\t2000\t\t12\t100\t100\t100\t100\t1600"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Edit(QStringLiteral("Eanyo5"))->text(), QStringLiteral("1600"), kEsperaEscritorio);
        QCOMPARE(v->Edit(QStringLiteral("Edur_trabajos"))->text(), QStringLiteral("12"));
        Tecla(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(contestador.textos.size(), 1, kEsperaEscritorio);
        QVERIFY(contestador.textos.first().startsWith(QStringLiteral("Este campo es necesario, por favor rellénelo.")));
        QVERIFY2(contestador.textos.first().contains(QStringLiteral("certificado")),
                 qPrintable(contestador.textos.first()));
        QVERIFY(contestador.sinActivar.isEmpty());
        QVERIFY2(Activa(v), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(v->Edit(QStringLiteral("Ecertif"))->hasFocus(), Foco().constData(),
                                  kEsperaEscritorio);
        Escribir(QStringLiteral("C1"));
        QTRY_COMPARE_WITH_TIMEOUT(v->Edit(QStringLiteral("Ecertif"))->text(), QStringLiteral("C1"), kEsperaEscritorio);
        QCOMPARE(v->Edit(QStringLiteral("Eanyo1"))->text(), QStringLiteral("100"));
        QCOMPARE(v->Edit(QStringLiteral("Eanyo5"))->text(), QStringLiteral("1600"));
        Tecla(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(m.Celda(QStringLiteral("Sexperiencia"), 0, 0), QStringLiteral("C1"),
                                  kEsperaEscritorio);
        QCOMPARE(m.Celda(QStringLiteral("Sexperiencia"), 3, 0), QStringLiteral("Colegio"));
        QCOMPARE(contestador.textos.size(), 1);
    }

    // The date picker opens below its field, or above it near the bottom of the screen, never
    // over it; it takes the keyboard, and Escape gives it back to the field.
    // Alt+number goes to the printed page from the editor inside the main window, as the window
    // manager delivers it: the menu bar's Alt handling must not take the key (the page is shown,
    // the focus on its first field, no menu opened or bar entry highlighted). The late key events
    // of a screen reader's listening are met by the keyboard-only run (teclado.py).
    void altNumeroVaALaPagina()
    {
        TFmenu menu;
        menu.resize(1200, 900);
        menu.show();
        const QString ruta
            = EscribirSolicitudPendiente(QStringLiteral("Paginas"), TextoSolicitudEnBlanco(QStringLiteral("O")));
        QString error;
        auto *e = dynamic_cast<TFPrincipal *>(AbrirEnEditor(menu, ruta, QStringLiteral("O"), &error));
        QVERIFY2(e, qPrintable(error));
        menu.activateWindow();
        QVERIFY2(Activa(&menu), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(QApplication::focusWidget() && e->isAncestorOf(QApplication::focusWidget()),
                                  Foco().constData(), kEsperaEscritorio);
        e->PageControl1()->tabBar()->setFocus(Qt::TabFocusReason); // where the keyboard starts
        QTRY_VERIFY2_WITH_TIMEOUT(e->PageControl1()->tabBar()->hasFocus(), Foco().constData(), kEsperaEscritorio);
        // Alt released after the digit, and before it (keys rolled, as fast typists do).
        for (const int numero : {2, 7, 3, 1, 9}) {
            const int indice = TeclasEditor::IndiceDePaginaImpresa(numero);
            QVERIFY(indice >= 0);
            const QString digito = QString::number(numero);
            if (numero % 2)
                Teclas(
                    {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+%1").arg(numero)});
            else
                Teclas({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("keydown"), digito,
                        QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("keyup"), digito});
            QTRY_COMPARE_WITH_TIMEOUT(e->PageControl1()->currentIndex(), indice, kEsperaEscritorio);
            // Nothing must open now; this is the one fixed look, for something that must not happen.
            QTest::qWait(200);
            const QAction *activa = menu.menuBar()->activeAction();
            QVERIFY2(!activa,
                     qPrintable(QStringLiteral("Alt+%1 ha activado el menú %2")
                                    .arg(numero)
                                    .arg(activa ? activa->text() : QString())));
            QVERIFY2(!qobject_cast<QMenu *>(QApplication::activePopupWidget()), "se ha abierto un menú");
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f && e->PageControl1()->widget(indice)->isAncestorOf(f), Foco().constData());
        }
        // The menus stay on the keyboard: F10 opens the first one, Alt+letter its own.
        Tecla(QStringLiteral("F10"));
        QTRY_VERIFY2_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()),
                                  "F10 no abre el menú Archivo", kEsperaEscritorio);
        QCOMPARE(QApplication::activePopupWidget()->objectName(),
                 menu.menuBar()->actions().first()->menu()->objectName());
        Tecla(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kEsperaEscritorio);
        Tecla(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!menu.menuBar()->activeAction(), kEsperaEscritorio);
        Tecla(QStringLiteral("alt+s"));
        QTRY_VERIFY2_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()),
                                  "Alt+S no abre el menú Solicitud", kEsperaEscritorio);
        Tecla(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kEsperaEscritorio);
        Tecla(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!menu.menuBar()->activeAction(), kEsperaEscritorio);
        RespondedorMensajesTemporal respondedor([](const QString &, int) { return kRespuestaNo; });
        QVERIFY(menu.CerrarHijas());
    }

    // The focus frame stands out at least 3:1 (WCAG 2.2 non-text contrast) against what lies on
    // either side of it, for every control of pages drawn over pictures (fields, grids, buttons,
    // check boxes), the tab row and a row editor's buttons.
    void contrasteDelMarcoDelFoco()
    {
        InstalarFocoVisible(); // as the program does at start
        auto e = Editor();
        QStringList fallos;
        int medidos = 0;
        double minimo = 1e9;
        auto medir = [&](QWidget *w, const QString &pagina) {
            w->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([w] { return w->hasFocus() && ControlConMarcoFoco() == w; }, kEsperaEscritorio)) {
                fallos << QStringLiteral("%1 %2: sin foco o sin marco").arg(pagina, w->objectName());
                return;
            }
            QString donde;
            const double c = ContrasteMarco(w, &donde);
            ++medidos;
            minimo = std::min(minimo, c);
            if (c < 3.0)
                fallos << QStringLiteral("%1 %2 (%3): %4:1 %5")
                              .arg(pagina, w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                              .arg(c, 0, 'f', 2)
                              .arg(donde);
        };
        for (const int pagina : {0, 1, 11, 16}) {
            e->PageControl1()->setCurrentIndex(pagina);
            QWidget *hoja = e->PageControl1()->widget(pagina);
            for (QWidget *w : hoja->findChildren<QWidget *>()) {
                if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)
                    || w->objectName().isEmpty() || w->focusProxy())
                    continue;
                medir(w, QStringLiteral("página %1").arg(pagina));
            }
        }
        medir(e->PageControl1()->tabBar(), QStringLiteral("pestañas"));
        EditorFila *v = e->Tablas().EditorDe(QStringLiteral("Sapoderados"), true);
        v->Abrir(-1);
        QVERIFY2(Activa(v), Foco().constData());
        medir(v->Baceptar(), QStringLiteral("editor de filas"));
        medir(v->Bsalir(), QStringLiteral("editor de filas"));
        qInfo("controles medidos: %d, contraste mínimo del marco: %.2f:1", medidos, minimo);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 20).join(QLatin1Char('\n'))));
        QVERIFY(medidos > 40);
    }

    void calendarioJuntoAlCampo_data()
    {
        QTest::addColumn<bool>("abajoDeLaPantalla");
        QTest::newRow("arriba") << false;
        QTest::newRow("abajo") << true;
    }
    void calendarioJuntoAlCampo()
    {
        QFETCH(bool, abajoDeLaPantalla);
        auto e = Editor();
        EditorFila *v = e->Tablas().EditorDe(QStringLiteral("Sescrituras"), true);
        QVERIFY(v);
        const QRect util = v->screen()->availableGeometry();
        v->adjustSize();
        v->move(util.left() + 200, abajoDeLaPantalla ? util.bottom() - v->height() - 60 : util.top() + 40);
        v->Abrir(-1);
        QVERIFY2(Activa(v), Foco().constData());
        QLineEdit *fecha = v->Edit(QStringLiteral("Efeescritura"));
        auto *boton = v->findChild<QPushButton *>(QStringLiteral("BEfeescritura"));
        QVERIFY(fecha && boton);
        fecha->setFocus();
        QTRY_VERIFY2_WITH_TIMEOUT(fecha->hasFocus(), Foco().constData(), kEsperaEscritorio);

        QRect marco, cliente;
        bool activo = false;
        bool enmarcado = false;
        QTimer::singleShot(0, this, [&] {
            auto *calendario = v->findChild<TFcalendario *>();
            QTRY_VERIFY_WITH_TIMEOUT(calendario && calendario->isVisible(), kEsperaEscritorio);
            activo = Activa(calendario);
            // The frame as the window manager placed it: once its decorations are known.
            enmarcado = QTest::qWaitFor([calendario] { return calendario->frameGeometry() != calendario->geometry(); },
                                        kEsperaEscritorio);
            marco = calendario->frameGeometry();
            cliente = calendario->geometry();
            Tecla(QStringLiteral("Escape"));
            if (!QTest::qWaitFor([calendario] { return !calendario->isVisible(); }, kEsperaEscritorio))
                calendario->reject(); // so that the test ends; the check below tells
        });
        boton->click(); // modal until Escape
        QVERIFY2(activo, "el calendario no ha tomado el teclado");
        QVERIFY2(enmarcado, "el gestor de ventanas no ha enmarcado el calendario");
        QVERIFY2(!Tapa(marco, fecha),
                 qPrintable(QStringLiteral("el calendario (%1,%2 %3x%4) tapa su campo")
                                .arg(marco.x())
                                .arg(marco.y())
                                .arg(marco.width())
                                .arg(marco.height())));
        const QRect campo(fecha->mapToGlobal(QPoint(0, 0)), fecha->size());
        if (abajoDeLaPantalla)
            QVERIFY(marco.bottom() < campo.top());
        else
            QVERIFY(marco.top() > campo.bottom());
        QVERIFY(util.contains(marco));
        QVERIFY2(Activa(v), Foco().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(fecha->hasFocus(), Foco().constData(), kEsperaEscritorio);
    }
};

QTEST_MAIN(PruebaVentanasTeclado)
#include "test_ventanas_teclado.moc"
