// The configuration panel, the proxy dialog and the paths dialog.
#include "ApoyoPruebas.h"
#include "ConfPrueba.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/Mensajes.h"
#include "common/TCrypto.h"
#include "dialogs/TFConfInternet.h"
#include "dialogs/TFConfRutas.h"
#include "dialogs/TFConfigurar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cerrno>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
// Compared with the whole message, prefixed by the type number, in rutasSinConfiguracionLoDicen,
// so the wording and the error type must both match.
const QString kEsperadoRutasSinConfiguracion
    = QStringLiteral("No se han guardado las rutas: el fichero de configuración conf.bd no existe o no se puede leer. "
                     "Reinstale el programa.");
} // namespace

namespace {
// The system proxy the dialogs are given here: choosing the proxy or "Obtener" fills host "p9" and
// port 8080, which later checks read back from the saved file.
ProxyDelSistema SistemaP9() { return {QStringLiteral("p9"), 8080}; }

// The stored service address, as plain text of the document.
QByteArray TextoServlet(const QString &ruta)
{
    // The stored file is passed through TCrypto().Descifrar before searching, so the tags are
    // looked for in the plain text, not in the stored bytes.
    const QByteArray plano = TCrypto().Descifrar(LeerTodo(ruta));
    // The search finds the first "<servlet>" and the first "</servlet>" after decryption.
    const qsizetype desde = plano.indexOf("<servlet>"), hasta = plano.indexOf("</servlet>");
    // The result runs from the opening tag up to, but not including, "</servlet>". For
    // "<a><servlet>x</servlet>", desde is 3 and the result is "<servlet>x". That is why the
    // expected strings below have no closing tag. A missing tag, or a closing tag before the
    // opening one, gives an empty array.
    return desde < 0 || hasta < desde ? QByteArray() : plano.mid(desde, hasta - desde);
}

// A service address with values the dialog must not rewrite unasked: ssl in lower case, a port
// with a leading zero, a path with a trailing blank.
void ServletRaro(TXMLConfType &c)
{
    // Lower-case "true" is not the exact "True" the dialog treats as secure, so it shows as
    // Estándar, yet saving must keep it as written.
    c.Servlet().SetSsl(QStringLiteral("true"));
    c.Servlet().SetServidor(QStringLiteral("envio.example.es"));
    c.Servlet().SetPuerto(QStringLiteral("08443"));
    c.Servlet().SetContexto(QStringLiteral("/clasificacion "));
}
} // namespace

// Most slots build a fresh configuration in a QTemporaryDir with ConfDePrueba. Where a dialog may
// speak, a RespondedorMensajesTemporal records each text and answers Aceptar, so no real box
// blocks the test.
class PruebaDialogosConfiguracion : public QObject {
    Q_OBJECT
private slots:
    // Each row leaves one required proxy field empty. "foco" is the objectName of the field that
    // must hold focus after the rejection. When both user and password are empty, the user field
    // wins.
    void rechazosConMensajeYFoco_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<bool>("autentificacion");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        const QString m1
            = QStringLiteral("Los campos servidor y puerto en la configuración del PROXY no pueden estar vacíos.");
        const QString m2
            = QStringLiteral("Los campos usuario y contraseña en la configuración del PROXY no pueden estar vacíos.");
        QTest::newRow("sin servidor") << ""
                                      << "80" << false << ""
                                      << "" << m1 << "Edit1";
        QTest::newRow("sin puerto") << "p"
                                    << "" << false << ""
                                    << "" << m1 << "Edit2";
        QTest::newRow("sin contraseña") << "p"
                                        << "80" << true << "ana"
                                        << "" << m2 << "password";
        QTest::newRow("sin usuario") << "p"
                                     << "80" << true << ""
                                     << "" << m2 << "usuario";
    }
    // A rejected save must show exactly one message, focus the offending field, keep the dialog
    // open and leave the stored bytes untouched.
    void rechazosConMensajeYFoco()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, puerto);
        QFETCH(bool, autentificacion);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        const QByteArray antes = LeerTodo(ruta);
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            mensajes << t;
            return kRespuestaAceptar;
        });
        TFConfInternet d(ruta, nullptr, SistemaP9);
        d.show();
        // Choosing the proxy fills the host and port from SistemaP9, so both fields are set
        // explicitly right after.
        d.conProxy->click();
        d.servidorProxy->setText(servidor);
        d.puertoProxy->setText(puerto);
        // click() toggles the box, so it is clicked only when its state differs from the row.
        // Clicking every time would invert the rows that start ticked.
        if (autentificacion != d.autentificacion->isChecked())
            d.autentificacion->click();
        d.usuario->setText(usuario);
        d.password->setText(clave);
        d.btnGuardar->click();
        QCOMPARE(mensajes, QStringList{mensaje});
        // An empty string stands for no focused widget, so a missing focus fails as a mismatch
        // instead of crashing.
        QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), foco);
        QVERIFY(d.isVisible());
        // Byte comparison with the file read before opening proves nothing was written, not even a
        // rewrite with the same values.
        QCOMPARE(LeerTodo(ruta), antes);
    }

    void rellenoYBotones()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir, [](TXMLConfType &c) {
            c.Proxy().SetActivo(QStringLiteral("No")); // only exactly "no" is direct
            c.Proxy().SetServer(QStringLiteral("proxy.es"));
            c.Proxy().SetPport(QStringLiteral("3128"));
            c.Proxy().SetAutentificacion(QStringLiteral("si"));
            c.Proxy().SetUser(QStringLiteral("ana"));
            c.Proxy().SetPwd(QStringLiteral("clave"));
        });
        TFConfInternet d(ruta, nullptr, SistemaP9);
        // "No" with a capital N still counts as the proxy, as the comment above says.
        QVERIFY(d.conProxy->isChecked());
        QCOMPARE(d.servidorProxy->text(), QStringLiteral("proxy.es"));
        QCOMPARE(d.puertoProxy->text(), QStringLiteral("3128"));
        QVERIFY(d.autentificacion->isChecked());
        QVERIFY(d.password->isEnabled());
        QCOMPARE(d.password->echoMode(), QLineEdit::Password);
        // Five characters fit any port up to 65535.
        QCOMPARE(d.puertoProxy->maxLength(), 5);

        d.autentificacion->click(); // unticked: both emptied and disabled
        QVERIFY(!d.usuario->isEnabled());
        QCOMPARE(d.password->text(), QString());

        // Direct connection empties and disables the proxy host and unticks authentication, as the
        // next three checks show.
        d.conexionDirecta->click();
        QVERIFY(!d.servidorProxy->isEnabled());
        QCOMPARE(d.servidorProxy->text(), QString());
        QVERIFY(!d.autentificacion->isChecked());

        // Choosing the proxy takes the system's host and port, even empty ones.
        d.conProxy->click();
        QVERIFY(d.servidorProxy->isEnabled());
        QCOMPARE(d.servidorProxy->text(), QStringLiteral("p9"));
        QCOMPARE(d.puertoProxy->text(), QStringLiteral("8080"));
        // An empty ProxyDelSistema leaves both fields empty when the proxy is chosen.
        TFConfInternet sinSistema(ruta, nullptr, [] { return ProxyDelSistema{}; });
        sinSistema.conProxy->click();
        QCOMPARE(sinSistema.servidorProxy->text(), QString());
        QCOMPARE(sinSistema.puertoProxy->text(), QString());
        sinSistema.BtnObtener->click(); // none named: direct
        QVERIFY(sinSistema.conexionDirecta->isChecked());
        // With the system naming "p9", "Obtener" picks the proxy instead.
        d.BtnObtener->click();
        QVERIFY(d.conProxy->isChecked());
    }

    // The configuration file does not exist. Opening must report exactly one read error, leave
    // both connection choices unticked and must not create the file.
    void ningunaConexionElegidaSinDocumento()
    {
        QTemporaryDir dir;
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            mensajes << t;
            return kRespuestaAceptar;
        });
        TFConfInternet d(dir.filePath(QStringLiteral("falta.bd")), nullptr, SistemaP9);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].startsWith(QStringLiteral("ERROR al leer el fichero de configuración:\n")));
        QVERIFY(!d.conexionDirecta->isChecked());
        QVERIFY(!d.conProxy->isChecked());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("falta.bd"))));
    }

    // Saving a direct connection writes "no" in lower case and empties server and port. The ssl
    // value "true", which nobody touched, comes back as written.
    void aceptarDirectaGuardaYCierra()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir, [](TXMLConfType &c) {
            c.Proxy().SetActivo(QStringLiteral("si"));
            c.Proxy().SetServer(QStringLiteral("proxy.es"));
            c.Proxy().SetPport(QStringLiteral("3128"));
            c.Servlet().SetSsl(QStringLiteral("true"));
        });
        TFConfInternet d(ruta, nullptr, SistemaP9);
        d.show();
        d.conexionDirecta->click();
        d.btnGuardar->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const auto c = CargarConf(ruta, true, false);
        QCOMPARE(c->Proxy().Activo(), QStringLiteral("no"));
        QCOMPARE(c->Proxy().Server(), QString());
        QCOMPARE(c->Proxy().Pport(), QString());
        QCOMPARE(c->Servlet().Ssl(), QStringLiteral("true"));
    }

    // The service address shows with its connection mode: "Seguro (https)" exactly when ssl is
    // "True", as the submission reads it.
    void direccionDelEnvioSeMuestra_data()
    {
        // Only the exact text "True" is secure. Lower-case "true" and an empty value both show as
        // Estándar.
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<bool>("seguro");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("vacío") << "" << false;
    }
    void direccionDelEnvioSeMuestra()
    {
        QFETCH(QString, ssl);
        QFETCH(bool, seguro);
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir, [&](TXMLConfType &c) {
            ServletRaro(c);
            c.Servlet().SetSsl(ssl);
        });
        TFConfInternet d(ruta, nullptr, SistemaP9);
        d.show();
        // Visible and enabled after show() means the group is really on screen, not merely
        // created.
        QVERIFY(d.grupoEnvio->isVisible() && d.grupoEnvio->isEnabled());
        QCOMPARE(d.grupoEnvio->title(), QStringLiteral("Dirección del envio de datos"));
        QVERIFY(d.servidor->isVisible() && d.puerto->isVisible() && d.ruta->isVisible());
        // The leading zero of the port and the trailing blank of the path must show unchanged.
        QCOMPARE(d.servidor->text(), QStringLiteral("envio.example.es"));
        QCOMPARE(d.puerto->text(), QStringLiteral("08443"));
        QCOMPARE(d.ruta->text(), QStringLiteral("/clasificacion "));
        QCOMPARE(d.segur->isChecked(), seguro);
        QCOMPARE(d.estandard->isChecked(), !seguro);
        QCOMPARE(d.estandard->text(), QStringLiteral("Estándar (http)"));
        QCOMPARE(d.segur->text(), QStringLiteral("Seguro (https)"));
    }

    // Saving the proxy alone passes the service address through byte for byte; a changed
    // control writes its own leaf only.
    void direccionDelEnvioSoloSiCambia_data()
    {
        // "control" is the objectName of a QLineEdit or QRadioButton to change. "esperado" is the
        // servlet text up to "</servlet>", as TextoServlet returns it. Only the "seguro" row turns
        // ssl into "True"; the other rows keep "true" byte for byte.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sin cambios")
            << ""
            << ""
            << "<servlet><ssl>true</ssl><servidor>envio.example.es</servidor><puerto>08443"
               "</puerto><contexto>/clasificacion </contexto><enviar>/EnviarSolicitud</enviar>";
        QTest::newRow("servidor") << "servidor"
                                  << "otro.example.es"
                                  << "<servlet><ssl>true</ssl><servidor>otro.example.es</servidor><puerto>08443"
                                     "</puerto><contexto>/clasificacion </contexto><enviar>/EnviarSolicitud</enviar>";
        QTest::newRow("puerto") << "puerto"
                                << "443"
                                << "<servlet><ssl>true</ssl><servidor>envio.example.es</servidor><puerto>443"
                                   "</puerto><contexto>/clasificacion </contexto><enviar>/EnviarSolicitud</enviar>";
        QTest::newRow("ruta") << "ruta"
                              << "/otra"
                              << "<servlet><ssl>true</ssl><servidor>envio.example.es</servidor><puerto>08443"
                                 "</puerto><contexto>/otra</contexto><enviar>/EnviarSolicitud</enviar>";
        QTest::newRow("seguro") << "segur"
                                << ""
                                << "<servlet><ssl>True</ssl><servidor>envio.example.es</servidor><puerto>08443"
                                   "</puerto><contexto>/clasificacion </contexto><enviar>/EnviarSolicitud</enviar>";
    }
    void direccionDelEnvioSoloSiCambia()
    {
        QFETCH(QString, control);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir, ServletRaro);
        TFConfInternet d(ruta, nullptr, SistemaP9);
        d.show();
        d.conProxy->click(); // the proxy changes in every case
        // For "sin cambios" both control and value are empty, so nothing is typed and no field
        // changes.
        if (auto *e = d.findChild<QLineEdit *>(control)) {
            // selectAll followed by typed keys replaces the whole text through key events, the way
            // a user would edit it.
            e->selectAll();
            QTest::keyClicks(e, valor);
        } else if (auto *r = d.findChild<QRadioButton *>(control)) {
            r->click();
        }
        d.btnGuardar->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The proxy saved in every row is the system's "p9" taken when the proxy was chosen.
        QCOMPARE(CargarConf(ruta, true, false)->Proxy().Server(), QStringLiteral("p9"));
        // The comparison is byte for byte on the decrypted text, so a rewritten case, zero or
        // blank in an untouched leaf fails here.
        QCOMPARE(TextoServlet(ruta), esperado.toUtf8());
    }

    // Each row makes one service-address field invalid: server or port empty, port outside 1 to
    // 65535, a slash in the server, or a path not starting with "/".
    void direccionDelEnvioRechazada_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("servidor vacío") << "servidor"
                                        << ""
                                        << "Los campos servidor y puerto de la dirección del envío de datos no pueden "
                                           "estar vacíos.";
        QTest::newRow("puerto vacío") << "puerto"
                                      << ""
                                      << "Los campos servidor y puerto de la dirección del envío de datos no pueden "
                                         "estar vacíos.";
        QTest::newRow("puerto 0") << "puerto"
                                  << "0"
                                  << "El puerto de la dirección del envío de datos debe ser un número entre 1 y "
                                     "65535.";
        QTest::newRow("puerto 70000") << "puerto"
                                      << "70000"
                                      << "El puerto de la dirección del envío de datos debe ser un número entre 1 y "
                                         "65535.";
        QTest::newRow("servidor con barra") << "servidor"
                                            << "envio.es/x"
                                            << "El servidor de la dirección del envío de datos no es válido: escriba "
                                               "solo su nombre o su dirección IP.";
        QTest::newRow("ruta sin barra") << "ruta"
                                        << "clasificacion"
                                        << "La ruta de la dirección del envío de datos debe empezar por «/».";
    }
    void direccionDelEnvioRechazada()
    {
        QFETCH(QString, control);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir, ServletRaro);
        const QByteArray antes = LeerTodo(ruta);
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            mensajes << t;
            return kRespuestaAceptar;
        });
        TFConfInternet d(ruta, nullptr, SistemaP9);
        d.show();
        // The dialog is made the active window so that focus really moves and
        // QApplication::focusWidget can be checked at the end.
        QApplication::setActiveWindow(&d);
        auto *e = d.findChild<QLineEdit *>(control);
        QVERIFY(e);
        // The field is selected and deleted before typing, so the typed value, even an empty one,
        // is the whole text; the next check confirms it.
        e->selectAll();
        e->del();
        QTest::keyClicks(e, valor);
        QCOMPARE(e->text(), valor);
        d.btnGuardar->click();
        QCOMPARE(mensajes, QStringList{mensaje});
        QVERIFY(d.isVisible());
        QCOMPARE(LeerTodo(ruta), antes);
        // After the rejection, focus must be back in the field that was refused.
        QCOMPARE(QApplication::focusWidget(), e);
    }

    // The save is made to fail in both the internet dialog and the paths dialog. Each must report
    // it once, stay open, keep what the user entered and leave the file as it was. The paths
    // dialog must then succeed on a second try.
    void guardadoFallidoSeInformaYSigueAbierto()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        const QByteArray antes = LeerTodo(ruta);
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            mensajes << t;
            return kRespuestaAceptar;
        });
        {
            TFConfInternet d(ruta, nullptr, SistemaP9);
            d.show();
            d.conProxy->click();
            // Within this object's scope the save is made to fail, as the checks that follow show.
            FalloEscrituraTemporal fallo(10, ENOSPC);
            d.btnGuardar->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.servidorProxy->text(), QStringLiteral("p9"));
            QCOMPARE(mensajes.size(), 1);
            // Only the prefix of the reported text is checked; the rest depends on the failure.
            QVERIFY(mensajes[0].startsWith(QStringLiteral("ERROR al leer el fichero de configuración:\n")));
        }
        QCOMPARE(LeerTodo(ruta), antes);

        mensajes.clear();
        TFConfRutas rutas(ruta, {});
        rutas.show();
        rutas.rutaJava->setText(QStringLiteral("/x/velmoran-conv"));
        {
            FalloEscrituraTemporal fallo(10, ENOSPC);
            rutas.btnGuardar->click();
        }
        QVERIFY(rutas.isVisible());
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(LeerTodo(ruta), antes);
        // With writing working again, the same click stores the path and closes the dialog.
        rutas.btnGuardar->click();
        QVERIFY(!rutas.isVisible());
        QCOMPARE(CargarConf(ruta, true, false)->Java().ValorRuta(), QStringLiteral("/x/velmoran-conv"));
    }

    // "Aceptar" of the paths dialog without a configuration to store into says so, in Spanish,
    // creates nothing and closes as cancelled.
    void rutasSinConfiguracionLoDicen_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // empty: conf.bd missing
        QTest::addColumn<bool>("borrarDespues"); // read at opening, gone at "Aceptar"
        // The rows are no file at all, a file that does not parse, and a valid file removed
        // between opening and "Aceptar".
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("unreadable") << QByteArray("esto no es una configuración") << false;
        QTest::newRow("deleted while open") << QByteArray("valida") << true;
    }
    void rutasSinConfiguracionLoDicen()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, borrarDespues);
        QTemporaryDir dir;
        QString ruta = dir.filePath(QStringLiteral("conf.bd"));
        // "valida" is a marker meaning a real configuration is written by ConfDePrueba instead of
        // these bytes.
        if (contenido == "valida")
            ruta = ConfDePrueba(dir);
        else if (!contenido.isEmpty())
            QVERIFY(EscribirTodo(ruta, contenido));
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int tipo) {
            // The type number is prefixed to each text so the comparison checks the message type
            // as well as the wording.
            mensajes << QString::number(tipo) + t;
            return kRespuestaAceptar;
        });
        TFConfRutas d(ruta, {});
        d.show();
        mensajes.clear(); // what opening said is not the point here
        d.rutaJava->setText(QStringLiteral("/x/velmoran-conv"));
        // Removing the file after opening means the dialog read it successfully and must still
        // notice at save time that it is gone.
        if (borrarDespues)
            QVERIFY(QFile::remove(ruta));
        d.btnGuardar->click();
        QCOMPARE(mensajes, QStringList{QString::number(kMensajeError) + kEsperadoRutasSinConfiguracion});
        QVERIFY(!d.isVisible());
        // Closing as Rejected tells the caller nothing was stored.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Where no file existed at "Aceptar", the dialog must not create one.
        if (contenido.isEmpty() || borrarDespues)
            QVERIFY(!QFile::exists(ruta));
    }

    void rutasObtenidasYFiltros()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        AlmacenMemoria almacen;
        // An in-memory store is filled with the keys the "Obtener" buttons read. TFConfRutas gets
        // a function returning a copy of it.
        almacen.Establecer(QStringLiteral("visores/okular"), QStringLiteral("Path"), QStringLiteral("/opt/kde"));
        almacen.Establecer(QStringLiteral("conversor/ruta"), QStringLiteral("CurrentVersion"), QStringLiteral("3.2"));
        almacen.Establecer(QStringLiteral("conversor/ruta/3.2"), QStringLiteral("JavaHome"), QStringLiteral("/v"));
        TFConfRutas d(ruta, {[almacen] { return almacen; }, {}});
        d.btnObtenerAcrobat->click();
        d.btnObtenerJava->click();
        // The viewer path is the stored "Path", "/opt/kde", with "/okular" appended.
        QCOMPARE(d.rutaAcrobat->text(), QStringLiteral("/opt/kde/okular"));
        // CurrentVersion "3.2" selects the key "conversor/ruta/3.2". Its JavaHome "/v" with
        // "/velmoran-conv" appended gives the path.
        QCOMPARE(d.rutaJava->text(), QStringLiteral("/v/velmoran-conv"));
        QVERIFY(FiltroJava().contains(QStringLiteral("velmoran-conv")));
        QVERIFY(FiltroAcrobat().contains(QStringLiteral("evince")));
        // The viewer filter offers no ".exe" entry.
        QVERIFY(!FiltroAcrobat().contains(QStringLiteral(".exe")));
    }

    void panel()
    {
        QTemporaryDir dir;
        const QString ruta = ConfDePrueba(dir);
        int comprobaciones = 0;
        bool deshabilitado = false;
        // The third member is the check run by "Comprobar configuración". nullptr here only
        // affects this panel, whose texts and Esc handling are checked.
        TFConfigurar panel({ruta, {}, nullptr});
        panel.show();
        QCOMPARE(panel.windowTitle(), QStringLiteral("Panel de configuración"));
        QCOMPARE(panel.Bcomprovar->text(), QStringLiteral("Comprobar configuración"));
        QCOMPARE(panel.BCancelar->text(), QStringLiteral("Salir"));

        // A check that throws must end in one error message and an enabled panel again.
        TFConfigurar conFallo({ruta, {}, [&] {
                                   ++comprobaciones;
                                   throw ErrorVelmoran(QStringLiteral("Error ejecutando comando."));
                               }});
        TFConfigurar *enCurso = nullptr;
        // The check records whether the panel was disabled while it ran. enCurso is assigned after
        // construction and is read only when the check runs.
        TFConfigurar bien({ruta, {}, [&] {
                               ++comprobaciones;
                               deshabilitado = enCurso && !enCurso->isEnabled();
                           }});
        enCurso = &bien;
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &t, int tipo) {
            mensajes << QString::number(tipo) + t;
            return kRespuestaAceptar;
        });
        conFallo.Bcomprovar->click();
        // The type number and the "Error: " prefix come with the exception's text.
        QCOMPARE(mensajes, QStringList{QStringLiteral("2Error: Error ejecutando comando.")});
        QVERIFY(conFallo.isEnabled());
        bien.Bcomprovar->click();
        // Each panel ran its own check exactly once.
        QCOMPARE(comprobaciones, 2);
        QVERIFY(deshabilitado);
        // After a check that returns normally, the panel is enabled again.
        QVERIFY(bien.isEnabled());

        // Esc closes the panel.
        QTest::keyClick(&panel, Qt::Key_Escape);
        // The Escape key closes the panel.
        QVERIFY(!panel.isVisible());
    }
};

QTEST_MAIN(PruebaDialogosConfiguracion)
#include "test_dialogos_configuracion.moc"
