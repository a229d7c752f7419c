// Splitting of one-line parameter texts by the Windows command-line rules.
#include "common/DivisionComandos.h"

#include <QTest>

// Checks DividirLineaComandos against fixed lines and against the converters' parameter texts. It
// also checks that UnirLineaComandos produces lines that split back to the same list.
class PruebaDivisionComandos : public QObject {
    Q_OBJECT
private slots:
    void divide_data();
    void divide();
    void lineasDeLosConversores_data();
    void lineasDeLosConversores();
    void citarDevuelveElArgumento_data();
    void citarDevuelveElArgumento();
};

void PruebaDivisionComandos::divide_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QStringList>("esperado");
    // Blanks and tabs only separate arguments; a line with nothing else yields no arguments.
    QTest::newRow("vacía") << "" << QStringList{};
    QTest::newRow("solo blancos") << " \t  " << QStringList{};
    QTest::newRow("blancos y tabuladores") << "a  b\tc " << QStringList{"a", "b", "c"};
    // A pair of quotes with nothing inside is kept as an empty argument, seven times over in the
    // next row.
    QTest::newRow("comillas vacías se conservan") << R"("" a "")" << QStringList{"", "a", ""};
    QTest::newRow("siete vacías") << R"("" "" "" "" "" "" "")" << QStringList(7, QString());
    QTest::newRow("comillas con blancos") << R"("a b" c)" << QStringList{"a b", "c"};
    // Quotes may open and close in the middle of an argument, and the blank between them does not
    // separate.
    QTest::newRow("comillas en mitad del argumento")
        << R"(-Djava.ext.dirs="C:\x y\java" -Xmx64M)" << QStringList{R"(-Djava.ext.dirs=C:\x y\java)", "-Xmx64M"};
    // Inside quotes, two quotes in a row give one literal quote and keep the quoted state.
    QTest::newRow("dos comillas dentro de comillas") << R"("a""b" c)" << QStringList{R"(a"b)", "c"};
    QTest::newRow("comilla escapada") << R"(a\"b)" << QStringList{R"(a"b)"};
    // Before a quote, 2n backslashes give n backslashes and the quote acts as a quote. Here two
    // backslashes give one, and the quote closes.
    QTest::newRow("dos barras y comilla") << R"("a\\" b)" << QStringList{R"(a\)", "b"};
    // Before a quote, 2n+1 backslashes give n backslashes plus a literal quote. Here three give a
    // backslash and a quote, and the last quote then closes.
    QTest::newRow("tres barras y comilla") << R"("a\\\"" b)" << QStringList{R"(a\")", "b"};
    // Backslashes not followed by a quote are copied as they are, whatever their count.
    QTest::newRow("barras sin comilla son literales") << R"(C:\a\\b\ c)" << QStringList{R"(C:\a\\b\)", "c"};
    QTest::newRow("comilla sin cerrar llega al final") << R"("a b)" << QStringList{"a b"};
    // Quotes around nothing do not split the word, so x and y join into one argument.
    QTest::newRow("comillas pegadas a texto") << R"(x""y)" << QStringList{"xy"};
    QTest::newRow("blanco final no añade argumento") << "a b " << QStringList{"a", "b"};
    QTest::newRow("no ASCII") << R"("Año ñú" €)" << QStringList{"Año ñú", "€"};
}

void PruebaDivisionComandos::divide()
{
    QFETCH(QString, linea);
    QFETCH(QStringList, esperado);
    QCOMPARE(DividirLineaComandos(linea), esperado);
}

// The three parameter texts of the draft pipeline, with their fields put in as the host does.
void PruebaDivisionComandos::lineasDeLosConversores_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QStringList>("esperado");
    // d contains a blank, so each quoted use of it must stay one argument. w is the same folder
    // with a trailing slash.
    const QString d = "/datos/mi carpeta/java";
    const QString w = d + "/";
    // The class paths carry semicolons and no blanks, so they pass unquoted as single arguments.
    const QString cp1 = ".;pdfConv.jar;XMLConv.jar;iText-2.0.8.jar;ss_css2.jar;jdom.jar;xercesImpl.jar;"
                        "xml-apis.jar;saxpath.jar;jaxen-core.jar;jaxen-jdom.jar";
    const QString cp2 = ".;PaginaORVEN.jar;XMLConv.jar;iText-2.0.8.jar;ss_css2.jar";
    QTest::newRow("pdfConv") << "-Djava.ext.dirs=\"" + d + "\" -Xmx384M -cp " + cp1 + " pdfConv \"" + w
            + "Empresacomunicacion.xml\" /usr/share/fonts/"
                             << QStringList{"-Djava.ext.dirs=" + d,        "-Xmx384M",         "-cp", cp1, "pdfConv",
                                            w + "Empresacomunicacion.xml", "/usr/share/fonts/"};
    // The line ends in a blank, which must not add an empty last argument.
    QTest::newRow("PdfMerge con blanco final")
        << "-Djava.ext.dirs=\"" + d + "\" -Xmx256M -cp " + cp2 + " vestra/conversores/paginacionpdf/PdfMerge \"" + d
            + "\" \"" + w + "EmpresatempTotal.pdf\" "
        << QStringList{
               "-Djava.ext.dirs=" + d,    "-Xmx256M", "-cp", cp2, "vestra/conversores/paginacionpdf/PdfMerge", d,
               w + "EmpresatempTotal.pdf"};
    // The quoted empty fields are positional, so each must come back as an empty string in its
    // place. The expected list has 18 entries.
    QTest::newRow("PostProcesoCabsPies borrador") << "-Djava.ext.dirs=\"" + d + "\" -Xmx384M -cp " + cp2
            + " vestra/conversores/paginacionpdf/PostProcesoCabsPies \"xml_borrador.xtf\" \"\" \"\" \"\" "
              "\"ini_t.xtf\" \"\" \"\" 2.5 1 0 \""
            + w + "EmpresatempTotal.pdf\" \"/d/borradores/Empresa.pdf\" /f/"
                                                  << QStringList{"-Djava.ext.dirs=" + d,
                                                                 "-Xmx384M",
                                                                 "-cp",
                                                                 cp2,
                                                                 "vestra/conversores/paginacionpdf/PostProcesoCabsPies",
                                                                 "xml_borrador.xtf",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "ini_t.xtf",
                                                                 "",
                                                                 "",
                                                                 "2.5",
                                                                 "1",
                                                                 "0",
                                                                 w + "EmpresatempTotal.pdf",
                                                                 "/d/borradores/Empresa.pdf",
                                                                 "/f/"};
    // The same call with the first field empty as well, and with a quoted name that contains a
    // blank.
    QTest::newRow("PostProcesoCabsPies final") << "-Djava.ext.dirs=\"" + d + "\" -Xmx64M -cp " + cp2
            + " vestra/conversores/paginacionpdf/PostProcesoCabsPies \"\" \"\" \"\" \"\" \"ini_t.xtf\" \"\" \"\" "
              "2.5 1 0 \"a b.pdf\" \"c.pdf\" /f/"
                                               << QStringList{"-Djava.ext.dirs=" + d,
                                                              "-Xmx64M",
                                                              "-cp",
                                                              cp2,
                                                              "vestra/conversores/paginacionpdf/PostProcesoCabsPies",
                                                              "",
                                                              "",
                                                              "",
                                                              "",
                                                              "ini_t.xtf",
                                                              "",
                                                              "",
                                                              "2.5",
                                                              "1",
                                                              "0",
                                                              "a b.pdf",
                                                              "c.pdf",
                                                              "/f/"};
}

void PruebaDivisionComandos::lineasDeLosConversores()
{
    QFETCH(QString, linea);
    QFETCH(QStringList, esperado);
    QCOMPARE(DividirLineaComandos(linea), esperado);
}

void PruebaDivisionComandos::citarDevuelveElArgumento_data()
{
    // Each list is joined by UnirLineaComandos, split again, and must come back unchanged.
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("sencillos") << QStringList{"a", "b"};
    QTest::newRow("vacíos") << QStringList{"", "x", ""};
    QTest::newRow("blancos") << QStringList{"a b", "\tc"};
    QTest::newRow("comillas") << QStringList{R"(a"b)", R"(")", R"("")"};
    // These rows put backslashes just before quotes or at the end of an argument, where the
    // splitting rules above treat backslashes as escapes. "d e\" also needs quotes for its blank,
    // so its final backslash sits right before the closing quote.
    QTest::newRow("barras antes de comilla") << QStringList{R"(a\"b)", R"(a\\"b)", R"(c\)", R"(d e\)", R"(f\\)"};
    // A path with blanks that ends in a backslash, the same case as "d e\".
    QTest::newRow("ruta de Windows con blanco") << QStringList{R"(C:\Archivos de programa\velmoran\)"};
}

void PruebaDivisionComandos::citarDevuelveElArgumento()
{
    QFETCH(QStringList, argumentos);
    QCOMPARE(DividirLineaComandos(UnirLineaComandos(argumentos)), argumentos);
}

QTEST_GUILESS_MAIN(PruebaDivisionComandos)
#include "test_division_comandos.moc"
