// Running a program and waiting for it with the event loop alive.
#include "common/EjecutarYEsperar.h"
#include "common/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// Runs and answers the message raised, or the exit code as text.
QString Resultado(const QString &programa, const QString &parametros, const OpcionesEjecucion &opciones = {})
{
    // The window mode is always Oculta and no working folder is given. Only ErrorVelmoran is
    // turned into text.
    try {
        return QString::number(EjecutarYEsperar(programa, parametros, ModoVentana::Oculta, QString(), opciones));
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
}
} // namespace

// Runs real programs through EjecutarYEsperar and EjecutarAcotado, so it relies on /bin/sh,
// /bin/sleep, /etc/hostname and /proc being present.
class PruebaEjecutarYEsperar : public QObject {
    Q_OBJECT
private slots:
    void resultados_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("esperado");
        // A missing program and a file that is not executable both give the same generic message.
        QTest::newRow("no existe") << "/no/existe/programa"
                                   << "a"
                                   << "Error ejecutando comando.";
        QTest::newRow("no es ejecutable") << "/etc/hostname"
                                          << ""
                                          << "Error ejecutando comando.";
        QTest::newRow("código de salida") << "/bin/sh"
                                          << "-c \"exit 3\""
                                          << "3";
        // Arguments reach the program literally, split by the Windows rules, never by a shell.
        QTest::newRow("argumentos literales")
            << "/bin/sh"
            << "-c \"test \\\"$1\\\" = \\\"a b;\\$HOME\\\" && test -z \\\"$2\\\" && test $# = 3\" x \"a b;$HOME\" \"\" z"
            << "0";
        // When the program is killed by a signal, the message names it by its base name, sh.
        QTest::newRow("terminación anormal") << "/bin/sh"
                                             << "-c \"kill -SEGV $$\""
                                             << "El programa sh terminó de forma anormal.";
    }
    void resultados()
    {
        QFETCH(QString, programa);
        QFETCH(QString, parametros);
        QFETCH(QString, esperado);
        // In the argumentos literales row the line splits into -c, the script, x, "a b;$HOME", ""
        // and z. sh therefore gets $0 = x and three parameters, and the script exits 0 only if $1
        // is literally a b;$HOME, $2 is empty and $# is 3.
        QCOMPARE(Resultado(programa, parametros), esperado);
    }

    void carpetaDeTrabajo()
    {
        QTemporaryDir dir;
        // Creates an empty file "marca" in the temporary folder; the QFile closes when the
        // temporary object is destroyed.
        QVERIFY(QFile(dir.filePath("marca")).open(QIODevice::WriteOnly));
        // test -f uses a relative name, so it succeeds only if the child runs in dir.
        QCOMPARE(EjecutarYEsperar("/bin/sh", "-c \"test -f marca\"", ModoVentana::Normal, dir.path()), 0);
        // The Normal window mode must reach the child as VELMORAN_VENTANA=normal. If the variable
        // is unset, test fails and the exit code is non-zero.
        QCOMPARE(EjecutarYEsperar("/bin/sh", "-c \"test $VELMORAN_VENTANA = normal\"", ModoVentana::Normal, dir.path()),
                 0);
    }

    void elLimiteDetieneElPrograma()
    {
        QElapsedTimer reloj;
        reloj.start();
        OpcionesEjecucion opciones;
        opciones.limite = 300ms;
        // A 300 ms limit against a 30 s sleep. Finishing in under 10 s shows the program was
        // stopped rather than waited for.
        QCOMPARE(Resultado("/bin/sleep", "30", opciones),
                 QStringLiteral("El programa sleep no ha terminado en el tiempo previsto y se ha detenido."));
        QVERIFY(reloj.elapsed() < 10000);
    }

    // Without a limit the program runs to its end, however long it takes.
    void sinLimiteEsperaAlFinal()
    {
        OpcionesEjecucion opciones;
        // kSinLimite lets the 1 s sleep finish, so its exit code 3 comes back.
        opciones.limite = kSinLimite;
        QCOMPARE(EjecutarYEsperar("/bin/sh", "-c \"sleep 1; exit 3\"", ModoVentana::Normal, QString(), opciones), 3);
    }

    void losEventosSiguenMientrasEspera()
    {
        int disparos = 0;
        QTimer reloj;
        // At 50 ms the timer could fire about 20 times during the 1 s sleep. Requiring 3 leaves
        // room for a slow machine, while a blocked event loop would leave the count at 0.
        reloj.setInterval(50);
        connect(&reloj, &QTimer::timeout, this, [&] { ++disparos; });
        reloj.start();
        QCOMPARE(EjecutarYEsperar("/bin/sleep", "1", ModoVentana::Oculta, QString()), 0);
        QVERIFY2(disparos >= 3, qPrintable(QString::number(disparos)));
    }

    // A fenced program: how it ended, its exit code and its output, kept to the limit.
    void acotado_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("fin");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("salida");
        // fin is stored as an int so the enum fits a plain data column.
        QTest::newRow("normal") << "printf 'a\\nb'" << int(FinProceso::Normal) << 0 << QByteArray("a\nb");
        QTest::newRow("código") << "echo x; exit 3" << int(FinProceso::Normal) << 3 << QByteArray("x\n");
        // cat ends at once with no output, so its input holds nothing.
        QTest::newRow("entrada vacía") << "cat" << int(FinProceso::Normal) << 0 << QByteArray();
        // LC_ALL is set to C.UTF-8 for the child, while HOME and DISPLAY come out empty.
        QTest::newRow("solo su entorno") << "printf %s \"$LC_ALL|$HOME|$DISPLAY\"" << int(FinProceso::Normal) << 0
                                         << QByteArray("C.UTF-8||");
        QTest::newRow("se estrella") << "kill -SEGV $$" << int(FinProceso::Anormal) << -1 << QByteArray();
        // The endless loop uses CPU time, so the 1 s CPU limit stops it long before the 120 s
        // clock.
        QTest::newRow("gasta procesador") << "while :; do :; done" << int(FinProceso::Anormal) << -1 << QByteArray();
        // sleep uses no CPU time, so only the 1 s clock set for this row ends it.
        QTest::newRow("se cuelga") << "exec sleep 60" << int(FinProceso::TiempoAgotado) << -1 << QByteArray();
        // Output is cut to exactly maxSalida bytes (100000) and reported as excessive. Exactly
        // 100000 bytes in the next row still counts as Normal.
        QTest::newRow("inunda") << "exec cat /dev/zero" << int(FinProceso::SalidaExcesiva) << -1
                                << QByteArray(100000, '\0');
        QTest::newRow("justo el límite") << "head -c 100000 /dev/zero" << int(FinProceso::Normal) << 0
                                         << QByteArray(100000, '\0');
        // Writing to a file stops it (SIGXFSZ): nothing reaches the file.
        QTest::newRow("no escribe ficheros") << "echo x > fichero" << int(FinProceso::Anormal) << -1 << QByteArray();
    }
    void acotado()
    {
        QFETCH(QString, orden);
        QFETCH(int, fin);
        QFETCH(int, codigo);
        QFETCH(QByteArray, salida);
        QTemporaryDir dir;
        // The shell runs in the current folder, so "fichero" would land inside dir.
        QVERIFY(QDir::setCurrent(dir.path()));
        LimitesProceso limites;
        // Only the hanging program meets the clock, however loaded the machine is.
        limites.tiempo = QByteArray(QTest::currentDataTag()) == "se cuelga" ? 1s : 120s;
        limites.segundosCpu = 1;
        limites.maxSalida = 100000;
        const ResultadoProceso r = EjecutarAcotado(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), orden}, limites);
        // Leaves dir before it is removed when the test ends.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        QCOMPARE(int(r.fin), fin);
        QCOMPARE(r.codigo, codigo);
        QCOMPARE(r.salida, salida);
        const QFileInfo fichero(dir.filePath(QStringLiteral("fichero")));
        // The redirection may create the file before the write is stopped, so an empty file is
        // allowed.
        QVERIFY(!fichero.exists() || fichero.size() == 0);
    }

    // The limits reach the program, and a descriptor this process holds open does not.
    void acotadoSinHerencia()
    {
        const int heredable = ::dup(1); // without close-on-exec, as a library might leave one
        QVERIFY(heredable > 2);
        LimitesProceso limites;
        // 512 MiB is 536870912 bytes, and ulimit -v prints KiB, giving 524288. The next lines
        // expected are 7 CPU seconds and 0 for both core size and file size.
        limites.memoria = 512LL << 20;
        limites.segundosCpu = 7;
        const ResultadoProceso r = EjecutarAcotado(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("ulimit -v; ulimit -t; ulimit -c; ulimit -f; ls /proc/self/fd")},
            limites);
        ::close(heredable);
        QCOMPARE(int(r.fin), int(FinProceso::Normal));
        // ls lists its own descriptors: the standard three and the folder it reads.
        QCOMPARE(r.salida, QByteArray("524288\n7\n0\n0\n0\n1\n2\n3\n"));
    }

    void acotadoNoArranca()
    {
        // A missing program is reported as NoArranca in the result rather than raised as an
        // exception.
        const ResultadoProceso r = EjecutarAcotado(QStringLiteral("/no/existe"), {}, LimitesProceso{});
        QCOMPARE(int(r.fin), int(FinProceso::NoArranca));
    }
};

QTEST_GUILESS_MAIN(PruebaEjecutarYEsperar)
#include "test_ejecutar_y_esperar.moc"
