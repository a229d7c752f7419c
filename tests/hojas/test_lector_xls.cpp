// Old .xls workbooks are read by the helper velmoran-xls in a fenced process: its answer is read
// strictly, and a helper that crashes, hangs, floods its output, answers nonsense or cannot start
// fails the import with a Spanish reason while the annex keeps what it had.
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "hojas/AnexosModelo.h"
#include "hojas/LectorXls.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
// Tests how old .xls workbooks are read through an external helper program. LeerRespuestaXls
// parses a helper's answer text into a Hoja, and ComandoImportarAnexo runs the helper set by
// LectorXlsTemporal and loads the result into a FormModel annex. Answers are built with Respuesta
// and Celda, and helpers are shell scripts written into m_dir by Ayudante. Each failing helper
// must produce exactly one message that begins with kEsperadoMensajeImportacionFallida and
// kEsperadoAvisoAbierto, and must leave the model's FotoValores snapshot unchanged. Cancellation
// is driven by a timer that looks in /proc for the helper's process.
const QString kEsperadoAvisoAbierto = QStringLiteral("Compruebe que el archivo no esté abierto en otra aplicación.");
const QString kEsperadoMensajeImportacionFallida = QStringLiteral("No se ha podido realizar la importación.\r\n\r\n");
} // namespace

using namespace std::chrono_literals;

namespace {
// The real workbook in the source tree is only passed as the path to import. The helper in
// laImportacionUsaElAyudante checks that this path exists and then returns a prepared answer, so
// the file's own cells do not decide the result.
const QString kLibro = QStringLiteral(VELMORAN_SOURCE_DIR "/tests/data/hojas/personal.xls");

// Builds one annex row of eleven cells, with the group code in the sixth cell.
// laImportacionUsaElAyudante passes "02" so that the imported row can be told apart from the
// workbook's own row.
QStringList Personal(const QString &gc = QStringLiteral("01"))
{
    return {"1", "12345678Z", "281234567890", "GARCÍA LÓPEZ", "ANA", gc, "A", "INGENIERA", "2431", "12", "1"};
}

// The answer of a helper for one sheet (tools/xls/velmoran-xls.cpp).
QByteArray Respuesta(const QByteArray &celdas, const QByteArray &hoja = "hoja 5 11")
{
    // The answer frame is the version line, then the header "hoja <rows> <columns>", then the cell
    // records, then "fin". The default header declares 5 rows by 11 columns, so cells must fit
    // rows 0–4 and columns 0–10. The cases "fila fuera de la hoja" (row 5) and "columna fuera de
    // la hoja" (column 11) rely on these limits.
    return "velmoran-xls 1\n" + hoja + "\n" + celdas + "fin\n";
}
// Whether a process of this machine runs with `argumento` among its arguments.
bool ProcesoConArgumento(const QByteArray &argumento)
{
    // Listing /proc ties this check to Linux. Only the entries whose names start with a digit are
    // processes.
    const QStringList procesos = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : procesos) {
        QFile linea(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // cmdline holds the arguments separated by NUL bytes, so splitting on '\0' gives each
        // argument whole and the match must be exact. The digit test comes first so that other
        // entries are never opened. A process that exits between the listing and the open is
        // simply skipped.
        if (pid.front().isDigit() && linea.open(QIODevice::ReadOnly) && linea.readAll().split('\0').contains(argumento))
            return true;
    }
    return false;
}
QByteArray Celda(int fila, int columna, char tipo, const QByteArray &valor)
{
    // The length counts bytes, so a value that holds newlines, such as "a\nb", stays a single
    // cell. For example, Celda(3, 2, 'r', "2.5") gives "c 3 2 r 3\n2.5\n".
    return QByteArrayLiteral("c ") + QByteArray::number(fila) + ' ' + QByteArray::number(columna) + ' ' + tipo + ' '
        + QByteArray::number(valor.size()) + '\n' + valor + '\n';
}
} // namespace

// m_dir lives as long as the test object, so the helper scripts and answer files stay in place for
// every slot of the run.
class PruebaLectorXls : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // An executable shell script in the test's folder.
    QString Ayudante(const QString &nombre, const QByteArray &cuerpo)
    {
        const QString ruta = m_dir.filePath(nombre);
        // The script gets a shebang line and read, write and execute rights for the owner only. If
        // writing or setting the rights fails, qFatal stops the whole run, because no case can go
        // on without its helper.
        if (!EscribirTodo(ruta, "#!/bin/sh\n" + cuerpo + "\n")
            || !QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            qFatal("no se pudo escribir %s", qPrintable(ruta));
        return ruta;
    }

private slots:
    void respuestas_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        // The helper's own error lines ("error abrir", "error hoja" and so on) map to specific
        // reasons. Every malformed frame gives the same "respuesta no válida".
        QTest::addColumn<QString>("error"); // a piece of the message; empty: read
        // The good answer uses each cell type: text, integer, real, date, time, empty text and a
        // text with a newline. Rows 1 and 2 are left with no cells at all.
        const QByteArray buena = Celda(0, 0, 't', "Título") + Celda(3, 0, 'e', "-7") + Celda(3, 2, 'r', "2.5")
            + Celda(3, 3, 'f', "2003-02-01") + Celda(3, 4, 'h', "10:30:00") + Celda(3, 5, 't', "")
            + Celda(4, 1, 't', "a\nb");
        QTest::newRow("buena") << Respuesta(buena) << QString();
        QTest::newRow("hoja vacía") << Respuesta("", "hoja 0 0") << QString();
        QTest::newRow("no abre") << QByteArray("velmoran-xls 1\nerror abrir\n") << "no es un libro .xls válido";
        QTest::newRow("sin hoja") << QByteArray("velmoran-xls 1\nerror hoja\n") << "no tiene ninguna hoja legible";
        QTest::newRow("demasiadas filas") << QByteArray("velmoran-xls 1\nerror filas\n") << "más de 200000 filas";
        QTest::newRow("celda dañada") << QByteArray("velmoran-xls 1\nerror celda\n") << "está dañado";
        const QString mala = QStringLiteral("respuesta no válida");
        QTest::newRow("vacía") << QByteArray() << mala;
        // The frame is otherwise well formed; only the version number 2 makes it fail.
        QTest::newRow("otra versión") << QByteArray("velmoran-xls 2\nhoja 0 0\nfin\n") << mala;
        QTest::newRow("error desconocido") << QByteArray("velmoran-xls 1\nerror otro\n") << mala;
        QTest::newRow("sin fin") << QByteArray("velmoran-xls 1\nhoja 1 1\n") << mala;
        // Any byte after the "fin" line rejects the whole answer.
        QTest::newRow("tras el fin") << Respuesta("", "hoja 1 1") + "x" << mala;
        // These headers go one row past, and one column past, the limits that the reader accepts.
        QTest::newRow("filas de más") << Respuesta("", "hoja 200001 1") << mala;
        QTest::newRow("columnas de más") << Respuesta("", "hoja 1 257") << mala;
        // Row and column counts must be bare digits, so a leading plus sign is refused.
        QTest::newRow("número con signo") << Respuesta("", "hoja +1 1") << mala;
        QTest::newRow("fila fuera de la hoja") << Respuesta(Celda(5, 0, 't', "x")) << mala;
        QTest::newRow("columna fuera de la hoja") << Respuesta(Celda(0, 11, 't', "x")) << mala;
        // Cells must come in strictly increasing row-then-column order. Going from (1,0) back to
        // (0,3) breaks that order, and a repeated (1,0) is not strictly increasing either.
        QTest::newRow("fuera de orden") << Respuesta(Celda(1, 0, 't', "x") + Celda(0, 3, 't', "y")) << mala;
        QTest::newRow("repetida") << Respuesta(Celda(1, 0, 't', "x") + Celda(1, 0, 't', "y")) << mala;
        QTest::newRow("tipo desconocido") << Respuesta(Celda(0, 0, 'z', "x")) << mala;
        QTest::newRow("entero que no lo es") << Respuesta(Celda(0, 0, 'e', "1x")) << mala;
        QTest::newRow("real infinito") << Respuesta(Celda(0, 0, 'r', "inf")) << mala;
        QTest::newRow("texto no UTF-8") << Respuesta(Celda(0, 0, 't', "\xff\xfe")) << mala;
        // The record declares 9 bytes, but only "fin\n" follows, so the declared length runs past
        // the end of the answer.
        QTest::newRow("longitud de más") << Respuesta("", "hoja 1 1").replace("fin\n", "c 0 0 t 9\nfin\n") << mala;
        // The declared length matches the 300000 bytes of data, yet a cell this large is still
        // refused.
        QTest::newRow("celda enorme") << Respuesta("c 0 0 t 300000\n" + QByteArray(300000, 'a') + "\n") << mala;
        QTest::newRow("línea sin final") << QByteArray("velmoran-xls 1\nhoja 1 1") << mala;
    }
    void respuestas()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, error);
        try {
            const Hoja hoja = LeerRespuestaXls(respuesta, QStringLiteral("libro.xls"));
            // Reaching this point means the answer was read, which is only right for rows that
            // expect no error.
            QVERIFY2(error.isEmpty(), "se leyó una respuesta mala");
            if (QByteArray(QTest::currentDataTag()) == "buena") {
                QCOMPARE(hoja.size(), 5);
                QCOMPARE(hoja[0], QStringList{QStringLiteral("Título")});
                QVERIFY(hoja[1].isEmpty() && hoja[2].isEmpty());
                // Values take their display forms: "2.5" becomes "2,5" and "2003-02-01" becomes
                // "01/02/2003". Column 1 had no cell, so it reads as an empty string. The empty
                // text cell in column 5 does not lengthen the row past column 4.
                QCOMPARE(hoja[3], (QStringList{"-7", QString(), "2,5", "01/02/2003", "10:30:00"}));
                QCOMPARE(hoja[4], (QStringList{QString(), "a\nb"}));
            } else {
                // The only other accepted answer is the empty sheet: "hoja 0 0" gives no rows at
                // all.
                QVERIFY(hoja.isEmpty());
            }
        } catch (const ErrorVelmoran &e) {
            // On an exception, the row must have expected an error, and the message must contain
            // that row's piece of text. The full message is printed if this check fails.
            QVERIFY2(!error.isEmpty() && e.mensaje().contains(error), qPrintable(e.mensaje()));
        }
    }

    // The import takes what the helper answers, not what the file holds.
    void laImportacionUsaElAyudante()
    {
        QByteArray celdas;
        for (int c = 0; c < 11; ++c)
            celdas += Celda(3, c, 't', Personal("02").at(c).toUtf8());
        const QString respuesta = m_dir.filePath(QStringLiteral("respuesta"));
        QVERIFY(EscribirTodo(respuesta, Respuesta(celdas)));
        const LectorXlsTemporal lector(
            {Ayudante(QStringLiteral("responde"), "[ -f \"$1\" ] && exec cat '" + respuesta.toUtf8() + "'"), {}});
        FormModel modelo;
        RespondedorMensajesTemporal r([](const QString &, int) { return int(kRespuestaAceptar); });
        QVERIFY(ComandoImportarAnexo(modelo, Anexo::Personal, kLibro));
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal), QList<QStringList>{Personal("02")});
    }

    void ayudantesQueFallan_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("motivo");
        // Killing itself with a signal counts as an abnormal stop. "exit 3" is instead a normal
        // exit with an error code, and it has its own reason.
        QTest::newRow("se estrella") << QByteArray("kill -SEGV $$") << "se ha detenido de forma anormal";
        QTest::newRow("aborta") << QByteArray("kill -ABRT $$") << "se ha detenido de forma anormal";
        // exec makes sleep the helper process itself, so the one-second limit is the only thing
        // that can end it.
        QTest::newRow("se cuelga") << QByteArray("exec sleep 60") << "no ha terminado en 1 segundos";
        // /dev/zero never ends, so only the maxSalida cap stops it. The next case sends a valid
        // header and then endless well-formed cell records, so the reader must stop on output size
        // rather than on a parse error.
        QTest::newRow("inunda su salida") << QByteArray("exec cat /dev/zero") << "ha dado más datos";
        QTest::newRow("inunda con líneas válidas")
            << QByteArray("printf 'velmoran-xls 1\\nhoja 5 11\\n'; exec yes 'c 0 0 t 1'") << "ha dado más datos";
        QTest::newRow("dice otra cosa") << QByteArray("echo hola") << "respuesta no válida";
        // The record promises 5 bytes, but only "ab" arrives before the script exits.
        QTest::newRow("se corta") << QByteArray("printf 'velmoran-xls 1\\nhoja 5 11\\nc 0 0 t 5\\nab'")
                                  << "respuesta no válida";
        QTest::newRow("termina con error") << QByteArray("exit 3") << "no ha podido leer";
        QTest::newRow("no arranca") << QByteArray() << "No se puede arrancar el lector";
    }
    void ayudantesQueFallan()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, motivo);
        LectorXlsExterno externo;
        // An empty body writes no script at all; the program then points at a file that does not
        // exist in m_dir. Otherwise the row's data tag becomes the script's name.
        externo.programa = cuerpo.isEmpty() ? m_dir.filePath(QStringLiteral("no-existe"))
                                            : Ayudante(QString::fromLatin1(QTest::currentDataTag()), cuerpo);
        // Only the hanging helper meets the clock; the others must meet their own fault first,
        // however loaded the machine is.
        externo.limites.tiempo = QByteArray(QTest::currentDataTag()) == "se cuelga" ? 1s : 120s;
        // 1 << 20 is 1048576 bytes, the output cap that both flooding cases must hit.
        externo.limites.maxSalida = 1 << 20;
        const LectorXlsTemporal lector(externo);

        FormModel modelo;
        const QList<QStringList> antes{Personal(), Personal("02")};
        EstablecerFilasAnexo(modelo, Anexo::Personal, antes);
        // This snapshot of every value in the model is compared after the failed import, to show
        // that nothing changed.
        const QByteArray foto = modelo.FotoValores();
        QStringList mensajes;
        RespondedorMensajesTemporal r([&](const QString &texto, int) {
            mensajes << texto;
            return int(kRespuestaAceptar);
        });
        QVERIFY(!ComandoImportarAnexo(modelo, Anexo::Personal, kLibro));
        QCOMPARE(mensajes.size(), 1);
        // The message starts with the fixed failure text, then the open-file hint and a CRLF, and
        // after that the reason for the failure.
        QVERIFY2(
            mensajes[0].startsWith(kEsperadoMensajeImportacionFallida + kEsperadoAvisoAbierto + QStringLiteral("\r\n")),
            qPrintable(mensajes[0]));
        QVERIFY2(mensajes[0].contains(motivo), qPrintable(mensajes[0]));
        QCOMPARE(modelo.FotoValores(), foto);
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal), antes);
    }

    // The user's "Cancelar" ends a helper that hangs at once, whatever the clock allows: the read
    // is told over before the message, the message says it was cancelled, the annex keeps its rows
    // and no process stays.
    void cancelarTerminaElAyudante()
    {
        // The helper may write no file: it is known by a sleep of its own length.
        const QByteArray marca = "59." + QByteArray::number(QCoreApplication::applicationPid());
        LectorXlsExterno externo;
        // The sleep argument "59.<pid>" is unique to this test process, so ProcesoConArgumento
        // finds this helper and no other sleep on the machine.
        externo.programa = Ayudante(QStringLiteral("cuelga"), "exec sleep " + marca);
        // 120 s is far beyond the 1000 ms allowed after the press, so only the cancellation can
        // end the read in time.
        externo.limites.tiempo = 120s;
        const LectorXlsTemporal lector(externo);

        FormModel modelo;
        const QList<QStringList> antes{Personal()};
        EstablecerFilasAnexo(modelo, Anexo::Personal, antes);
        const QByteArray foto = modelo.FotoValores();
        QStringList sucesos;
        RespondedorMensajesTemporal r([&](const QString &texto, int tipo) {
            sucesos << QStringLiteral("%1:%2").arg(tipo).arg(texto);
            return int(kRespuestaAceptar);
        });
        bool cancelado = false;
        QElapsedTimer reloj;
        qint64 pulsado = -1;
        // The timer can fire only if ComandoImportarAnexo keeps processing events while it waits
        // for the helper.
        QTimer pulsar;
        pulsar.setInterval(20);
        connect(&pulsar, &QTimer::timeout, this, [&] {
            // Once the helper runs, as a user would see it waiting.
            if (pulsado < 0 && reloj.elapsed() > 200 && ProcesoConArgumento(marca)) {
                pulsado = reloj.elapsed();
                cancelado = true;
            }
        });
        EsperaLectura espera;
        espera.cancelado = [&] { return cancelado; };
        // terminada records when the read ends, so its order relative to the message can be
        // checked below.
        espera.terminada = [&] { sucesos << QStringLiteral("terminada"); };
        reloj.start();
        pulsar.start();
        QVERIFY(!ComandoImportarAnexo(modelo, Anexo::Personal, kLibro, nullptr, espera));
        const qint64 fin = reloj.elapsed();
        QVERIFY2(pulsado >= 0, "el ayudante no llegó a esperar");
        // Ending must take under 1000 ms after the press, even though the helper would otherwise
        // sleep for about 59 seconds.
        QVERIFY2(fin - pulsado < 1000, qPrintable(QStringLiteral("%1 ms tras «Cancelar»").arg(fin - pulsado)));
        // "terminada" must come before the only message, and that message is of type
        // kMensajeInformacion rather than an error.
        QCOMPARE(sucesos,
                 (QStringList{QStringLiteral("terminada"),
                              QStringLiteral("%1:Se ha cancelado la importación. El anexo conserva los "
                                             "datos que tenía.")
                                  .arg(int(kMensajeInformacion))}));
        QCOMPARE(modelo.FotoValores(), foto);
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal), antes);
        // No process with the marker may remain once the import has returned.
        QVERIFY(!ProcesoConArgumento(marca));
    }
};

QTEST_MAIN(PruebaLectorXls)
#include "test_lector_xls.moc"
