// Code 128 (code set A) barcode: symbol arithmetic, the drawn picture, and a real decoder
// reading the JPEG back.
#include "common/Error.h"
#include "draft/CodigoBarras.h"

#include "ApoyoPruebas.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Qt Test fixture: for each slot with a matching _data slot, QTest calls the data slot once to
// fill a table of named rows, then runs the test slot once per row, with QFETCH reading that row's
// columns.
class PruebaCodigoBarras : public QObject {
    Q_OBJECT
private slots:
    void simboloDeControl_data();
    void simboloDeControl();
    void valoresDelJuegoA_data();
    void valoresDelJuegoA();
    void patronesBienFormados();
    void dibujo_data();
    void dibujo();
    void textoDemasiadoLargoSeRechaza_data();
    void textoDemasiadoLargoSeRechaza();
    void lecturaConDecodificador_data();
    void lecturaConDecodificador();
};

// Expected values worked out by hand: (103 + sum of value * position) mod 103.
void PruebaCodigoBarras::simboloDeControl_data()
{
    // Each row gives the input text, the expected check symbol value and the total width in
    // modules of the drawn symbol.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("ancho");
    // Width is 35 plus 11 per character: 35 + 19 × 11 = 244.
    QTest::newRow("versión y expediente de ocho cifras") << "02_10_2019-12345678" << 31 << 244;
    // Worked check: the values 16,18,63,17,16,63,18,16,17,25,13 times positions 1 to 11 sum to
    // 1567, and (103 + 1567) mod 103 = 22; width 35 + 11 × 11 = 156.
    QTest::newRow("expediente vacío") << "02_10_2019-" << 22 << 156;
    // Lowercase letters take value 0, the same as a space, so this row and the next give the same
    // check symbol, 99.
    QTest::newRow("minúsculas como espacios") << "02_10_2019-1234abcd" << 99 << 244;
    QTest::newRow("espacios") << "02_10_2019-1234    " << 99 << 244;
    // One character: (103 + 33 × 1) mod 103 = 33, and width 35 + 11 = 46.
    QTest::newRow("una letra") << "A" << 33 << 46;
    // No data: (103 + 0) mod 103 = 0, and only start, check and stop remain, 11 + 11 + 13 = 35
    // modules.
    QTest::newRow("vacío") << "" << 0 << 35;
}

void PruebaCodigoBarras::simboloDeControl()
{
    QFETCH(QString, texto);
    QFETCH(int, control);
    QFETCH(int, ancho);
    // The list holds start symbol 103, one value per character, then the check symbol, so it has
    // two more entries than the text.
    const QList<int> simbolos = SimbolosCode128A(texto);
    QCOMPARE(simbolos.size(), texto.size() + 2);
    QCOMPARE(simbolos.first(), 103);
    QCOMPARE(simbolos.last(), control);
    // AnchoCode128A depends only on the length, so any text of a given length must draw to exactly
    // this many modules.
    QCOMPARE(AnchoCode128A(texto.size()), ancho);
    int modulos = 0;
    // Summing the element widths of the whole pattern must give the same width the width function
    // predicts.
    for (int w : PatronCode128A(texto))
        modulos += w;
    QCOMPARE(modulos, ancho);
}

void PruebaCodigoBarras::valoresDelJuegoA_data()
{
    QTest::addColumn<QString>("caracter");
    QTest::addColumn<int>("valor");
    // Set A maps codes 32 to 95 to values 0 to 63, so a space is 0, '0' is 16 and '_' is 63.
    QTest::newRow("espacio") << " " << 0;
    QTest::newRow("cero") << "0" << 16;
    QTest::newRow("guion") << "-" << 13;
    QTest::newRow("A") << "A" << 33;
    QTest::newRow("subrayado") << "_" << 63;
    // Control codes 0 to 31 follow the printable ones, taking values 64 to 95.
    QTest::newRow("NUL") << QString(QChar(0)) << 64;
    QTest::newRow("US") << QString(QChar(31)) << 95;
    // Characters outside set A give 0, the value of a space, rather than an error.
    QTest::newRow("minúscula") << "a" << 0;
    QTest::newRow("acento grave") << "`" << 0;
    QTest::newRow("eñe") << "Ñ" << 0;
    QTest::newRow("DEL") << QString(QChar(127)) << 0;
}

void PruebaCodigoBarras::valoresDelJuegoA()
{
    QFETCH(QString, caracter);
    QFETCH(int, valor);
    // Only the first character of the row's string is looked up.
    QCOMPARE(ValorCode128A(caracter[0]), valor);
}

// Every symbol of set A has six elements, eleven modules and an even bar sum; no two alike.
void PruebaCodigoBarras::patronesBienFormados()
{
    QSet<QList<int>> vistos;
    // Codes 0 to 95 are every character of set A, control codes included, so each data symbol of
    // the set is checked once.
    for (int c = 0; c < 96; ++c) {
        const QList<int> todo = PatronCode128A(QString(QChar(c)));
        // start (6) + data (6) + check (6) + stop (7)
        QCOMPARE(todo.size(), 25);
        // The single data symbol comes after the six elements of the start symbol.
        const QList<int> dato = todo.mid(6, 6);
        int modulos = 0, barras = 0;
        for (int i = 0; i < 6; ++i) {
            QVERIFY(dato[i] >= 1 && dato[i] <= 4);
            modulos += dato[i];
            // Patterns start with a bar and alternate, so elements 0, 2 and 4 are the bars.
            if (i % 2 == 0)
                barras += dato[i];
        }
        QCOMPARE(modulos, 11);
        QCOMPARE(barras % 2, 0);
        // On a repeated pattern the failure message names the character code that produced it.
        QVERIFY2(!vistos.contains(dato), qPrintable(QString::number(c)));
        vistos.insert(dato);
    }
}

void PruebaCodigoBarras::dibujo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("diecinueve caracteres") << "02_10_2019-12345678";
    QTest::newRow("veinticuatro caracteres, el máximo") << "02_10_2019-1234567890ABC";
    QTest::newRow("vacío") << "";
}

void PruebaCodigoBarras::dibujo()
{
    QFETCH(QString, texto);
    // 300 × 37 is the size the barcode is drawn at; red fill makes any pixel the drawer leaves
    // untouched fail the check below.
    QImage imagen(300, 37, QImage::Format_RGB32);
    imagen.fill(Qt::red); // anything left over would show
    GenerarCodigoBarras(imagen, texto);
    QCOMPARE(imagen.size(), QSize(300, 37));
    // Expected columns from the pattern: bars black from x = 1.
    QList<bool> negro(300, false);
    // Column 0 is left white, so the first bar starts at x = 1.
    int x = 1;
    bool barra = true;
    for (int w : PatronCode128A(texto)) {
        for (int i = 0; i < w; ++i)
            negro[x + i] = barra;
        x += w;
        barra = !barra;
    }
    // For 24 characters the width is 35 + 24 × 11 = 299, which fills columns 1 to 299 exactly;
    // that is why 24 is the maximum length.
    QCOMPARE(x - 1, AnchoCode128A(texto.size()));
    for (int y = 0; y < 37; ++y)
        for (int cx = 0; cx < 300; ++cx) {
            // Only rows 1 to 30 carry bars; row 0 and rows 31 to 36 must be entirely white.
            const bool esperadoNegro = y >= 1 && y <= 30 && negro[cx];
            const QRgb p = imagen.pixel(cx, y);
            // Every pixel must be exactly pure black or pure white, so anti-aliased or leftover
            // red pixels fail with their coordinates.
            if (p != (esperadoNegro ? qRgb(0, 0, 0) : qRgb(255, 255, 255)))
                QFAIL(qPrintable(QString("píxel (%1, %2) = %3").arg(cx).arg(y).arg(p, 0, 16)));
        }
}

void PruebaCodigoBarras::textoDemasiadoLargoSeRechaza_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("anchoImagen");
    // 25 characters need 35 + 25 × 11 = 310 modules, more than the 299 columns available.
    QTest::newRow("25 caracteres en 300 píxeles") << QString(25, QLatin1Char('1')) << 300;
    QTest::newRow("expediente largo") << "02_10_2019-1234567890123456" << 300;
    // Three characters need 35 + 33 = 68 modules, which does not fit a 60-pixel image.
    QTest::newRow("imagen estrecha") << "ABC" << 60;
}

void PruebaCodigoBarras::textoDemasiadoLargoSeRechaza()
{
    QFETCH(QString, texto);
    QFETCH(int, anchoImagen);
    QImage imagen(anchoImagen, 37, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    try {
        // Reaching the next line means no exception was thrown, which is a failure.
        GenerarCodigoBarras(imagen, texto);
        QFAIL("se esperaba un error");
    } catch (const ErrorVelmoran &e) {
        QVERIFY2(e.mensaje().contains(QStringLiteral("demasiado largo")), qPrintable(e.mensaje()));
    }
    // The JPEG entry point refuses the same 25-character length.
    QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, CodigoBarrasJPEG(QString(25, QLatin1Char('9'))));
}

void PruebaCodigoBarras::lecturaConDecodificador_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("leido");
    QTest::newRow("versión y expediente") << "02_10_2019-12345678"
                                          << "02_10_2019-12345678";
    QTest::newRow("expediente vacío") << "02_10_2019-"
                                      << "02_10_2019-";
    QTest::newRow("letras y signos") << "ABCXYZ !#$%&()*+,./:;<=>"
                                     << "";
    QTest::newRow("máximo de 24") << "02_10_2019-ABCDEFGHIJKLM"
                                  << "02_10_2019-ABCDEFGHIJKLM";
    // Lowercase has value 0 in set A, so the decoder reads back spaces in its place.
    QTest::newRow("minúsculas leídas como espacios") << "02_10_2019-12ab"
                                                     << "02_10_2019-12  ";
}

void PruebaCodigoBarras::lecturaConDecodificador()
{
    QFETCH(QString, texto);
    QFETCH(QString, leido);
    // The decoding part needs the external zbarimg program; without it the row is skipped, not
    // failed.
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty())
        QSKIP("zbarimg no está instalado (paquete zbar-tools)");
    const QByteArray jpeg = CodigoBarrasJPEG(texto);
    // FF D8 is the JPEG start-of-image marker.
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const QImage decodificada = QImage::fromData(jpeg, "JPG");
    // Decoding the JPEG again confirms the encoder kept the 300 × 37 size.
    QCOMPARE(decodificada.size(), QSize(300, 37));
    QTemporaryDir dir;
    const QString ruta = dir.filePath("codigobarras.jpg");
    QVERIFY(EscribirTodo(ruta, jpeg));
    QByteArray salida, errores;
    // --raw prints only the decoded data, -q suppresses the summary, and -Sdisable followed by
    // -Scode128.enable turns off every symbology except Code 128; exit status 0 means a symbol was
    // found.
    QCOMPARE(Ejecutar(zbar, {"--raw", "-q", "-Sdisable", "-Scode128.enable", ruta}, &salida, &errores), 0);
    // zbarimg ends each result with a newline, which is not part of the data.
    if (salida.endsWith('\n'))
        salida.chop(1);
    QCOMPARE(QString::fromLatin1(salida), leido.isEmpty() ? texto : leido);
}

QTEST_GUILESS_MAIN(PruebaCodigoBarras)
#include "test_codigo_barras.moc"
