/*
 * Tests the wait bar. The pure frame step SiguienteFotograma and its helpers PasoBarra, ColorBanda
 * and BandasFotograma are checked through data-driven cases. Then come the TFBarraEspera window's
 * layout, its live animation while events are processed, and its destruction while animating. A
 * frame is a block from x1 to x2 in the drawing area plus a phase from 0 to 3; the default frame
 * {0, 0, 0} is both the start and the end of one full cycle.
 */
#include "app/BarraEsperaAnimacion.h"
#include "app/TFBarraEspera.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(FotogramaBarra)

namespace {
constexpr int kAnchoNormal = 331; // Panel1 is 335 wide, less its two bevels and a pixel each side
constexpr int kLargoNormal = 111; // a third of 335
} // namespace

class PruebaBarraEspera : public QObject {
    Q_OBJECT
private slots:
    void siguienteFotograma_data()
    {
        QTest::addColumn<FotogramaBarra>("antes");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<FotogramaBarra>("despues");
        const int W = kAnchoNormal;
        // With width 331 the step is 6. In phase 0 x2 grows, and once the block is longer than
        // 111, x1 moves too: {0, 108} goes to {6, 114} because 114 − 0 exceeds 111.
        QTest::newRow("empieza a crecer") << FotogramaBarra{0, 0, 0} << W << FotogramaBarra{0, 6, 0};
        QTest::newRow("aún no pasa el largo máximo") << FotogramaBarra{0, 102, 0} << W << FotogramaBarra{0, 108, 0};
        QTest::newRow("pasa el largo máximo y avanza x1")
            << FotogramaBarra{0, 108, 0} << W << FotogramaBarra{6, 114, 0};
        // x2 stops at the width (330 + 6 clamped to 331) and the phase turns to 1, in which only
        // x1 advances.
        QTest::newRow("llega al final") << FotogramaBarra{220, 330, 0} << W << FotogramaBarra{226, 331, 1};
        QTest::newRow("encoge por la derecha") << FotogramaBarra{226, 331, 1} << W << FotogramaBarra{232, 331, 1};
        // x1 is clamped to x2 (328 + 6 to 331), starting phase 2, in which x1 moves left.
        QTest::newRow("x1 alcanza x2") << FotogramaBarra{328, 331, 1} << W << FotogramaBarra{331, 331, 2};
        QTest::newRow("crece a la izquierda") << FotogramaBarra{331, 331, 2} << W << FotogramaBarra{325, 331, 2};
        // In phase 2 x2 follows once x1 drops below W − L = 331 − 111 = 220, here to 214.
        QTest::newRow("x1 bajo W-L arrastra x2") << FotogramaBarra{220, 331, 2} << W << FotogramaBarra{214, 325, 2};
        // x1 is clamped at 0 (4 − 6) and phase 3 begins. In it x2 moves left until it falls under
        // 1, and then the frame resets to {0, 0, 0}.
        QTest::newRow("x1 baja de 1") << FotogramaBarra{4, 120, 2} << W << FotogramaBarra{0, 114, 3};
        QTest::newRow("encoge por la izquierda") << FotogramaBarra{0, 114, 3} << W << FotogramaBarra{0, 108, 3};
        QTest::newRow("x2 baja de 1 y vuelve a empezar") << FotogramaBarra{0, 4, 3} << W << FotogramaBarra{0, 0, 0};
        // Below width 50 PasoBarra is 0, so a frame in any phase stays as it is.
        QTest::newRow("menos de 50 no se mueve") << FotogramaBarra{0, 0, 0} << 49 << FotogramaBarra{0, 0, 0};
        QTest::newRow("menos de 50 quieto en otra fase")
            << FotogramaBarra{10, 20, 1} << 40 << FotogramaBarra{10, 20, 1};
    }
    void siguienteFotograma()
    {
        QFETCH(FotogramaBarra, antes);
        QFETCH(int, ancho);
        QFETCH(FotogramaBarra, despues);
        // The normal width takes 111, a third of the 335-wide panel, not 331 / 3 = 110; other
        // widths take a third of themselves.
        const FotogramaBarra f = SiguienteFotograma(antes, ancho, ancho == kAnchoNormal ? kLargoNormal : ancho / 3);
        QCOMPARE(f.x1, despues.x1);
        QCOMPARE(f.x2, despues.x2);
        QCOMPARE(f.fase, despues.fase);
    }

    void unaVueltaCompleta_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::newRow("normal") << kAnchoNormal;
        // Widths of exactly 50, a large width and one that is not a multiple of its step must all
        // end the cycle exactly at {0, 0, 0}.
        QTest::newRow("justo 50") << 50;
        QTest::newRow("ancho") << 1000;
        QTest::newRow("no divisible") << 137;
    }
    void unaVueltaCompleta()
    {
        QFETCH(int, ancho);
        const int largo = ancho / 3;
        FotogramaBarra f;
        QList<int> fases{0};
        // 10000 steps bound the loop; a cycle that never returns to the default frame fails the
        // final QCOMPARE.
        for (int i = 0; i < 10000; ++i) {
            f = SiguienteFotograma(f, ancho, largo);
            QVERIFY(0 <= f.x1 && f.x1 <= f.x2 && f.x2 <= ancho);
            // The block may pass the maximum length by at most one step.
            QVERIFY(f.x2 - f.x1 <= largo + PasoBarra(ancho));
            if (f.fase != fases.back())
                fases.append(f.fase);
            if (f == FotogramaBarra{})
                break;
        }
        QCOMPARE(f, FotogramaBarra{});
        // The phases must come in order 0, 1, 2, 3 and back to 0, each once.
        QCOMPARE(fases, (QList<int>{0, 1, 2, 3, 0}));
    }

    void pasoYColores()
    {
        QCOMPARE(PasoBarra(kAnchoNormal), 6);
        QCOMPARE(PasoBarra(49), 0);
        QCOMPARE(ColorDesdeNumero(kColorBarraIntenso), QColor(0, 0, 255));
        QCOMPARE(ColorDesdeNumero(kColorBarraSuave), QColor(166, 202, 240));
    }

    void colorBanda_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QColor>("color");
        QTest::newRow("primera") << 0 << QColor(0, 0, 255);
        // The expected values follow a linear blend by n/128, rounded. For n = 64: red 166 ·
        // 64/128 = 83, green 202 · 64/128 = 101, and blue 255 − 15 · 64/128 = 247.5, giving 248.
        QTest::newRow("mitad") << 64 << QColor(83, 101, 248);
        QTest::newRow("última") << 127 << QColor(165, 200, 240);
    }
    void colorBanda()
    {
        QFETCH(int, n);
        QFETCH(QColor, color);
        QCOMPARE(ColorBanda(ColorDesdeNumero(kColorBarraIntenso), ColorDesdeNumero(kColorBarraSuave), n), color);
    }

    void bandasCubrenElBloque_data()
    {
        QTest::addColumn<FotogramaBarra>("fotograma");
        QTest::addColumn<int>("bandas");
        QTest::addColumn<QColor>("primera");
        QTest::addColumn<QColor>("ultima");
        const QColor intenso(0, 0, 255), suave(166, 202, 240);
        const QColor casiIntenso(1, 2, 255), casiSuave(165, 200, 240); // band 127 of each gradient
        // A block 256 wide gets 256 bands. The end colours show two 128-step gradients: intense to
        // soft, then back to one step short of intense. Phases 2 and 3 start from the soft colour
        // instead.
        QTest::newRow("hacia la derecha") << FotogramaBarra{10, 266, 0} << 256 << intenso << casiIntenso;
        QTest::newRow("encogiendo a la derecha") << FotogramaBarra{10, 266, 1} << 256 << intenso << casiIntenso;
        QTest::newRow("hacia la izquierda") << FotogramaBarra{10, 266, 2} << 256 << suave << casiSuave;
        QTest::newRow("encogiendo a la izquierda") << FotogramaBarra{10, 266, 3} << 256 << suave << casiSuave;
        // A narrower block gets one band per pixel, and its first colour is step 25 of the
        // intense-to-soft gradient.
        QTest::newRow("bloque estrecho") << FotogramaBarra{0, 11, 0} << 11 << ColorBanda(intenso, suave, 25)
                                         << casiIntenso;
        // A block wider than 256 still gets 256 bands, so some bands are wider than one pixel.
        QTest::newRow("bloque ancho") << FotogramaBarra{0, 331, 1} << 256 << intenso << casiIntenso;
        // x1 == x2 is an empty block with no bands.
        QTest::newRow("sin bloque") << FotogramaBarra{50, 50, 2} << 0 << QColor() << QColor();
    }
    void bandasCubrenElBloque()
    {
        QFETCH(FotogramaBarra, fotograma);
        QFETCH(int, bandas);
        QFETCH(QColor, primera);
        QFETCH(QColor, ultima);
        const QList<BandaBarra> resultado = BandasFotograma(fotograma, 16);
        QCOMPARE(resultado.size(), bandas);
        if (bandas == 0)
            return;
        QCOMPARE(resultado.first().color, primera);
        QCOMPARE(resultado.last().color, ultima);
        int x = fotograma.x1; // contiguous, no gap and no overlap, over the full height
        for (const BandaBarra &b : resultado) {
            QCOMPARE(b.rect.left(), x);
            QCOMPARE(b.rect.top(), 0);
            QCOMPARE(b.rect.height(), 16);
            x += b.rect.width();
        }
        QCOMPARE(x, fotograma.x2);
    }

    void ventanaComoSeDescribe()
    {
        TFBarraEspera barra;
        QCOMPARE(barra.size(), QSize(350, 66));
        QVERIFY(barra.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(barra.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto *etiqueta = barra.findChild<QLabel *>(QStringLiteral("LabelEspera"));
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->pos(), QPoint(8, 8));
        QCOMPARE(etiqueta->text(), QStringLiteral("Actualizando...."));
        QVERIFY(barra.findChild<QWidget *>(QStringLiteral("fondo")));
        auto *panel = barra.findChild<QWidget *>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(8, 37, 335, 20));
        QCOMPARE(barra.RectanguloDibujo().width(), kAnchoNormal);
        // The drawing width and maximum length must equal the constants the frame cases use.
        QCOMPARE(barra.LargoMaximo(), kLargoNormal);
    }

    void animaMientrasSeProcesanEventos()
    {
        QWidget principal;
        principal.resize(600, 400);
        principal.show();
        TFBarraEspera barra(&principal);
        barra.Mostrar(QStringLiteral("Generando PDF"));
        QVERIFY(barra.isVisible());
        QVERIFY(barra.Animando());
        auto *etiqueta = barra.findChild<QLabel *>(QStringLiteral("LabelEspera"));
        QCOMPARE(etiqueta->text(), QStringLiteral("Generando PDF"));
        QVERIFY(etiqueta->font().bold());
        QCOMPARE(etiqueta->font().pointSize(), 10);
        // The bar must be centred on its parent within 2 pixels of Manhattan distance.
        QVERIFY((barra.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength() <= 2);

        // QTRY_VERIFY processes events until the timer has moved x2 to 30 or more, at least five
        // steps of 6.
        QTRY_VERIFY(barra.Fotograma().x2 >= 30);
        // The panel shows the current frame: every band in its colour, the background beyond.
        auto *panel = barra.findChild<QWidget *>(QStringLiteral("Panel1"));
        const FotogramaBarra f = barra.Fotograma();
        const QImage imagen = panel->grab().toImage();
        const QRect zona = barra.RectanguloDibujo();
        const QList<BandaBarra> bandas = BandasFotograma(f, zona.height());
        QVERIFY(!bandas.isEmpty());
        // Each band is sampled at its left column in the middle row, offset by the drawing
        // rectangle's left edge.
        for (const BandaBarra &banda : bandas)
            QCOMPARE(imagen.pixelColor(zona.left() + banda.rect.left(), zona.center().y()), banda.color);
        // One pixel past x2 the panel shows its Button palette colour instead of a band.
        QCOMPARE(imagen.pixelColor(zona.left() + f.x2 + 1, zona.center().y()),
                 panel->palette().color(QPalette::Button));

        barra.Ocultar();
        QVERIFY(!barra.isVisible());
        QVERIFY(!barra.Animando());
        // Hiding stops the animation and resets the frame to the default.
        QCOMPARE(barra.Fotograma(), FotogramaBarra{});
    }

    void destruirLaBarraAnimandoEsSeguro()
    {
        auto barra = std::make_unique<TFBarraEspera>();
        barra->Mostrar(QStringLiteral("Actualizando...."));
        // Three frame delays let the timer fire, so the bar is destroyed while animating.
        QTest::qWait(3 * kRetardoFotogramaMs);
        QVERIFY(barra->Animando());
        const QPointer<TFBarraEspera> vigilada(barra.get());
        barra.reset();
        // QPointer turns null once the widget is destroyed, which shows the reset really deleted
        // it.
        QVERIFY(vigilada.isNull());
        // Its timer died with it: later frames reach nothing (AddressSanitizer would catch a
        // use after free) and no wait window is left on screen.
        QTest::qWait(3 * kRetardoFotogramaMs);
        const QWidgetList ventanas = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(ventanas.cbegin(), ventanas.cend(),
                             [](QWidget *w) { return qobject_cast<TFBarraEspera *>(w) != nullptr; }));
    }
};

QTEST_MAIN(PruebaBarraEspera)
#include "test_barraespera.moc"
