// The control panel driven offscreen: listing and counters, filters, header sorting, selection
// by click and wheel, open, delete, validate, find, import, export and new, with the message
// boxes, file dialogs and editors answered by the test.
#include "ApoyoPruebas.h"
#include "app/NombreSolicitud.h"
#include "app/PanelBuscar.h"
#include "app/PanelModelo.h"
#include "app/TFpanel.h"
#include "common/Bloqueo.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "editor/ComandosEditor.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// An editor double that only remembers the path it was opened on and counts validations; the other
// commands do nothing.
struct EditorFalso : QWidget, ComandosEditor {
    QString ruta;
    int validaciones = 0;
    void TBGuardarClick() override { }
    void TBValidarClick() override { ++validaciones; }
    void TBborradorClick() override { }
    void TBEnviarDatosClick() override { }
    void EnsayarEnvioClick() override { }
};

// Everything the panel reaches outside itself, scripted and recorded.
struct Banco {
    // Owns every fake editor the services hand out; the panel receives raw pointers, and a vector
    // of unique_ptr keeps each editor at its address as more are added.
    std::vector<std::unique_ptr<EditorFalso>> editores;
    QStringList fallan; // paths whose editor cannot open them
    QHash<QString, QString> tipos; // path -> "ini"/"" (default "xml")
    // Paths given to the type check, paths opened as documents, and legacy imports recorded as
    // "destination <- origin".
    QStringList tiposPedidos, documentos, ini;
    QStringList importar; // files the open dialog answers
    QString carpeta; // TSelDir's answer
    QStringList destinos; // save dialog answers, in turn ("" = cancel)
    QStringList destinosPedidos;
    QStringList nombres; // naming dialog answers, in turn ("" = Cancel)
    QStringList nombresPedidos;
    // How many times the new-application service was called.
    int nuevas = 0;

    QList<int> respuestas; // Yes/No answers, in turn
    QStringList textos; // every message shown
    // Same answering rule as in the new-application tests: questions take the queued answers, then
    // No; other messages get Aceptar.
    RespondedorMensajesTemporal respondedor{[this](const QString &texto, int tipo) {
        textos << texto;
        if (EsPregunta(tipo))
            return respuestas.isEmpty() ? int(kRespuestaNo) : respuestas.takeFirst();
        return int(kRespuestaAceptar);
    }};

    // The paths of the editors opened, in opening order.
    QStringList RutasEditores() const
    {
        QStringList r;
        for (const auto &e : editores)
            r << e->ruta;
        return r;
    }

    // Every callback captures this, so the Banco must outlive the panel it feeds; each test
    // declares the Banco before the panel, so the panel is destroyed first.
    ServiciosPanel Servicios()
    {
        ServiciosPanel s;
        // A listed path fails with the error text "ilegible"; the panel's message is then kNoAbre,
        // a newline and that text.
        s.abrirEditor = [this](const QString &ruta, const QString &, QString *error) -> ComandosEditor * {
            if (fallan.contains(ruta)) {
                *error = "ilegible";
                return nullptr;
            }
            auto e = std::make_unique<EditorFalso>();
            e->ruta = ruta;
            editores.push_back(std::move(e));
            return editores.back().get();
        };
        // Records each legacy import and fails when its origin is listed; otherwise an editor
        // opens on the destination.
        s.importarIni = [this](const QString &destino, const QString &origen, QString *error) -> ComandosEditor * {
            ini << destino + " <- " + origen;
            if (fallan.contains(origen)) {
                *error = "1001";
                return nullptr;
            }
            auto e = std::make_unique<EditorFalso>();
            e->ruta = destino;
            editores.push_back(std::move(e));
            return editores.back().get();
        };
        // Unlisted paths answer "xml"; tests set "ini" for a legacy file and an empty string for a
        // file the check refuses.
        s.tipoDeFichero = [this](const QString &ruta) {
            tiposPedidos << ruta;
            return tipos.value(ruta, "xml");
        };
        // Opening a sent application's document always succeeds here.
        s.abrirDocumento = [this](const QString &ruta) {
            documentos << ruta;
            return true;
        };
        s.elegirImportar = [this](QWidget *) { return importar; };
        s.elegirCarpeta = [this](QWidget *) { return carpeta; };
        // Records where the save dialog was opened as "folder|file|extension" and answers from the
        // queue, empty meaning Cancel.
        s.elegirDestino = [this](QWidget *, const QString &c, const QString &archivo, const QString &ext) {
            destinosPedidos << c + "|" + archivo + "|" + ext;
            return destinos.isEmpty() ? QString() : destinos.takeFirst();
        };
        // Records the proposed name and, for a non-empty answer, leaves an empty application under
        // it before returning.
        s.pedirNombre = [this](QWidget *, const QString &propuesta) {
            nombresPedidos << propuesta;
            const QString n = nombres.isEmpty() ? QString() : nombres.takeFirst();
            if (!n.isEmpty())
                EscribirSolicitudPendiente(n, TextoSolicitudVacia()); // as the naming dialog does
            return n;
        };
        // Counts the call and leaves a blank works application named "Creada", so the panel has a
        // new file to list.
        s.nuevaSolicitud = [this](QWidget *) {
            ++nuevas;
            EscribirSolicitudPendiente("Creada", TextoSolicitudEnBlanco("O"));
            return true;
        };
        s.ayuda = [] {};
        return s;
    }
};

// Names of the real rows in model order; the padding rows are not in Filas.
QStringList Nombres(const TFpanel &p)
{
    QStringList n;
    for (const FilaPanel &f : p.Modelo().Filas())
        n << f.nombre;
    return n;
}

// Index of the first real row with that name, or -1 when there is none.
int FilaDe(const TFpanel &p, const QString &nombre)
{
    const auto &filas = p.Modelo().Filas();
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].nombre == nombre)
            return static_cast<int>(i);
    return -1;
}

// Each click in the selection column toggles the tick, so listing a name twice would untick it.
void Seleccionar(TFpanel &p, const QStringList &nombres)
{
    for (const QString &n : nombres)
        p.cuadrosClickCelda(FilaDe(p, n), kColSeleccionar);
}

// The file is opened first because setting its modification time needs an open file.
void Fecha(const QString &ruta, const QDateTime &fecha)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(fecha, QFileDevice::FileModificationTime));
}

// Exact message texts the panel shows; tests compare with them word for word.
const QString kUnico = "Debe seleccionar un único documento.";
const QString kNinguno = "Debe seleccionar al menos un documento.";
const QString kNoAbre
    = "No se ha podido abrir el archivo. Compruebe que el archivo no esta corrupto y tiene los permisos de acceso.";
const QString kEliminar = "¿Esta seguro que quiere eliminar las solicitudes seleccionadas?";

// The lock of `ruta` as another computer's editor writes it, last refreshed `hace` seconds ago.
void BloqueoAjeno(const QString &ruta, int hace)
{
    QFile f(RutaBloqueoSolicitud(ruta));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("velmoran-bloqueo 1\nusuario=marta\nequipo=otro-equipo\nproceso=4242\ninstancia=abc123\n"
            "desde=2026-01-01T08:00:00Z\n");
    // Flushing before setting the time keeps a later write of buffered data from bumping the
    // modification time just set.
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-hace), QFileDevice::FileModificationTime));
}

// The lock's start time is given in UTC; the panel shows local time as hours and minutes, so the
// expected text is converted the same way.
QString HoraAjena() { return QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).toLocalTime().toString("HH:mm"); }

// An empty data root in use while it lives.
struct CarpetaVacia {
    QTemporaryDir dir;
    CarpetasTemporales carpetas{dir.path()};
};

} // namespace

class PruebaPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaVacia> m_raiz;
    // Absolute path of a file under the current data root.
    QString R(const QString &relativa) const { return CarpetaPrograma() + relativa; }

private slots:
    // pendientes: Beta (2021), alfa (2019-12-31), sub/Gamma (2020-01-01); enviados: Delta.pdf;
    // presentadas: Delta.pol.
    void init()
    {
        // The old root is dropped before the new one is built, so the two never coexist.
        m_raiz.reset();
        m_raiz = std::make_unique<CarpetaVacia>();
        // Three pending files, one of them in a sub-folder, one sent PDF and the sent .pol with
        // the same name as the PDF.
        QVERIFY(EscribirTodo(R("pendientes/Beta.pol"), "beta"));
        QVERIFY(EscribirTodo(R("pendientes/alfa.pol"), "alfa"));
        QVERIFY(EscribirTodo(R("pendientes/sub/Gamma.pol"), "gamma"));
        QVERIFY(EscribirTodo(R("enviados/Delta.pdf"), "%PDF delta"));
        QVERIFY(EscribirTodo(R("presentadas/Delta.pol"), "presentada delta"));
        // Modification times chosen so sorting by date gives alfa, Gamma, Beta, then Delta.
        Fecha(R("pendientes/Beta.pol"), QDateTime(QDate(2021, 5, 1), QTime(9, 0)));
        Fecha(R("pendientes/alfa.pol"), QDateTime(QDate(2019, 12, 31), QTime(23, 0)));
        Fecha(R("pendientes/sub/Gamma.pol"), QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        Fecha(R("enviados/Delta.pdf"), QDateTime(QDate(2022, 2, 2), QTime(2, 2)));
    }

    void listaYContadores()
    {
        Banco b;
        TFpanel p(b.Servicios());
        QCOMPARE(p.windowTitle(), QStringLiteral("Solicitudes"));
        // The listing order the panel gives by default for these four files.
        QCOMPARE(Nombres(p), (QStringList{"Beta", "alfa", "Gamma", "Delta"}));
        // Three pending, one sent, four in total; the .pol in presentadas/ is not counted.
        QCOMPARE(p.ndemandantes->text(), QStringLiteral("3"));
        QCOMPARE(p.Lenviadas->text(), QStringLiteral("1"));
        QCOMPARE(p.Ltotales->text(), QStringLiteral("4"));
        // The model pads to 50 rows, so with four files rows 4 to 49 are empty.
        QCOMPARE(p.Modelo().rowCount(), 50);
        const QAbstractItemModel &m = p.Modelo();
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Seleccionar"));
        QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Fecha"));
        // Dates show day/month/year and time with seconds.
        QCOMPARE(m.data(m.index(0, kColFecha)).toString(), QStringLiteral("01/05/2021 09:00:00"));
        QCOMPARE(m.data(m.index(0, kColSeleccionar), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The sent column is empty for a pending row and filled for the sent one.
        QVERIFY(m.data(m.index(0, kColEnviada)).toString().isEmpty());
        QVERIFY(!m.data(m.index(3, kColEnviada)).toString().isEmpty());
        // Rows past the list are empty: no box, no name.
        QVERIFY(!m.data(m.index(4, kColSeleccionar), Qt::CheckStateRole).isValid());
        QVERIFY(!m.data(m.index(49, kColSolicitud)).isValid());
        // The find dialog exists from the start but stays hidden until asked for.
        QVERIFY(!p.DialogoBuscar()->isVisible());
    }

    // Replaces init's root with an empty one, so the panel lists nothing.
    void carpetasVacias()
    {
        m_raiz.reset();
        m_raiz = std::make_unique<CarpetaVacia>();
        Banco b;
        TFpanel p(b.Servicios());
        QCOMPARE(p.ndemandantes->text() + p.Lenviadas->text() + p.Ltotales->text(), QStringLiteral("000"));
        QCOMPARE(p.Modelo().rowCount(), 50);
        // Open, delete and export with no rows each show the none-selected message instead of
        // acting.
        p.AbrirSeleccionada();
        p.EliminarSeleccionadas();
        p.ExportarSeleccionadas();
        QCOMPARE(b.textos, (QStringList{kNinguno, kNinguno, kNinguno}));
    }

    // 60 extra pending files plus init's three.
    void muchasFilas()
    {
        for (int i = 0; i < 60; ++i)
            QVERIFY(EscribirTodo(R("pendientes/extra%1.pol").arg(i), "x"));
        Banco b;
        TFpanel p(b.Servicios());
        // 63 pending plus one sent is 64 rows, past the 50 padding minimum, so the model grows
        // instead.
        QCOMPARE(p.Modelo().rowCount(), 64);
        QCOMPARE(p.ndemandantes->text(), QStringLiteral("63"));
    }

    // Clicks on the two filter boxes: one of them always stays ticked.
    void filtros_data()
    {
        // Each '1' clicks the pending filter and each '2' the sent filter, in the order written.
        QTest::addColumn<QString>("clics");
        QTest::addColumn<bool>("pendientes");
        QTest::addColumn<bool>("enviadas");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<bool>("validar");
        const QStringList todas = {"Beta", "alfa", "Gamma", "Delta"};
        QTest::newRow("sin enviadas") << "2" << true << false << QStringList{"Beta", "alfa", "Gamma"} << true;
        QTest::newRow("sin pendientes") << "1" << false << true << QStringList{"Delta"} << false;
        // Unticking sent leaves pending as the only tick, so the following click on pending is
        // ignored.
        QTest::newRow("pendientes se queda") << "21" << true << false << QStringList{"Beta", "alfa", "Gamma"} << true;
        QTest::newRow("enviadas se queda") << "12" << false << true << QStringList{"Delta"} << false;
        // Unticking pending and ticking it again shows both kinds.
        QTest::newRow("vuelven ambas") << "11" << true << true << todas << true;
    }
    void filtros()
    {
        QFETCH(QString, clics);
        QFETCH(bool, pendientes);
        QFETCH(bool, enviadas);
        QFETCH(QStringList, nombres);
        QFETCH(bool, validar);
        Banco b;
        TFpanel p(b.Servicios());
        p.show();
        for (const QChar c : clics)
            (c == '1' ? p.verPendientes : p.verEnviadas)->click();
        QCOMPARE(p.verPendientes->isChecked(), pendientes);
        QCOMPARE(p.verEnviadas->isChecked(), enviadas);
        QCOMPARE(Nombres(p), nombres);
        // The counters ignore the filter: they always read 3, 1 and 4.
        QCOMPARE(p.ndemandantes->text() + p.Lenviadas->text() + p.Ltotales->text(), QStringLiteral("314"));
        // Validation is disabled while only sent applications are shown.
        QCOMPARE(p.Boton("Bvalidar")->isEnabled(), validar);
    }

    // Header presses alternate the direction, shared by every column.
    void ordenCabecera_data()
    {
        // Column indexes pressed in turn; one direction is shared and flips on each press.
        QTest::addColumn<QList<int>>("columnas");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("nombre") << QList<int>{1} << QStringList{"alfa", "Beta", "Delta", "Gamma"};
        QTest::newRow("nombre dos veces") << QList<int>{1, 1} << QStringList{"Gamma", "Delta", "Beta", "alfa"};
        QTest::newRow("fecha") << QList<int>{3} << QStringList{"alfa", "Gamma", "Beta", "Delta"};
        QTest::newRow("fecha dos veces") << QList<int>{3, 3} << QStringList{"Delta", "Beta", "Gamma", "alfa"};
        QTest::newRow("enviada") << QList<int>{2} << QStringList{"Beta", "alfa", "Gamma", "Delta"};
        // The second press sorts the sent column in the flipped direction; the pending rows keep
        // the order the name press gave them.
        QTest::newRow("nombre y enviada") << QList<int>{1, 2} << QStringList{"Delta", "alfa", "Beta", "Gamma"};
    }
    void ordenCabecera()
    {
        QFETCH(QList<int>, columnas);
        QFETCH(QStringList, esperado);
        Banco b;
        TFpanel p(b.Servicios());
        p.resize(900, 600);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QHeaderView *cabecera = p.cuadros->horizontalHeader();
        for (int c : columnas) {
            // A point five pixels into the section at mid-height, so the press lands on the wanted
            // header.
            const QPoint punto(cabecera->sectionViewportPosition(c) + 5, cabecera->height() / 2);
            QTest::mousePress(cabecera->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseRelease(cabecera->viewport(), Qt::LeftButton, {}, punto);
        }
        QCOMPARE(Nombres(p), esperado);
        // Ascendente() is true after an even number of presses.
        QCOMPARE(p.Ascendente(), columnas.size() % 2 == 0);
        // The rows move whole: the date stays with its name.
        const QAbstractItemModel &m = p.Modelo();
        const int alfa = FilaDe(p, "alfa");
        // alfa's date moved with it, whichever row alfa ends up in.
        QCOMPARE(m.data(m.index(alfa, kColFecha)).toString(), QStringLiteral("31/12/2019 23:00:00"));
    }

    void seleccionConRatonYRueda()
    {
        Banco b;
        TFpanel p(b.Servicios());
        p.resize(900, 600);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTableView *t = p.cuadros;
        // A real mouse click at the centre of a cell, going through the view as a user's would.
        auto clic = [&](int fila, int columna) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(p.Modelo().index(fila, columna)).center());
        };
        // Indexes of the ticked rows, as FilasSeleccionadas reports them.
        auto seleccionadas = [&] {
            QList<int> r;
            for (int i : FilasSeleccionadas(p.Modelo().Filas()))
                r << i;
            return r;
        };
        clic(1, kColSeleccionar);
        QCOMPARE(seleccionadas(), QList<int>{1});
        // A click outside the selection column moves the current cell without touching ticks.
        clic(2, kColSolicitud); // other columns only move the current cell
        QCOMPARE(seleccionadas(), QList<int>{1});
        // Row 10 is padding, so the click finds no box to toggle.
        clic(10, kColSeleccionar); // an empty row has no box
        QCOMPARE(seleccionadas(), QList<int>{1});
        clic(1, kColSeleccionar);
        QCOMPARE(seleccionadas(), QList<int>{});
        // The wheel in column 0 moves one row and inverts the box of the row it reaches.
        clic(0, kColSeleccionar);
        QCOMPARE(seleccionadas(), QList<int>{0});
        // Sends a wheel event straight to the viewport at the current cell; a delta of 120 is one
        // notch, negative moving down a row.
        auto rueda = [&](int delta) {
            const QPoint punto = t->visualRect(t->currentIndex()).center();
            QWheelEvent e(punto, t->viewport()->mapToGlobal(punto), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(t->viewport(), &e);
        };
        // From ticked row 0, one notch down reaches row 1 and ticks it.
        rueda(-120);
        QCOMPARE(t->currentIndex().row(), 1);
        QCOMPARE(seleccionadas(), (QList<int>{0, 1}));
        rueda(-120);
        rueda(-120);
        // Rows 2 and 3 get ticked on the way; row 4 is padding and gains no tick.
        rueda(-120); // row 4 has no name: moves, no box
        QCOMPARE(t->currentIndex().row(), 4);
        QCOMPARE(seleccionadas(), (QList<int>{0, 1, 2, 3}));
        // One notch up returns to row 3 and inverts its tick, leaving rows 0 to 2.
        rueda(120);
        QCOMPARE(seleccionadas(), (QList<int>{0, 1, 2}));
    }

    // The highlight follows the tick box: a clicked row without a tick does not look selected.
    void resaltadoSigueALaCasilla()
    {
        Banco b;
        TFpanel p(b.Servicios());
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTableView *t = p.cuadros;
        const QAbstractItemModel &m = p.Modelo();
        // A row counts as highlighted only if every column has a background colour.
        auto resaltada = [&](int fila) {
            for (int c = 0; c < m.columnCount(); ++c)
                if (!m.data(m.index(fila, c), Qt::BackgroundRole).isValid())
                    return false;
            return true;
        };
        auto clic = [&](int fila, int columna) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(m.index(fila, columna)).center());
        };
        clic(2, kColSolicitud);
        QVERIFY(!resaltada(2));
        // The view's own selection stays empty; the highlight comes only from the model's
        // background data.
        QVERIFY(t->selectionModel()->selectedIndexes().isEmpty());
        clic(1, kColSeleccionar);
        QVERIFY(resaltada(1));
        QVERIFY(!resaltada(2));
        clic(1, kColSeleccionar);
        QVERIFY(!resaltada(1));
    }

    // The list is drawn on cream (red FF, green F5, blue EC) below its rows.
    void fondoCrema()
    {
        Banco b;
        TFpanel p(b.Servicios());
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // Grabs the list as drawn and samples a pixel near the bottom centre, below the file rows.
        const QImage imagen = p.cuadros->viewport()->grab().toImage();
        const QPoint abajo(imagen.width() / 2, imagen.height() - 3);
        QCOMPARE(QColor(imagen.pixel(abajo)), QColor(0xFF, 0xF5, 0xEC));
    }

    // Headers and dates are shown whole: every column is at least as wide as its header and
    // its longest text.
    void columnasAjustadas()
    {
        Banco b;
        TFpanel p(b.Servicios());
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTableView *t = p.cuadros;
        QHeaderView *cabecera = t->horizontalHeader();
        for (int c = 0; c < p.Modelo().columnCount(); ++c) {
            const QString titulo = p.Modelo().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // Each header needs its text width plus an 8 pixel margin.
            QVERIFY2(cabecera->sectionSize(c) >= cabecera->fontMetrics().horizontalAdvance(titulo) + 8,
                     qPrintable(titulo));
        }
        const QString fecha = p.Modelo().data(p.Modelo().index(0, kColFecha), Qt::DisplayRole).toString();
        // The date column fits the first date plus a 4 pixel margin.
        QVERIFY(t->columnWidth(kColFecha) >= t->fontMetrics().horizontalAdvance(fecha) + 4);
    }

    // Open: one row; a sent one shows its PDF; a pending one opens its very file.
    void abrir_data()
    {
        // Rows: nothing selected, two selected, a pending file at the top and in a sub-folder, a
        // pending file its editor cannot open, and the sent one.
        QTest::addColumn<QStringList>("seleccion");
        QTest::addColumn<bool>("falla");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QStringList>("editores");
        QTest::addColumn<QStringList>("documentos");
        QTest::addColumn<bool>("cerrado");
        QTest::newRow("ninguna") << QStringList{} << false << QStringList{kNinguno} << QStringList{} << QStringList{}
                                 << false;
        QTest::newRow("dos") << QStringList{"Beta", "alfa"} << false << QStringList{kUnico} << QStringList{}
                             << QStringList{} << false;
        QTest::newRow("pendiente") << QStringList{"Beta"} << false << QStringList{}
                                   << QStringList{"pendientes/Beta.pol"} << QStringList{} << true;
        QTest::newRow("en subcarpeta") << QStringList{"Gamma"} << false << QStringList{}
                                       << QStringList{"pendientes/sub/Gamma.pol"} << QStringList{} << true;
        QTest::newRow("no se abre") << QStringList{"Beta"} << true << QStringList{kNoAbre + "\nilegible"}
                                    << QStringList{} << QStringList{} << false;
        QTest::newRow("enviada") << QStringList{"Delta"} << false << QStringList{} << QStringList{}
                                 << QStringList{"enviados/Delta.pdf"} << true;
    }
    void abrir()
    {
        QFETCH(QStringList, seleccion);
        QFETCH(bool, falla);
        QFETCH(QStringList, mensajes);
        QFETCH(QStringList, editores);
        QFETCH(QStringList, documentos);
        QFETCH(bool, cerrado);
        Banco b;
        // The editor fails on Beta's file, giving kNoAbre followed by the error text.
        if (falla)
            b.fallan << R("pendientes/Beta.pol");
        TFpanel p(b.Servicios());
        Seleccionar(p, seleccion);
        p.Boton("Babrir")->click();
        QCOMPARE(b.textos, mensajes);
        QStringList esperados, docs;
        for (const QString &e : editores)
            esperados << R(e);
        for (const QString &d : documentos)
            docs << R(d);
        QCOMPARE(b.RutasEditores(), esperados);
        QCOMPARE(b.documentos, docs);
        // The panel closes with Accepted only when an editor or document was opened.
        QCOMPARE(p.result() == QDialog::Accepted, cerrado);
    }

    // A file that the type check refuses is not opened; a legacy one is sent to the import.
    void abrirRechazada_data()
    {
        // The empty type refuses silently; the legacy type shows one message and opens no editor.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("mensajes");
        QTest::newRow("rechazada") << "" << 0;
        QTest::newRow("antigua") << "ini" << 1;
    }
    void abrirRechazada()
    {
        QFETCH(QString, tipo);
        QFETCH(int, mensajes);
        Banco b;
        b.tipos[R("pendientes/alfa.pol")] = tipo;
        TFpanel p(b.Servicios());
        Seleccionar(p, {"alfa"});
        p.AbrirSeleccionada();
        // The type is asked once, with the full path of the selected file.
        QCOMPARE(b.tiposPedidos, QStringList{R("pendientes/alfa.pol")});
        QVERIFY(b.editores.empty());
        QCOMPARE(b.textos.size(), mensajes);
        // Neither case closes the panel.
        QVERIFY(p.result() != QDialog::Accepted);
    }

    void dobleClic_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("falla");
        QTest::addColumn<int>("editores");
        QTest::addColumn<int>("documentos");
        QTest::addColumn<bool>("cerrado");
        QTest::addColumn<QStringList>("mensajes");
        // A sent row opens its document and leaves the panel open; a pending row opens an editor
        // and closes it.
        QTest::newRow("enviada: el panel sigue") << "Delta" << false << 0 << 1 << false << QStringList{};
        QTest::newRow("pendiente") << "alfa" << false << 1 << 0 << true << QStringList{};
        QTest::newRow("pendiente ilegible") << "alfa" << true << 0 << 0 << false << QStringList{kNoAbre + "\nilegible"};
        QTest::newRow("fila vacia") << "" << false << 0 << 0 << false << QStringList{};
    }
    void dobleClic()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, falla);
        QFETCH(int, editores);
        QFETCH(int, documentos);
        QFETCH(bool, cerrado);
        QFETCH(QStringList, mensajes);
        Banco b;
        if (falla)
            b.fallan << R("pendientes/alfa.pol");
        TFpanel p(b.Servicios());
        p.resize(900, 600);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // Row 20 is padding, used for a double click on a row without a file.
        const int fila = nombre.isEmpty() ? 20 : FilaDe(p, nombre);
        const QPoint punto = p.cuadros->visualRect(p.Modelo().index(fila, kColSolicitud)).center();
        // A double click on the name cell, as the user would make it.
        QTest::mouseDClick(p.cuadros->viewport(), Qt::LeftButton, {}, punto);
        QCOMPARE(int(b.editores.size()), editores);
        QCOMPARE(b.documentos.size(), documentos);
        QCOMPARE(p.result() == QDialog::Accepted, cerrado);
        QCOMPARE(b.textos, mensajes);
    }

    // Delete acts on the very files listed, whatever their sub-folder; presentadas/ is left alone.
    void eliminar_data()
    {
        // Selections are given as paths, since two rows share the name Gamma.
        QTest::addColumn<QStringList>("seleccion"); // paths relative to the data root
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QStringList>("borrados");
        QTest::newRow("no") << QStringList{"pendientes/Beta.pol", "enviados/Delta.pdf"} << int(kRespuestaNo)
                            << QStringList{};
        QTest::newRow("si") << QStringList{"pendientes/Beta.pol", "enviados/Delta.pdf"} << int(kRespuestaSi)
                            << QStringList{"pendientes/Beta.pol", "enviados/Delta.pdf"};
        QTest::newRow("subcarpeta") << QStringList{"pendientes/sub/Gamma.pol"} << int(kRespuestaSi)
                                    << QStringList{"pendientes/sub/Gamma.pol"};
        QTest::newRow("mismo nombre arriba")
            << QStringList{"pendientes/Gamma.pol"} << int(kRespuestaSi) << QStringList{"pendientes/Gamma.pol"};
    }
    void eliminar()
    {
        QFETCH(QStringList, seleccion);
        QFETCH(int, respuesta);
        QFETCH(QStringList, borrados);
        // A second Gamma at the top of pendientes/, which selecting by name could not tell from
        // the one in sub/.
        QVERIFY(EscribirTodo(R("pendientes/Gamma.pol"), "otra gamma")); // same name, other folder
        const QStringList todos = {"pendientes/Beta.pol",      "pendientes/alfa.pol", "pendientes/Gamma.pol",
                                   "pendientes/sub/Gamma.pol", "enviados/Delta.pdf",  "presentadas/Delta.pol"};
        Banco b;
        b.respuestas = {respuesta};
        TFpanel p(b.Servicios());
        for (const QString &ruta : seleccion) {
            const auto &filas = p.Modelo().Filas();
            // Finds the row by full path and ticks it through the same cell click a user would
            // make.
            const auto it
                = std::find_if(filas.begin(), filas.end(), [&](const FilaPanel &f) { return f.ruta == R(ruta); });
            QVERIFY(it != filas.end());
            p.cuadrosClickCelda(int(it - filas.begin()), kColSeleccionar);
        }
        p.Boton("Beliminar")->click();
        // The confirmation is asked once for all selected rows.
        QCOMPARE(b.textos, QStringList{kEliminar});
        for (const QString &ruta : todos)
            QCOMPARE(QFile::exists(R(ruta)), !borrados.contains(ruta));
        // Five real rows before the delete: four pending and the sent PDF.
        QCOMPARE(int(p.Modelo().Filas().size()), 5 - int(borrados.size()));
    }

    // An application another editor has open (another computer's, refreshed a moment ago) is
    // shown with who has it and since when, and is not deleted: nothing selected is, and no
    // question is asked. A lock whose owner fell silent long ago does not count.
    void abiertaPorOtroNoSeElimina_data()
    {
        QTest::addColumn<int>("hace"); // seconds since the lock's last refresh
        QTest::addColumn<bool>("abierta");
        QTest::newRow("abierta") << 30 << true;
        QTest::newRow("bloqueo abandonado") << 600 << false;
    }
    void abiertaPorOtroNoSeElimina()
    {
        QFETCH(int, hace);
        QFETCH(bool, abierta);
        // The lock is written before the panel is built, so the listing reads it at once.
        BloqueoAjeno(R("pendientes/Beta.pol"), hace);
        Banco b;
        // A Yes ready in case the question is asked; in the held case it must not be.
        b.respuestas = {kRespuestaSi};
        TFpanel p(b.Servicios());
        const QModelIndex celda = p.Modelo().index(FilaDe(p, "Beta"), kColSolicitud);
        // The second tooltip line expected for a held lock: the user and computer written in it,
        // and its start time.
        const QString quien = "Abierta por marta en otro-equipo desde las " + HoraAjena() + ".";
        // The name column itself does not change.
        QCOMPARE(p.Modelo().data(celda, Qt::DisplayRole).toString(), QStringLiteral("Beta")); // the column as it was
        QCOMPARE(p.Modelo().data(celda, Qt::ToolTipRole).toString(),
                 abierta ? R("pendientes/Beta.pol") + "\n" + quien : R("pendientes/Beta.pol"));
        // An unlocked row's tooltip is only its path.
        QCOMPARE(p.Modelo().data(p.Modelo().index(FilaDe(p, "alfa"), kColSolicitud), Qt::ToolTipRole).toString(),
                 R("pendientes/alfa.pol"));
        Seleccionar(p, {"Beta", "alfa"});
        p.Boton("Beliminar")->click();
        if (abierta) {
            QCOMPARE(b.textos.size(), 1);
            // One message, no question, and it states that nothing was deleted.
            QVERIFY2(b.textos.first().startsWith("La solicitud «Beta» la tiene abierta marta en otro-equipo desde las "
                                                 + HoraAjena() + ".")
                         && b.textos.first().contains("No se ha eliminado ninguna solicitud."),
                     qPrintable(b.textos.first()));
            QVERIFY(QFile::exists(R("pendientes/Beta.pol")));
            // alfa stays too: a held lock among the selection stops the whole delete.
            QVERIFY(QFile::exists(R("pendientes/alfa.pol")));
            // The foreign lock file is left in place.
            QVERIFY(QFile::exists(RutaBloqueoSolicitud(R("pendientes/Beta.pol")))); // still the other's
        } else {
            // The abandoned lock is ignored: the question is asked and both files go, the lock
            // file with Beta.
            QCOMPARE(b.textos, QStringList{kEliminar});
            QVERIFY(!QFile::exists(R("pendientes/Beta.pol")));
            QVERIFY(!QFile::exists(R("pendientes/alfa.pol")));
            QVERIFY(!QFile::exists(RutaBloqueoSolicitud(R("pendientes/Beta.pol"))));
        }
    }

    // Opened by an editor of this very instance while the user answered the question: that one
    // stays, the others go, and the user is told who has it.
    void abiertaMientrasSePregunta()
    {
        Banco b;
        TFpanel p(b.Servicios());
        Seleccionar(p, {"Beta", "alfa"});
        // A lock object on alfa's lock path, not yet taken, standing in for an editor of this
        // process.
        Bloqueo editor(RutaBloqueoSolicitud(R("pendientes/alfa.pol")));
        // This responder takes alfa's lock while the question is open, then answers Yes, so the
        // lock appears between the question and the deletion; the test's checks rely on it being
        // the one answering.
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            b.textos << texto;
            if (EsPregunta(tipo))
                editor.Tomar();
            return EsPregunta(tipo) ? int(kRespuestaSi) : int(kRespuestaAceptar);
        });
        p.EliminarSeleccionadas();
        QVERIFY(editor.Tomado());
        QVERIFY(!QFile::exists(R("pendientes/Beta.pol")));
        QVERIFY(QFile::exists(R("pendientes/alfa.pol")));
        QCOMPARE(b.textos.size(), 2);
        // The second message names this process's own user and computer as the holder.
        QVERIFY2(b.textos.last().startsWith("La solicitud «alfa» la tiene abierta " + IdentidadPropia().usuario + " en "
                                            + IdentidadPropia().equipo),
                 qPrintable(b.textos.last()));
        const QModelIndex celda = p.Modelo().index(FilaDe(p, "alfa"), kColSolicitud);
        QVERIFY(p.Modelo().data(celda, Qt::ToolTipRole).toString().contains("Abierta por "));
        // A held row is shown in italics as well as having the holder in its tooltip.
        QVERIFY(p.Modelo().data(celda, Qt::FontRole).value<QFont>().italic());
    }

    // An import never overwrites an application an editor has open: the user is told who has it
    // and asked for another name.
    void importarSobreAbierta()
    {
        // The file to import, outside the data root, named like the locked pending one.
        QVERIFY(EscribirTodo(R("fuera/Beta.pol"), "importada"));
        BloqueoAjeno(R("pendientes/Beta.pol"), 30);
        const QByteArray antes = LeerTodo(R("pendientes/Beta.pol"));
        Banco b;
        b.importar = {R("fuera/Beta.pol")};
        b.respuestas = {kRespuestaSi}; // would overwrite, if asked
        // The name the naming dialog answers after the held name is refused.
        b.nombres = {"Beta 2"};
        TFpanel p(b.Servicios());
        p.Boton("Bimportar")->click();
        // The locked pending file keeps its bytes.
        QCOMPARE(LeerTodo(R("pendientes/Beta.pol")), antes);
        // The naming dialog proposes the original name.
        QCOMPARE(b.nombresPedidos, QStringList{"Beta"});
        QCOMPARE(b.RutasEditores(), QStringList{R("pendientes/Beta 2.pol")});
        QCOMPARE(b.textos.size(), 1);
        QVERIFY2(b.textos.first().startsWith("La solicitud «Beta» la tiene abierta marta en otro-equipo"),
                 qPrintable(b.textos.first()));
        // The Yes was never consumed, which shows the overwrite question was skipped.
        QCOMPARE(b.respuestas.size(), 1); // no overwrite question
    }

    void eliminarFalla()
    {
        Banco b;
        b.respuestas = {kRespuestaSi};
        TFpanel p(b.Servicios());
        Seleccionar(p, {"Beta", "alfa"});
        // Removed after the listing, so the panel still lists Beta.
        QVERIFY(QFile::remove(R("pendientes/Beta.pol"))); // gone behind the panel's back
        p.EliminarSeleccionadas();
        QCOMPARE(b.textos,
                 (QStringList{kEliminar,
                              "Alguna de las demandas no se han podido borrar. Compruebe que "
                              "existe el fichero o tiene permisos de acceso."}));
        // After the failure the list is read again: Beta is missing, alfa was deleted, Gamma and
        // Delta remain.
        QCOMPARE(Nombres(p), (QStringList{"Gamma", "Delta"}));
    }

    void validar_data()
    {
        QTest::addColumn<QStringList>("seleccion");
        QTest::addColumn<bool>("falla");
        QTest::addColumn<int>("validaciones");
        QTest::addColumn<bool>("cerrado");
        QTest::addColumn<int>("mensajes");
        // Rows: one pending row validates through an editor and closes the panel; two rows, an
        // unreadable file or a sent row each give one message.
        QTest::newRow("pendiente") << QStringList{"Gamma"} << false << 1 << true << 0;
        QTest::newRow("dos") << QStringList{"Gamma", "alfa"} << false << 0 << false << 1;
        QTest::newRow("ilegible") << QStringList{"Gamma"} << true << 0 << false << 1;
        QTest::newRow("enviada") << QStringList{"Delta"} << false << 0 << false << 1;
    }
    void validar()
    {
        QFETCH(QStringList, seleccion);
        QFETCH(bool, falla);
        QFETCH(int, validaciones);
        QFETCH(bool, cerrado);
        QFETCH(int, mensajes);
        Banco b;
        if (falla)
            b.fallan << R("pendientes/sub/Gamma.pol");
        TFpanel p(b.Servicios());
        Seleccionar(p, seleccion);
        p.Boton("Bvalidar")->click();
        QCOMPARE(int(b.editores.size()), validaciones);
        if (validaciones) {
            // Validation opens an editor on the file and calls its validate command once.
            QCOMPARE(b.editores.front()->ruta, R("pendientes/sub/Gamma.pol"));
            QCOMPARE(b.editores.front()->validaciones, 1);
        }
        QCOMPARE(p.result() == QDialog::Accepted, cerrado);
        QCOMPARE(b.textos.size(), mensajes);
    }

    void buscarSiguiente()
    {
        Banco b;
        TFpanel p(b.Servicios());
        // The search button shows the find dialog.
        p.Boton("Bbuscar")->click();
        PanelBuscar *d = p.DialogoBuscar();
        QVERIFY(d->isVisible());
        d->Texto->setText("a");
        // Presses find-next and returns the row it lands on.
        auto siguiente = [&] {
            d->BbuscarSiguiente->click();
            return p.cuadros->currentIndex().row();
        };
        // Downwards and case-insensitive, "a" matches each of the four names in turn.
        QCOMPARE(siguiente(), 0); // Beta
        QCOMPARE(siguiente(), 1); // alfa
        QCOMPARE(siguiente(), 2); // Gamma
        QCOMPARE(siguiente(), 3); // Delta
        // There is no wrap-around: with nothing below, the current row stays.
        QCOMPARE(siguiente(), 3); // nothing below: stays
        // Upwards and case-sensitive, "Beta" is found from the last row back at row 0.
        d->Arriba->setChecked(true);
        d->Mayusculas->setChecked(true);
        d->Texto->setText("Beta");
        QCOMPARE(siguiente(), 0);
        d->PalabraEntera->setChecked(true);
        d->Abajo->setChecked(true);
        d->Texto->setText("Gam");
        // Whole word only, "Gam" does not match Gamma, so the current row stays.
        QCOMPARE(siguiente(), 0); // whole word only: no match
    }

    // Import of one file: overwrite, rename, cancel, onto itself.
    void importar_data()
    {
        // Paths relative to the data root.
        QTest::addColumn<QString>("elegido"); // relative to the data root
        QTest::addColumn<int>("respuesta"); // -1: no question expected
        QTest::addColumn<QString>("nuevoNombre"); // naming dialog's answer
        QTest::addColumn<QString>("destino"); // the file opened; "" = no editor
        QTest::addColumn<bool>("cerrado");
        QTest::newRow("nuevo") << "fuera/Nueva.pol" << -1 << ""
                               << "pendientes/Nueva.pol" << true;
        // An upper-case extension is stored with the lower-case one.
        QTest::newRow("extension en mayusculas") << "fuera/Mayus.POL" << -1 << ""
                                                 << "pendientes/Mayus.pol" << true;
        QTest::newRow("sobreescribir") << "fuera/Beta.pol" << int(kRespuestaSi) << ""
                                       << "pendientes/Beta.pol" << true;
        QTest::newRow("otro nombre") << "fuera/Beta.pol" << int(kRespuestaNo) << "Beta 2"
                                     << "pendientes/Beta 2.pol" << true;
        // No to overwrite, then Cancel in the naming dialog: nothing opened and the panel stays.
        QTest::newRow("cancelar") << "fuera/Beta.pol" << int(kRespuestaNo) << ""
                                  << "" << false;
        // The pending Beta chosen onto itself is refused with a message.
        QTest::newRow("sobre si misma") << "pendientes/Beta.pol" << -1 << ""
                                        << "" << false;
    }
    void importar()
    {
        QFETCH(QString, elegido);
        QFETCH(int, respuesta);
        QFETCH(QString, nuevoNombre);
        QFETCH(QString, destino);
        QFETCH(bool, cerrado);
        // Unique content per row, so the check can tell the imported file from any other.
        const QByteArray contenido = "importada " + elegido.toUtf8();
        // Only files outside the pending folder are written; the onto-itself row imports the
        // existing Beta.
        if (elegido.startsWith("fuera/"))
            QVERIFY(EscribirTodo(R(elegido), contenido));
        // Beta's bytes before the import, to check they survive every row that does not target
        // Beta.
        const QByteArray antes = LeerTodo(R("pendientes/Beta.pol"));
        Banco b;
        b.importar = {R(elegido)};
        if (respuesta >= 0)
            b.respuestas = {respuesta};
        if (!nuevoNombre.isEmpty())
            b.nombres = {nuevoNombre};
        TFpanel p(b.Servicios());
        p.Boton("Bimportar")->click();
        QCOMPARE(b.RutasEditores(), destino.isEmpty() ? QStringList{} : QStringList{R(destino)});
        QCOMPARE(p.result() == QDialog::Accepted, cerrado);
        if (!destino.isEmpty())
            QCOMPARE(LeerTodo(R(destino)), contenido);
        // Rows that do not target Beta leave it byte for byte as it was.
        if (destino != "pendientes/Beta.pol")
            QCOMPARE(LeerTodo(R("pendientes/Beta.pol")), antes);
        // Every No leads to the naming dialog with "Beta" proposed.
        if (respuesta == kRespuestaNo)
            QCOMPARE(b.nombresPedidos, QStringList{"Beta"});
        if (elegido == "pendientes/Beta.pol")
            QCOMPARE(b.textos.size(), 1); // refused with a message, never truncated
        else
            QCOMPARE(b.textos.size(), respuesta >= 0 ? 1 : 0);
    }

    // Several files: one editor each, in the dialog's order; an early end keeps the rest
    // unprocessed, and the panel closes when something was opened.
    void importarVarios_data()
    {
        // Rows: three files, a refusal at the second, a non-.pol file among them, and a refusal at
        // the first.
        QTest::addColumn<QStringList>("elegidos");
        QTest::addColumn<QStringList>("rechazados"); // the type check refuses them
        QTest::addColumn<QStringList>("editores");
        QTest::addColumn<bool>("cerrado");
        QTest::newRow("tres") << QStringList{"a.pol", "b.pol", "c.pol"} << QStringList{} << QStringList{"a", "b", "c"}
                              << true;
        QTest::newRow("corta en el segundo")
            << QStringList{"a.pol", "b.pol", "c.pol"} << QStringList{"b.pol"} << QStringList{"a"} << true;
        // A non-.pol file stops the whole import, so b.pol is not imported either.
        QTest::newRow("no es pol") << QStringList{"a.txt", "b.pol"} << QStringList{} << QStringList{} << false;
        QTest::newRow("rechazado el primero")
            << QStringList{"a.pol", "b.pol"} << QStringList{"a.pol"} << QStringList{} << false;
    }
    void importarVarios()
    {
        QFETCH(QStringList, elegidos);
        QFETCH(QStringList, rechazados);
        QFETCH(QStringList, editores);
        QFETCH(bool, cerrado);
        Banco b;
        for (const QString &e : elegidos) {
            QVERIFY(EscribirTodo(R("fuera/" + e), e.toUtf8()));
            b.importar << R("fuera/" + e);
        }
        // An empty type makes the check refuse that file.
        for (const QString &r : rechazados)
            b.tipos[R("fuera/" + r)] = QString();
        TFpanel p(b.Servicios());
        // The same action the import button runs, called directly.
        p.ImportarSolicitudes();
        QStringList esperados;
        for (const QString &e : editores)
            esperados << R("pendientes/" + e + ".pol");
        QCOMPARE(b.RutasEditores(), esperados);
        QCOMPARE(p.result() == QDialog::Accepted, cerrado);
        // Any file without an editor left nothing in the pending folder.
        for (const QString &e : elegidos)
            if (!editores.contains(QFileInfo(e).completeBaseName()))
                QVERIFY(!QFile::exists(R("pendientes/" + QFileInfo(e).completeBaseName() + ".pol")));
    }

    // A legacy file gets an empty application under its name and is handed to the legacy import.
    void importarAntigua()
    {
        // A legacy-style file; its content only matters to the real legacy import, which the test
        // replaces.
        QVERIFY(EscribirTodo(R("fuera/Vieja.pol"), "[edit]\nEnombre=X\n"));
        Banco b;
        b.importar = {R("fuera/Vieja.pol")};
        b.tipos[R("fuera/Vieja.pol")] = "ini";
        TFpanel p(b.Servicios());
        p.ImportarSolicitudes();
        // The legacy import is called once, from the chosen file into the pending file of the same
        // name.
        QCOMPARE(b.ini, QStringList{R("pendientes/Vieja.pol") + " <- " + R("fuera/Vieja.pol")});
        // The pending file holds the encrypted empty application written before the import; the
        // fake import writes nothing over it.
        QCOMPARE(TCryptoDescifrado(R("pendientes/Vieja.pol")), TextoSolicitudVacia());
        QCOMPARE(p.result(), int(QDialog::Accepted));
    }

    // A legacy import that fails leaves the pending folder as it was: the application it was to
    // replace comes back, and a new copy goes away.
    void importarAntiguaFallida_data()
    {
        QTest::addColumn<bool>("existia");
        QTest::newRow("sobre una solicitud existente") << true;
        QTest::newRow("con nombre nuevo") << false;
    }
    // Rows: a pending file of that name exists and is overwritten after Yes, or the name is free.
    void importarAntiguaFallida()
    {
        QFETCH(bool, existia);
        QVERIFY(EscribirTodo(R("fuera/Vieja.pol"), "[edit]\nEnombre=X\n"));
        if (existia)
            QVERIFY(EscribirTodo(R("pendientes/Vieja.pol"), "la de antes"));
        Banco b;
        b.importar = {R("fuera/Vieja.pol")};
        b.tipos[R("fuera/Vieja.pol")] = "ini";
        // Listing the origin makes the legacy import fail.
        b.fallan = {R("fuera/Vieja.pol")};
        b.respuestas = {kRespuestaSi}; // overwrite
        TFpanel p(b.Servicios());
        p.ImportarSolicitudes();
        // The legacy import is tried once.
        QCOMPARE(b.ini.size(), 1);
        if (existia)
            QCOMPARE(LeerTodo(R("pendientes/Vieja.pol")), QByteArray("la de antes"));
        else
            QVERIFY(!QFile::exists(R("pendientes/Vieja.pol")));
    }

    // Export copies byte for byte, asks before overwriting, and offers the save dialog on No.
    void exportar_data()
    {
        // Rows vary the selection, the files already in the export folder, the queued answers and
        // the save-as answers.
        QTest::addColumn<QStringList>("seleccion");
        QTest::addColumn<QStringList>("existentes"); // already in the chosen folder
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<QStringList>("guardarComo"); // save dialog answers (relative to the folder)
        QTest::addColumn<QStringList>("copiados"); // files expected in the folder with the source bytes
        QTest::addColumn<int>("preguntas");
        QTest::newRow("libres") << QStringList{"Beta", "Delta", "Gamma"} << QStringList{} << QList<int>{}
                                << QStringList{} << QStringList{"Beta.pol", "Delta.pdf", "Gamma.pol"} << 0;
        QTest::newRow("sobreescribir") << QStringList{"Beta"} << QStringList{"Beta.pol"} << QList<int>{kRespuestaSi}
                                       << QStringList{} << QStringList{"Beta.pol"} << 1;
        // A save-as answer with another extension is saved with the source's extension, so
        // "otro.txt" gives "otro.pdf".
        QTest::newRow("guardar como") << QStringList{"Delta"} << QStringList{"Delta.pdf"} << QList<int>{kRespuestaNo}
                                      << QStringList{"otro.txt"} << QStringList{"otro.pdf"} << 1;
        QTest::newRow("guardar como sobre otro, si")
            << QStringList{"Delta"} << QStringList{"Delta.pdf", "otro.pdf"} << QList<int>{kRespuestaNo, kRespuestaSi}
            << QStringList{"otro.txt"} << QStringList{"otro.pdf"} << 2;
        QTest::newRow("guardar como sobre otro, no")
            << QStringList{"Delta"} << QStringList{"Delta.pdf", "otro.pdf"} << QList<int>{kRespuestaNo, kRespuestaNo}
            << QStringList{"otro.txt"} << QStringList{} << 2;
        // Cancelling save-as for Beta skips Beta but still exports alfa.
        QTest::newRow("guardar cancelado")
            << QStringList{"Beta", "alfa"} << QStringList{"Beta.pol"} << QList<int>{kRespuestaNo} << QStringList{""}
            << QStringList{"alfa.pol"} << 1;
    }
    void exportar()
    {
        QFETCH(QStringList, seleccion);
        QFETCH(QStringList, existentes);
        QFETCH(QList<int>, respuestas);
        QFETCH(QStringList, guardarComo);
        QFETCH(QStringList, copiados);
        QFETCH(int, preguntas);
        // The export folder, inside the test's temporary folder.
        const QString carpeta = m_raiz->dir.path() + "/export";
        for (const QString &e : existentes)
            QVERIFY(EscribirTodo(carpeta + "/" + e, "anterior"));
        Banco b;
        b.carpeta = carpeta;
        b.respuestas = respuestas;
        for (const QString &g : guardarComo)
            b.destinos << (g.isEmpty() ? QString() : carpeta + "/" + g);
        TFpanel p(b.Servicios());
        Seleccionar(p, seleccion);
        p.Boton("Bexportar")->click();
        QCOMPARE(b.textos.size(), preguntas);
        for (const QString &t : std::as_const(b.textos))
            QVERIFY2(t.endsWith(" ya existe. ¿Desea sobreescribirlo?") && t.startsWith(carpeta + "/"), qPrintable(t));
        for (const QString &c : copiados) {
            const QString nombre = QFileInfo(c).completeBaseName();
            // The source bytes come from the listed row's own path; the save-as name "otro" maps
            // back to Delta.
            const QString fuente
                = p.Modelo().Filas()[static_cast<size_t>(FilaDe(p, nombre == "otro" ? "Delta" : nombre))].ruta;
            QCOMPARE(LeerTodo(carpeta + "/" + c), LeerTodo(fuente));
        }
        // Files not overwritten keep their earlier bytes.
        for (const QString &e : existentes)
            if (!copiados.contains(e))
                QCOMPARE(LeerTodo(carpeta + "/" + e), QByteArray("anterior"));
        // The save dialog is opened in the export folder.
        if (!guardarComo.isEmpty())
            QVERIFY(b.destinosPedidos.first().startsWith(carpeta + "|"));
    }

    void exportarCancelado()
    {
        Banco b;
        TFpanel p(b.Servicios());
        Seleccionar(p, {"Beta"});
        // Every file under the temporary folder, hidden ones included, with its size, sorted so
        // the two listings compare regardless of iteration order.
        const auto Arbol = [this] {
            QStringList ficheros;
            QDirIterator it(m_raiz->dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                ficheros << it.next() + "|" + QString::number(QFileInfo(it.filePath()).size());
            ficheros.sort();
            return ficheros;
        };
        const QStringList antes = Arbol();
        // Banco's folder answer is left empty, which the export treats as no folder chosen.
        p.ExportarSeleccionadas(); // the chooser answers no folder
        QVERIFY(b.textos.isEmpty());
        QCOMPARE(Arbol(), antes); // nothing was written anywhere in the data root
    }

    // Exporting into pendientes/ itself: the file is never copied onto itself.
    void exportarSobreSiMisma()
    {
        // The export folder is the pending folder the selected file already lives in.
        Banco b;
        b.carpeta = m_raiz->dir.path() + "/pendientes";
        b.respuestas = {kRespuestaSi};
        TFpanel p(b.Servicios());
        Seleccionar(p, {"Beta"});
        p.ExportarSeleccionadas();
        // One message, and it is not the overwrite question, so the prepared Yes is never used.
        QCOMPARE(b.textos.size(), 1);
        QVERIFY(!b.textos.first().contains("¿Desea sobreescribirlo?"));
        // The file keeps its bytes.
        QCOMPARE(LeerTodo(R("pendientes/Beta.pol")), QByteArray("beta"));
    }

    void nueva()
    {
        Banco b;
        TFpanel p(b.Servicios());
        // The new button goes through the nuevaSolicitud service once.
        p.Boton("Bnueva")->click();
        QCOMPARE(b.nuevas, 1);
        // The list is read again, so the file that service wrote appears.
        QVERIFY(Nombres(p).contains("Creada"));
        // The pending count rises from 3 to 4.
        QCOMPARE(p.ndemandantes->text(), QStringLiteral("4"));
        // Creating an application leaves the panel open.
        QVERIFY(p.result() != QDialog::Accepted);
    }

private:
    // Decrypts a whole file to compare it with plain application text.
    static QByteArray TCryptoDescifrado(const QString &ruta);
};

#include "common/TCrypto.h"
QByteArray PruebaPanel::TCryptoDescifrado(const QString &ruta) { return TCrypto().Descifrar(LeerTodo(ruta)); }

// Creates the application object and runs every private slot; the moc include supplies the
// meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(PruebaPanel)
#include "test_panel.moc"
