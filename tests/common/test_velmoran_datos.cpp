/*
 * Runs the velmoran-datos tool as a separate process and checks its three commands. cifrar and
 * descifrar, with and without --relleno, must round-trip files that TCrypto reads too, and must
 * leave the plain copy readable and writable only by its owner. construir must lay out an output
 * folder from the instalacion.txt manifest of a data folder. Usage errors exit with 2 and print
 * the usage text, while other failures exit with 1 and leave no destination. A failed build must
 * keep the previous output byte for byte, and no file may appear beside the output folder or
 * outside the data folder.
 */
#include "ApoyoPruebas.h"
#include "common/TCrypto.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the tool with the given arguments and returns its exit code. Standard error is copied out
// only when errores is given, and standard output is discarded.
int Datos(const QStringList &argumentos, QByteArray *errores = nullptr)
{
    QByteArray salida, err;
    const int codigo = Ejecutar(Programa(QStringLiteral("velmoran-datos")), argumentos, &salida, &err);
    if (errores)
        *errores = err;
    return codigo;
}

// Every file under a folder, relative path → contents.
QMap<QString, QByteArray> Arbol(const QString &carpeta)
{
    QMap<QString, QByteArray> arbol;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // Keys are relative paths, so QMap sorts them and a whole tree compares with one QCOMPARE.
        // Hidden files count too, so a leftover dot file would make two trees differ.
        arbol.insert(QDir(carpeta).relativeFilePath(ruta), LeerTodo(ruta));
    }
    return arbol;
}

QStringList Entradas(const QString &carpeta)
{
    // Top-level names only, hidden ones included and sorted by name, so a temporary folder left
    // beside the output would show up.
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A small data folder: a manifest and the sources it names.
void PrepararDatos(const QString &datos, const QByteArray &manifiesto)
{
    // The manifest is written first. The other files are sources the manifest rows may name, plus
    // files the good manifest never names, which must stay out of the output.
    QVERIFY(EscribirTodo(datos + QStringLiteral("/instalacion.txt"), manifiesto));
    QVERIFY(EscribirTodo(datos + QStringLiteral("/conf.xml"), "<conf><servidor>127.0.0.1</servidor></conf>\n"));
    // CRLF line ends and a byte outside ASCII, so any change made on the way to maquinas.bd shows
    // when it is decrypted and compared.
    QVERIFY(EscribirTodo(datos + QStringLiteral("/tablas/maquinas.ini"), "[tipos]\r\n1=Excavaci\xf3n\r\n"));
    QVERIFY(EscribirTodo(datos + QStringLiteral("/docs/con espacio.html"), "<html>ayuda</html>"));
    // Pages of documents and a group list.
    QVERIFY(EscribirTodo(datos + QStringLiteral("/paginas/sin-marca.xml"),
                         "<tform><body><table><tbody><tr><td>x</td></tr></tbody></table></body></tform>"));
    // Declares windows-1252 and holds a non-ASCII byte, for the row that requires group pages to
    // be in UTF-8.
    QVERIFY(
        EscribirTodo(datos + QStringLiteral("/paginas/latin.xml"),
                     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                     "<tform><body><p>Informaci\xf3n</p><table><tbody>\n#GRUPOS#\n</tbody></table></body></tform>"));
    // Has the #GRUPOS# marker on its own line, unlike sin-marca.xml.
    QVERIFY(EscribirTodo(datos + QStringLiteral("/paginas/con-marca.xml"),
                         "<tform><body><table><tbody>\n#GRUPOS#\n</tbody></table></body></tform>"));
    // Contains marquee, an element the document check rejects.
    QVERIFY(EscribirTodo(datos + QStringLiteral("/paginas/mala.xml"), "<tform><body><marquee/></body></tform>"));
    // grupos.ini has a grupos section listing A, while sin-grupos.ini has only the A section.
    QVERIFY(EscribirTodo(datos + QStringLiteral("/grupos.ini"), "[grupos]\nA=Uno\n[A]\n1=Primero\n"));
    QVERIFY(EscribirTodo(datos + QStringLiteral("/sin-grupos.ini"), "[A]\n1=Primero\n"));
}

// Exercises what the parser tolerates: a comment line, a CRLF end, runs of spaces with a trailing
// comment, an empty line, quoted paths containing spaces, and marca taking a single destination.
const QByteArray kManifiestoBueno = "# comentario\n"
                                    "cifrar conf.xml conf.bd\r\n"
                                    "  cifrar   tablas/maquinas.ini   maquinas.bd   # al lado\n"
                                    "\n"
                                    "copiar \"docs/con espacio.html\" \"docs/ayuda uno.html\"\n"
                                    "marca primera.bd\n";

} // namespace

class PruebaVelmoranDatos : public QObject {
    Q_OBJECT
private slots:
    void idaYVuelta_data()
    {
        // Each length runs with and without --relleno. 8193 is one past a multiple of 16, and 0 is
        // an empty file.
        QTest::addColumn<bool>("relleno");
        QTest::addColumn<int>("n");
        QTest::newRow("sin relleno, 8193") << false << 8193;
        QTest::newRow("sin relleno, vacio") << false << 0;
        QTest::newRow("con relleno, 8193") << true << 8193;
        QTest::newRow("con relleno, vacio") << true << 0;
    }
    void idaYVuelta()
    {
        QFETCH(bool, relleno);
        QFETCH(int, n);
        QTemporaryDir dir;
        QByteArray plano(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            plano[i] = static_cast<char>(i * 131 + 7);
        const QString claro = dir.filePath(QStringLiteral("claro.bin"));
        const QString cifrado = dir.filePath(QStringLiteral("cifrado.bd"));
        const QString vuelta = dir.filePath(QStringLiteral("vuelta.bin"));
        QVERIFY(EscribirTodo(claro, plano));
        const QStringList opcion = relleno ? QStringList{QStringLiteral("--relleno")} : QStringList{};
        QCOMPARE(Datos(QStringList{QStringLiteral("cifrar")} + opcion + QStringList{claro, cifrado}), 0);
        const QByteArray bd = LeerTodo(cifrado);
        // A fixed 24 bytes plus the payload. With --relleno the payload grows to the next multiple
        // of 16, or by a whole block when it already is one. For 8193: 8193 + 16 − 1 = 8208, so
        // 8232 bytes; for 0: 16, so 40. Without it the sizes are 8217 and 24.
        QCOMPARE(bd.size(), 24 + (relleno ? n + 16 - n % 16 : n));
        // The library reads what the tool wrote.
        if (relleno)
            QCOMPARE(TCrypto().DescifrarConRelleno(bd).value_or("<nada>"), plano);
        else
            QCOMPARE(TCrypto().Descifrar(bd), plano);
        // The tool's own descifrar, given the same option, must recover the same bytes the library
        // did.
        QCOMPARE(Datos(QStringList{QStringLiteral("descifrar")} + opcion + QStringList{cifrado, vuelta}), 0);
        QCOMPARE(LeerTodo(vuelta), plano);
        // ReadUser and WriteUser reflect the running user's access and vary, so they are masked
        // off. What remains must be exactly owner read and write.
        const auto soloPropietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QCOMPARE(QFile::permissions(vuelta) & ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 soloPropietario);
        // A plain copy that was open to everyone is replaced by a private one.
        QVERIFY(QFile::setPermissions(vuelta, soloPropietario | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Runs the same command over the existing file. The check after it fails if the tool kept
        // the old group and other read bits.
        QCOMPARE(Datos(QStringList{QStringLiteral("descifrar")} + opcion + QStringList{cifrado, vuelta}), 0);
        QCOMPARE(QFile::permissions(vuelta) & ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 soloPropietario);
    }

    void descifrarQueFalla_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // empty: missing file
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no existe") << QByteArray() << QString() << QStringLiteral("No existe el fichero");
        // Twenty bytes is shorter than the 24 every encrypted file carries, so decryption fails in
        // both modes.
        QTest::newRow("incompleto") << QByteArray(20, 'x') << QString() << QStringLiteral("No se puede descifrar");
        QTest::newRow("incompleto con relleno")
            << QByteArray(20, 'x') << QStringLiteral("--relleno") << QStringLiteral("No se puede descifrar");
    }
    void descifrarQueFalla()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, opcion);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString origen = dir.filePath(QStringLiteral("a.bd"));
        // An empty row value means no source is written, which gives the missing-file case.
        if (!contenido.isEmpty())
            QVERIFY(EscribirTodo(origen, contenido));
        QStringList argumentos{QStringLiteral("descifrar")};
        if (!opcion.isEmpty())
            argumentos << opcion;
        argumentos << origen << dir.filePath(QStringLiteral("b.txt"));
        QByteArray errores;
        // Runtime failures exit with 1, and the message goes to standard error. No destination
        // file may be left.
        QCOMPARE(Datos(argumentos, &errores), 1);
        QVERIFY2(QString::fromUtf8(errores).contains(mensaje), errores.constData());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("b.txt"))));
    }

    void usoIncorrecto_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        // Rows cover no arguments, an unknown command, too few or too many paths, an unknown
        // option, and --relleno on construir, which takes none.
        QTest::newRow("nada") << QStringList{};
        QTest::newRow("orden desconocida") << QStringList{"comprimir", "a", "b"};
        QTest::newRow("falta el destino") << QStringList{"cifrar", "a"};
        QTest::newRow("sobra una ruta") << QStringList{"descifrar", "a", "b", "c"};
        QTest::newRow("opcion desconocida") << QStringList{"cifrar", "--rapido", "a", "b"};
        QTest::newRow("construir no lleva relleno") << QStringList{"construir", "--relleno", "a", "b"};
    }
    void usoIncorrecto()
    {
        QFETCH(QStringList, argumentos);
        QByteArray errores;
        // Usage errors exit with 2, unlike runtime failures, and print the usage text.
        QCOMPARE(Datos(argumentos, &errores), 2);
        QVERIFY2(errores.contains("Uso:"), errores.constData());
    }

    void construir()
    {
        QTemporaryDir dir;
        const QString datos = dir.filePath(QStringLiteral("datos"));
        const QString salida = dir.filePath(QStringLiteral("share/velmoran"));
        PrepararDatos(datos, kManifiestoBueno);
        // A file of an earlier layout does not survive: the folder is laid out afresh.
        QVERIFY(EscribirTodo(salida + QStringLiteral("/viejo.bd"), "de antes"));

        QByteArray errores;
        QCOMPARE(Datos({QStringLiteral("construir"), datos, salida}, &errores), 0);
        const QMap<QString, QByteArray> arbol = Arbol(salida);
        // Only the four manifest destinations appear, in QMap order. The manifest itself and
        // sources it does not name are not carried over.
        QCOMPARE(arbol.keys(), QStringList({"conf.bd", "docs/ayuda uno.html", "maquinas.bd", "primera.bd"}));
        TCrypto crypto;
        // cifrar output decrypts with unpadded TCrypto to the exact source bytes, CRLF and the
        // non-ASCII byte included.
        QCOMPARE(crypto.Descifrar(arbol["conf.bd"]), LeerTodo(datos + QStringLiteral("/conf.xml")));
        QCOMPARE(crypto.Descifrar(arbol["maquinas.bd"]), LeerTodo(datos + QStringLiteral("/tablas/maquinas.ini")));
        // copiar keeps the content untouched and accepts quoted names with spaces on both sides.
        QCOMPARE(arbol["docs/ayuda uno.html"], QByteArray("<html>ayuda</html>"));
        // marca writes a bare 24-byte file, which is the unpadded size of an empty payload by the
        // arithmetic in idaYVuelta. The project check below shows such a file decrypts to nothing.
        QCOMPARE(arbol["primera.bd"].size(), 24);
        // Nothing is left beside the output folder.
        QCOMPARE(Entradas(dir.filePath(QStringLiteral("share"))), QStringList({"velmoran"}));
        // The installation is readable by everyone, not private like a temporary folder.
        QVERIFY(QFileInfo(salida).permissions().testFlag(QFileDevice::ReadOther));
    }

    // A bad manifest names its line and leaves the previous output exactly as it was.
    void construirQueFalla_data()
    {
        QTest::addColumn<QByteArray>("manifiesto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("instruccion desconocida") << QByteArray("cifrar conf.xml conf.bd\ndibujar x.png\n")
                                                 << QStringLiteral("línea 2: instrucción desconocida «dibujar»");
        QTest::newRow("fuente que falta") << QByteArray("# uno\n\ncopiar falta.txt falta.txt\n")
                                          << QStringLiteral("línea 3: no existe el fichero «falta.txt»");
        QTest::newRow("faltan argumentos") << QByteArray("cifrar conf.xml\n") << QStringLiteral("línea 1:");
        QTest::newRow("sobran argumentos") << QByteArray("marca a.bd b.bd\n") << QStringLiteral("línea 1:");
        // Paths that leave the data or output folder, and absolute paths, are refused by line.
        QTest::newRow("destino que sale de la carpeta")
            << QByteArray("copiar conf.xml ../fuera.xml\n") << QStringLiteral("línea 1: la ruta «../fuera.xml»");
        QTest::newRow("fuente que sale de la carpeta")
            << QByteArray("copiar ../datos/conf.xml c.xml\n") << QStringLiteral("línea 1: la ruta");
        QTest::newRow("ruta absoluta") << QByteArray("copiar conf.xml /tmp/c.xml\n")
                                       << QStringLiteral("línea 1: la ruta");
        // conf.bd is named by two rows, and the second one is reported.
        QTest::newRow("destino repetido") << QByteArray("cifrar conf.xml conf.bd\nmarca conf.bd\n")
                                          << QStringLiteral("línea 2: el destino «conf.bd»");
        QTest::newRow("comillas sin cerrar")
            << QByteArray("copiar \"conf.xml c.xml\n") << QStringLiteral("línea 1: faltan las comillas");
        QTest::newRow("página de documento rechazada")
            << QByteArray("documento paginas/mala.xml d.pdf\n")
            << QStringLiteral("línea 1: contiene el elemento no admitido «marquee»");
        // The group rows need the marker, a list type of O or S, a UTF-8 page and a grupos section
        // in the list.
        QTest::newRow("lista de grupos sin marca")
            << QByteArray("documento-grupos paginas/sin-marca.xml grupos.ini O g.pdf\n")
            << QStringLiteral("línea 1: la página no tiene la marca #GRUPOS#");
        QTest::newRow("lista de grupos de otro tipo")
            << QByteArray("documento-grupos paginas/con-marca.xml grupos.ini X g.pdf\n")
            << QStringLiteral("línea 1: el tipo de la lista de grupos es O o S");
        QTest::newRow("página de grupos que no es UTF-8")
            << QByteArray("documento-grupos paginas/latin.xml grupos.ini S g.pdf\n")
            << QStringLiteral("debe estar en UTF-8");
        QTest::newRow("lista sin grupos")
            << QByteArray("documento-grupos paginas/con-marca.xml sin-grupos.ini O g.pdf\n")
            << QStringLiteral("no tiene la sección «grupos»");
        QTest::newRow("destino imposible al ejecutar")
            << QByteArray("copiar conf.xml a\ncopiar conf.xml a/b\n") << QStringLiteral("línea 2:");
    }
    void construirQueFalla()
    {
        QFETCH(QByteArray, manifiesto);
        QFETCH(QString, mensaje);
        QTemporaryDir dir;
        const QString datos = dir.filePath(QStringLiteral("datos"));
        const QString salida = dir.filePath(QStringLiteral("share/velmoran"));
        PrepararDatos(datos, kManifiestoBueno);
        // A good build runs first, so there is earlier output to compare against.
        QCOMPARE(Datos({QStringLiteral("construir"), datos, salida}), 0);
        const QMap<QString, QByteArray> antes = Arbol(salida);

        QVERIFY(EscribirTodo(datos + QStringLiteral("/instalacion.txt"), manifiesto));
        QByteArray errores;
        QCOMPARE(Datos({QStringLiteral("construir"), datos, salida}, &errores), 1);
        QVERIFY2(QString::fromUtf8(errores).contains(mensaje), errores.constData());
        // The failed build leaves the previous tree exactly as it was, and the next line checks
        // that nothing sits beside it, where ../fuera.xml relative to the output would land.
        QCOMPARE(Arbol(salida), antes);
        QCOMPARE(Entradas(dir.filePath(QStringLiteral("share"))), QStringList({"velmoran"}));
        // This is where ../fuera.xml relative to the data folder would land.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("fuera.xml"))));
    }

    void construirSinManifiesto()
    {
        QTemporaryDir dir;
        QByteArray errores;
        QCOMPARE(Datos({QStringLiteral("construir"), dir.filePath(QStringLiteral("nada")),
                        dir.filePath(QStringLiteral("s"))},
                       &errores),
                 1);
        // A data folder without a manifest fails with an error naming instalacion.txt, and the
        // output folder is never created.
        QVERIFY2(QString::fromUtf8(errores).contains(QStringLiteral("instalacion.txt")), errores.constData());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("s"))));
    }

    // The build tree's installation data follows the project's own manifest.
    void instalacionDelProyecto()
    {
        // Reads the tree installed in the build. conf.bd must decrypt to the project's
        // data/conf.xml, and primera.bd must decrypt to an empty payload.
        const QString share = InstalacionCompilada();
        QCOMPARE(TCrypto().Descifrar(LeerTodo(share + QStringLiteral("/conf.bd"))),
                 LeerTodo(CarpetaFuentes() + QStringLiteral("/data/conf.xml")));
        QCOMPARE(TCrypto().Descifrar(LeerTodo(share + QStringLiteral("/primera.bd"))), QByteArray());
    }
};

QTEST_GUILESS_MAIN(PruebaVelmoranDatos)
#include "test_velmoran_datos.moc"
