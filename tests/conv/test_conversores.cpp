// The converter runtime driven exactly as the draft pipeline drives it: the three parameter
// texts, split by the Windows rules, run in the work folder; results read back with the
// poppler tools (pdfinfo, pdftotext, pdftoppm) and the barcode with zbarimg.
#include "common/DivisionComandos.h"
#include "draft/CodigoBarras.h"

#include "ApoyoPruebas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kB = QStringLiteral("Empresa");
const QString kExpediente = QStringLiteral("EXP-2024-000123");

QString Conversor() { return Programa(QStringLiteral("velmoran-conv")); }
QString Muestra(const QString &nombre) { return CarpetaFuentes() + "/tests/data/conv/" + nombre; }

bool HayHerramientas()
{
    for (const char *h : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(h)).isEmpty())
            return false;
    return true;
}

QByteArray Herramienta(const QString &programa, const QStringList &argumentos)
{
    QByteArray salida;
    Ejecutar(QStandardPaths::findExecutable(programa), argumentos, &salida);
    return salida;
}

int Paginas(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(Herramienta("pdfinfo", {pdf})));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString TextoPagina(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    return QString::fromUtf8(Herramienta("pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"}));
}

// Text in content order with all blanks removed: rotated words come out one letter a line.
QString TextoCrudoSinBlancos(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    QString t = QString::fromUtf8(Herramienta("pdftotext", {"-f", n, "-l", n, "-raw", pdf, "-"}));
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// A work folder laid out as the host lays it out, with a blank in its path.
class Trabajo {
public:
    Trabajo() : m_w(m_dir.path() + "/carpeta java/") { QDir().mkpath(m_w); }

    QString w() const { return m_w; }
    QString d() const { return m_w.chopped(1); }
    QString pagina(int i) const { return m_w + kB + "temp" + QString::number(i) + ".xml"; }
    QString pdfPagina(int i) const { return m_w + kB + "temp" + QString::number(i) + ".pdf"; }
    QString intercambio() const { return m_w + kB + "comunicacion.xml"; }
    QString total() const { return m_w + kB + "tempTotal.pdf"; }
    QString salida() const { return m_dir.path() + "/borradores/" + kB + ".pdf"; }

    // Page files as the host writes them, and the exchange document listing them.
    void escribirPaginas(const QList<QByteArray> &paginas)
    {
        QByteArray lista;
        for (qsizetype i = 0; i < paginas.size(); ++i) {
            QVERIFY(EscribirTodo(pagina(static_cast<int>(i)), paginas[i]));
            lista += "<inFile>" + pagina(static_cast<int>(i)).toUtf8() + "</inFile>";
        }
        QVERIFY(EscribirTodo(intercambio(),
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<comApp><workPaths><inFiles>" + lista
                                 + "</inFiles></workPaths></comApp>\n"));
    }

    int ejecutar(const QString &linea, QByteArray *errores = nullptr) const
    {
        QProcess p;
        p.setWorkingDirectory(m_w);
        p.start(Conversor(), DividirLineaComandos(linea));
        if (!p.waitForStarted(30000))
            return -1;
        p.waitForFinished(120000);
        if (errores)
            *errores = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    int pdfConv() const
    {
        return ejecutar("-Djava.ext.dirs=\"" + d()
                        + "\" -Xmx384M -cp .;pdfConv.jar;XMLConv.jar;iText-2.0.8.jar;"
                          "ss_css2.jar;jdom.jar;xercesImpl.jar;xml-apis.jar;saxpath.jar;jaxen-core.jar;jaxen-jdom.jar "
                          "pdfConv \""
                        + m_w + kB + "comunicacion.xml\" /usr/share/fonts/");
    }
    int pdfMerge() const
    {
        return ejecutar("-Djava.ext.dirs=\"" + d()
                        + "\" -Xmx384M -cp .;PaginaORVEN.jar;XMLConv.jar;iText-2.0.8.jar;"
                          "ss_css2.jar vestra/conversores/paginacionpdf/PdfMerge \""
                        + d() + "\" \"" + m_w + kB + "tempTotal.pdf\" ");
    }
    // The header template gets the file number (empty on drafts), as the host prepares it.
    int postProceso(bool borrador, const QString &codigo, const QString &salidaPdf) const
    {
        QByteArray cabecera = LeerTodo(CarpetaFuentes() + "/data/xml_p_ini_codigo.xtf");
        cabecera.replace("#codivelmor#", codigo.toLatin1());
        EscribirTodo(m_w + "ini_t.xtf", cabecera);
        QFile::copy(CarpetaFuentes() + "/data/xml_borrador.xtf", m_w + "xml_borrador.xtf");
        const QString a
            = borrador ? R"("xml_borrador.xtf" "" "" "" "ini_t.xtf" "" "")" : R"("" "" "" "" "ini_t.xtf" "" "")";
        return ejecutar("-Djava.ext.dirs=\"" + d()
                        + "\" -Xmx64M -cp .;PaginaORVEN.jar;XMLConv.jar;iText-2.0.8.jar;"
                          "ss_css2.jar vestra/conversores/paginacionpdf/PostProcesoCabsPies "
                        + a + " 2.5 1 0 \"" + m_w + kB + "tempTotal.pdf\" \"" + salidaPdf + "\" /usr/share/fonts/");
    }

    QString respuesta(const QString &elemento) const
    {
        const QString t = QString::fromUtf8(LeerTodo(intercambio()));
        const auto m = QRegularExpression("<" + elemento + ">([^<]*)</" + elemento + ">").match(t);
        return m.hasMatch() ? m.captured(1) : QString();
    }

private:
    QTemporaryDir m_dir;
    QString m_w;
};

QList<QByteArray> Muestras()
{
    return {LeerTodo(Muestra("pagina1.xml")), LeerTodo(Muestra("pagina2.xml")), LeerTodo(Muestra("pagina3.xml"))};
}

QByteArray PaginaSencilla(const QByteArray &cuerpo, const QByteArray &estilo = {})
{
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<tform><style>" + estilo + "</style><body>" + cuerpo
        + "</body></tform>\r\n";
}

// The deepest nesting a page may have, counted from its root (docs/tform.md).
constexpr int kProfundidadMaxima = 256;

// `dentro` inside `n` nested `etiqueta` elements; without `cerrar`, the end tags are missing.
QByteArray Anidados(const QByteArray &etiqueta, int n, const QByteArray &dentro, bool cerrar = true)
{
    return ("<" + etiqueta + ">").repeated(n) + dentro + (cerrar ? ("</" + etiqueta + ">").repeated(n) : QByteArray());
}
} // namespace

class PruebaConversores : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void canalizacionCompleta_data();
    void canalizacionCompleta();
    void paginaViejaNoEntraEnLaUnion();
    void pdfDeOtraEjecucionSeRechaza();
    void maquetacion_data();
    void maquetacion();
    void coloresDelTexto();
    void paginaDefectuosa_data();
    void paginaDefectuosa();
    void fallosEnVariasPaginas();
    void intercambioIlegible();
    void intercambioAnidado_data();
    void intercambioAnidado();
    void salidaSinAcceso_data();
    void salidaSinAcceso();
    void codigoDeBarrasEnLaPagina();
    void claseDesconocida();
    void encabezadoConLoQueSigue();
    void columnasAjustadasAlContenido();
};

void PruebaConversores::initTestCase()
{
    QVERIFY2(QFileInfo::exists(Conversor()), qPrintable(Conversor()));
    if (!HayHerramientas())
        QSKIP("faltan pdfinfo, pdftotext o pdftoppm (paquete poppler-utils)");
}

void PruebaConversores::canalizacionCompleta_data()
{
    QTest::addColumn<bool>("borrador");
    QTest::newRow("borrador") << true;
    QTest::newRow("definitivo") << false;
}

// Three page files: a form page, an annex whose 80 rows run over two sheets and a forced
// break, and a page with a boxed block: five sheets in all, each text on its own sheet.
void PruebaConversores::canalizacionCompleta()
{
    QFETCH(bool, borrador);
    Trabajo t;
    t.escribirPaginas(Muestras());
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(t.respuesta("state"), QString("0"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(QFileInfo::exists(t.pdfPagina(i)));
    QCOMPARE(t.pdfMerge(), 0);
    QCOMPARE(Paginas(t.total()), 5);
    const QString codigo = borrador ? QString() : kExpediente;
    QCOMPARE(t.postProceso(borrador, codigo, t.salida()), 0);
    QVERIFY(!QFileInfo::exists(t.salida() + ".txt"));
    QCOMPARE(Paginas(t.salida()), 5);

    const QList<QStringList> esperados{
        {"Solicitud de clasificación de empresas contratistas", "Construcciones Ñandú y Asociados, S.L.",
         "1.250.000,00", "Capital social (€)", "MARCAPRIMERA", "MARCAIMPRIMIR", "segunda línea tras un salto"},
        {"Anexo de personal técnico MARCASEGUNDA", "Apellidos y nombre", "Persona número 1 Pérez"},
        {"Apellidos y nombre", "Persona número 80 Pérez"},
        {"MARCASALTO"},
        {"MARCATERCERA", "Columna1", "2.000,00", "Lugar y fecha"}};
    const QStringList todos{"MARCAPRIMERA", "MARCASEGUNDA", "Persona número 80 ", "MARCASALTO", "MARCATERCERA"};
    for (int p = 1; p <= 5; ++p) {
        const QString texto = TextoPagina(t.salida(), p);
        for (const QString &e : esperados[p - 1])
            QVERIFY2(texto.contains(e), qPrintable(QString("hoja %1 sin «%2»:\n%3").arg(p).arg(e, texto)));
        for (int q = 0; q < todos.size(); ++q)
            if (q != p - 1)
                QVERIFY2(!texto.contains(todos[q]), qPrintable(QString("hoja %1 con «%2»").arg(p).arg(todos[q])));
        QVERIFY2(texto.contains(QString("Página %1 de 5").arg(p)), qPrintable(texto));
        QVERIFY(!texto.contains("MARCAOCULTA"));
        QVERIFY(!texto.contains("#codivelmor#"));
        QCOMPARE(texto.contains(kExpediente), !borrador);
        QCOMPARE(TextoCrudoSinBlancos(t.salida(), p).contains("BORRADOR"), borrador);
    }
    // Every sheet renders.
    const QString prefijo = t.w() + "hoja";
    Herramienta("pdftoppm", {"-r", "30", "-png", t.salida(), prefijo});
    QCOMPARE(QDir(t.w()).entryList({"hoja*.png"}).size(), 5);
}

void PruebaConversores::paginaViejaNoEntraEnLaUnion()
{
    Trabajo t;
    // An earlier run with four pages left its fourth page PDF and its joined PDF behind.
    t.escribirPaginas({PaginaSencilla("<p>PAGINAVIEJA</p>"), PaginaSencilla("<p>a</p>"), PaginaSencilla("<p>b</p>"),
                       PaginaSencilla("<p>PAGINAVIEJA</p>")});
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(t.pdfMerge(), 0);
    QVERIFY(QFile::remove(t.pagina(3)));
    QVERIFY(QFileInfo::exists(t.pdfPagina(3)));
    QTest::qWait(20);

    t.escribirPaginas(
        {PaginaSencilla("<p>NUEVAUNO</p>"), PaginaSencilla("<p>NUEVADOS</p>"), PaginaSencilla("<p>NUEVATRES</p>")});
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(t.pdfMerge(), 0);
    QCOMPARE(Paginas(t.total()), 3);
    const QStringList orden{"NUEVAUNO", "NUEVADOS", "NUEVATRES"};
    for (int p = 1; p <= 3; ++p) {
        const QString texto = TextoPagina(t.total(), p);
        QVERIFY2(texto.contains(orden[p - 1]), qPrintable(texto));
        QVERIFY(!texto.contains("PAGINAVIEJA"));
    }
}

// A page file rewritten after its PDF was made (its conversion did not happen in this run):
// the join refuses it and leaves no joined PDF, not even an earlier one.
void PruebaConversores::pdfDeOtraEjecucionSeRechaza()
{
    Trabajo t;
    t.escribirPaginas({PaginaSencilla("<p>uno</p>"), PaginaSencilla("<p>dos</p>")});
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(t.pdfMerge(), 0);
    QVERIFY(QFileInfo::exists(t.total()));
    QTest::qWait(20);
    QVERIFY(EscribirTodo(t.pagina(1), PaginaSencilla("<p>dos otra vez</p>")));
    QByteArray errores;
    QCOMPARE(
        t.ejecutar("-cp x vestra/conversores/paginacionpdf/PdfMerge \"" + t.d() + "\" \"" + t.total() + "\"", &errores),
        1);
    QVERIFY2(QString::fromLocal8Bit(errores).contains("no es de esta conversión"), errores.constData());
    QVERIFY(!QFileInfo::exists(t.total()));
    // The post-processor then reports the missing input in its error file.
    QCOMPARE(t.postProceso(true, QString(), t.salida()), 1);
    QVERIFY(!QFileInfo::exists(t.salida()));
    QVERIFY(!LeerTodo(t.salida() + ".txt").isEmpty());
}

void PruebaConversores::maquetacion_data()
{
    QTest::addColumn<QByteArray>("pagina");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");
    QTest::addColumn<int>("hojas");
    QTest::addColumn<bool>("apaisada");
    QTest::newRow("blanco entre tramos de un bloque")
        << PaginaSencilla("<div>\r\n<span>uno</span> <span>dos</span>\r\n</div>") << QStringList{"uno dos"}
        << QStringList{"unodos"} << 1 << false;
    QTest::newRow("blanco entre tramos de una celda")
        << PaginaSencilla("<table><tr><td><b>Total:</b> <span>5</span></td></tr></table>") << QStringList{"Total: 5"}
        << QStringList{} << 1 << false;
    QTest::newRow("oculto con display none") << PaginaSencilla(
        "<p>ver<span class=\"no\">NOVER</span></p><div class=\"no\"><p>TAMPOCO</p></div>", ".no{display:none}")
                                             << QStringList{"ver"} << QStringList{"NOVER", "TAMPOCO"} << 1 << false;
    QTest::newRow("entidades y caracteres de Windows-1252")
        << PaginaSencilla("<p>A &amp; B &lt;C&gt; \x80 \xD1"
                          "and\xFA</p>")
        << QStringList{"A & B <C> € Ñandú"} << QStringList{} << 1 << false;
    QTest::newRow("salto de línea") << PaginaSencilla("<p>uno<br/>dos</p>") << QStringList{"uno\ndos"} << QStringList{}
                                    << 1 << false;
    QTest::newRow("salto de hoja antes y después")
        << PaginaSencilla("<p>A</p><p style=\"page-break-before:always;page-break-after:always\">B</p><p>C</p>")
        << QStringList{"A", "B", "C"} << QStringList{} << 3 << false;
    QTest::newRow("salto al principio no deja hoja en blanco")
        << PaginaSencilla("<p style=\"page-break-before:always\">A</p>") << QStringList{"A"} << QStringList{} << 1
        << false;
    QTest::newRow("A4 apaisado") << PaginaSencilla("<p>A</p>", "@page{size:A4 landscape;margin:10mm}")
                                 << QStringList{"A"} << QStringList{} << 1 << true;
    QTest::newRow("varios tform, cada uno en su hoja")
        << QByteArray("<tforms><tform><body><p>UNO</p></body></tform><tform><body><p>DOS</p></body></tform></tforms>")
        << QStringList{"UNO", "DOS"} << QStringList{} << 2 << false;
    QTest::newRow("imagen sin contenido deja su hueco")
        << QByteArray("<tform><body><p>antes</p><p><img src=\"codigobarras.jpg\" width=\"80mm\" height=\"10mm\"/></p>"
                      "<p>despues</p></body><images><image><name>codigobarras.jpg</name><content></content></image>"
                      "</images></tform>")
        << QStringList{"antes", "despues"} << QStringList{} << 1 << false;
    // The deepest nesting allowed lays out: blocks, tables and inline runs inside each other.
    QTest::newRow("anidamiento máximo (muestra)")
        << LeerTodo(Muestra("anidamiento_maximo.xml")) << QStringList{"ARRIBA HONDO MÁS AL FONDO"} << QStringList{} << 1
        << false;
    // tform and body are the first two levels; p is the third.
    QTest::newRow("tramos anidados al máximo")
        << PaginaSencilla("<p>" + Anidados("span", kProfundidadMaxima - 3, "HONDO") + "</p>") << QStringList{"HONDO"}
        << QStringList{} << 1 << false;
    QTest::newRow("bloques anidados al máximo bajo tforms")
        << "<tforms><tform><body>" + Anidados("div", kProfundidadMaxima - 3, "HONDO") + "</body></tform></tforms>"
        << QStringList{"HONDO"} << QStringList{} << 1 << false;
}

// Pages that are accepted: the texts (in the order given) and the sheets the PDF ends with.
void PruebaConversores::maquetacion()
{
    QFETCH(QByteArray, pagina);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);
    QFETCH(int, hojas);
    QFETCH(bool, apaisada);
    Trabajo t;
    t.escribirPaginas({pagina});
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(Paginas(t.pdfPagina(0)), hojas);
    QString texto;
    for (int p = 1; p <= hojas; ++p) {
        const QString hoja = QString::fromUtf8(
            Herramienta("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), t.pdfPagina(0), "-"}));
        QVERIFY2(!hoja.trimmed().isEmpty(), qPrintable(QString("hoja %1 vacía").arg(p)));
        texto += hoja;
    }
    qsizetype desde = 0;
    for (const QString &e : presentes) {
        const qsizetype i = texto.indexOf(e, desde);
        QVERIFY2(i >= 0, qPrintable(QString("falta «%1» en:\n%2").arg(e, texto)));
        desde = i + e.size();
    }
    for (const QString &e : ausentes)
        QVERIFY2(!texto.contains(e), qPrintable(QString("sobra «%1» en:\n%2").arg(e, texto)));
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts \\(A4\\)"))
                       .match(QString::fromUtf8(Herramienta("pdfinfo", {t.pdfPagina(0)})));
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).toDouble() > m.captured(2).toDouble(), apaisada);
}

// Each run of text keeps its own colour, whether its paragraph is in one style or several, and
// whatever was drawn before it (here a cell's blue border): rendered, the sheet holds red, green,
// magenta and blue, and nothing dark.
void PruebaConversores::coloresDelTexto()
{
    Trabajo t;
    t.escribirPaginas({PaginaSencilla(
        "<table><tr><td class=\"g c\" style=\"border:3pt solid #0000ff;color:#ff0000\">RRRR</td>"
        "<td class=\"g\" style=\"color:#00c000\">GGGG</td></tr></table>"
        "<p class=\"g\"><span style=\"color:#ff0000\">RR</span><span style=\"color:#c000c0\">MM</span></p>",
        ".g{font-size:36pt;font-weight:bold}")});
    QCOMPARE(t.pdfConv(), 0);
    Herramienta("pdftoppm", {"-r", "40", "-png", "-singlefile", t.pdfPagina(0), t.w() + "colores"});
    const QImage hoja(t.w() + "colores.png");
    QVERIFY(!hoja.isNull());
    int rojo = 0, verde = 0, magenta = 0, azul = 0, oscuro = 0;
    for (int y = 0; y < hoja.height(); ++y)
        for (int x = 0; x < hoja.width(); ++x) {
            const QColor c = hoja.pixelColor(x, y);
            const int r = c.red(), g = c.green(), b = c.blue();
            rojo += r > 200 && g < 80 && b < 80;
            verde += g > 150 && r < 80 && b < 80;
            magenta += r > 150 && b > 150 && g < 80;
            azul += b > 200 && r < 80 && g < 80;
            oscuro += r < 80 && g < 80 && b < 80;
        }
    QVERIFY2(rojo > 50 && verde > 50 && magenta > 50 && azul > 20 && oscuro == 0,
             qPrintable(QString("rojo %1, verde %2, magenta %3, azul %4, oscuro %5")
                            .arg(rojo)
                            .arg(verde)
                            .arg(magenta)
                            .arg(azul)
                            .arg(oscuro)));
}

void PruebaConversores::paginaDefectuosa_data()
{
    QTest::addColumn<QByteArray>("pagina");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("fragmentos");
    QTest::newRow("XML mal formado") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<tform><body><p>x</body></tform>")
                                     << "21" << QStringList{"no es un XML bien formado", "línea 2"};
    QTest::newRow("elemento desconocido") << PaginaSencilla("<p>a</p>\n<blink>b</blink>") << "21"
                                          << QStringList{"elemento no admitido «blink»", "línea 3"};
    QTest::newRow("atributo desconocido")
        << PaginaSencilla("<p onclick=\"x\">a</p>") << "21" << QStringList{"atributo no admitido «onclick» en «p»"};
    QTest::newRow("propiedad de estilo desconocida") << PaginaSencilla("<p>a</p>", ".c{\nfloat:left;}") << "21"
                                                     << QStringList{"«float» no está admitida", "línea 3"};
    QTest::newRow("valor de estilo no válido") << PaginaSencilla("<p style=\"font-weight:heavy\">a</p>") << "21"
                                               << QStringList{"«heavy» no es válido para «font-weight»"};
    QTest::newRow("selector no admitido") << PaginaSencilla("<p>a</p>", "p > span{color:red}") << "21"
                                          << QStringList{"selector «p > span» no está admitido"};
    QTest::newRow("imagen que no está en la página") << PaginaSencilla("<p><img src=\"nada.jpg\"/></p>") << "21"
                                                     << QStringList{"imagen «nada.jpg» no está incluida"};
    QTest::newRow("imagen que no se decodifica")
        << QByteArray("<tform><body><p><img src=\"a.jpg\"/></p></body><images><image><name>a.jpg</name>"
                      "<content>bm8gZXMgdW5hIGltYWdlbg==</content></image></images></tform>")
        << "21" << QStringList{"imagen «a.jpg» no se puede decodificar"};
    QTest::newRow("raíz equivocada") << QByteArray("<html><body/></html>") << "21" << QStringList{"raíz es «html»"};
    QTest::newRow("tabla dentro de párrafo") << PaginaSencilla("<p><table><tr><td>a</td></tr></table></p>") << "21"
                                             << QStringList{"«table» no puede ir dentro de «p»"};
    QTest::newRow("texto suelto en una fila") << PaginaSencilla("<table><tr>hola<td>a</td></tr></table>") << "21"
                                              << QStringList{"«tr» no puede contener texto"};
    QTest::newRow("DOCTYPE") << QByteArray("<!DOCTYPE tform [<!ENTITY x \"y\">]><tform><body/></tform>") << "21"
                             << QStringList{"DOCTYPE"};
    QTest::newRow("sin body") << QByteArray("<tform><style/></tform>") << "21" << QStringList{"no tiene «body»"};
    QTest::newRow("colspan no válido") << PaginaSencilla("<table><tr><td colspan=\"0\">a</td></tr></table>") << "21"
                                       << QStringList{"«colspan» no es válido"};
    QTest::newRow("codificación desconocida") << QByteArray("<?xml version=\"1.0\" encoding=\"EBCDIC\"?><tform/>")
                                              << "21" << QStringList{"codificación «EBCDIC» no está admitida"};
    const QString niveles = QStringLiteral("tiene más de %1 niveles de elementos anidados").arg(kProfundidadMaxima);
    QTest::newRow("un nivel de más (muestra)")
        << LeerTodo(Muestra("anidamiento_excesivo.xml")) << "21" << QStringList{niveles, "(línea 258)"};
    QTest::newRow("un nivel de más bajo tforms")
        << "<tforms><tform><body>" + Anidados("div", kProfundidadMaxima - 2, "x") + "</body></tform></tforms>"
        << "21" << QStringList{niveles};
    // Hostile files: far deeper than the stack allows one call per level, with or without their
    // end tags (the unclosed ones are malformed too, and must be freed without a crash).
    for (const int profundidad : {16000, 200000})
        for (const bool cerrado : {true, false}) {
            const QByteArray divs = Anidados("div", profundidad, "x", cerrado);
            QTest::addRow("%d niveles %s", profundidad, cerrado ? "cerrados" : "sin cerrar")
                << (cerrado ? PaginaSencilla(divs) : "<tform><body>" + divs) << "21" << QStringList{niveles};
        }
    QTest::newRow("archivo de página que falta")
        << QByteArray() << "20" << QStringList{"No se puede leer la página 2", "no existe"};
}

// The first page is good, the second is not: a failure answer naming the second page and the
// reason, exit status 1, the good page converted and no PDF for the bad one.
void PruebaConversores::paginaDefectuosa()
{
    QFETCH(QByteArray, pagina);
    QFETCH(QString, codigo);
    QFETCH(QStringList, fragmentos);
    Trabajo t;
    t.escribirPaginas({PaginaSencilla("<p>bien</p>"), pagina});
    if (pagina.isEmpty())
        QVERIFY(QFile::remove(t.pagina(1)));
    QVERIFY(EscribirTodo(t.pdfPagina(1), "%PDF-1.4 vieja")); // a stale PDF must not survive
    QCOMPARE(t.pdfConv(), 1);
    QCOMPARE(t.respuesta("state"), QString("2"));
    QCOMPARE(t.respuesta("code"), codigo);
    const QString descripcion = t.respuesta("description");
    if (!pagina.isEmpty())
        QVERIFY2(descripcion.startsWith(QString("La página 2 («%1temp1.xml»): ").arg(kB)), qPrintable(descripcion));
    for (const QString &f : fragmentos)
        QVERIFY2(descripcion.contains(f), qPrintable(descripcion));
    QVERIFY(QFileInfo::exists(t.pdfPagina(0)));
    QVERIFY(!QFileInfo::exists(t.pdfPagina(1)));
    // The join refuses to run after a failed conversion.
    QCOMPARE(t.pdfMerge(), 1);
    QVERIFY(!QFileInfo::exists(t.total()));
}

// Pages are converted several at a time, the largest first. With two bad pages, the answer
// still names the first in page order (here the smaller one, converted last), and every good
// page, before or after it, has its own PDF.
void PruebaConversores::fallosEnVariasPaginas()
{
    QByteArray grande;
    for (int i = 0; i < 400; ++i)
        grande += "<p>línea " + QByteArray::number(i) + "</p>";
    Trabajo t;
    t.escribirPaginas({PaginaSencilla("<p>MARCAUNO</p>"), PaginaSencilla("<blink>b</blink>"),
                       PaginaSencilla(grande + "<p>MARCATRES</p>"), PaginaSencilla(grande + "<marquee/>")});
    QCOMPARE(t.pdfConv(), 1);
    QCOMPARE(t.respuesta("state"), QString("2"));
    const QString descripcion = t.respuesta("description");
    QVERIFY2(descripcion.startsWith(QString("La página 2 («%1temp1.xml»): ").arg(kB)), qPrintable(descripcion));
    QVERIFY2(descripcion.contains("«blink»"), qPrintable(descripcion));
    QVERIFY(!QFileInfo::exists(t.pdfPagina(1)));
    QVERIFY(!QFileInfo::exists(t.pdfPagina(3)));
    QVERIFY(TextoPagina(t.pdfPagina(0), 1).contains("MARCAUNO"));
    QVERIFY(TextoPagina(t.pdfPagina(2), Paginas(t.pdfPagina(2))).contains("MARCATRES"));
}

void PruebaConversores::intercambioIlegible()
{
    Trabajo t;
    QVERIFY(EscribirTodo(t.intercambio(), "<comApp><workPaths>"));
    QCOMPARE(t.pdfConv(), 1);
    QCOMPARE(t.respuesta("state"), QString("2"));
    QVERIFY(t.respuesta("description").contains("no es un XML bien formado"));

    QVERIFY(EscribirTodo(t.intercambio(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<comApp/>"));
    QCOMPARE(t.pdfConv(), 1);
    QCOMPARE(t.respuesta("state"), QString("2"));
    QVERIFY(t.respuesta("description").contains("no nombra ninguna página"));
}

void PruebaConversores::intercambioAnidado_data()
{
    QTest::addColumn<QByteArray>("anidado"); // put inside comApp, after the page list
    QTest::addColumn<bool>("cerrado");
    QTest::addColumn<bool>("aceptado");
    // comApp is the first level.
    QTest::newRow("64 niveles") << Anidados("x", 63, "") << true << true;
    QTest::newRow("65 niveles") << Anidados("x", 64, "") << true << false;
    QTest::newRow("200000 niveles cerrados") << Anidados("x", 200000, "") << true << false;
    QTest::newRow("200000 niveles sin cerrar") << Anidados("x", 200000, "", false) << false << false;
}

// The exchange document is outside input too: nesting far past its own four levels is refused
// with the failure answer (code 10) by the conversion, and by the join, without a crash.
void PruebaConversores::intercambioAnidado()
{
    QFETCH(QByteArray, anidado);
    QFETCH(bool, cerrado);
    QFETCH(bool, aceptado);
    Trabajo t;
    t.escribirPaginas({PaginaSencilla("<p>bien</p>")});
    const QByteArray lista = LeerTodo(t.intercambio());
    const qsizetype fin = lista.indexOf("</comApp>");
    QVERIFY(fin > 0);
    const QByteArray exito = "<response><state>0</state><error><code>0</code></error></response>";
    const auto documento = [&](const QByteArray &respuesta) {
        return lista.left(fin) + respuesta + anidado + (cerrado ? lista.mid(fin) : QByteArray());
    };
    QVERIFY(EscribirTodo(t.intercambio(), documento({})));
    QByteArray errores;
    QCOMPARE(t.ejecutar("pdfConv \"" + t.intercambio() + "\" /usr/share/fonts/", &errores), aceptado ? 0 : 1);
    QVERIFY2(!errores.contains("AddressSanitizer"), errores.constData());
    QCOMPARE(t.respuesta("state"), QString(aceptado ? "0" : "2"));
    if (!aceptado) {
        QCOMPARE(t.respuesta("code"), QString("10"));
        QVERIFY2(t.respuesta("description").contains("tiene más de 64 niveles de elementos anidados"),
                 qPrintable(t.respuesta("description")));
        // With the page converted and a success answer, the join still refuses the document.
        QVERIFY(EscribirTodo(t.intercambio(), lista));
        QCOMPARE(t.pdfConv(), 0);
        QVERIFY(EscribirTodo(t.intercambio(), documento(exito)));
        QCOMPARE(t.ejecutar("-cp x vestra/conversores/paginacionpdf/PdfMerge \"" + t.d() + "\" \"" + t.total() + "\"",
                            &errores),
                 1);
        QVERIFY2(QString::fromUtf8(errores).contains("tiene más de 64 niveles de elementos anidados"),
                 errores.constData());
        QVERIFY(!QFileInfo::exists(t.total()));
        return;
    }
    QCOMPARE(t.pdfMerge(), 0);
    QCOMPARE(Paginas(t.total()), 1);
}

void PruebaConversores::salidaSinAcceso_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("la salida es una carpeta") << "carpeta"
                                              << "El proceso no tiene acceso";
    QTest::newRow("falta la plantilla") << "plantilla"
                                        << "No existe la plantilla «ini_t.xtf»";
    QTest::newRow("plantilla defectuosa") << "defectuosa"
                                          << "contiene el elemento no admitido «linea»";
}

// Failures of the post-processor are told in the output path + ".txt" (Windows-1252), the exit
// status is 1, an older output is gone after a failure, and an error file left by an earlier
// run never outlives a success.
void PruebaConversores::salidaSinAcceso()
{
    QFETCH(QString, caso);
    QFETCH(QString, fragmento);
    Trabajo t;
    t.escribirPaginas({PaginaSencilla("<p>uno</p>")});
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(t.pdfMerge(), 0);
    QString salida = t.salida();
    if (caso == "carpeta") {
        QVERIFY(QDir().mkpath(salida));
        QCOMPARE(t.postProceso(true, QString(), salida), 1);
    } else {
        const QString cabecera = t.w() + "ini_t.xtf";
        const QString linea = "-cp x PostProcesoCabsPies \"\" \"\" \"\" \"\" \"ini_t.xtf\" \"\" \"\" 2.5 1 0 \""
            + t.total() + "\" \"" + salida + "\" /f/";
        if (caso == "defectuosa")
            QVERIFY(EscribirTodo(cabecera, "<xtf>\n<linea/></xtf>"));
        else
            QFile::remove(cabecera);
        // A PDF of an earlier run must not survive a failure and pass for this run's.
        QVERIFY(QDir().mkpath(QFileInfo(salida).path()));
        QVERIFY(EscribirTodo(salida, "%PDF-1.4 de una ejecución anterior"));
        QCOMPARE(t.ejecutar(linea), 1);
    }
    const QByteArray error = LeerTodo(salida + ".txt");
    QVERIFY2(QString::fromLatin1(error).contains(fragmento), error.constData());
    if (caso != "carpeta") {
        QVERIFY(!QFileInfo::exists(salida));
        QCOMPARE(t.postProceso(false, kExpediente, salida), 0);
        QVERIFY(QFileInfo::exists(salida));
        QVERIFY(!QFileInfo::exists(salida + ".txt"));
    }
}

// The barcode picture embedded in the page's picture slot (as the final document does) is
// drawn on the sheet, and a decoder reads the encoded text back from the rendered PDF.
void PruebaConversores::codigoDeBarrasEnLaPagina()
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        QSKIP("zbarimg no está instalado (paquete zbar-tools)");
    const QString texto = QStringLiteral("02_10_2019-12345678");
    QByteArray pagina = LeerTodo(Muestra("pagina1.xml"));
    const QByteArray hueco = "codigobarras.jpg</name>\r\n<content>";
    const qsizetype i = pagina.indexOf(hueco);
    QVERIFY(i >= 0);
    pagina.insert(i + hueco.size(), CodigoBarrasJPEG(texto).toBase64());
    Trabajo t;
    t.escribirPaginas({pagina});
    QCOMPARE(t.pdfConv(), 0);
    QCOMPARE(t.pdfMerge(), 0);
    QCOMPARE(t.postProceso(false, kExpediente, t.salida()), 0);
    Herramienta("pdftoppm", {"-r", "300", "-png", "-singlefile", "-f", "1", "-l", "1", t.salida(), t.w() + "hoja1"});
    QByteArray salida;
    QCOMPARE(Ejecutar(QStandardPaths::findExecutable("zbarimg"),
                      {"--raw", "-q", "-Sdisable", "-Scode128.enable", t.w() + "hoja1.png"}, &salida),
             0);
    QCOMPARE(QString::fromLatin1(salida).trimmed(), texto);
}

void PruebaConversores::claseDesconocida()
{
    QByteArray errores;
    QCOMPARE(Ejecutar(Conversor(), {"-Xmx64M", "-cp", "a.jar", "otra/Clase", "x"}, nullptr, &errores), 2);
    QVERIFY(QString::fromLocal8Bit(errores).contains("clase principal desconocida «Clase»"));
    QCOMPARE(Ejecutar(Conversor(), {"-Xmx64M", "-cp"}, nullptr, &errores), 2);
}

// A heading kept with what follows (page-break-after: avoid) that would be the last line of a
// sheet starts the next one with it; without the rule it stays behind alone.
void PruebaConversores::encabezadoConLoQueSigue()
{
    for (const bool pegado : {true, false}) {
        const QByteArray regla = pegado ? "page-break-after:avoid;" : "";
        Trabajo t;
        t.escribirPaginas({PaginaSencilla("<div style=\"height:238mm\"></div>"
                                          "<p class=\"t\">TITULO</p><p class=\"t\">APARTADO</p>"
                                          "<table><thead><tr><th>COLUMNA</th></tr></thead><tbody><tr><td>FILA</td></tr>"
                                          "</tbody></table>",
                                          ".t{" + regla + "font-size:10pt;}")});
        QCOMPARE(t.pdfConv(), 0);
        QCOMPARE(Paginas(t.pdfPagina(0)), 2);
        const QString primera = TextoPagina(t.pdfPagina(0), 1), segunda = TextoPagina(t.pdfPagina(0), 2);
        QVERIFY2(segunda.contains("FILA") && segunda.contains("COLUMNA"), qPrintable(segunda));
        QCOMPARE(primera.contains("TITULO"), !pegado);
        QCOMPARE(segunda.contains("TITULO") && segunda.contains("APARTADO"), pegado);
    }
}

// Columns without a width take what their content needs: nine columns on a landscape sheet, seven
// of codes and two of long text in short words, keep every code whole (shared out equally, each
// column would be narrower than a code); the long texts give up room and wrap at blanks.
void PruebaConversores::columnasAjustadasAlContenido()
{
    const QByteArray largo = "<td>Obra de la red de la zona de la Sagra, con sus pasos y la via de la zona sur, "
                             "de la red de la zona norte y de la red de la zona este</td>";
    QByteArray fila = "<tr>" + largo + largo;
    for (int c = 0; c < 7; ++c)
        fila += "<td>CERT-2024-00" + QByteArray::number(10 + c) + "</td>";
    fila += "</tr>";
    Trabajo t;
    t.escribirPaginas({PaginaSencilla("<table><tr><th>Obra</th><th>Zona</th>" + QByteArray("<th>Num.</th>").repeated(7)
                                          + "</tr>" + fila + "</table>",
                                      "@page{size:A4 landscape}td{padding:1mm;border:0.5pt solid black}")});
    QCOMPARE(t.pdfConv(), 0);
    const QString texto = QString::fromUtf8(Herramienta("pdftotext", {"-raw", t.pdfPagina(0), "-"}));
    for (int c = 0; c < 7; ++c)
        QVERIFY2(texto.contains(QStringLiteral("CERT-2024-00%1").arg(10 + c)), qPrintable(texto));
    for (const char *palabra : {"Sagra,", "pasos", "norte"})
        QVERIFY2(texto.contains(QString::fromUtf8(palabra)), qPrintable(texto));
}

QTEST_GUILESS_MAIN(PruebaConversores)
#include "test_conversores.moc"
