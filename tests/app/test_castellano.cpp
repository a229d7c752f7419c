// Spanish everywhere, whatever the environment: started with LANG=C.UTF-8, the program's start-up
// (app/Idioma) loads Qt's Spanish texts and a Spanish locale. Every window and dialog of the
// program is opened as the program opens it (Qt's file dialogs, the rehearsal chooser and the
// message boxes included) and every text a user can see there (captions, labels, buttons, tool
// tips, menus, lists, tables, the calendar's month and day names) is searched for English words.
// Every window is also wide enough for its caption in the desktop's frame.
#include "ApoyoPruebas.h"
#include "ConfPrueba.h"
#include "app/Idioma.h"
#include "app/NombreSolicitud.h"
#include "app/PanelArchivo.h"
#include "app/TFBarraEspera.h"
#include "app/TFInfoerrores.h"
#include "app/TFNuevaSolicitud.h"
#include "app/TFPedirNombre.h"
#include "app/TFmenu.h"
#include "app/TFpanel.h"
#include "app/TSelDir.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "dialogs/AnchoVentanas.h"
#include "dialogs/CajaMensajes.h"
#include "dialogs/Contraste.h"
#include "dialogs/TFConfInternet.h"
#include "dialogs/TFConfRutas.h"
#include "dialogs/TFConfigurar.h"
#include "dialogs/TFRespuesta.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "editor/BotonesAnexo.h"
#include "editor/ComandosTablas.h"
#include "editor/EditorFila.h"
#include "editor/TFPrincipal.h"
#include "editor/TFcalendario.h"
#include "editor/TFpoblaciones.h"
#include "formulario/FormModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// English words a user must never see. "No" is Spanish as well, and the Spanish "mar"/"may"
// are left out of the short month and day names.
const QRegularExpression &PalabrasInglesas()
{
    // Words must stand alone at both ends, so Spanish words that start with an English one pass:
    // "Cancelar" has "a" after "Cancel" and "Aplicar" shares no listed word. Matching is
    // case-sensitive, so "ok" or "CANCEL" is not caught. The expression is built once, on the
    // first call.
    static const QRegularExpression palabras(QStringLiteral(
        "\\b(OK|Ok|Cancel|Open|Save|Look in|File name|Files of type|Yes|Close|Apply|Directory|Folder|Date "
        "Modified|January|February|March|April|June|July|August|September|October|November|December|Monday|"
        "Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|Mon|Tue|Wed|Thu|Fri|Sat|Sun|Jan|Feb|Apr|Jun|Jul|Aug|"
        "Sep|Oct|Nov|Dec)\\b"));
    return palabras;
}

// Empty texts are skipped. Any text containing '<' is read as rich text and reduced to its plain
// text first, so "<b>Guardar</b>" is checked as "Guardar" and tag names never match.
void Anadir(QStringList &textos, const QString &texto)
{
    if (texto.isEmpty())
        return;
    textos << (texto.contains(QLatin1Char('<')) ? QTextDocumentFragment::fromHtml(texto).toPlainText() : texto);
}

// Recurses into each submenu, so every nested menu entry's text and tool tip is collected too.
void TextosDeAcciones(QStringList &textos, const QList<QAction *> &acciones)
{
    for (QAction *a : acciones) {
        Anadir(textos, a->text());
        Anadir(textos, a->toolTip());
        if (a->menu())
            TextosDeAcciones(textos, a->menu()->actions());
    }
}

// Every text of a window and of everything in it.
QStringList Textos(QWidget *ventana)
{
    QStringList textos;
    Anadir(textos, ventana->windowTitle());
    // findChildren searches recursively by default, so widgets inside layouts, tabs and hidden
    // pages are included. The window itself is put first so its own tool tip and actions are read
    // too.
    QList<QWidget *> widgets = ventana->findChildren<QWidget *>();
    widgets.prepend(ventana);
    for (QWidget *w : widgets) {
        Anadir(textos, w->toolTip());
        Anadir(textos, w->accessibleName());
        TextosDeAcciones(textos, w->actions());
        // One cast per widget. QGroupBox is not a QAbstractButton, so the order of these branches
        // does not hide any case.
        if (auto *l = qobject_cast<QLabel *>(w))
            Anadir(textos, l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            Anadir(textos, b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            Anadir(textos, g->title());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            Anadir(textos, e->placeholderText());
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                Anadir(textos, c->itemText(i));
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i) {
                Anadir(textos, t->tabText(i));
                Anadir(textos, t->tabToolTip(i));
            }
        // Item views are read through their model. Only the rows directly under the view's root
        // index are read, not deeper tree levels. The column headers are read first, then each
        // cell's display text and tool tip.
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            const QModelIndex raiz = v->rootIndex();
            for (int c = 0; c < m->columnCount(raiz); ++c)
                Anadir(textos, m->headerData(c, Qt::Horizontal).toString());
            // At most 60 rows are read: a model with 200 rows yields rows 0 to 59 only, which
            // keeps long lists quick.
            for (int f = 0; f < std::min(m->rowCount(raiz), 60); ++f)
                for (int c = 0; c < m->columnCount(raiz); ++c) {
                    const QModelIndex i = m->index(f, c, raiz);
                    Anadir(textos, m->data(i).toString());
                    Anadir(textos, m->data(i, Qt::ToolTipRole).toString());
                }
        }
    }
    // A text seen on several widgets appears once per widget, and so yields one failure line each.
    return textos;
}

} // namespace

// Collects every failure across all windows into m_fallos and reports them together at the end of
// ventanasEnCastellano, so one run lists every English text and every narrow window.
class PruebaCastellano : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    // Lives as long as the test object, so the configuration path in m_conf stays valid for every
    // test.
    QTemporaryDir m_dirConf;
    QString m_conf;
    QStringList m_fallos; // "<window>: <text>"

    // Records the English texts of a window, and whether it is narrower than its caption needs.
    void Revisar(const QString &nombre, QWidget *ventana)
    {
        // Pending events are handled first, so the texts and width read below are those of the
        // shown window, not those before layout.
        QApplication::processEvents();
        for (const QString &t : Textos(ventana)) {
            // Only the first English word of each text is reported; the text is cut to 120
            // characters in the message.
            const QRegularExpressionMatch m = PalabrasInglesas().match(t);
            if (m.hasMatch())
                m_fallos << QStringLiteral("%1: «%2» en «%3»").arg(nombre, m.captured(1), t.left(120));
        }
        // Only top-level windows are held to the caption width; child widgets passed here skip
        // this check.
        if (ventana->isWindow() && ventana->width() < AnchoParaTitulo(*ventana))
            m_fallos << QStringLiteral("%1: %2 px para el título «%3» (hacen falta %4)")
                            .arg(nombre)
                            .arg(ventana->width())
                            .arg(TituloEnMarco(*ventana))
                            .arg(AnchoParaTitulo(*ventana));
    }

    // Opens a window the program shows modally (`abrir` returns when it closes), looks at it
    // while it runs and closes it with Escape.
    void RevisarModal(const QString &nombre, const std::function<void()> &abrir)
    {
        // The look-out lives while `abrir` runs; a turn left pending afterwards does nothing.
        auto visto = std::make_shared<bool>(false);
        // The timers hold only a weak pointer, because the look-out's own lambda captures otraVez.
        // A strong capture would make a cycle that keeps it alive for ever. Here the stack's
        // shared_ptr is the only owner, so it ends when this call returns.
        auto mirar = std::make_shared<std::function<void()>>();
        const std::weak_ptr<std::function<void()>> debil = mirar;
        const auto otraVez = [debil] {
            if (const auto f = debil.lock())
                (*f)();
        };
        *mirar = [this, nombre, visto, otraVez] {
            // abrir runs a nested modal event loop, so these timers fire inside it. Until a modal
            // widget is active, the look-out tries again every 10 ms.
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, qApp, otraVez);
                return;
            }
            *visto = true;
            Revisar(nombre, modal);
            // QDialog (file dialogs and message boxes included) is rejected, as Escape would do,
            // which ends its exec and lets abrir return. Any other modal widget is closed.
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        };
        // Queued before abrir starts, so the first look happens on the first turn of the modal
        // loop.
        QTimer::singleShot(0, qApp, otraVez);
        abrir();
        // abrir returned without a modal widget ever being seen, so the window was not opened
        // modally or not at all.
        if (!*visto)
            m_fallos << nombre + QStringLiteral(": no se abrió");
    }

private slots:
    // The two pending requests written here are used later: the first by the export dialog and the
    // editor, by their file name.
    void initTestCase()
    {
        m_raiz = std::make_unique<RaizPrueba>();
        m_conf = ConfDePrueba(m_dirConf);
        EscribirSolicitudPendiente(QStringLiteral("Construcciones Ribera"),
                                   TextoSolicitudEnBlanco(QStringLiteral("O")));
        EscribirSolicitudPendiente(QStringLiteral("Limpiezas del Norte"), TextoSolicitudEnBlanco(QStringLiteral("S")));
    }

    void traduccionesYLocale()
    {
        // These checks confirm the environment that main set up before QApplication existed.
        QCOMPARE(qgetenv("LANG"), QByteArray("C.UTF-8"));
        QCOMPARE(QLocale().language(), QLocale::Spanish);
        QCOMPARE(QLocale().standaloneMonthName(12), QStringLiteral("diciembre"));
        // The decimal comma shows numbers follow the Spanish locale too.
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234,50"));
        // The system locale's dates (Qt's file dialogs) are Spanish; its numbers stay the session's.
        QCOMPARE(QLocale::system().monthName(12), QStringLiteral("diciembre"));
        // translate returns the source text unchanged when no loaded translator has it, so a
        // different result means Qt's own translations are installed.
        QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:"));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"));
        QVERIFY(!CarpetasTraduccionesQt().isEmpty());
    }

    // A session with LC_ALL keeps it for every category but the time.
    void entornoConLcAll()
    {
        // This test changes the process environment that later tests share, so LC_TIME is saved
        // here and restored at the end.
        const QByteArray antes = qgetenv("LC_TIME");
        qputenv("LC_ALL", "C");
        PrepararEntornoEspanol();
        // PrepararEntornoEspanol removes LC_ALL and sets each other category to its value "C",
        // while LC_TIME gets the Spanish locale.
        QVERIFY(!qEnvironmentVariableIsSet("LC_ALL"));
        QCOMPARE(qgetenv("LC_TIME"), QByteArray("es_ES.UTF-8"));
        for (const char *categoria : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"}) {
            QCOMPARE(qgetenv(categoria), QByteArray("C"));
            // Each category is unset after its check, back to the environment main prepared.
            qunsetenv(categoria);
        }
        qputenv("LC_TIME", antes);
    }

    void ventanasEnCastellano()
    {
        // The main window is shown first because every later window is created with it as parent.
        TFmenu menu(ServiciosMenu{});
        menu.OmitirPanelInicial();
        menu.show();
        Revisar(QStringLiteral("ventana principal"), &menu);

        {
            // Each window lives in its own block, so it is destroyed before the next one opens.
            TFpanel panel(ServiciosPanelPara(menu), &menu);
            panel.show();
            Revisar(QStringLiteral("panel de control"), &panel);
        }
        {
            TFNuevaSolicitud nueva(&menu);
            nueva.show();
            Revisar(QStringLiteral("nueva solicitud"), &nueva);
            // The search is then made with Rpresentada chosen; Bbuscar opens its dialog modally.
            nueva.Rpresentada->click();
            RevisarModal(QStringLiteral("abrir solicitud presentada"), [&] { nueva.Bbuscar->click(); });
        }
        {
            TFPedirNombre nombre(&menu);
            nombre.show();
            Revisar(QStringLiteral("nombre de solicitud"), &nombre);
        }
        {
            TSelDir carpeta(&menu);
            carpeta.show();
            Revisar(QStringLiteral("carpeta de exportación"), &carpeta);
        }
        {
            TFInfoerrores informe(&menu);
            informe.show();
            Revisar(QStringLiteral("informe de errores"), &informe);
        }
        {
            TFBarraEspera espera(&menu);
            espera.show();
            Revisar(QStringLiteral("barra de espera"), &espera);
        }
        {
            // Only the configuration path is given; both other services are left empty.
            TFConfigurar configurar(TFConfigurar::Servicios{m_conf, {}, {}}, &menu);
            configurar.show();
            Revisar(QStringLiteral("configuración"), &configurar);
            TFConfInternet internet(m_conf, &menu);
            internet.show();
            Revisar(QStringLiteral("configurar internet"), &internet);
            TFConfRutas rutas(m_conf, {}, &menu);
            rutas.show();
            Revisar(QStringLiteral("configurar impresión"), &rutas);
        }
        {
            TFRespuesta respuesta(QByteArrayLiteral("<html><body>Solicitud recibida.</body></html>"), &menu);
            respuesta.show();
            Revisar(QStringLiteral("respuesta del servicio"), &respuesta);
            // BGuardar opens its save dialog modally, as in the program.
            RevisarModal(QStringLiteral("guardar la respuesta"), [&] { respuesta.BGuardar->click(); });
        }

        // Qt's file dialogs as the panel opens them.
        const ServiciosPanel panel = ServiciosPanelPara(menu);
        // These call the same panel services the program uses, so the file dialogs are built as
        // the user sees them.
        RevisarModal(QStringLiteral("importar solicitudes"), [&] { panel.elegirImportar(&menu); });
        RevisarModal(QStringLiteral("exportar solicitud"), [&] {
            panel.elegirDestino(&menu, CarpetaPrograma(), QStringLiteral("Construcciones Ribera.pol"),
                                QStringLiteral(".pol"));
        });

        // Message boxes: information and question.
        RevisarModal(QStringLiteral("mensaje"), [] { CajaMensaje(QStringLiteral("Prueba."), kMensajeInformacion); });
        // The question box is answered by rejection, like pressing Escape.
        RevisarModal(QStringLiteral("pregunta"), [] { CajaMensaje(QStringLiteral("¿Prueba?"), kMensajeConfirmacion); });

        // The editor, its row editors, calendar, town picker, annex import and rehearsal chooser.
        QString error;
        // dynamic_cast yields null when opening fails or the window is not a TFPrincipal; error
        // then tells why.
        auto *editor = dynamic_cast<TFPrincipal *>(
            AbrirEnEditor(menu, CarpetaPrograma() + QStringLiteral("pendientes/Construcciones Ribera.pol"),
                          QStringLiteral("O"), &error));
        QVERIFY2(editor, qPrintable(error));
        Revisar(QStringLiteral("editor"), editor);
        // The main window is checked again with the editor open inside it.
        Revisar(QStringLiteral("ventana principal con editor"), &menu);
        // Each listed table's row editor is asked for and checked in turn, titled by its own
        // caption.
        for (const char *tabla : {"Scadmin", "Sapoderados", "Sdireccion", "Scapital", "Sescrituras", "Sgrupos",
                                  "Spadmin", "Smaquinaria", "Smateriales", "Sexperiencia"}) {
            EditorFila *fila = editor->Tablas().EditorDe(QString::fromLatin1(tabla), true);
            QVERIFY2(fila, tabla);
            fila->show();
            Revisar(fila->windowTitle(), fila);
            fila->hide();
        }
        {
            // A December date, so an untranslated calendar would show "December" or "Dec" and be
            // caught.
            TFcalendario calendario(editor, QDate(2026, 12, 14));
            calendario.show();
            Revisar(QStringLiteral("calendario"), &calendario);
            TFpoblaciones poblaciones(editor);
            poblaciones.show();
            Revisar(QStringLiteral("poblaciones"), &poblaciones);
        }
        // The annex button is pressed by its name, with the editor's model.
        RevisarModal(QStringLiteral("importar anexo"),
                     [&] { PulsarBotonAnexo(QStringLiteral("iPersonalBtn"), editor->Modelo(), editor, {}); });
        RevisarModal(QStringLiteral("ensayar envío"), [&] { editor->EnsayarEnvioClick(); });
        // Called before the editor is closed along with the main window when the test ends.
        editor->DescartarAlCerrar();

        // All failures are shown together, one per line.
        QVERIFY2(m_fallos.isEmpty(), qPrintable(m_fallos.join(QLatin1Char('\n'))));
    }
};

// A custom main replaces QTEST_MAIN because the environment must be set before QApplication is
// created.
int main(int argc, char **argv)
{
    // The environment of a machine without a Spanish session.
    qputenv("LANG", "C.UTF-8");
    // With these unset only LANG decides, as on a machine without a Spanish session.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qunsetenv("LC_TIME");
    PrepararEntornoEspanol();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmoran"));
    QApplication::setApplicationDisplayName(QStringLiteral("velmoran"));
    // The Spanish language setup needs the application to exist, so it comes after QApplication.
    InstalarIdiomaEspanol(app);
    InstalarPaletaLegible();
    InstalarAnchoTitulos(app);
    InstalarCajasMensaje();
    PruebaCastellano prueba;
    // qExec runs the slots in declaration order: initTestCase, traduccionesYLocale,
    // entornoConLcAll, ventanasEnCastellano.
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_castellano.moc"
