// Running a program and waiting for it with the event loop alive.
#include "common/EjecutarYEsperar.h"
#include "common/Error.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// Runs and answers the message raised, or the exit code as text.
QString Resultado(const QString &programa, const QString &parametros, const OpcionesEjecucion &opciones = {})
{
    try {
        return QString::number(EjecutarYEsperar(programa, parametros, ModoVentana::Oculta, QString(), opciones));
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
}
} // namespace

class PruebaEjecutarYEsperar : public QObject {
    Q_OBJECT
private slots:
    void resultados_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("esperado");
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
        QTest::newRow("terminación anormal") << "/bin/sh"
                                             << "-c \"kill -SEGV $$\""
                                             << "El programa sh terminó de forma anormal.";
    }
    void resultados()
    {
        QFETCH(QString, programa);
        QFETCH(QString, parametros);
        QFETCH(QString, esperado);
        QCOMPARE(Resultado(programa, parametros), esperado);
    }

    void carpetaDeTrabajo()
    {
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath("marca")).open(QIODevice::WriteOnly));
        QCOMPARE(EjecutarYEsperar("/bin/sh", "-c \"test -f marca\"", ModoVentana::Normal, dir.path()), 0);
        QCOMPARE(EjecutarYEsperar("/bin/sh", "-c \"test $VELMORAN_VENTANA = normal\"", ModoVentana::Normal, dir.path()),
                 0);
    }

    void elLimiteDetieneElPrograma()
    {
        QElapsedTimer reloj;
        reloj.start();
        OpcionesEjecucion opciones;
        opciones.limite = 300ms;
        QCOMPARE(Resultado("/bin/sleep", "30", opciones),
                 QStringLiteral("El programa sleep no ha terminado en el tiempo previsto y se ha detenido."));
        QVERIFY(reloj.elapsed() < 10000);
    }

    // Without a limit the program runs to its end, however long it takes.
    void sinLimiteEsperaAlFinal()
    {
        OpcionesEjecucion opciones;
        opciones.limite = kSinLimite;
        QCOMPARE(EjecutarYEsperar("/bin/sh", "-c \"sleep 1; exit 3\"", ModoVentana::Normal, QString(), opciones), 3);
    }

    void losEventosSiguenMientrasEspera()
    {
        int disparos = 0;
        QTimer reloj;
        reloj.setInterval(50);
        connect(&reloj, &QTimer::timeout, this, [&] { ++disparos; });
        reloj.start();
        QCOMPARE(EjecutarYEsperar("/bin/sleep", "1", ModoVentana::Oculta, QString()), 0);
        QVERIFY2(disparos >= 3, qPrintable(QString::number(disparos)));
    }
};

QTEST_GUILESS_MAIN(PruebaEjecutarYEsperar)
#include "test_ejecutar_y_esperar.moc"
