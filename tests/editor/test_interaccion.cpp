// What the mouse and the clipboard may change, through the real widgets: a click into a "0"
// placeholder selects it, the wheel changes only the control with the focus (else it scrolls the
// page), a paste from the keyboard or the context menu is taken whole or refused whole, and the
// experience editor's computed fields are read-only and out of Tab.
#include "EditorPrueba.h"
#include "common/Mensajes.h"
#include "dialogs/FiltroInteraccion.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "editor/EditoresActividad.h"
#include "formulario/FiltroEntrada.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One notch of the wheel over the middle of w, downwards.
void Rueda(QWidget *w)
{
    const QPointF centro = QRectF(w->rect()).center();
    QWheelEvent evento(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &evento);
}

// The value a wheel-able control shows.
QString Valor(QWidget *w)
{
    if (auto *l = qobject_cast<QComboBox *>(w))
        return QString::number(l->currentIndex());
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->text();
    if (auto *d = qobject_cast<QSlider *>(w))
        return QString::number(d->value());
    return {};
}

// Pastes through the field's context menu: its paste entry is triggered while the menu is open.
bool PegarConMenu(QWidget *campo)
{
    bool encontrada = false;
    QTimer::singleShot(0, [&encontrada, campo] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const char *contexto = qobject_cast<QLineEdit *>(campo) ? "QLineEdit" : "QWidgetTextControl";
        const QString pegar = QCoreApplication::translate(contexto, "&Paste");
        for (QAction *a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == pegar) {
                encontrada = true;
                a->trigger();
            }
        menu->close();
    });
    QWidget *receptor = campo;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(campo))
        receptor = memo->viewport();
    const QPoint punto(4, receptor->height() / 2);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, punto, receptor->mapToGlobal(punto));
    QApplication::sendEvent(receptor, &evento);
    return encontrada;
}

} // namespace

class PruebaInteraccion : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

    static void Activar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    static QLineEdit *Campo(TFPrincipal &e, const QString &nombre)
    {
        e.PageControl1()->setCurrentIndex(e.Modelo().Campo(nombre).definicion->pagina);
        return qobject_cast<QLineEdit *>(e.Control(nombre));
    }

private slots:
    void initTestCase()
    {
        m_raiz = std::make_unique<RaizPrueba>();
        InstalarFiltroInteraccion();
    }
    void init() { m_usuario = UsuarioGuion(); }

    // Page 11: the first amount of a column fills the others with "0"; a click anywhere into such
    // a "0" selects it, so 45000 typed is 45000, not 450000 or 045000. A field holding more than
    // the placeholder takes the click as usual.
    void clicEnCero_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("x"); // where the click lands, from the left edge (-1: the right edge)
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("0, a la izquierda") << "Eprimemi1" << 3 << "45000"
                                           << "45000";
        QTest::newRow("0, a la derecha") << "Eprimemi1" << -1 << "45000"
                                         << "45000";
        QTest::newRow("0 de otra fila") << "Eresre1" << 3 << "7"
                                        << "7";
        QTest::newRow("otro valor: el cursor donde se pulsa") << "Ecapsus1" << -1 << "5"
                                                              << "1005";
    }
    void clicEnCero()
    {
        QFETCH(QString, campo);
        QFETCH(int, x);
        QFETCH(QString, teclas);
        QFETCH(QString, esperado);
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        QLineEdit *primero = Campo(*e, QStringLiteral("Ecapsus1"));
        QVERIFY(primero);
        primero->setFocus();
        QTRY_VERIFY(primero->hasFocus());
        QTest::keyClicks(primero, QStringLiteral("100"));
        QLineEdit *w = Campo(*e, campo);
        QVERIFY(w);
        if (campo != QLatin1String("Ecapsus1"))
            QCOMPARE(w->text(), QStringLiteral("0")); // the column's fill
        const QPoint punto(x < 0 ? w->width() - 3 : x, w->height() / 2);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, punto);
        QTRY_VERIFY(w->hasFocus());
        QTest::keyClicks(w, teclas);
        QCOMPARE(e->Modelo().Texto(campo), esperado);
        QVERIFY(m_usuario.mensajes.isEmpty());
    }

    // The same rule in a row editor's amount: the "0" it shows after a refused amount.
    void clicEnCeroEditorFila()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->show();
        EditorFila *v = e->Tablas().EditorDe(QStringLiteral("Smaquinaria"), true);
        v->Abrir(-1);
        Activar(*v);
        QLineEdit *coste = v->Edit(QStringLiteral("Ecoste"));
        coste->setText(QStringLiteral("0"));
        QTest::mouseClick(coste, Qt::LeftButton, Qt::NoModifier, QPoint(3, coste->height() / 2));
        QTRY_VERIFY(coste->hasFocus());
        QTest::keyClicks(coste, QStringLiteral("45000"));
        QCOMPARE(coste->text(), QStringLiteral("45000"));
    }

    // Without the focus the wheel scrolls the page and the control keeps its value; with the
    // focus it changes the control. The wheel never gives the focus.
    void rueda_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::newRow("lista") << "QComboBox";
        QTest::newRow("número") << "QSpinBox";
        QTest::newRow("fecha") << "QDateEdit";
        QTest::newRow("deslizador") << "QSlider";
    }
    void rueda()
    {
        QFETCH(QString, clase);
        QScrollArea area;
        area.resize(300, 200);
        auto *contenido = new QWidget; // owned by the area
        contenido->resize(280, 2000);
        auto *otro = new QLineEdit(contenido);
        otro->move(10, 10);
        QWidget *control = nullptr;
        if (clase == QLatin1String("QComboBox")) {
            auto *l = new QComboBox(contenido);
            l->addItems({QStringLiteral("Avenida"), QStringLiteral("Bloque"), QStringLiteral("Calle")});
            control = l;
        } else if (clase == QLatin1String("QSpinBox")) {
            auto *s = new QSpinBox(contenido);
            s->setRange(2000, 2100);
            s->setValue(2024);
            control = s;
        } else if (clase == QLatin1String("QDateEdit")) {
            control = new QDateEdit(QDate(2024, 5, 10), contenido);
        } else {
            auto *d = new QSlider(Qt::Horizontal, contenido);
            d->setRange(0, 10);
            d->setValue(5);
            control = d;
        }
        control->move(10, 60);
        area.setWidget(contenido);
        Activar(area);
        otro->setFocus();
        QTRY_VERIFY(otro->hasFocus());
        QVERIFY((control->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);

        const QString antes = Valor(control);
        QCOMPARE(area.verticalScrollBar()->value(), 0);
        Rueda(control);
        QCOMPARE(Valor(control), antes);
        QVERIFY(area.verticalScrollBar()->value() > 0);
        QVERIFY(otro->hasFocus());

        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        const int desplazado = area.verticalScrollBar()->value();
        Rueda(control);
        QVERIFY(Valor(control) != antes);
        QCOMPARE(area.verticalScrollBar()->value(), desplazado);
    }

    // The company type of page 0: a wheel over it while another field has the focus changes
    // nothing and asks nothing.
    void ruedaSobreTipoDeEmpresa()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        e->PageControl1()->setCurrentIndex(0);
        auto *tipo = qobject_cast<QComboBox *>(e->Control(QStringLiteral("AB")));
        QVERIFY(tipo);
        QLineEdit *nombre = Campo(*e, QStringLiteral("Enombre"));
        QVERIFY(nombre);
        nombre->setFocus();
        QTRY_VERIFY(nombre->hasFocus());
        const int indice = tipo->currentIndex();
        const QString valor = e->Modelo().Texto(QStringLiteral("AB"));
        const int fondo = tipo->parentWidget()->mapTo(e.get(), QPoint(0, 0)).y();
        Rueda(tipo);
        Rueda(tipo);
        QCOMPARE(tipo->currentIndex(), indice);
        QCOMPARE(e->Modelo().Indice(QStringLiteral("AB")), indice);
        QCOMPARE(e->Modelo().Texto(QStringLiteral("AB")), valor);
        QVERIFY(m_usuario.preguntas.isEmpty());
        QVERIFY(nombre->hasFocus());
        QVERIFY(tipo->parentWidget()->mapTo(e.get(), QPoint(0, 0)).y() < fondo); // the page scrolled
    }

    // Ctrl+V and the context menu's paste: a paste the field cannot take whole is refused whole
    // (with a message) and the field keeps what it had; one it can take goes in.
    void pegar_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("portapapeles");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("aviso"); // part of the message, or empty for none
        for (const char *via : {"teclado", "menú"}) {
            const auto fila = [via](const char *caso) { return QStringLiteral("%1: %2").arg(via, caso).toUtf8(); };
            QTest::newRow(fila("fuera de Windows-1252").constData())
                << via << "Emovil"
                << "655123456" << QStringLiteral("Ωmega") << "655123456" << QStringLiteral("«Ω»");
            QTest::newRow(fila("letras en un importe").constData()) << via << "Eadmon1"
                                                                    << ""
                                                                    << "12a"
                                                                    << ""
                                                                    << "no lo admite entero";
            QTest::newRow(fila("importe con espacios y fin de línea").constData()) << via << "Eadmon1"
                                                                                   << ""
                                                                                   << " 45000\r\n"
                                                                                   << "45000"
                                                                                   << "";
            QTest::newRow(fila("móvil válido").constData()) << via << "Emovil"
                                                            << ""
                                                            << "655123456"
                                                            << "655123456"
                                                            << "";
            QTest::newRow(fila("no cabe").constData()) << via << "Emovil"
                                                       << "6"
                                                       << "LARGO"
                                                       << "6"
                                                       << "no lo admite entero";
        }
    }
    void pegar()
    {
        QFETCH(QString, via);
        QFETCH(QString, campo);
        QFETCH(QString, previo);
        QFETCH(QString, portapapeles);
        QFETCH(QString, esperado);
        QFETCH(QString, aviso);
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        FormModel &m = e->Modelo();
        QString relleno = portapapeles;
        if (QTest::currentDataTag() == QStringLiteral("%1: no cabe").arg(via)) {
            const int maximo = ReglasEntrada::De(*m.Campo(campo).definicion).maximo;
            QVERIFY(maximo > 0);
            relleno = QString(maximo, QLatin1Char('7')); // one more than fits after the previous "6"
        }
        m.EstablecerTexto(campo, previo);
        QLineEdit *w = Campo(*e, campo);
        QVERIFY(w);
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        w->setCursorPosition(static_cast<int>(previo.size()));
        QStringList avisos;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            avisos << t;
            return int(kRespuestaAceptar);
        });
        QApplication::clipboard()->setText(relleno);
        if (via == QLatin1String("teclado"))
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        else
            QVERIFY2(PegarConMenu(w), "el menú del campo no tiene «Pegar»");
        QCOMPARE(w->text(), esperado);
        QCOMPARE(m.Texto(campo), esperado);
        if (aviso.isEmpty()) {
            QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(avisos.size(), 1);
            QVERIFY2(avisos.first().contains(aviso), qPrintable(avisos.first()));
        }
        // Leaving the field keeps the number it held.
        if (campo == QLatin1String("Emovil") && esperado.size() == 9) {
            Campo(*e, QStringLiteral("Etelf"))->setFocus();
            QTRY_VERIFY(!w->hasFocus());
            QCOMPARE(m.Texto(campo), esperado);
        }
    }

    // A memo takes a paste of several lines whole, and refuses whole one that passes its line limit.
    void pegarEnMemo()
    {
        auto e = EditorAbierto("O", &m_usuario);
        Activar(*e);
        const QString nombre = QStringLiteral("Mobjsocial");
        e->PageControl1()->setCurrentIndex(e->Modelo().Campo(nombre).definicion->pagina);
        auto *memo = qobject_cast<QPlainTextEdit *>(e->Control(nombre));
        QVERIFY(memo);
        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());
        QStringList avisos;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            avisos << t;
            return int(kRespuestaAceptar);
        });
        QApplication::clipboard()->setText(QStringLiteral("Obras\nde carreteras"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->Modelo().Texto(nombre), QStringLiteral("Obras\nde carreteras"));
        QStringList lineas;
        for (int i = 0; i < 60; ++i)
            lineas << QStringLiteral("línea %1").arg(i);
        QApplication::clipboard()->setText(lineas.join(QLatin1Char('\n')));
        QVERIFY(PegarConMenu(memo));
        QCOMPARE(e->Modelo().Texto(nombre), QStringLiteral("Obras\nde carreteras"));
        QCOMPARE(avisos.size(), 1);
    }

    // The experience editor's computed amounts: read-only, out of Tab, shown as such.
    void experienciaCalculados()
    {
        auto e = EditorAbierto("O", &m_usuario);
        FormModel &m = e->Modelo();
        for (int k = 1; k <= 5; ++k)
            m.EstablecerTexto(FormModel::Nombre(QStringLiteral("E6aano"), k), QString::number(2019 + k));
        e->show();
        TFexperiencia v(*e);
        v.Abrir(-1);
        Activar(v);
        for (const char *nombre : {"Eimp_trabajos", "Eimp_ejecutado"}) {
            QLineEdit *c = v.Edit(QLatin1String(nombre));
            QVERIFY(c->isReadOnly());
            QCOMPARE(c->focusPolicy(), Qt::NoFocus);
            QCOMPARE(c->palette().color(QPalette::Base), c->palette().color(QPalette::Window));
        }
        // Tab from the duration goes to the first year, and a whole round never stops on them.
        QLineEdit *duracion = v.Edit(QStringLiteral("Edur_trabajos"));
        duracion->setFocus();
        QTRY_VERIFY(duracion->hasFocus());
        QTest::keyClick(duracion, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), v.Edit(QStringLiteral("Eanyo1")));
        for (int i = 0; i < 30; ++i) {
            QWidget *foco = QApplication::focusWidget();
            QVERIFY(foco);
            QVERIFY2(foco->objectName() != QLatin1String("Eimp_trabajos")
                         && foco->objectName() != QLatin1String("Eimp_ejecutado"),
                     qPrintable(foco->objectName()));
            QTest::keyClick(foco, Qt::Key_Tab);
        }
    }
};

QTEST_MAIN(PruebaInteraccion)
#include "test_interaccion.moc"
