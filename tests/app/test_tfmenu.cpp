/*
 * Qt Test suite for the main window TFmenu, driving it only through its actions, which it looks up
 * by object name with Accion. Most tests build their own TFmenu, show it when visibility or focus
 * matters, and add EditorFalso windows with AnadirEditor so that command forwarding, enabling and
 * closing can be observed. Message boxes are answered by RespondedorMensajesTemporal lambdas that
 * record each text and return a chosen answer. Outside effects such as opening a browser or the
 * control panel are injected through ServiciosMenu callbacks, so they can be counted or made to
 * fail. The help tests also write an encrypted configuration into a temporary folder.
 */
#include "ApoyoPruebas.h"
#include "app/PanelArchivo.h"
#include "app/ServiciosPrograma.h"
#include "app/TFmenu.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "dialogs/FiltroInteraccion.h"
#include "draft/GenerarPDF.h"
#include "editor/ComandosEditor.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A stand-in editor window: records the commands forwarded to it; may refuse to close.
class EditorFalso : public QWidget, public ComandosEditor {
public:
    // Commands received, in call order; closeEvent adds "cerrar" too, so a full history can be
    // compared as a list.
    QStringList recibidos;
    // When true, closeEvent rejects the close, so a test can check that one child refusing to
    // close blocks leaving the program.
    bool negarCierre = false;
    // A line edit, a memo and a grid give the clipboard test one widget of each kind to focus; all
    // are children of the editor and are destroyed with it.
    QLineEdit *linea = new QLineEdit(this);
    QPlainTextEdit *memo = new QPlainTextEdit(this);
    QTableWidget *rejilla = new QTableWidget(2, 2, this);
    EditorFalso()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(linea);
        l->addWidget(memo);
        l->addWidget(rejilla);
    }
    // Each command override appends one fixed word, so Bguardar and Guardar1 both log "guardar"
    // and the forwarding target can be told apart from the trigger.
    void TBGuardarClick() override { recibidos << "guardar"; }
    void TBValidarClick() override { recibidos << "validar"; }
    void TBborradorClick() override { recibidos << "borrador"; }
    void TBEnviarDatosClick() override { recibidos << "enviar"; }
    void EnsayarEnvioClick() override { recibidos << "ensayar"; }

protected:
    // "cerrar" is logged even when the close is refused; the event is accepted only when
    // negarCierre is false.
    void closeEvent(QCloseEvent *e) override
    {
        recibidos << "cerrar";
        e->setAccepted(!negarCierre);
    }
};

// The actions expected to be enabled only while an editor window is open; items of the hidden menu
// such as Validar1 are left out because they never change.
const QStringList kComandosEditor = {"Bguardar", "Bcortar", "Bcopiar",  "Bpegar",  "Bborrador", "Bvalidar",
                                     "Benviar",  "Bensayo", "Guardar1", "Cortar1", "Copiar1",   "Pegar1"};
} // namespace

class PruebaTFmenu : public QObject {
    Q_OBJECT
private slots:
    // One row per action: object name, caption, whether enabled and whether visible.
    void estadoInicial_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("visible");
        // A local table of C strings keeps the rows short; names are converted as Latin-1 and
        // captions as UTF-8 because the captions hold accented letters.
        const struct {
            const char *n, *t;
            bool h, v;
        } filas[] = {
            {"Bsalir", "Salir", true, true},
            {"Bnueva", "Nueva Solicitud", true, true},
            {"Bpanel", "Panel de Control", true, true},
            {"Bguardar", "Guardar", false, true},
            {"Bcortar", "Cortar", false, true},
            {"Bcopiar", "Copiar", false, true},
            {"Bpegar", "Pegar", false, true},
            {"Bborrador", "Generar Borrador", false, true},
            {"Bvalidar", "Validar Solicitud", false, true},
            {"Benviar", "Enviar Solicitud", false, true},
            {"Bensayo", "Ensayar Envío", false, true},
            {"Bayuda", "Ayuda", true, true},
            {"Bconfigurar", "Configuración", true, true},
            {"Panel", "Panel de Control", true, true},
            {"Nueva", "Nueva Solicitud", true, true},
            {"Guardar1", "Guardar", false, true},
            {"Cerrar2", "Cerrar", true, false},
            {"Ayuda1", "Ayuda", true, true},
            {"Configuracin1", "Configuración", true, true},
            {"Cerrar1", "Salir", true, true},
            {"Cortar1", "Cortar", false, true},
            {"Copiar1", "Copiar", false, true},
            {"Pegar1", "Pegar", false, true},
            {"Validar1", "Validar", false, true},
            {"Enviar1", "Enviar", false, true},
            {"Barradeherramientas1", "Barra de herramientas", true, true},
            {"BarradeEstado1", "Barra de Estado", true, true},
            {"Acercade1", "Acerca de", true, false},
        };
        for (const auto &f : filas)
            QTest::newRow(f.n) << QString::fromLatin1(f.n) << QString::fromUtf8(f.t) << f.h << f.v;
    }
    // A fresh TFmenu is built for each row, so every row sees the state before any editor is
    // opened.
    void estadoInicial()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, texto);
        QFETCH(bool, habilitado);
        QFETCH(bool, visible);
        TFmenu menu;
        QAction *a = menu.Accion(nombre);
        // Checked before any use, so a missing action fails with its name instead of crashing on a
        // null pointer.
        QVERIFY2(a, qPrintable(nombre));
        QCOMPARE(a->text(), texto);
        QCOMPARE(a->isVisible(), visible);
        // The enabled state is compared only for visible actions; for the hidden Cerrar2 and
        // Acercade1 rows it is not checked.
        if (visible)
            QCOMPARE(a->isEnabled(), habilitado);
    }

    void ventanaYMenus()
    {
        TFmenu menu;
        QCOMPARE(menu.windowTitle(), QStringLiteral("velmoran"));
        QCOMPARE(menu.size(), QSize(638, 448));
        QStringList titulos;
        QStringList visibles;
        for (QAction *a : menu.menuBar()->actions()) {
            // The '&' mnemonic markers are removed so the titles compare as plain words.
            titulos << a->text().remove(QLatin1Char('&'));
            if (a->isVisible())
                visibles << a->text().remove(QLatin1Char('&'));
        }
        QCOMPARE(titulos, (QStringList{"Archivo", "Edición", "Acciones", "Solicitud", "Ver"}));
        // "Acciones" exists in the menu bar but is hidden, which is why the two lists differ by
        // one entry.
        QCOMPARE(visibles, (QStringList{"Archivo", "Edición", "Solicitud", "Ver"}));
        // Every command of an editor has a menu entry with a shortcut.
        QCOMPARE(menu.Accion("Guardar1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // For these keyboard-only actions any shortcut is accepted; only that one is set is
        // checked.
        for (const char *nombre :
             {"ValidarTeclado", "BorradorTeclado", "EnviarTeclado", "EnsayarTeclado", "IrPaginaTeclado"})
            QVERIFY2(!menu.Accion(QLatin1String(nombre))->shortcut().isEmpty(), nombre);
        QCOMPARE(menu.Accion("Panel")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(menu.Accion("Nueva")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        // Takes the first QLabel found in the status bar as the version label.
        QVERIFY(menu.statusBar()->findChild<QLabel *>()->text() == QStringLiteral("Versión 3.2"));
        // The tool bar holds its buttons left to right.
        QStringList botones;
        // Separators are skipped, so only the named buttons and their left-to-right order are
        // compared.
        for (QAction *a : menu.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->actions())
            if (!a->isSeparator())
                botones << a->objectName();
        QCOMPARE(botones,
                 (QStringList{"Bsalir", "Bnueva", "Bpanel", "Bguardar", "Bcortar", "Bcopiar", "Bpegar", "Bborrador",
                              "Bvalidar", "Benviar", "Bensayo", "Bayuda", "Bconfigurar"}));
    }

    // The window must be shown, because a child widget reports isVisible false while its top-level
    // window is hidden, which would make the checks meaningless.
    void barrasSeAlternan()
    {
        TFmenu menu;
        menu.show();
        QToolBar *barra = menu.findChild<QToolBar *>(QStringLiteral("ToolBar1"));
        // The first trigger unchecks the checkable action and hides the bar; the second shows it
        // again.
        menu.Accion("Barradeherramientas1")->trigger();
        QVERIFY(!barra->isVisible());
        QVERIFY(!menu.Accion("Barradeherramientas1")->isChecked());
        menu.Accion("Barradeherramientas1")->trigger();
        QVERIFY(barra->isVisible());
        menu.Accion("BarradeEstado1")->trigger();
        QVERIFY(!menu.statusBar()->isVisible());
    }

    // With an editor open, its commands become enabled and their triggers reach its ComandosEditor
    // overrides; closing every child disables them again.
    void comandosSiguenAlEditor()
    {
        TFmenu menu;
        menu.show();
        auto *editor = new EditorFalso;
        menu.AnadirEditor(editor);
        for (const QString &n : kComandosEditor)
            QVERIFY2(menu.Accion(n)->isEnabled(), qPrintable(n));
        QVERIFY(!menu.Accion("Validar1")->isEnabled()); // the hidden menu's item stays as it is

        menu.Accion("Bguardar")->trigger();
        menu.Accion("Guardar1")->trigger();
        menu.Accion("Bvalidar")->trigger();
        menu.Accion("Bborrador")->trigger();
        menu.Accion("Benviar")->trigger();
        menu.Accion("Bensayo")->trigger();
        // Bguardar and Guardar1 both go to TBGuardarClick, which is why "guardar" appears twice,
        // ahead of the other four in trigger order.
        QCOMPARE(editor->recibidos, (QStringList{"guardar", "guardar", "validar", "borrador", "enviar", "ensayar"}));

        QVERIFY(menu.CerrarHijas());
        // Polls until the MDI area has no subwindows left, because closing does not remove them at
        // once.
        QTRY_VERIFY(menu.Area()->subWindowList().isEmpty());
        for (const QString &n : kComandosEditor)
            QVERIFY2(!menu.Accion(n)->isEnabled(), qPrintable(n));
    }

    // While a PDF is being made nothing may start another one or quit; the rest stays usable.
    void mientrasSeGeneraUnPdf()
    {
        // A GeneracionEnCurso object marks a PDF generation for as long as it lives. Starting
        // another PDF and quitting are blocked without asking anything, while saving stays
        // available.
        TFmenu menu;
        menu.show();
        menu.AnadirEditor(new EditorFalso);
        const QStringList bloqueadas{"Bborrador", "Benviar", "Enviar1", "Bensayo", "Ensayar1", "Bsalir", "Cerrar1"};
        QStringList preguntas;
        // Any question is answered No and recorded, so an unexpected prompt on close would show up
        // in preguntas.
        RespondedorMensajesTemporal respondedor([&](const QString &t, int) {
            preguntas << t;
            return kRespuestaNo;
        });
        {
            const GeneracionEnCurso enCurso;
            for (const QString &n : bloqueadas)
                QVERIFY2(!menu.Accion(n)->isEnabled(), qPrintable(n));
            QVERIFY(menu.Accion("Bguardar")->isEnabled());
            // A change of editor does not enable them again.
            menu.AnadirEditor(new EditorFalso);
            QVERIFY(!menu.Accion("Bborrador")->isEnabled());
            // close() returns false and preguntas stays empty, so the refusal happens before any
            // exit question is asked.
            QVERIFY(!menu.close());
            QVERIFY(preguntas.isEmpty());
            // Both editors remain: the one added before the block and the one added inside it.
            QCOMPARE(menu.Area()->subWindowList().size(), 2);
        }
        for (const QString &n : bloqueadas)
            QVERIFY2(menu.Accion(n)->isEnabled() || n == "Enviar1" || n == "Ensayar1", qPrintable(n)); // hidden menu
    }

    // Leaving first closes the editors and then asks "¿Desea Salir?"; answering No keeps the
    // window open, and answering Yes closes it.
    void salirPreguntaConNoPorDefecto()
    {
        TFmenu menu;
        menu.show();
        // QPointer becomes null when the editor is deleted, which lets the test see that closing
        // really destroyed it.
        QPointer<EditorFalso> editor = new EditorFalso;
        menu.AnadirEditor(editor);
        QStringList preguntas;
        {
            RespondedorMensajesTemporal r([&](const QString &t, int tipo) {
                preguntas << t;
                // Questions get No; any other message type gets Aceptar, so a plain notice cannot
                // end the test early.
                return EsPregunta(tipo) ? int(kRespuestaNo) : int(kRespuestaAceptar);
            });
            menu.Accion("Bsalir")->trigger();
        }
        QCOMPARE(preguntas, QStringList{QStringLiteral("¿Desea Salir?")});
        QVERIFY(menu.isVisible()); // No: the window stays
        QTRY_VERIFY(editor.isNull()); // and the editor was closed first
        // With no editor left, the editor commands are disabled again even though the window
        // stayed open.
        QVERIFY(!menu.Accion("Bguardar")->isEnabled());
        // Answers Yes to everything for the rest of the test, so Cerrar1 goes through.
        RespondedorMensajesTemporal si([](const QString &, int) { return int(kRespuestaSi); });
        menu.Accion("Cerrar1")->trigger();
        QVERIFY(!menu.isVisible());
    }

    // An editor that refuses to close stops close() before the exit question is asked: preguntas
    // stays 0 even though the responder would answer Yes.
    void unEditorQueNoSePuedeCerrarImpideSalir()
    {
        TFmenu menu;
        menu.show();
        auto *editor = new EditorFalso;
        editor->negarCierre = true;
        menu.AnadirEditor(editor);
        int preguntas = 0;
        RespondedorMensajesTemporal r([&](const QString &, int) {
            ++preguntas;
            return int(kRespuestaSi);
        });
        QVERIFY(!menu.close());
        QCOMPARE(preguntas, 0);
        QCOMPARE(menu.Area()->subWindowList().size(), 1);
        // Reset so the editor can close when the menu is destroyed at the end of the test.
        editor->negarCierre = false;
    }

    // Cut, copy and paste act on the focused widget of the active editor. Waiting for the window
    // to be active is needed because focus goes only to widgets in the active window.
    void portapapeles()
    {
        TFmenu menu;
        menu.show();
        auto *editor = new EditorFalso;
        menu.AnadirEditor(editor);
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QClipboard *cp = QApplication::clipboard();

        editor->linea->setText(QStringLiteral("Construcciones"));
        editor->linea->setFocus();
        // Selects characters 0 to 6, "Constru"; cutting puts them on the clipboard and leaves
        // "cciones".
        editor->linea->setSelection(0, 7);
        menu.Accion("Bcortar")->trigger();
        QCOMPARE(cp->text(), QStringLiteral("Constru"));
        QCOMPARE(editor->linea->text(), QStringLiteral("cciones"));

        editor->linea->deselect();
        cp->setText(QStringLiteral("previo"));
        menu.Accion("Bcopiar")->trigger(); // no selection: empty text, field unchanged
        QCOMPARE(cp->text(), QString());
        QCOMPARE(editor->linea->text(), QStringLiteral("cciones"));

        cp->setText(QStringLiteral("Constru"));
        // With the cursor at 0, pasting "Constru" rebuilds "Construcciones".
        editor->linea->setCursorPosition(0);
        menu.Accion("Pegar1")->trigger();
        QCOMPARE(editor->linea->text(), QStringLiteral("Construcciones"));

        // A character the application files cannot hold is refused with a message.
        QStringList avisos;
        {
            RespondedorMensajesTemporal r([&](const QString &t, int) {
                avisos << t;
                return int(kRespuestaAceptar);
            });
            // The arrow makes the paste refused: one message is shown, and the field is left as it
            // was.
            cp->setText(QStringLiteral("flecha →"));
            menu.Accion("Bpegar")->trigger();
        }
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(editor->linea->text(), QStringLiteral("Construcciones"));

        // A form field takes the paste whole or not at all, through the same path as Ctrl+V: a
        // digits-only field keeps its number when the text holds letters.
        EstablecerFiltroCampo(editor->linea, [](const QString &anterior, const QString &propuesto) {
            for (const QChar c : propuesto)
                if (!c.isDigit())
                    return anterior;
            return propuesto;
        });
        editor->linea->setText(QStringLiteral("655123456"));
        // Cursor at the end (position 9), so a paste is appended to the number.
        editor->linea->setCursorPosition(9);
        {
            RespondedorMensajesTemporal r([&](const QString &t, int) {
                avisos << t;
                return int(kRespuestaAceptar);
            });
            // "655123456mega" is refused by the filter and the field keeps its number; of the two
            // pastes in this block, exactly one adds a message, taking the count from 1 to 2.
            cp->setText(QStringLiteral("mega"));
            menu.Accion("Bpegar")->trigger();
            QCOMPARE(editor->linea->text(), QStringLiteral("655123456"));
            // Expected "6551234567": the trailing line break is dropped and the digit is appended.
            cp->setText(QStringLiteral("7\n"));
            menu.Accion("Pegar1")->trigger();
            QCOMPARE(editor->linea->text(), QStringLiteral("6551234567"));
        }
        QCOMPARE(avisos.size(), 2);
        // The filter is replaced by one that accepts everything, so the field behaves normally
        // again for the rest of the test.
        EstablecerFiltroCampo(editor->linea, [](const QString &, const QString &propuesto) { return propuesto; });
        editor->linea->setText(QStringLiteral("Construcciones"));

        // A memo gives its lines with plain line breaks.
        editor->memo->setPlainText(QStringLiteral("uno\ndos"));
        editor->memo->setFocus();
        // QPlainTextEdit reports a selection with the Unicode paragraph separator between lines;
        // the copy is expected to put plain "\n" on the clipboard.
        editor->memo->selectAll();
        menu.Accion("Copiar1")->trigger();
        QCOMPARE(cp->text(), QStringLiteral("uno\ndos"));

        // A grid cell being edited is not touched.
        editor->rejilla->setFocus();
        editor->rejilla->setCurrentCell(0, 0);
        // editItem needs an item: if the cell has none, the comma expression creates one and then
        // yields it.
        editor->rejilla->editItem(editor->rejilla->item(0, 0) ? editor->rejilla->item(0, 0)
                                                              : (editor->rejilla->setItem(0, 0, new QTableWidgetItem),
                                                                 editor->rejilla->item(0, 0)));
        // Lets the grid create its in-place QLineEdit editor, so that findChild can find it.
        QApplication::processEvents();
        auto *celda = editor->rejilla->findChild<QLineEdit *>();
        QVERIFY(celda);
        celda->setFocus();
        cp->setText(QStringLiteral("no"));
        menu.Accion("Bpegar")->trigger();
        // The cell editor still holds nothing after the paste, because an edited grid cell is left
        // untouched.
        QCOMPARE(celda->text(), QString());
    }

    void ayudaAbreLaDireccionDelServicio()
    {
        QTemporaryDir dir;
        CarpetasTemporales carpetas(dir.path());
        const QByteArray xml = "<conf><servlet><ssl>True</ssl><servidor>srv.es</servidor><puerto>443</puerto>"
                               "<contexto>/clasif</contexto></servlet></conf>";
        // The configuration is stored encrypted with TCrypto, in the same form the program reads.
        EscribirTodo(dir.filePath(QStringLiteral("conf.bd")), TCrypto().Cifrar(xml));
        QList<QUrl> abiertas;
        ServiciosMenu servicios;
        // Records the addresses instead of starting a browser, and reports success.
        servicios.abrirDireccion = [&](const QUrl &u) {
            abiertas << u;
            return true;
        };
        TFmenu menu(servicios);
        menu.Accion("Bayuda")->trigger();
        // Removing the file between the two triggers shows that the configuration is read on each
        // request, not once when the window is built.
        QFile::remove(dir.filePath(QStringLiteral("conf.bd")));
        menu.Accion("Ayuda1")->trigger();
        QCOMPARE(abiertas.size(), 2);
        QCOMPARE(abiertas[0].toString(), QStringLiteral("https://srv.es:443/clasif/Ayuda.htm"));
        // Without a configuration the address is built from empty values.
        QCOMPARE(abiertas[1].scheme(), QStringLiteral("http"));
        QCOMPARE(abiertas[1].host(), QString());
        QCOMPARE(abiertas[1].path(), QStringLiteral("/Ayuda.htm"));
    }

    // When the browser cannot be started the user is told, with the address to open by hand.
    void ayudaQueNoSeAbreLoDice()
    {
        QTemporaryDir dir;
        CarpetasTemporales carpetas(dir.path());
        const QByteArray xml = "<conf><servlet><ssl>False</ssl><servidor>srv.es</servidor><puerto>80</puerto>"
                               "<contexto>/clasif</contexto></servlet></conf>";
        EscribirTodo(dir.filePath(QStringLiteral("conf.bd")), TCrypto().Cifrar(xml));
        ServiciosMenu servicios;
        // Simulates a browser that cannot be started, so the failure message is shown.
        servicios.abrirDireccion = [](const QUrl &) { return false; };
        TFmenu menu(servicios);
        QStringList avisos;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            avisos << t;
            return int(kRespuestaAceptar);
        });
        menu.Accion("Bayuda")->trigger();
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos[0].startsWith(QStringLiteral("No se ha podido abrir la ayuda"))
                     && avisos[0].endsWith(QStringLiteral("\nhttp://srv.es:80/clasif/Ayuda.htm")),
                 qPrintable(avisos[0]));
    }

    // A document ("?" in the editor, a sent application's PDF) that the desktop cannot open is
    // told with its path; one that opens says nothing.
    void documentoQueNoSeAbreLoDice()
    {
        // Calls AbrirDocumentoAvisando directly with an opener callback: on success it returns
        // true and says nothing; on failure it returns false and shows one message ending with the
        // path.
        QStringList avisos;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            avisos << t;
            return int(kRespuestaAceptar);
        });
        // A path with spaces checks that the request is built with QUrl::fromLocalFile rather than
        // from the raw text.
        const QString ruta = QStringLiteral("/tmp/docs/Grupos y subgrupos OBRAS.pdf");
        QUrl pedida;
        QVERIFY(AbrirDocumentoAvisando(ruta, [&](const QUrl &u) {
            pedida = u;
            return true;
        }));
        QCOMPARE(pedida, QUrl::fromLocalFile(ruta));
        QVERIFY(avisos.isEmpty());
        QVERIFY(!AbrirDocumentoAvisando(ruta, [](const QUrl &) { return false; }));
        QCOMPARE(avisos,
                 QStringList{QStringLiteral("No se ha podido abrir el documento. Puede abrirlo a mano:\n") + ruta});
    }

    // A maximised editor: one clear caption and no system-menu icon in the menu bar.
    void editorMaximizadoSinLogoYConTituloClaro()
    {
        // A maximised editor's caption becomes the main window title. "Formulario - Obra norte.pol
        // - Obra norte" gives "Obra norte.pol - velmoran", and a name with " - " inside, such as
        // "Obra - Sur.pol", stays whole.
        TFmenu menu;
        menu.show();
        auto *editor = new EditorFalso;
        editor->setWindowTitle(QStringLiteral("Formulario - Obra norte.pol - Obra norte"));
        QMdiSubWindow *ventana = menu.AnadirEditor(editor);
        ventana->showMaximized();
        // Polls, since the title is updated only after the maximise and caption changes are
        // processed.
        QTRY_COMPARE(menu.windowTitle(), QStringLiteral("Obra norte.pol - velmoran"));
        editor->setWindowTitle(QStringLiteral("Formulario - Obra - Sur.pol - Obra - Sur"));
        QTRY_COMPARE(menu.windowTitle(), QStringLiteral("Obra - Sur.pol - velmoran"));
        // The subwindow must not carry the system-menu hint, so no icon for it appears in the menu
        // bar.
        QVERIFY(!(ventana->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(ventana->systemMenu() == nullptr || !(ventana->windowFlags() & Qt::WindowSystemMenuHint));
        // The left corner of the menu bar holds no picture of the child window.
        QWidget *esquina = menu.menuBar()->cornerWidget(Qt::TopLeftCorner);
        QVERIFY(!esquina || esquina->findChildren<QLabel *>().isEmpty());
        QVERIFY(menu.CerrarHijas());
        // Once every child is closed, the title goes back to the plain program name.
        QTRY_COMPARE(menu.windowTitle(), QStringLiteral("velmoran"));
    }

    // Every tool button has a picture, and a disabled one looks different from an enabled one.
    void iconosEnAmbosEstados()
    {
        // Each non-separator tool button needs an icon whose 24-pixel Normal and Disabled
        // renderings differ, so a disabled button can be told apart.
        TFmenu menu;
        QVERIFY(!menu.windowIcon().isNull());
        for (QAction *a : menu.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->actions()) {
            if (a->isSeparator())
                continue;
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
            const QImage activo = a->icon().pixmap(24, QIcon::Normal).toImage();
            const QImage inactivo = a->icon().pixmap(24, QIcon::Disabled).toImage();
            QVERIFY2(!activo.isNull() && activo != inactivo, qPrintable(a->objectName()));
        }
    }

    // The program binds every command of the main window to its window.
    void elProgramaEnlazaCadaComando()
    {
        // ServiciosMenuPrograma is the program's real set of services; each checked callback must
        // be set, or its command would do nothing.
        const ServiciosMenu s = ServiciosMenuPrograma();
        QVERIFY(s.abrirPanel);
        QVERIFY(s.nuevaSolicitud);
        QVERIFY(s.configurar);
    }

    // The documented hints of save, send and exit; the other commands show their caption.
    void pistasDeLosComandos_data()
    {
        // Rows pair an action's object name with its expected tooltip.
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("pista");
        QTest::newRow("Bguardar") << "Bguardar"
                                  << "Guarda los datos del formulario";
        // The menu entry's tip also names its shortcut, for those who work from the keyboard.
        QTest::newRow("Guardar1") << "Guardar1"
                                  << "Guarda los datos del formulario (Ctrl+S)";
        QTest::newRow("Benviar") << "Benviar"
                                 << "Envia los datos del formulario";
        QTest::newRow("Enviar1") << "Enviar1"
                                 << "Envia los datos del formulario";
        QTest::newRow("Bsalir") << "Bsalir"
                                << "Salir de la aplicación";
        QTest::newRow("Cerrar1") << "Cerrar1"
                                 << "Salir de la aplicación";
        // Bnueva has no separate hint, so its tooltip is its caption.
        QTest::newRow("Bnueva") << "Bnueva"
                                << "Nueva Solicitud";
    }
    void pistasDeLosComandos()
    {
        QFETCH(QString, accion);
        QFETCH(QString, pista);
        TFmenu menu;
        QCOMPARE(menu.Accion(accion)->toolTip(), pista);
    }

    void elPanelSeAbreSoloEnLaPrimeraActivacion()
    {
        // abrirPanel is counted: it runs on the first activation of the window, and a later
        // reactivation after another window took focus must not run it again.
        int aperturas = 0;
        ServiciosMenu servicios;
        servicios.abrirPanel = [&](TFmenu &) { ++aperturas; };
        TFmenu menu(servicios);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // Polls, because activation events arrive asynchronously.
        QTRY_COMPARE(aperturas, 1);
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        menu.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // Delivers any pending activation handling before the final count, so a second call could
        // not slip in after the check.
        QApplication::processEvents();
        QCOMPARE(aperturas, 1);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(PruebaTFmenu)
#include "test_tfmenu.moc"
