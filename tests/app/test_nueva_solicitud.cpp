// The new-application dialog, the naming dialog and the export folder chooser, driven offscreen
// with the message boxes and the file dialogs answered by the test.
#include "ApoyoPruebas.h"
#include "app/NombreSolicitud.h"
#include "app/TFNuevaSolicitud.h"
#include "app/TFPedirNombre.h"
#include "app/TSelDir.h"
#include "common/CarpetaPrograma.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Answers the message boxes in turn (Yes/No for questions) and records what was shown.
struct Guion {
    // Answers handed out front to back, one per question; once the list is empty every further
    // question gets No.
    QList<int> respuestas;
    // Every message text in the order shown, questions included, so a test can check both which
    // messages appeared and how many.
    QStringList textos;
    // The lambda captures this, so the answers it hands out and the texts it records are those of
    // this Guion object.
    RespondedorMensajesTemporal respondedor{[this](const QString &texto, int tipo) {
        textos << texto;
        if (EsPregunta(tipo))
            return respuestas.isEmpty() ? int(kRespuestaNo) : respuestas.takeFirst();
        // A message that is not a question is simply acknowledged with Aceptar.
        return int(kRespuestaAceptar);
    }};
};

// Builds the path of a pending application from its name, e.g. "Mi empresa" gives
// CarpetaPrograma() + "pendientes/Mi empresa.pol".
QString Pendiente(const QString &nombre) { return CarpetaPrograma() + "pendientes/" + nombre + ".pol"; }

// Reads the whole file and decrypts it, so a test compares the plain text of a written application
// instead of its encrypted bytes.
QByteArray Plano(const QString &ruta) { return TCrypto().Descifrar(LeerTodo(ruta)); }

// The exact overwrite question both dialogs ask for a taken name; tests compare the recorded texts
// with it word for word.
QString Pregunta(const QString &nombre)
{
    return "Ya existe una solicitud con el nombre '" + nombre + "'. ¿Desea sobreescribirla?";
}

} // namespace

// Each private slot is one test; init runs before each, so every test starts from a fresh data
// root holding one sent application.
class PruebaNuevaSolicitud : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    // Path of the sent application that the fake open dialogs answer with; its bytes are the
    // literal written in init unless a test rewrites it.
    QString m_presentada;

private slots:
    void init()
    {
        // Resetting before assigning makes the old root's destructor run before the new root is
        // built; assigning make_unique directly would build the new one while the old still
        // exists.
        m_raiz.reset(); // the previous one restores its folders first
        m_raiz = std::make_unique<RaizPrueba>();
        m_presentada = CarpetaPrograma() + "presentadas/Presentada 1.pol";
        // Written anew for every test, so the open-dialog answer always names an existing file
        // with known bytes.
        QVERIFY(EscribirTodo(m_presentada, "bytes cifrados de la presentada"));
    }

    // The defaults: blank source, search button off, works kind, empty name, and OK as the default
    // button.
    void estadoInicial()
    {
        TFNuevaSolicitud d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Nueva Solicitud"));
        QVERIFY(d.Rblanco->isChecked());
        QVERIFY(!d.Bbuscar->isEnabled());
        QVERIFY(d.Robras->isChecked());
        QVERIFY(!d.Rservicios->isChecked());
        QVERIFY(d.Enombre_archivo->text().isEmpty());
        QVERIFY(d.Baceptar->isDefault());
        // Shown, the name has the keyboard: typing and Enter create the application.
        d.show();
        // The focus widget only means something once the window is active; without this wait the
        // check could run before focus is given.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.Enombre_archivo);
    }

    // Each row pairs the kind button to press with the kind letter the dialog must report and
    // write.
    void enBlanco_data()
    {
        QTest::addColumn<bool>("servicios");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("obras") << false << "O";
        QTest::newRow("servicios") << true << "S";
    }
    void enBlanco()
    {
        // Rows: works leaves the default, services clicks its button first.
        QFETCH(bool, servicios);
        QFETCH(QString, tipo);
        Guion guion;
        TFNuevaSolicitud d;
        if (servicios)
            d.Rservicios->click();
        d.Enombre_archivo->setText("Mi empresa");
        // Pressing the real button exercises its connection to the accept logic; the result code
        // shows whether the dialog closed with OK.
        d.Baceptar->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Tipo(), tipo);
        // The pending file decrypts to exactly the blank text of the chosen kind, e.g. the
        // services row expects TextoSolicitudEnBlanco("S").
        QCOMPARE(Plano(Pendiente("Mi empresa")), TextoSolicitudEnBlanco(tipo));
        // A successful creation shows no message at all.
        QVERIFY(guion.textos.isEmpty());
    }

    // Each row is a refused name and the one message it must produce.
    void nombreRechazado_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("vacio") << ""
                               << "Este campo es necesario, por favor rellénelo.";
        QTest::newRow("subir") << "../fuera"
                               << "El nombre de la solicitud no puede contener los caracteres '/' ni '\\'.";
        QTest::newRow("control") << "a\tb"
                                 << "El nombre de la solicitud no puede contener caracteres de control.";
    }
    void nombreRechazado()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, mensaje);
        // Each name is tried with both sources; with a sent source and no file chosen the dialog
        // would otherwise complain about the missing source, so getting the name message proves
        // the name is checked first.
        for (bool presentada : {false, true}) {
            Guion guion;
            TFNuevaSolicitud d;
            if (presentada)
                d.Rpresentada->click();
            d.Enombre_archivo->setText(nombre);
            // BaceptarClick reports refusal with false, and the dialog's result stays Rejected
            // because it never closed.
            QVERIFY(!d.BaceptarClick());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(guion.textos, QStringList{mensaje});
        }
        // Nothing reached the pending folder for any row.
        QVERIFY(QDir(m_raiz->Carpeta() + "/pendientes").isEmpty());
        // Nor anywhere else in the root: a name such as "../fuera" would otherwise have landed one
        // level up, and the root must still list only the entries the test root starts with.
        QCOMPARE(QDir(m_raiz->Carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"borradores", "conf.bd", "enviados", "pendientes", "presentadas", "primera.bd",
                              "restos-antiguos.hecho"}));
    }

    // A blank application named like an existing one replaces it only after a Yes.
    void enBlancoSobreExistente_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("reemplazada");
        QTest::newRow("si") << int(kRespuestaSi) << true;
        QTest::newRow("no") << int(kRespuestaNo) << false;
    }
    // Rows: Yes replaces the user's file with a blank works application, No leaves the user's
    // bytes untouched.
    void enBlancoSobreExistente()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, reemplazada);
        // Plain bytes, not encrypted, so the No row can tell the untouched file from a rewritten
        // one.
        QVERIFY(EscribirTodo(Pendiente("Existente"), "datos del usuario"));
        Guion guion;
        // One answer for the one overwrite question expected.
        guion.respuestas = {respuesta};
        TFNuevaSolicitud d;
        d.Enombre_archivo->setText("Existente");
        // BaceptarClick returns true only when the file was replaced.
        QCOMPARE(d.BaceptarClick(), reemplazada);
        // Exactly one question is asked, about the name typed.
        QCOMPARE(guion.textos, QStringList{Pregunta("Existente")});
        if (reemplazada)
            QCOMPARE(Plano(Pendiente("Existente")), TextoSolicitudEnBlanco("O"));
        else
            QCOMPARE(LeerTodo(Pendiente("Existente")), QByteArray("datos del usuario"));
    }

    // Checks how the source and kind buttons depend on each other and what choosing or cancelling
    // a sent file does to the name.
    void opcionesDeInicio()
    {
        TFNuevaSolicitud d;
        d.Rservicios->click();
        d.Rpresentada->click();
        QVERIFY(d.Bbuscar->isEnabled());
        // With a sent source the kind buttons are disabled and cleared, since the copy takes the
        // kind of the file chosen.
        QVERIFY(!d.Robras->isEnabled() && !d.Rservicios->isEnabled());
        QVERIFY(!d.Robras->isChecked() && !d.Rservicios->isChecked());
        // The outer lambda must return a QString, but QCOMPARE and QVERIFY return from their
        // enclosing function on failure; wrapping them in an immediately called void lambda lets a
        // failure return from there instead.
        d.elegirArchivo = [this](QWidget *, const QString &carpeta, const QString &filtro) {
            [&] {
                // The open dialog starts in the sent-applications folder and filters on the .pol
                // extension.
                QCOMPARE(carpeta, CarpetaPrograma() + "presentadas");
                QVERIFY(filtro.contains("*.pol"));
            }();
            return m_presentada;
        };
        d.Bbuscar->click();
        // The name box takes the file's name without folder or extension, e.g.
        // "presentadas/Presentada 1.pol" gives "Presentada 1".
        QCOMPARE(d.Enombre_archivo->text(), QStringLiteral("Presentada 1"));
        QVERIFY(d.OrigenElegido());
        // Back to blank forgets the chosen file and empties the name again.
        d.Rblanco->click();
        QVERIFY(d.Enombre_archivo->text().isEmpty());
        QVERIFY(!d.OrigenElegido());
        QVERIFY(!d.Bbuscar->isEnabled());
        QVERIFY(d.Robras->isEnabled() && d.Rservicios->isEnabled());
        QVERIFY(d.Robras->isChecked()); // neither was chosen: works again
        // A cancelled open dialog forgets the source.
        d.Rpresentada->click();
        d.Bbuscar->click();
        // An empty string is how the chooser reports Cancel.
        d.elegirArchivo = [](QWidget *, const QString &, const QString &) { return QString(); };
        d.Bbuscar->click();
        QVERIFY(d.Enombre_archivo->text().isEmpty());
        QVERIFY(!d.OrigenElegido());
    }

    // A sent application chosen as the source shows the kind its copy takes (the choice stays
    // disabled: the copy keeps its kind); an unreadable one, and a cancelled choice, none.
    void presentadaMuestraSuTipo_data()
    {
        // Rows: a works file, a services file, and the file left with init's literal bytes, which
        // cannot be read as an application.
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<bool>("obras");
        QTest::addColumn<bool>("servicios");
        QTest::newRow("obras") << QByteArray("O") << true << false;
        QTest::newRow("servicios") << QByteArray("S") << false << true;
        QTest::newRow("ilegible") << QByteArray() << false << false;
    }
    void presentadaMuestraSuTipo()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(bool, obras);
        QFETCH(bool, servicios);
        // Only the readable rows rewrite the file; the unreadable row keeps init's bytes.
        if (!tipo.isEmpty())
            EscribirTextoFicheroSolicitud(TextoSolicitudEnBlanco(QString::fromLatin1(tipo)), m_presentada);
        TFNuevaSolicitud d;
        d.Rpresentada->click();
        d.elegirArchivo = [this](QWidget *, const QString &, const QString &) { return m_presentada; };
        d.Bbuscar->click();
        // The kind button of the file read is ticked, and for the unreadable file neither is.
        QCOMPARE(d.Robras->isChecked(), obras);
        QCOMPARE(d.Rservicios->isChecked(), servicios);
        // Both stay disabled whatever was read.
        QVERIFY(!d.Robras->isEnabled() && !d.Rservicios->isEnabled());
        // The reported kind is only checked when one is shown.
        if (obras || servicios)
            QCOMPARE(d.Tipo(), QString::fromLatin1(tipo));
        // Cancelling the next choice clears the ticked kind along with the source.
        d.elegirArchivo = [](QWidget *, const QString &, const QString &) { return QString(); };
        d.Bbuscar->click();
        QVERIFY(!d.Robras->isChecked() && !d.Rservicios->isChecked());
    }

    // A sent source with a name but no file chosen is refused with a message and writes nothing.
    void presentadaSinOrigen()
    {
        Guion guion;
        TFNuevaSolicitud d;
        d.Rpresentada->click();
        d.Enombre_archivo->setText("Copia");
        QVERIFY(!d.BaceptarClick());
        QCOMPARE(guion.textos, QStringList{"Debe seleccionar una solicitud."});
        QVERIFY(!QFile::exists(Pendiente("Copia")));
    }

    // Copy of a sent application: a free name, an existing one overwritten, renamed through the
    // naming dialog, or the naming dialog cancelled.
    void copiaPresentada_data()
    {
        // Whether a pending application named like the sent one already exists.
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("otroNombre"); // naming dialog's answer ("" = Cancel)
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("nombreFinal");
        // -1 marks a row with no overwrite question, so the Guion gets no answers.
        QTest::newRow("libre") << false << -1 << "" << true << "Presentada 1";
        QTest::newRow("sobreescribir") << true << int(kRespuestaSi) << "" << true << "Presentada 1";
        QTest::newRow("otro nombre") << true << int(kRespuestaNo) << "Renombrada" << true << "Renombrada";
        // Cancel in the naming dialog: nothing copied, and the dialog closes with OK on the first
        // name, so its application (unchanged) is the one opened.
        QTest::newRow("cancelar") << true << int(kRespuestaNo) << "" << true << "Presentada 1";
    }
    // Copies the sent file to the pending folder under its own name, asking before overwriting and
    // falling back to the naming dialog on No.
    void copiaPresentada()
    {
        QFETCH(bool, existe);
        QFETCH(int, respuesta);
        QFETCH(QString, otroNombre);
        QFETCH(bool, aceptado);
        QFETCH(QString, nombreFinal);
        if (existe)
            QVERIFY(EscribirTodo(Pendiente("Presentada 1"), "pendiente del usuario"));
        Guion guion;
        // Only rows that expect a question load an answer.
        if (respuesta >= 0)
            guion.respuestas = {respuesta};
        TFNuevaSolicitud d;
        d.Rpresentada->click();
        // Chooses the sent file every time the search button is pressed.
        d.elegirArchivo = [this](QWidget *, const QString &, const QString &) { return m_presentada; };
        int preguntas = 0;
        // Counts how often the naming dialog is asked and checks it proposes the sent file's name.
        d.pedirNombre = [&](QWidget *, const QString &propuesta) {
            ++preguntas;
            [&] { QCOMPARE(propuesta, QStringLiteral("Presentada 1")); }();
            if (otroNombre.isEmpty())
                return QString();
            // The naming dialog writes an empty application under the name it accepts.
            EscribirSolicitudPendiente(otroNombre, TextoSolicitudVacia());
            return otroNombre;
        };
        d.Bbuscar->click();
        // In the cancel row the dialog still closes with OK, on the first name, without copying.
        QCOMPARE(d.BaceptarClick(), aceptado);
        QCOMPARE(d.result() == QDialog::Accepted, aceptado);
        QCOMPARE(d.Nombre(), nombreFinal);
        QCOMPARE(guion.textos, existe ? QStringList{Pregunta("Presentada 1")} : QStringList{});
        // The naming dialog is asked only after a No, and only once.
        QCOMPARE(preguntas, respuesta == kRespuestaNo ? 1 : 0);
        // The pending copy must equal the sent file byte for byte: it is copied, not decrypted and
        // written again.
        const QByteArray copia = "bytes cifrados de la presentada";
        // Only the cancel row has both an existing file, a No and an empty naming answer.
        const bool cancelado = existe && respuesta == kRespuestaNo && otroNombre.isEmpty();
        if (aceptado && !cancelado)
            QCOMPARE(LeerTodo(Pendiente(nombreFinal)), copia);
        // After a No, the user's existing pending file keeps its bytes whatever happens next.
        if (existe && respuesta == kRespuestaNo)
            QCOMPARE(LeerTodo(Pendiente("Presentada 1")), QByteArray("pendiente del usuario"));
        // The source is never changed by the copy.
        QCOMPARE(LeerTodo(m_presentada), copia);
    }

    // The naming dialog writes an empty application, asks before replacing one, and refuses
    // bad names.
    void pedirNombre_data()
    {
        // Rows: a new name, an empty one, one with a separator, and a taken one answered Yes or
        // No.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("nuevo") << "Nuevo" << false << -1 << true << QStringList{};
        QTest::newRow("vacio") << "" << false << -1 << false
                               << QStringList{"Este campo es necesario, por favor rellénelo."};
        QTest::newRow("separador") << "x/y" << false << -1 << false
                                   << QStringList{
                                          "El nombre de la solicitud no puede contener los caracteres '/' ni '\\'."};
        QTest::newRow("existe si") << "Nuevo" << true << int(kRespuestaSi) << true << QStringList{Pregunta("Nuevo")};
        QTest::newRow("existe no") << "Nuevo" << true << int(kRespuestaNo) << false << QStringList{Pregunta("Nuevo")};
    }
    void pedirNombre()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, existe);
        QFETCH(int, respuesta);
        QFETCH(bool, aceptado);
        QFETCH(QStringList, mensajes);
        if (existe)
            QVERIFY(EscribirTodo(Pendiente(nombre), "anterior"));
        Guion guion;
        if (respuesta >= 0)
            guion.respuestas = {respuesta};
        // The naming dialog on its own, as the new-application dialog uses it after a No.
        TFPedirNombre d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Nombre de Solicitud"));
        d.Enombre_archivo->setText(nombre);
        // Pressing the real OK button runs the name checks and the overwrite question.
        d.Baceptar->click();
        QCOMPARE(d.result(), aceptado ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(guion.textos, mensajes);
        if (aceptado)
            QCOMPARE(Plano(Pendiente(nombre)), TextoSolicitudVacia());
        else if (existe)
            QCOMPARE(LeerTodo(Pendiente(nombre)), QByteArray("anterior"));
        else
            QVERIFY(QDir(m_raiz->Carpeta() + "/pendientes").isEmpty());
    }

    void selDir_data()
    {
        // Paths relative to the root: a folder, a missing path, a file, and an empty box.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("existe") << "enviados" << true;
        QTest::newRow("no existe") << "no-existe" << false;
        QTest::newRow("es un archivo") << "presentadas/Presentada 1.pol" << false;
        QTest::newRow("vacia") << "" << false;
    }
    void selDir()
    {
        QFETCH(QString, ruta);
        QFETCH(bool, aceptado);
        Guion guion;
        TSelDir d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Exportar"));
        d.show();
        // The empty row leaves the box truly empty instead of turning it into the root path with a
        // trailing slash.
        d.Ruta->setText(ruta.isEmpty() ? QString() : m_raiz->Carpeta() + "/" + ruta);
        d.bAceptar->click();
        QCOMPARE(d.Aceptado(), aceptado);
        // Only an accepted path hides the chooser.
        QCOMPARE(d.isVisible(), !aceptado); // a bad path keeps the chooser open
        // Every refused path gives the same single message.
        QCOMPARE(guion.textos, aceptado ? QStringList{} : QStringList{"La ruta especificada no es válida."});
        if (!aceptado) {
            // After a refusal the user can still cancel, which hides the chooser without
            // accepting.
            d.bCancelar->click();
            QVERIFY(!d.isVisible());
            QVERIFY(!d.Aceptado());
        }
    }

    // The chooser opens at the desktop folder (or home) with its path in the box, so "Aceptar"
    // at once exports there; the box follows the highlighted folder.
    void selDirAbreEnEscritorio()
    {
        Guion guion;
        const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // When the desktop location is not a folder the chooser is expected at the home folder
        // instead.
        const QString inicio = QFileInfo(escritorio).isDir() ? escritorio : QDir::homePath();
        TSelDir d;
        d.show();
        // The tree must be backed by a file system model, which maps its current index back to a
        // path.
        auto *modelo = qobject_cast<QFileSystemModel *>(d.ArbolDir->model());
        QVERIFY(modelo);
        // cleanPath normalises the expected path the same way the model reports it.
        QCOMPARE(modelo->filePath(d.ArbolDir->currentIndex()), QDir::cleanPath(inicio));
        // The box may show native separators, so they are turned into forward slashes before
        // comparing.
        QCOMPARE(QDir::fromNativeSeparators(d.Ruta->text()), QDir::cleanPath(inicio));
        // Highlighting another folder in the tree rewrites the box with that folder's path.
        d.ArbolDir->setCurrentIndex(modelo->index(m_raiz->Carpeta()));
        QCOMPARE(QDir::fromNativeSeparators(d.Ruta->text()), QDir::cleanPath(m_raiz->Carpeta()));
        d.bAceptar->click();
        QVERIFY(d.Aceptado());
        QVERIFY(guion.textos.isEmpty());
    }

    // Closing with the frame never counts as accepting, not even after an earlier "Aceptar".
    void selDirCerradoConMarco()
    {
        Guion guion;
        TSelDir d;
        d.show();
        // A valid folder, so this first OK is accepted.
        d.Ruta->setText(m_raiz->Carpeta());
        d.bAceptar->click();
        QVERIFY(d.Aceptado());
        // Showing the chooser again clears the earlier acceptance.
        d.show();
        QVERIFY(!d.Aceptado());
        // Closing through the window frame hides it without accepting.
        d.close();
        QVERIFY(!d.isVisible());
        QVERIFY(!d.Aceptado());
        QVERIFY(guion.textos.isEmpty());
    }
};

// Creates the application object and runs every private slot in order; the moc include supplies
// the meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(PruebaNuevaSolicitud)
#include "test_nueva_solicitud.moc"
