// What the editor looks like, measured on the real widgets offscreen: every field's text reads
// against its background in every colour and state, the page tabs stay visible with every page
// marked at 1280 pixels, and the row editors are wide enough for their caption and their values.
#include "EditorPrueba.h"
#include "dialogs/AnchoVentanas.h"
#include "dialogs/Contraste.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "editor/MarcasFallos.h"
#include "editor/RegistroEditoresFila.h"
#include "formulario/CatalogoCampos.h"

#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {
QString NombreGrupo(QPalette::ColorGroup g) { return g == QPalette::Disabled ? "inhabilitado" : "habilitado"; }
} // namespace

class PruebaAparienciaEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("velmoran"));
        m_raiz = std::make_unique<RaizPrueba>();
    }

    void relacionDeContraste_data()
    {
        QTest::addColumn<QColor>("texto");
        QTest::addColumn<QColor>("fondo");
        QTest::addColumn<double>("relacion");
        QTest::newRow("negro sobre blanco") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("igual") << QColor(0xef, 0xef, 0xef) << QColor(0xef, 0xef, 0xef) << 1.0;
        QTest::newRow("gris 767676 sobre blanco") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }
    void relacionDeContraste()
    {
        QFETCH(QColor, texto);
        QFETCH(QColor, fondo);
        QFETCH(double, relacion);
        QVERIFY(qAbs(RelacionContraste(texto, fondo) - relacion) < 0.01);
        QVERIFY(qAbs(RelacionContraste(fondo, texto) - relacion) < 0.01);
    }

    // Every field of the form (Población, Provincia, totals, tables, lists, buttons...), in every
    // field colour, enabled, disabled and read-only: each text role against its background.
    void contrasteDeCadaCampo()
    {
        auto editor = EditorAbierto(QStringLiteral("O"), &m_usuario);
        FormModel &m = editor->Modelo();
        int comprobados = 0;
        for (const DefinicionCampo &d : CatalogoCampos()) {
            QWidget *w = editor->Control(d.nombre);
            if (!w || d.tipo == TipoCampo::Panel || d.tipo == TipoCampo::Contador)
                continue;
            for (const quint32 color : {kSinColor, kColorEditable, kColorDeshabilitado, kColorFoco, kColorBlanco}) {
                if (color != kSinColor)
                    m.EstablecerColor(d.nombre, color);
                for (const bool habilitado : {true, false}) {
                    m.EstablecerHabilitado(d.nombre, habilitado);
                    m.EstablecerSoloLectura(d.nombre, !habilitado);
                    const QPalette p = w->palette();
                    const QPalette::ColorGroup g = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
                    for (const ParContraste &par : kParesContraste) {
                        const double r = RelacionContraste(p.color(g, par.texto), p.color(g, par.fondo));
                        QVERIFY2(r >= kContrasteMinimo,
                                 qPrintable(QStringLiteral("%1 (%2, color %3): %4 sobre %5 = %6")
                                                .arg(d.nombre, NombreGrupo(g), QString::number(color, 16),
                                                     p.color(g, par.texto).name(), p.color(g, par.fondo).name())
                                                .arg(r, 0, 'f', 2)));
                    }
                    ++comprobados;
                }
            }
        }
        QVERIFY(comprobados > 1000);
    }

    // With every page marked, each visible tab lies whole inside the bar at 1280 pixels (the
    // editor maximised in the main window) and no scroll arrow shows.
    void pestanasVisiblesConMarcas()
    {
        auto editor = EditorAbierto(QStringLiteral("O"), &m_usuario);
        editor->resize(1280 - 16, 900);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTabWidget *paginas = editor->PageControl1();
        QList<FalloSolicitud> fallos;
        QSet<int> marcadas;
        for (const DefinicionCampo &d : CatalogoCampos()) {
            if (d.pagina < 0 || marcadas.contains(d.pagina) || !paginas->isTabVisible(d.pagina))
                continue;
            QWidget *w = editor->Control(d.nombre);
            if (!w || d.tipo == TipoCampo::Panel)
                continue;
            fallos.append({QStringLiteral("Fallo de prueba."), d.nombre, d.pagina});
            marcadas.insert(d.pagina);
        }
        editor->Marcas().Marcar(fallos);
        QApplication::processEvents();
        QTabBar *barra = paginas->tabBar();
        int visibles = 0;
        for (int i = 0; i < paginas->count(); ++i) {
            if (!paginas->isTabVisible(i))
                continue;
            ++visibles;
            QVERIFY2(!paginas->tabIcon(i).isNull(), qPrintable(paginas->tabText(i)));
            const QRect r = barra->tabRect(i);
            QVERIFY2(barra->rect().contains(r),
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5 fuera de la barra de %6")
                                    .arg(paginas->tabText(i))
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())
                                    .arg(barra->width())));
            // The style places the text inside its padding and after the icon: all of it shows.
            const int texto = r.width() - barra->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barra)
                - paginas->iconSize().width() - 4;
            QVERIFY2(texto >= barra->fontMetrics().horizontalAdvance(paginas->tabText(i)),
                     qPrintable(paginas->tabText(i)));
        }
        QCOMPARE(visibles, marcadas.size());
        for (const QToolButton *flecha : barra->findChildren<QToolButton *>())
            QVERIFY(!flecha->isVisible());
    }

    // Every row editor: as wide as its caption needs in the desktop's frame, and each edit as
    // wide as the longest value it holds (up to the characters that show whole).
    void editoresDeFilaAnchos()
    {
        InstalarAnchoTitulos(*qApp);
        auto editor = EditorAbierto(QStringLiteral("O"), &m_usuario);
        editor->show();
        for (const char *tabla : {"Scadmin", "Sapoderados", "Sdireccion", "Scapital", "Sescrituras", "Sgrupos",
                                  "Spadmin", "Smaquinaria", "Smateriales", "Sexperiencia"}) {
            EditorFila *fila = editor->Tablas().EditorDe(QString::fromLatin1(tabla), true);
            QVERIFY2(fila, tabla);
            fila->show();
            QVERIFY(QTest::qWaitForWindowExposed(fila));
            QVERIFY2(fila->width() >= AnchoParaTitulo(*fila),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(fila->windowTitle())
                                    .arg(fila->width())
                                    .arg(AnchoParaTitulo(*fila))));
            for (const CampoEditorFila &c : fila->Definicion().campos) {
                QLineEdit *e = fila->Edit(c.nombre);
                if (!e || c.maximo <= 0)
                    continue;
                const int necesario = AnchoParaCaracteres(*e, std::min(c.maximo, 60));
                QVERIFY2(e->width() >= necesario,
                         qPrintable(QStringLiteral("%1.%2: %3 < %4 (%5 caracteres)")
                                        .arg(QString::fromLatin1(tabla), c.nombre)
                                        .arg(e->width())
                                        .arg(necesario)
                                        .arg(c.maximo)));
            }
            fila->hide();
        }
    }
};

QTEST_MAIN(PruebaAparienciaEditor)
#include "test_apariencia_editor.moc"
