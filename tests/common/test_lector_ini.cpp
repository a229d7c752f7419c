/*
 * Exercises LectorIni, which parses INI bytes held in memory, and the CargarIni/LiberarIni pair
 * that loads a lookup table by base name. Parsing tests build a reader straight from a QByteArray
 * and check section and key order, case-insensitive lookup, trimming, quotes, duplicates,
 * comments, line endings, the Windows-1252 or UTF-8-with-BOM choice and LeerEntero's number rules.
 * Loading tests put a TCrypto-encrypted .bd and/or a plain .ini in a temporary folder and check
 * which one is read, that Ruta names the .ini, and that the folder's file list never changes.
 */
#include "ApoyoPruebas.h"
#include "common/CarpetaPrograma.h"
#include "common/Error.h"
#include "common/IniCifrado.h"
#include "common/LectorIni.h"
#include "common/TCrypto.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using Pares = QList<std::pair<QString, QString>>;
// Registers Pares with Qt's meta-type system so the list of key/value pairs can be carried in a
// QVariant.
Q_DECLARE_METATYPE(Pares)

namespace {

// A lookup table as shipped: Windows-1252, CRLF, a comment, mixed letter case.
const QByteArray kMaquinas = "; tipos de maquinaria\r\n"
                             "[tipos]\r\n"
                             "2=Movimiento de tierras\r\n"
                             "1=Excavaci\xf3n\r\n"
                             "10=Compactaci\xf3n\r\n"
                             "\r\n"
                             "[1]\r\n"
                             "01=Retroexcavadora\r\n"
                             "02=Pala cargadora\r\n";

// Lists files only, hidden ones included, sorted by name; directories are left out, so
// before/after snapshots catch any file that loading creates.
QStringList Ficheros(const QString &carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

} // namespace

// Each private slot is one QtTest case; a slot named X_data supplies the rows that X runs once
// each.
class PruebaLectorIni : public QObject {
    Q_OBJECT
private slots:
    // Sections and keys come back in file order, not sorted: "2", "1", "10" stay as written
    // instead of numeric or text order, and the leading comment and blank line add nothing.
    void ordenDelFichero()
    {
        const LectorIni ini(kMaquinas, QStringLiteral("maquinas.ini"));
        QCOMPARE(ini.Secciones(), QStringList({QStringLiteral("tipos"), QStringLiteral("1")}));
        QCOMPARE(ini.Claves(QStringLiteral("tipos")), QStringList({"2", "1", "10"}));
        // The section is found as "TIPOS" although the file says "tipos", and the 0xF3 bytes
        // decode as Windows-1252 ó.
        QCOMPARE(ini.ValoresSeccion(QStringLiteral("TIPOS")),
                 Pares({{"2", "Movimiento de tierras"},
                        {"1", QStringLiteral("Excavación")},
                        {"10", QStringLiteral("Compactación")}}));
        // An unknown section is not an error: both lookups answer empty.
        QCOMPARE(ini.Claves(QStringLiteral("no existe")), QStringList());
        QCOMPARE(ini.ValoresSeccion(QStringLiteral("no existe")), Pares());
    }

    // How one line or a pair of lines reads, as Windows INI files read.
    void lectura_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor"); // "<nada>": missing, answers the default
        // Passed as Valor's default in lectura, so a row whose expected value is this text asserts
        // that the key is absent.
        const QString nada = QStringLiteral("<nada>");
        QTest::newRow("mayusculas en seccion y clave") << QByteArray("[Edit]\nEnombre=Obras SA\n") << "EDIT"
                                                       << "ENOMBRE"
                                                       << "Obras SA";
        // Blanks around brackets, names and values are trimmed; those inside the value stay.
        QTest::newRow("espacios alrededor") << QByteArray("  [ edit ]  \n  clave  =  valor con espacios  \n") << "edit"
                                            << "clave"
                                            << "valor con espacios";
        // A matching pair of double quotes is stripped, and the spaces they enclose are kept.
        QTest::newRow("comillas dobles") << QByteArray("[s]\nk=\" entre comillas \"\n") << "s"
                                         << "k"
                                         << " entre comillas ";
        QTest::newRow("comillas simples") << QByteArray("[s]\nk='x'\n") << "s"
                                          << "k"
                                          << "x";
        // Quotes that do not match are kept as part of the value.
        QTest::newRow("comillas desparejadas") << QByteArray("[s]\nk=\"x'\n") << "s"
                                               << "k"
                                               << "\"x'";
        // Only the first '=' splits key from value.
        QTest::newRow("igual dentro del valor") << QByteArray("[s]\nk=a=b\n") << "s"
                                                << "k"
                                                << "a=b";
        // An empty value still exists: ExisteClave is true and Valor answers "" rather than the
        // default.
        QTest::newRow("valor vacio existe") << QByteArray("[s]\nk=\n") << "s"
                                            << "k"
                                            << "";
        // Keys compare without case, and the first of two duplicates wins: k=1 beats K=2.
        QTest::newRow("primera clave gana") << QByteArray("[s]\nk=1\nK=2\n") << "s"
                                            << "k"
                                            << "1";
        // A section repeated in another case does not override the first one's keys.
        QTest::newRow("primera seccion gana") << QByteArray("[s]\nk=1\n[S]\nk=2\nj=3\n") << "s"
                                              << "k"
                                              << "1";
        // Keys that appear only under a repeated section are not added at all, so j is missing.
        QTest::newRow("clave de seccion repetida") << QByteArray("[s]\nk=1\n[S]\nj=3\n") << "s"
                                                   << "j" << nada;
        // A line starting with ';' is a comment, so ";k" is no key.
        QTest::newRow("comentario") << QByteArray("[s]\n;k=1\n") << "s"
                                    << ";k" << nada;
        // A line with no '=' is ignored.
        QTest::newRow("linea sin igual") << QByteArray("[s]\nsuelta\n") << "s"
                                         << "suelta" << nada;
        // Keys before the first section header belong to no section.
        QTest::newRow("antes de la primera seccion") << QByteArray("k=1\n[s]\n") << "s"
                                                     << "k" << nada;
        // A bare CR also ends a line, and the last line needs no terminator.
        QTest::newRow("fin de linea CR") << QByteArray("[s]\rk=1\rj=2") << "s"
                                         << "j"
                                         << "2";
        // Without a BOM the bytes are Windows-1252 (0xF1 gives ñ, 0x80 gives €), and case folding
        // covers non-ASCII: "ESPAÑA" finds "España".
        QTest::newRow("Windows-1252") << QByteArray("[Espa\xf1"
                                                    "a]\nse\xf1or=Mu\xf1oz \x80\n")
                                      << QStringLiteral("ESPAÑA") << QStringLiteral("SEÑOR")
                                      << QStringLiteral("Muñoz €");
        // The UTF-8 BOM switches decoding to UTF-8 and is not part of the first section name.
        QTest::newRow("marca UTF-8") << QByteArray("\xef\xbb\xbf[s]\nk=Mu\xc3\xb1oz\n") << "s"
                                     << "k" << QStringLiteral("Muñoz");
        // "[t" lacks its closing bracket, so it is neither a header nor a key line, and k stays in
        // [s].
        QTest::newRow("corchete sin cerrar no es seccion") << QByteArray("[s]\n[t\nk=1\n") << "s"
                                                           << "k"
                                                           << "1";
    }
    void lectura()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        const LectorIni ini(contenido, QString());
        // The sentinel row value means ExisteClave must be false and Valor must fall back to the
        // default.
        const bool falta = valor == QLatin1String("<nada>");
        QCOMPARE(ini.ExisteClave(seccion, clave), !falta);
        QCOMPARE(ini.Valor(seccion, clave, QStringLiteral("<nada>")), valor);
    }

    // LeerEntero accepts an optional sign, decimal digits or hex with '$' or '0x', within the
    // 32-bit int range; anything else answers the default, -99 here.
    void readInteger_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("numero");
        QTest::newRow("decimal") << "12" << 12;
        QTest::newRow("negativo") << "-7" << -7;
        QTest::newRow("con mas") << "+5" << 5;
        QTest::newRow("hexadecimal $") << "$1F" << 31;
        QTest::newRow("hexadecimal 0x") << "0x1f" << 31;
        QTest::newRow("limite") << "2147483647" << 2147483647;
        // Written as a subtraction because the literal 2147483648 does not fit in int before
        // negation.
        QTest::newRow("limite negativo") << "-2147483648" << int(-2147483647 - 1);
        // One past the limit gives the default instead of wrapping.
        QTest::newRow("desborda") << "2147483648" << -99;
        QTest::newRow("letras detras") << "12a" << -99;
        QTest::newRow("espacio interior") << "1 2" << -99;
        QTest::newRow("decimales") << "1,5" << -99;
        QTest::newRow("vacio") << "" << -99;
        QTest::newRow("solo signo") << "-" << -99;
        QTest::newRow("dos signos") << "--1" << -99;
        // Only ASCII digits count; Arabic-Indic digits are refused.
        QTest::newRow("cifras no latinas") << QStringLiteral("١٢") << -99;
    }
    void readInteger()
    {
        QFETCH(QString, texto);
        QFETCH(int, numero);
        // The BOM makes the text's UTF-8 bytes decode as UTF-8, so non-ASCII rows reach LeerEntero
        // unchanged.
        const LectorIni ini(QByteArray("\xef\xbb\xbf[s]\nn=") + texto.toUtf8() + "\n", QString());
        QCOMPARE(ini.LeerEntero(QStringLiteral("s"), QStringLiteral("n"), -99), numero);
        // A missing key answers the default.
        QCOMPARE(ini.LeerEntero(QStringLiteral("s"), QStringLiteral("falta"), -99), -99);
    }

    // The path constructor yields an empty reader that still remembers its path, whereas
    // DesdeArchivo throws ErrorVelmoran for the same missing file.
    void vacioYArchivoQueFalta()
    {
        const LectorIni vacio(QStringLiteral("/no/existe.ini"));
        QVERIFY(vacio.Secciones().isEmpty());
        QCOMPARE(vacio.Valor(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(vacio.Ruta(), QStringLiteral("/no/existe.ini"));
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, LectorIni::DesdeArchivo(QStringLiteral("/no/existe.ini")));
    }

    // The encrypted table is read in memory: no plain copy appears beside it at any moment.
    // A plain table without .bd is read and kept.
    void cargarIni_data()
    {
        QTest::addColumn<bool>("conBd");
        QTest::addColumn<bool>("conIni");
        QTest::addColumn<QString>("esperado"); // value of [tipos] 1
        QTest::newRow("cifrada") << true << false << QStringLiteral("Excavación");
        QTest::newRow("sin .bd: la .ini") << false << true << QStringLiteral("Plano");
        QTest::newRow("con ambas manda la .bd") << true << true << QStringLiteral("Excavación");
        // With neither file CargarIni still returns a reader, just an empty one, so the lookup
        // gives the default.
        QTest::newRow("ninguna: vacia") << false << false << QStringLiteral("<nada>");
    }
    void cargarIni()
    {
        QFETCH(bool, conBd);
        QFETCH(bool, conIni);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        const QString carpeta = dir.path() + QLatin1Char('/');
        const QByteArray plano("[tipos]\n1=Plano\n");
        if (conBd)
            QVERIFY(EscribirTodo(carpeta + QStringLiteral("maquinas.bd"), TCrypto().Cifrar(kMaquinas)));
        if (conIni)
            QVERIFY(EscribirTodo(carpeta + QStringLiteral("maquinas.ini"), plano));
        // Snapshot taken before loading; the comparisons below prove no decrypted file appears
        // during or after loading.
        const QStringList antes = Ficheros(carpeta);

        std::unique_ptr<LectorIni> ini = CargarIni(carpeta, QStringLiteral("maquinas"));
        QVERIFY(ini);
        // Ruta names the .ini path in every case, even when the data came from the .bd or from
        // nothing.
        QCOMPARE(ini->Ruta(), carpeta + QStringLiteral("maquinas.ini"));
        QCOMPARE(ini->Valor(QStringLiteral("tipos"), QStringLiteral("1"), QStringLiteral("<nada>")), esperado);
        QCOMPARE(Ficheros(carpeta), antes);
        // LiberarIni resets the caller's pointer, as the next check confirms.
        LiberarIni(ini);
        QVERIFY(!ini);
        QCOMPARE(Ficheros(carpeta), antes);
        // The plain table is read and left on disk byte for byte.
        if (conIni)
            QCOMPARE(LeerTodo(carpeta + QStringLiteral("maquinas.ini")), plano);
    }

    // Lookup tables come with the program: they are read from the installation data.
    void cargarIniDeLaInstalacion()
    {
        QTemporaryDir dir;
        // With this guard CarpetaInstalacion() ends in dir's path plus '/', as the second
        // CargarIni below, pointed at dir.path(), shows by finding the same file.
        CarpetasTemporales carpetas(QString(), dir.path());
        QVERIFY(EscribirTodo(CarpetaInstalacion() + QStringLiteral("grupos_O.bd"),
                             TCrypto().Cifrar("[grupos]\nA=Movimiento de tierras y perforaciones\n")));
        // The one-argument form reads from the installation folder; the key is then looked up as
        // "a" though stored as "A".
        std::unique_ptr<LectorIni> ini = CargarIni(QStringLiteral("grupos_O"));
        QCOMPARE(ini->Valor(QStringLiteral("grupos"), QStringLiteral("a")),
                 QStringLiteral("Movimiento de tierras y perforaciones"));
        // The folder may also be given without its final '/'.
        QCOMPARE(CargarIni(dir.path(), QStringLiteral("grupos_O"))->Claves(QStringLiteral("grupos")),
                 QStringList({"A"}));
        LiberarIni(ini);
    }

    // A 12-byte .bd is too short to decrypt, so CargarIni throws an error naming the .bd file, and
    // nothing else is left in the folder.
    void cargarIniQueFalla()
    {
        QTemporaryDir dir;
        QVERIFY(EscribirTodo(dir.filePath(QStringLiteral("maquinas.bd")), QByteArray(12, 'x')));
        try {
            CargarIni(dir.path() + QLatin1Char('/'), QStringLiteral("maquinas"));
            QFAIL("debía fallar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("maquinas.bd")), qPrintable(e.mensaje()));
        }
        QCOMPARE(Ficheros(dir.path()), QStringList({QStringLiteral("maquinas.bd")}));
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(PruebaLectorIni)
#include "test_lector_ini.moc"
