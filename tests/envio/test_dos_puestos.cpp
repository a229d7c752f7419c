// Two clerks on one data root: two real instances of the program (velmoran-cli sesion, the
// editor's open, save and send without windows) on the same application file. A saved change is
// never lost to the other's save or close, a deleted or renamed application is not written back
// silently, and the application is sent once. Each editor's recovery copy is its own: another
// instance neither offers a running editor's copy nor loses a killed one's, and a copy follows
// its data root when the folder is moved. The other computer is simulated by rewriting a lock as
// if another host had written it and then fallen silent.
#include "ApoyoPruebas.h"
#include "ConfServicio.h"
#include "ServicioLocal.h"
#include "common/Bloqueo.h"
#include "document/FicheroSolicitud.h"
#include "document/SolicitudEnBlanco.h"
#include "envio/EnvioSolicitud.h"
#include "envio/RegistroPresentacion.h"
#include "formulario/Recuperacion.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// One instance of the program, driven order by order.
class Puesto {
public:
    explicit Puesto(const QString &fichero, const QString &raiz = CarpetaPrograma())
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("VELMORAN_DIR"), raiz);
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QStringLiteral(VELMORAN_BIN_DIR "/velmoran-cli"), {QStringLiteral("sesion"), fichero});
    }
    ~Puesto()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.write("salir\n");
            if (!m_proceso.waitForFinished(10000))
                m_proceso.kill();
            m_proceso.waitForFinished(10000);
        }
    }
    // Sends an order and answers its last line; the messages shown meanwhile go to Mensajes().
    QString Orden(const QString &orden)
    {
        m_proceso.write(orden.toUtf8() + '\n');
        for (;;) {
            while (!m_proceso.canReadLine())
                if (!m_proceso.waitForReadyRead(60000))
                    return QStringLiteral("(sin respuesta)");
            const QString linea = QString::fromUtf8(m_proceso.readLine()).trimmed();
            if (linea.startsWith(QLatin1String("mensaje: ")))
                m_mensajes << linea.mid(9);
            else
                return linea;
        }
    }
    // Ends it as a crash or a power cut would.
    void Matar()
    {
        m_proceso.kill();
        m_proceso.waitForFinished(10000);
    }
    QStringList Mensajes() const { return m_mensajes; }
    bool Dijo(const QString &fragmento) const
    {
        for (const QString &m : m_mensajes)
            if (m.contains(fragmento))
                return true;
        return false;
    }

private:
    QProcess m_proceso;
    QStringList m_mensajes;
};

// The lock of `fichero` rewritten as another computer's that stopped refreshing it ten minutes ago.
void BloqueoDeOtroEquipoCallado(const QString &fichero)
{
    const QString ruta = RutaBloqueoSolicitud(fichero);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("velmoran-bloqueo 1\nusuario=marta\nequipo=otro-equipo\nproceso=4242\ninstancia=abc123\n"
            "desde=2026-01-01T08:00:00Z\n");
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime));
}

// The recovery copies in the data root in use.
int CopiasEnLaRaiz() { return static_cast<int>(Recuperaciones().size()); }

} // namespace

class PruebaDosPuestos : public QObject {
    Q_OBJECT

    QString Pendiente() const { return CarpetaPrograma() + QStringLiteral("pendientes/Empresa.pol"); }

    void CrearPendiente()
    {
        QVERIFY(QFileInfo::exists(QStringLiteral(VELMORAN_BIN_DIR "/velmoran-cli")));
        EscribirTextoFicheroSolicitud(TextoSolicitudEnBlanco(QStringLiteral("O")), Pendiente());
        // Saved once by the program, as every application a clerk reopens has been.
        Puesto primero(Pendiente());
        QCOMPARE(primero.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QCOMPARE(primero.Orden(QStringLiteral("poner Edomicilio CALLE A")), QStringLiteral("hecho"));
        QCOMPARE(primero.Orden(QStringLiteral("guardar")), QStringLiteral("guardada Empresa.pol"));
    }

private slots:
    // Case 1: the second clerk is told who has it and gets it read-only: nothing it does is saved.
    void segundoPuestoSoloConsulta()
    {
        RaizPrueba raiz;
        CrearPendiente();
        Puesto a(Pendiente()), b(Pendiente());
        QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QCOMPARE(b.Orden(QStringLiteral("abrir")), QStringLiteral("solo lectura"));
        QVERIFY(b.Dijo(QStringLiteral("La solicitud «Empresa» la tiene abierta ")));
        QCOMPARE(b.Orden(QStringLiteral("poner Edomicilio CALLE B")), QStringLiteral("hecho"));
        QVERIFY(b.Orden(QStringLiteral("guardar")).startsWith(QLatin1String("error: ")));
        QCOMPARE(a.Orden(QStringLiteral("poner Ecorreoe a@empresa.es")), QStringLiteral("hecho"));
        QCOMPARE(a.Orden(QStringLiteral("guardar")), QStringLiteral("guardada Empresa.pol"));
        QCOMPARE(b.Orden(QStringLiteral("abrir no")), QStringLiteral("no abierta")); // may also decline
        const QByteArray texto = LeerTextoFicheroSolicitud(Pendiente());
        QVERIFY(texto.contains("a@empresa.es"));
        QVERIFY(!texto.contains("CALLE B"));
    }

    // Cases 1 and 2 where the lock cannot help (the other computer fell silent and its lock was
    // taken over): a save writes only over what it saw, and a close without changes writes nothing.
    void guardarSoloSobreLoVisto_data()
    {
        QTest::addColumn<QString>("orden"); // what A does after B saved
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<bool>("nueva"); // A's data end in "Empresa (2).pol"
        QTest::newRow("cierra sin cambios") << "cerrar"
                                            << "sin cambios" << false;
        QTest::newRow("guarda, cancela") << "poner Ecorreoe a@empresa.es\nguardar cancelar"
                                         << "cancelada" << false;
        QTest::newRow("guarda como nueva") << "poner Ecorreoe a@empresa.es\nguardar nueva"
                                           << "guardada Empresa (2).pol" << true;
    }
    void guardarSoloSobreLoVisto()
    {
        QFETCH(QString, orden);
        QFETCH(QString, respuesta);
        QFETCH(bool, nueva);
        RaizPrueba raiz;
        CrearPendiente();
        Puesto a(Pendiente()), b(Pendiente());
        QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        BloqueoDeOtroEquipoCallado(Pendiente());
        QCOMPARE(b.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QVERIFY(b.Dijo(QStringLiteral("ya no está en marcha")));
        QCOMPARE(b.Orden(QStringLiteral("poner Edomicilio CALLE B")), QStringLiteral("hecho"));
        QCOMPARE(b.Orden(QStringLiteral("guardar")), QStringLiteral("guardada Empresa.pol"));
        QString ultima;
        for (const QString &o : orden.split(QLatin1Char('\n')))
            ultima = a.Orden(o);
        QCOMPARE(ultima, respuesta);
        QVERIFY(!a.Dijo(QStringLiteral("¿Desea guardar los datos?")) || orden != QLatin1String("cerrar"));
        const QByteArray texto = LeerTextoFicheroSolicitud(Pendiente());
        QVERIFY(texto.contains("CALLE B")); // B's saved work stays
        QVERIFY(!texto.contains("a@empresa.es"));
        const QString otra = CarpetaPrograma() + QStringLiteral("pendientes/Empresa (2).pol");
        QCOMPARE(QFileInfo::exists(otra), nueva);
        if (nueva)
            QVERIFY(LeerTextoFicheroSolicitud(otra).contains("a@empresa.es"));
    }

    // Case 6: deleted or renamed while open: the next save does not write it back silently.
    void borradaORenombrada_data()
    {
        QTest::addColumn<bool>("renombrar");
        QTest::newRow("borrada") << false;
        QTest::newRow("renombrada") << true;
    }
    void borradaORenombrada()
    {
        QFETCH(bool, renombrar);
        RaizPrueba raiz;
        CrearPendiente();
        Puesto a(Pendiente());
        QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        const QString otro = CarpetaPrograma() + QStringLiteral("pendientes/Otra.pol");
        if (renombrar)
            QVERIFY(QFile::rename(Pendiente(), otro));
        else
            QVERIFY(QFile::remove(Pendiente()));
        QCOMPARE(a.Orden(QStringLiteral("poner Ecorreoe a@empresa.es")), QStringLiteral("hecho"));
        QCOMPARE(a.Orden(QStringLiteral("guardar cancelar")), QStringLiteral("cancelada"));
        QVERIFY(!QFileInfo::exists(Pendiente()));
        QCOMPARE(a.Orden(QStringLiteral("cerrar cancelar")), QStringLiteral("cancelada"));
        QVERIFY(!QFileInfo::exists(Pendiente()));
        QCOMPARE(QFileInfo::exists(otro), renombrar);
        // Written again only when the user asks for it.
        QCOMPARE(a.Orden(QStringLiteral("guardar nueva")), QStringLiteral("guardada Empresa.pol"));
        QVERIFY(LeerTextoFicheroSolicitud(Pendiente()).contains("a@empresa.es"));
    }

    // Case 4: both clerks type into the application (B took over the lock of A's computer, which
    // fell silent); A closes without saving, B is killed. B's typing is offered at the next start,
    // with Yes preselected: Enter recovers it.
    void copiaPropiaDeCadaPuesto()
    {
        RaizPrueba raiz;
        CrearPendiente();
        {
            Puesto a(Pendiente()), b(Pendiente());
            QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
            BloqueoDeOtroEquipoCallado(Pendiente());
            QCOMPARE(b.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
            QCOMPARE(a.Orden(QStringLiteral("poner Ecorreoe a@empresa.es")), QStringLiteral("hecho"));
            QCOMPARE(a.Orden(QStringLiteral("copia")), QStringLiteral("copia escrita"));
            QCOMPARE(b.Orden(QStringLiteral("poner Edomicilio CALLE B")), QStringLiteral("hecho"));
            QCOMPARE(b.Orden(QStringLiteral("copia")), QStringLiteral("copia escrita"));
            QCOMPARE(CopiasEnLaRaiz(), 2);
            QCOMPARE(a.Orden(QStringLiteral("descartar")), QStringLiteral("descartada"));
            b.Matar();
        }
        QCOMPARE(CopiasEnLaRaiz(), 1);
        Puesto c(Pendiente());
        QCOMPARE(c.Orden(QStringLiteral("arrancar intro")), QStringLiteral("arrancada 1"));
        QVERIFY(c.Dijo(QStringLiteral("¿Desea recuperarla?")));
        QCOMPARE(c.Orden(QStringLiteral("ver Edomicilio")), QStringLiteral("CALLE B"));
        QCOMPARE(c.Orden(QStringLiteral("ver Ecorreoe")), QString());
        QCOMPARE(CopiasEnLaRaiz(), 1); // C's own copy of the recovered work, until saved
        QCOMPARE(c.Orden(QStringLiteral("guardar")), QStringLiteral("guardada Empresa.pol"));
        QVERIFY(LeerTextoFicheroSolicitud(Pendiente()).contains("CALLE B"));
        QCOMPARE(CopiasEnLaRaiz(), 0);
    }

    // Case 5: a second instance starts while A is typing: A's copy is not offered as a crash
    // leftover (Enter twice used to delete it), and it stays A's.
    void copiaVivaNoSeOfrece()
    {
        RaizPrueba raiz;
        CrearPendiente();
        Puesto a(Pendiente());
        QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QCOMPARE(a.Orden(QStringLiteral("poner Edomicilio CALLE A")), QStringLiteral("hecho"));
        QCOMPARE(a.Orden(QStringLiteral("poner Ecorreoe a@empresa.es")), QStringLiteral("hecho"));
        QCOMPARE(a.Orden(QStringLiteral("copia")), QStringLiteral("copia escrita"));
        const QStringList copias = Recuperaciones();
        QCOMPARE(copias.size(), 1);
        const QByteArray antes = LeerTodo(copias.first());
        {
            Puesto otro(Pendiente());
            QCOMPARE(otro.Orden(QStringLiteral("arrancar intro")), QStringLiteral("arrancada 0"));
            QVERIFY2(otro.Mensajes().isEmpty(), qPrintable(otro.Mensajes().join(QLatin1Char('|'))));
        }
        QCOMPARE(Recuperaciones(), copias);
        QCOMPARE(LeerTodo(copias.first()), antes);
        // A killed now: its copy is offered to the next start.
        a.Matar();
        Puesto c(Pendiente());
        QCOMPARE(c.Orden(QStringLiteral("arrancar intro")), QStringLiteral("arrancada 1"));
        QCOMPARE(c.Orden(QStringLiteral("ver Ecorreoe")), QStringLiteral("a@empresa.es"));
    }

    // A data root with a leftover copy copied elsewhere (cp -a) and used there: the copy names
    // the application in the new root, and saving the recovered work writes there only.
    void copiaSigueASuRaiz()
    {
        RaizPrueba raiz;
        CrearPendiente();
        {
            Puesto a(Pendiente());
            QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
            QCOMPARE(a.Orden(QStringLiteral("poner Ecorreoe a@empresa.es")), QStringLiteral("hecho"));
            QCOMPARE(a.Orden(QStringLiteral("copia")), QStringLiteral("copia escrita"));
            a.Matar();
        }
        const QString vieja = QDir::cleanPath(CarpetaPrograma());
        const QString nueva = vieja + QStringLiteral("-nueva");
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), vieja, nueva}), 0);
        const QByteArray enLaVieja = LeerTodo(Pendiente());
        const QString fichero = nueva + QStringLiteral("/pendientes/Empresa.pol");
        Puesto c(fichero, nueva);
        QCOMPARE(c.Orden(QStringLiteral("arrancar intro")), QStringLiteral("arrancada 1"));
        QVERIFY2(c.Dijo(QDir::toNativeSeparators(fichero)), qPrintable(c.Mensajes().join(QLatin1Char('|'))));
        QVERIFY(!c.Dijo(vieja + QStringLiteral("/")));
        QCOMPARE(c.Orden(QStringLiteral("guardar")), QStringLiteral("guardada Empresa.pol"));
        QVERIFY(LeerTextoFicheroSolicitud(fichero).contains("a@empresa.es"));
        QCOMPARE(LeerTodo(Pendiente()), enLaVieja);
        QDir(nueva).removeRecursively();
    }

    // Case 3: once sent, the application is not sent again by the other clerk, whether it had it
    // read-only, or took the lock over while the first was sending (refused by the marker), or
    // after (refused by the record, with the earlier number).
    void enviadaUnaSolaVez()
    {
        RaizPrueba raiz;
        ServicioLocal servicio;
        QVERIFY(servicio.Arrancar({}));
        ConfigurarServicioLocal(servicio.PuertoHttp(), QStringLiteral("normal"));
        CrearPendiente();
        const QByteArray enviada = LeerTextoFicheroSolicitud(Pendiente());
        Puesto a(Pendiente()), b(Pendiente()), c(Pendiente());
        QCOMPARE(a.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QCOMPARE(c.Orden(QStringLiteral("abrir")), QStringLiteral("solo lectura"));
        QCOMPARE(a.Orden(QStringLiteral("enviar pausa")), QStringLiteral("conectando"));
        // A's computer falls silent in the middle of the exchange; B takes its lock over.
        BloqueoDeOtroEquipoCallado(Pendiente());
        QCOMPARE(b.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QCOMPARE(b.Orden(QStringLiteral("enviar")),
                 QStringLiteral("error: La solicitud «Empresa» se está enviando en "
                                "este momento (%1 en %2). No se enviará dos veces.")
                     .arg(IdentidadPropia().usuario, IdentidadPropia().equipo));
        QCOMPARE(a.Orden(QStringLiteral("seguir")), QStringLiteral("fin"));
        QVERIFY(a.Dijo(QStringLiteral("número de expediente 12345")));
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QVERIFY(!QFileInfo::exists(Pendiente()));

        const QString segunda = b.Orden(QStringLiteral("enviar"));
        QVERIFY2(segunda.startsWith(QStringLiteral("error: La solicitud «Empresa» ya se presentó el ")),
                 qPrintable(segunda));
        QVERIFY(segunda.contains(QStringLiteral("número de expediente 12345")));
        QVERIFY(c.Orden(QStringLiteral("enviar")).startsWith(QLatin1String("error: No se puede enviar")));

        // The same application put back in the pending folder (a backup) is not sent again either.
        QCOMPARE(b.Orden(QStringLiteral("salir")), QStringLiteral("fin"));
        EscribirTextoFicheroSolicitud(enviada, Pendiente());
        Puesto d(Pendiente());
        QCOMPARE(d.Orden(QStringLiteral("abrir")), QStringLiteral("abierta"));
        QVERIFY(d.Orden(QStringLiteral("enviar")).contains(QStringLiteral("número de expediente 12345")));
        QCOMPARE(servicio.Cuenta(QStringLiteral("servicio")), 1);
        QCOMPARE(LeerPresentacion(QStringLiteral("Empresa"))->expediente, QStringLiteral("12345"));
    }
};

QTEST_GUILESS_MAIN(PruebaDosPuestos)
#include "test_dos_puestos.moc"
