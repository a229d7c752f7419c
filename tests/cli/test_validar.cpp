// velmoran-cli validar, run as the real program: faults per file in order, the exit status for
// valid, faulty and unreadable files, the JSON form, and the usage errors.
#include "../data/solicitudes/SolicitudValida.h"
#include "ApoyoPruebas.h"
#include "document/SolicitudEnBlanco.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/FormModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Runs velmoran-cli as a separate process through Ejecutar and Programa, on fixture files written
// once in initTestCase.
class PruebaCliValidar : public QObject {
    Q_OBJECT
private:
    // Holds the fixture files for every test; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Paths of the valid, faulty, blank and unreadable fixtures, given as arguments to the
    // program.
    QString m_valida, m_conFallos, m_blanca, m_rota;

    // Writes the bytes under the given name in the temporary folder and returns the full path for
    // use as an argument.
    QString Escribir(const char *nombre, const QByteArray &texto)
    {
        const QString ruta = m_dir.filePath(QString::fromLatin1(nombre));
        EscribirTodo(ruta, texto);
        return ruta;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ArchivoSolicitudPol archivo;
        FormModel valida;
        relleno::RellenarValida(valida, true);
        m_valida = Escribir("valida.pol", archivo.Generar(valida));
        FormModel conFallos;
        relleno::RellenarValida(conFallos, false);
        // An empty "Erepcal" and a grid row N-1 in Sgrupos2 give the two page-2 faults the rows
        // below expect, in that order.
        conFallos.EstablecerTexto(QStringLiteral("Erepcal"), QString());
        conFallos.EstablecerCeldas(QStringLiteral("Sgrupos2"), {{QStringLiteral("N"), QStringLiteral("1")}});
        // The space in the name checks that a path with spaces reaches the program as one
        // argument.
        m_conFallos = Escribir("con fallos.pol", archivo.Generar(conFallos));
        m_blanca = Escribir("blanca.pol", TextoSolicitudEnBlanco(QStringLiteral("O")));
        // Text that is no application, to produce the unreadable case.
        m_rota = Escribir("rota.pol", QByteArray("esto no es una solicitud"));
    }

    // Exit status 0 means all files are valid, 1 means some file has faults, and 2 means an
    // unreadable file or a usage error. The faults appear on standard output, the rest on the
    // error output.
    void estados_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("lineas"); // the standard output, line by line
        QTest::addColumn<QString>("error"); // a text the error output holds; empty: none at all

        // A valid file prints nothing at all.
        QTest::newRow("una válida") << QStringList{m_valida} << 0 << QStringList() << QString();
        QTest::newRow("con fallos, en orden")
            << QStringList{m_valida, m_conFallos} << 1
            << QStringList{m_conFallos
                               + QStringLiteral(
                                   ": Pág. 2: El campo 'En Calidad de' de la página 2 no puede estar vacío."),
                           m_conFallos
                               + QStringLiteral(": Pág. 2: El grupo-subgrupo N-1 introducido en la tabla "
                                                "'Grupos-Subgrupos' de la página 2 no es correcto.")}
            << QString();
        // The unreadable file and the missing one give status 2, yet the faulty file between them
        // is still validated and its faults are listed.
        QTest::newRow("ilegible entre otras: se informa y las demás se validan")
            << QStringList{m_rota, m_conFallos, m_dir.filePath(QStringLiteral("falta.pol"))} << 2
            << QStringList{m_conFallos
                               + QStringLiteral(
                                   ": Pág. 2: El campo 'En Calidad de' de la página 2 no puede estar vacío."),
                           m_conFallos
                               + QStringLiteral(": Pág. 2: El grupo-subgrupo N-1 introducido en la tabla "
                                                "'Grupos-Subgrupos' de la página 2 no es correcto.")}
            << m_dir.filePath(QStringLiteral("falta.pol")) + QStringLiteral(": No se puede abrir la solicitud");
        QTest::newRow("sin ficheros") << QStringList() << 2 << QStringList() << QStringLiteral("Uso:");
        QTest::newRow("opción desconocida")
            << QStringList{QStringLiteral("--xml"), m_valida} << 2 << QStringList() << QStringLiteral("--xml");
    }
    void estados()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QStringList, lineas);
        QFETCH(QString, error);
        QByteArray salida, errores;
        // The "validar" verb is always put before the row's arguments.
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-cli")), QStringList{QStringLiteral("validar")} + argumentos,
                          &salida, &errores),
                 estado);
        const QString texto = QString::fromUtf8(salida);
        // SkipEmptyParts drops the empty piece after the final line break, so an output with no
        // faults compares equal to an empty list.
        QCOMPARE(texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lineas);
        // An empty expected text means the error output must be entirely empty, not just free of
        // one message.
        if (error.isEmpty())
            QVERIFY2(errores.isEmpty(), errores.constData());
        else
            QVERIFY2(QString::fromUtf8(errores).contains(error), errores.constData());
    }

    // A blank application fails on almost every field; only the first and last lines are compared,
    // each literally as the program prints it.
    void solicitudEnBlancoDaLaListaEntera()
    {
        QByteArray salida;
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-cli")), {QStringLiteral("validar"), m_blanca}, &salida), 1);
        const QStringList lineas = QString::fromUtf8(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lineas.first(),
                 m_blanca
                     + QStringLiteral(": Pág 1: Debe indicar si solicita clasificación por primera "
                                      "vez o no en la página 1."));
        QCOMPARE(lineas.last(),
                 m_blanca
                     + QStringLiteral(": Pág. 18: El campo 'Importe particulares5' de la página 18 no puede estar "
                                      "vacío."));
    }

    // The works fixture with a wrong CIF: the fault named is the CIF's, not an empty field.
    void cifErroneoSeNombra()
    {
        // A fixture kept in the source tree, found through CarpetaFuentes.
        const QString fichero = CarpetaFuentes() + QStringLiteral("/tests/data/solicitudes/obras-cif-erroneo.pol");
        QByteArray salida;
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-cli")), {QStringLiteral("validar"), fichero}, &salida), 1);
        const QString texto = QString::fromUtf8(salida);
        QVERIFY2(texto.contains(QStringLiteral(": Debe introducir un CIF válido.\n")), qPrintable(texto));
        // The CIF fault must be reported as such, and not also as an empty field.
        QVERIFY2(!texto.contains(QStringLiteral("El campo 'CIF'")), qPrintable(texto));
    }

    // --json prints one array with an object per file in argument order, holding fichero, valida
    // and errores; an unreadable file also has a motivo. The status is 2 because rota.pol is among
    // the files.
    void json()
    {
        QByteArray salida;
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-cli")),
                          {QStringLiteral("validar"), QStringLiteral("--json"), m_valida, m_conFallos, m_rota},
                          &salida),
                 2);
        QJsonParseError fallo;
        const QJsonArray ficheros = QJsonDocument::fromJson(salida, &fallo).array();
        QCOMPARE(fallo.error, QJsonParseError::NoError);
        QCOMPARE(ficheros.size(), 3);
        QCOMPARE(ficheros[0].toObject()[QStringLiteral("fichero")].toString(), m_valida);
        QCOMPARE(ficheros[0].toObject()[QStringLiteral("valida")].toBool(), true);
        QVERIFY(ficheros[0].toObject()[QStringLiteral("errores")].toArray().isEmpty());
        const QJsonArray errores = ficheros[1].toObject()[QStringLiteral("errores")].toArray();
        QCOMPARE(ficheros[1].toObject()[QStringLiteral("valida")].toBool(), false);
        QCOMPARE(errores.size(), 2);
        QCOMPARE(errores[1].toObject()[QStringLiteral("pagina")].toString(), QStringLiteral("Pág. 2"));
        // The fault about the N-1 row is expected to name Pgrupos as its field.
        QCOMPARE(errores[1].toObject()[QStringLiteral("campo")].toString(), QStringLiteral("Pgrupos"));
        QVERIFY(errores[1].toObject()[QStringLiteral("mensaje")].toString().contains(QStringLiteral("N-1")));
        QCOMPARE(ficheros[2].toObject()[QStringLiteral("valida")].toBool(), false);
        QVERIFY(!ficheros[2].toObject()[QStringLiteral("motivo")].toString().isEmpty());
    }

    void verboDesconocido()
    {
        QByteArray errores;
        // An unknown verb prints the usage on the error output and exits with 2, and so does a
        // call with no arguments at all.
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-cli")), {QStringLiteral("comprobar")}, nullptr, &errores),
                 2);
        QVERIFY(errores.startsWith("Uso: velmoran-cli"));
        QCOMPARE(Ejecutar(Programa(QStringLiteral("velmoran-cli")), {}, nullptr, &errores), 2);
    }
};

// No GUI application is needed, because the tests only write files, start processes and read their
// output.
QTEST_GUILESS_MAIN(PruebaCliValidar)
#include "test_validar.moc"
