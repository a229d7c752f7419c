/*
 * Tests the error report window and its printing: how report lines are laid out across pages, how
 * many pages a printed report takes, the messages shown when no printer exists or a job fails at
 * the end, the window's layout, how added errors show the window without blocking, and how "Ir al
 * error" brings the faulty field into view. Formulario builds a small multi-document frame with a
 * tabbed, scrolled form so that jumps can be checked. MotorQueFallaAlFinal gives ImpresoraQueFalla
 * a job that fails only at end(). The error list and the report window are shared by every test,
 * so init() empties the list and hides the window before each one.
 */
#include "app/ListaErrores.h"
#include "app/ListaErroresImpresion.h"
#include "app/TFInfoerrores.h"
#include "common/Mensajes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
// Title given to the PDF written in the page-count test.
const QString kEsperadoTituloInformeImpreso = QStringLiteral("Informe errores validación.");
} // namespace

namespace {

using Posiciones = QList<QPair<int, int>>;

// Turns PosicionLinea results into (page, y) pairs so that QCOMPARE can match them against the
// data rows.
QList<QPair<int, int>> ComoPares(const QList<PosicionLinea> &posiciones)
{
    QList<QPair<int, int>> pares;
    for (const PosicionLinea &p : posiciones)
        pares.append({p.pagina, p.y});
    return pares;
}

// Counts pages by matching "/Type /Page" objects in the raw PDF bytes; the word boundary keeps
// "/Type /Pages" out. Returns -1 when the file cannot be opened.
int PaginasDelPdf(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(
        QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// An editor-like window: a multi-document frame with two children; the first holds a tab
// control whose second page is a scroll area with a tall form, the field far down in a panel.
struct Formulario {
    QMainWindow principal;
    QMdiArea *area = nullptr;
    // The child holding the tabbed form, which a successful jump must make active.
    QMdiSubWindow *editor = nullptr;
    // The second child, made active at the start so that a jump has to switch away from it.
    QMdiSubWindow *otro = nullptr;
    QTabWidget *pestanas = nullptr;
    QScrollArea *desplazable = nullptr;
    QLineEdit *primero = nullptr;
    // Field on page 2: its panel sits at y 1700 and the field 120 below it, so it lies at y 1820
    // of the 2000-high content, beyond the first view of the scroll area.
    QLineEdit *campo = nullptr;

    Formulario()
    {
        area = new QMdiArea(&principal);
        principal.setCentralWidget(area);
        principal.resize(800, 600);

        auto *hoja = new QWidget;
        pestanas = new QTabWidget(hoja);
        pestanas->setGeometry(0, 0, 500, 400);
        auto *pagina1 = new QWidget;
        primero = new QLineEdit(pagina1);
        primero->setObjectName(QStringLiteral("Enombre"));
        pestanas->addTab(pagina1, QStringLiteral("Página 1"));
        desplazable = new QScrollArea;
        auto *contenido = new QWidget;
        contenido->resize(450, 2000);
        auto *panel = new QWidget(contenido);
        panel->setGeometry(0, 1700, 450, 200);
        campo = new QLineEdit(panel);
        campo->setObjectName(QStringLiteral("Enif"));
        campo->setGeometry(20, 120, 150, 24);
        desplazable->setWidget(contenido);
        pestanas->addTab(desplazable, QStringLiteral("Página 2"));

        editor = area->addSubWindow(hoja);
        // Sized so the second page shows only the top part of the tall content.
        editor->resize(520, 440);
        otro = area->addSubWindow(new QLineEdit);
        principal.show();
        editor->show();
        otro->show();
        // The other child is made active and page 1 current, so a jump must change both the active
        // child and the page.
        area->setActiveSubWindow(otro);
        pestanas->setCurrentIndex(0);
    }
};

} // namespace

namespace {
// A printer whose job starts and is painted, then fails when it is handed over at the end (as a
// print queue that refuses the job does).
class MotorQueFallaAlFinal : public QPaintEngine, public QPrintEngine {
public:
    // Beginning succeeds, so the report is painted as usual.
    bool begin(QPaintDevice *) override { return true; }
    // Ending returns false: the job fails only when it is handed over.
    bool end() override { return false; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    Type type() const override { return QPaintEngine::User; }
    void setProperty(PrintEnginePropertyKey, const QVariant &) override { }
    QVariant property(PrintEnginePropertyKey clave) const override
    {
        // The printer name that the failure message must contain; every other property is empty.
        return clave == PPK_PrinterName ? QVariant(QStringLiteral("cola-rota")) : QVariant();
    }
    bool newPage() override { return true; }
    bool abort() override { return true; }
    int metric(QPaintDevice::PaintDeviceMetric m) const override
    {
        switch (m) {
        // An A4 page at 300 dpi: 210 mm is 2480 pixels and 297 mm is 3508.
        case QPaintDevice::PdmWidth: return 2480;
        case QPaintDevice::PdmHeight: return 3508;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY: return 300;
        case QPaintDevice::PdmWidthMM: return 210;
        case QPaintDevice::PdmHeightMM: return 297;
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmNumColors: return 1 << 24;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    // Reports the error state once the job has been handed over.
    QPrinter::PrinterState printerState() const override { return QPrinter::Error; }
};

class ImpresoraQueFalla : public QPrinter {
public:
    // Installs the failing engine as both paint engine and print engine of this printer.
    ImpresoraQueFalla() { setEngines(&m_motor, &m_motor); }

private:
    MotorQueFallaAlFinal m_motor;
};
} // namespace

class PruebaInfoerrores : public QObject {
    Q_OBJECT
private:
    // The program's shared report window, fetched again in each init().
    TFInfoerrores *m_ventana = nullptr;

private slots:
    // Each test starts from an empty error list and a hidden window, because both are shared
    // across tests.
    void init()
    {
        LimpiarErrores();
        m_ventana = Infoerrores();
        m_ventana->hide();
    }

    void distribuirLineas_data()
    {
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("margen");
        QTest::addColumn<int>("altoLinea");
        QTest::addColumn<Posiciones>("posiciones");
        using L = Posiciones;
        QTest::newRow("sin líneas") << 0 << 100 << 10 << 20 << L{};
        QTest::newRow("caben") << 3 << 100 << 10 << 20 << L{{0, 10}, {0, 30}, {0, 50}};
        // The fourth line starts at y 70 and ends at 90, which is exactly 100 minus the margin of
        // 10, so it still fits.
        QTest::newRow("la cuarta acaba justo en el margen")
            << 4 << 100 << 10 << 20 << L{{0, 10}, {0, 30}, {0, 50}, {0, 70}};
        // The fifth line would end at 110, past 90, so it starts page 1 at the top margin of 10.
        QTest::newRow("la quinta cruzaría el margen")
            << 5 << 100 << 10 << 20 << L{{0, 10}, {0, 30}, {0, 50}, {0, 70}, {1, 10}};
        QTest::newRow("tres páginas") << 9 << 100 << 10 << 20 << L{{0, 10}, {0, 30}, {0, 50}, {0, 70}, {1, 10},
                                                                   {1, 30}, {1, 50}, {1, 70}, {2, 10}};
        QTest::newRow("línea más alta que la página") << 2 << 100 << 10 << 200 << L{{0, 10}, {1, 10}};
    }
    void distribuirLineas()
    {
        QFETCH(int, lineas);
        QFETCH(int, alto);
        QFETCH(int, margen);
        QFETCH(int, altoLinea);
        QFETCH(Posiciones, posiciones);
        // DistribuirLineas takes the line count, page height, margin and line height, and returns
        // one position per line.
        const QList<PosicionLinea> resultado = DistribuirLineas(lineas, alto, margen, altoLinea);
        QCOMPARE(ComoPares(resultado), posiciones);
        // Wherever a line fits between the margins, none may cross the bottom margin; the row with
        // a line taller than the page is exempt.
        for (const PosicionLinea &p : resultado)
            if (altoLinea <= alto - 2 * margen)
                QVERIFY2(p.y + altoLinea <= alto - margen, "una línea cruza el margen inferior");
    }

    void impresoSinPaginaFinalEnBlanco_data()
    {
        QTest::addColumn<int>("sobrantes"); // lines beyond exactly one full page
        QTest::addColumn<int>("paginas");
        QTest::newRow("una página justa") << 0 << 1;
        QTest::newRow("una línea más") << 1 << 2;
        QTest::newRow("una menos") << -1 << 1;
    }
    void impresoSinPaginaFinalEnBlanco()
    {
        QFETCH(int, sobrantes);
        QFETCH(int, paginas);
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        // Lines per page, measured on a real PDF page with the painter's default font and a margin
        // of 5% of the page width, by counting the positions that land on page 0 when 1000 lines
        // are laid out.
        int porPagina = 0;
        {
            QPdfWriter medida(carpeta.filePath(QStringLiteral("medida.pdf")));
            QPainter pintor(&medida);
            const int altoLinea = QFontMetrics(pintor.font(), &medida).height();
            for (const PosicionLinea &p : DistribuirLineas(1000, medida.height(), medida.width() * 5 / 100, altoLinea))
                porPagina += p.pagina == 0;
        }
        // More than two lines per page, so the row with one line fewer still prints some lines.
        QVERIFY(porPagina > 2);
        QStringList lineas;
        // One full page plus sobrantes lines: one extra line must spill onto a second page, while
        // an exact or short page must not add an empty page.
        for (int i = 0; i < porPagina + sobrantes; ++i)
            lineas.append(QStringLiteral("Error número %1").arg(i + 1));
        const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
        {
            QPdfWriter escritor(ruta);
            escritor.setTitle(kEsperadoTituloInformeImpreso);
            QPainter pintor(&escritor);
            PintarInforme(pintor, escritor, lineas);
        }
        QCOMPARE(PaginasDelPdf(ruta), paginas);
    }

    void sinImpresoraSeAvisa()
    {
        // Skipped on a machine with a default printer, so that the test never prints.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("esta máquina tiene impresora predeterminada; no se imprime en una prueba");
        QList<int> tipos;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int tipo) {
            tipos.append(tipo);
            // The message that mentions the printer is accepted; every other message gets -2.
            return texto.contains(QStringLiteral("impresora")) ? int(kRespuestaAceptar) : -2;
        });
        AnadirError(QStringLiteral("Falta el NIF."), nullptr);
        // Printing with no printer returns false and shows one error message.
        QVERIFY(!ImprimirInforme({QStringLiteral("Falta el NIF.")}));
        QCOMPARE(tipos, QList<int>{kMensajeError});
        // Through the window's button too.
        QVERIFY(!SinErrores());
        auto *imprimir = m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
        QVERIFY(imprimir && imprimir->isEnabled());
        imprimir->click();
        // The button produces a second error message of the same kind.
        QCOMPARE(tipos, (QList<int>{kMensajeError, kMensajeError}));
    }

    // A job that fails when it is handed over is told, naming the printer; nothing is claimed.
    void trabajoQueFallaAlFinalSeAvisa()
    {
        QStringList avisos;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int tipo) {
            avisos << QString::number(tipo) + texto;
            return int(kRespuestaAceptar);
        });
        // The printer's job starts and is painted, then fails when end() is called.
        ImpresoraQueFalla impresora;
        QVERIFY(!ImprimirEn(impresora, {QStringLiteral("Falta el NIF."), QStringLiteral("Falta la fecha.")}));
        // Exactly one message, an error that names the failing printer and says the report was not
        // printed.
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos[0].startsWith(QString::number(kMensajeError)) && avisos[0].contains(QLatin1String("cola-rota"))
                     && avisos[0].contains(QLatin1String("no se ha impreso")),
                 qPrintable(avisos[0]));
    }

    void ventanaComoSeDescribe()
    {
        QCOMPARE(m_ventana->windowTitle(), QStringLiteral("Informe de errores"));
        // The fixed size the window is built with.
        QCOMPARE(m_ventana->size(), QSize(662, 276));
        QVERIFY(!m_ventana->isModal());
        const QList<QPair<QString, QString>> botones
            = {{"BitBtn1", "Ir al error"}, {"BitBtn2", "Imprimir"}, {"BitBtn3", "Cancelar"}};
        // Each button is found by object name and must carry its caption.
        for (const auto &[nombre, texto] : botones) {
            auto *boton = m_ventana->findChild<QPushButton *>(nombre);
            QVERIFY2(boton, qPrintable(nombre));
            QCOMPARE(boton->text(), texto);
        }
        // The heading is one label, so it wraps in reading order.
        QCOMPARE(m_ventana->findChildren<QLabel *>().size(), 1);
        QCOMPARE(m_ventana->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Informe de errores producidos. Los errores tienen que ser corregidos. Haga doble "
                                "click sobre el error para ir a su origen."));
        auto *lista = m_ventana->findChild<QListWidget *>(QStringLiteral("LBErrores"));
        QVERIFY(lista);
        QCOMPARE(lista->selectionMode(), QAbstractItemView::SingleSelection);
        // Imprimir starts disabled while the list is empty.
        QVERIFY(!m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isEnabled());
    }

    void sinErroresMuestraLaVentanaSinEsperar()
    {
        // With no errors, SinErrores() returns true and the window stays hidden.
        QVERIFY(SinErrores());
        QVERIFY(!m_ventana->isVisible());

        QLineEdit a, b;
        AnadirError(QStringLiteral("El NIF no es válido."), &a);
        AnadirError(QStringLiteral("Falta la fecha."), &b);
        // An error may have no control; it is still listed.
        AnadirError(QStringLiteral("Sin control."), nullptr);
        QVERIFY(!SinErrores()); // answers at once, the window stays open
        QVERIFY(m_ventana->isVisible());
        // No modal widget is active, so the report does not block the program.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        auto *lista = m_ventana->findChild<QListWidget *>(QStringLiteral("LBErrores"));
        QCOMPARE(lista->count(), 3);
        QCOMPARE(lista->item(1)->text(), QStringLiteral("Falta la fecha."));

        m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        QVERIFY(!m_ventana->isVisible());
        QCOMPARE(Errores().size(), 3); // "Cancelar" keeps the lines

        // LimpiarErrores also empties the visible list.
        LimpiarErrores();
        QCOMPARE(lista->count(), 0);
        QVERIFY(SinErrores());
    }

    // Two of the three lines point at campo, so destroying it must leave only the line tied to
    // otro, both in the error list and in the window.
    void unControlDestruidoNoDejaLineaColgando()
    {
        auto campo = std::make_unique<QLineEdit>();
        QLineEdit otro;
        AnadirError(QStringLiteral("Primero."), campo.get());
        AnadirError(QStringLiteral("Segundo."), &otro);
        AnadirError(QStringLiteral("Tercero."), campo.get());
        QVERIFY(!SinErrores());
        campo.reset(); // the editor closes
        QCOMPARE(Errores().size(), 1);
        QCOMPARE(Errores().first().texto, QStringLiteral("Segundo."));
        auto *lista = m_ventana->findChild<QListWidget *>(QStringLiteral("LBErrores"));
        QCOMPARE(lista->count(), 1);
        // Ir al error on the remaining line, whose control still exists, closes the window.
        lista->setCurrentRow(0);
        m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        QVERIFY(!m_ventana->isVisible());
    }

    void ventanaEstablecidaPorElPrograma()
    {
        QMainWindow principal;
        principal.resize(900, 700);
        principal.show();
        // A window owned by the program's main window takes the shared one's place until it is
        // reset to nullptr.
        TFInfoerrores propia(&principal);
        EstablecerInfoerrores(&propia);
        AnadirError(QStringLiteral("Falta el nombre."), nullptr);
        QVERIFY(!SinErrores());
        QVERIFY(propia.isVisible());
        QVERIFY(!m_ventana->isVisible());
        // The program's own window opens centred on the main window, to within 2 pixels.
        QVERIFY((propia.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength() <= 2);
        EstablecerInfoerrores(nullptr);
        // Resetting to nullptr brings back the shared window.
        QCOMPARE(Infoerrores(), m_ventana);
    }

    void irAlErrorLlegaAlCampo_data()
    {
        QTest::addColumn<bool>("dobleClick");
        QTest::newRow("botón Ir al error") << false;
        QTest::newRow("doble click") << true;
    }
    void irAlErrorLlegaAlCampo()
    {
        QFETCH(bool, dobleClick);
        Formulario f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.principal));
        // The target field starts hidden: it sits on page 2 and out of the scroll area's view.
        QVERIFY(!f.campo->isVisible());
        AnadirError(QStringLiteral("Falta el nombre."), f.primero);
        AnadirError(QStringLiteral("El NIF no es válido."), f.campo);
        QVERIFY(!SinErrores());
        auto *lista = m_ventana->findChild<QListWidget *>(QStringLiteral("LBErrores"));
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
        // Row 1 is the error tied to the scrolled field.
        lista->setCurrentRow(1);
        if (dobleClick) {
            const QRect celda = lista->visualItemRect(lista->item(1));
            // A real double click: press and release, then the double-click press and release.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, celda.center());
            // mouseDClick sends only the second press and release, so the first click above is
            // needed for a full double click.
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, celda.center());
        } else {
            m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        }
        // The jump closes the report, activates the editor child and switches to page 2.
        QVERIFY(!m_ventana->isVisible());
        QCOMPARE(f.area->activeSubWindow(), f.editor);
        QCOMPARE(f.pestanas->currentIndex(), 1);
        QVERIFY(f.campo->isVisible());
        // The field's rectangle in viewport coordinates must lie wholly inside the viewport, so
        // the scroll area has been moved to it.
        const QRect enVista(f.campo->mapTo(f.desplazable->viewport(), QPoint(0, 0)), f.campo->size());
        QVERIFY2(f.desplazable->viewport()->rect().contains(enVista), "el campo no se ve en el área desplazable");
        // Focus is polled because it may arrive after the window changes.
        QTRY_COMPARE(QApplication::focusWidget(), f.campo);
    }

    // The report opens with its first fault chosen: "Ir al error" goes there at once.
    void primerErrorElegidoAlAbrirse()
    {
        Formulario f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.principal));
        AnadirError(QStringLiteral("El NIF no es válido."), f.campo);
        AnadirError(QStringLiteral("Falta el nombre."), f.primero);
        QVERIFY(!SinErrores());
        auto *lista = m_ventana->findChild<QListWidget *>(QStringLiteral("LBErrores"));
        // Row 0 is current and selected as soon as the window opens, without any click.
        QCOMPARE(lista->currentRow(), 0);
        QVERIFY(lista->currentItem()->isSelected());
        m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        QVERIFY(!m_ventana->isVisible());
        QCOMPARE(f.pestanas->currentIndex(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), f.campo);
    }

    void irAlErrorSinSeleccionNoHaceNada()
    {
        Formulario f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.principal));
        AnadirError(QStringLiteral("El NIF no es válido."), f.campo);
        QVERIFY(!SinErrores());
        auto *lista = m_ventana->findChild<QListWidget *>(QStringLiteral("LBErrores"));
        lista->clearSelection();
        // With no current row, Ir al error must leave the window open, page 1 current and the
        // other child active.
        lista->setCurrentRow(-1);
        m_ventana->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        QVERIFY(m_ventana->isVisible());
        QCOMPARE(f.pestanas->currentIndex(), 0);
        QCOMPARE(f.area->activeSubWindow(), f.otro);
    }
};

QTEST_MAIN(PruebaInfoerrores)
#include "test_infoerrores.moc"
