// The print document: substitution by field kind, escaping in one pass, memo paragraphs, grid
// row templates, annex pages, draft and final page 1, page extraction and the installed
// templates covering the catalogue.
#include "common/CodecsTexto.h"
#include "common/Error.h"
#include "common/TCrypto.h"
#include "common/Texto1252.h"
#include "draft/DocumentoImpresion.h"
#include "draft/ObtenerXMLTFORMS.h"
#include "draft/PlantillaImpresion.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/FormModel.h"
#include "hojas/AnexosModelo.h"

#include "ApoyoPruebas.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A page template around a body.
QByteArray Pagina(const QString &cuerpo, const QString &estilo = QString())
{
    // The page is encoded to windows-1252 and carries an image named codigobarras.jpg with empty
    // content, the slot a final document fills with the barcode.
    return A1252(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<tforms><tform><style>") + estilo
                 + QStringLiteral("</style><body>") + cuerpo
                 + QStringLiteral("</body><images><image><name>codigobarras.jpg</name>\r\n<content></content></image>"
                                  "</images></tform></tforms>"));
}

// Pages 2 and 3 default to fixed bodies, so tests can check that only page 1 is substituted and
// where each page ends up.
PlantillasImpresion Plantillas(const QString &p1, const QString &p2 = QStringLiteral("<p>2</p>"),
                               const QString &p3 = QStringLiteral("<p>3</p>"), const QString &estilo1 = QString())
{
    PlantillasImpresion p;
    p.paginas = {Pagina(p1, estilo1), Pagina(p2), Pagina(p3)};
    // Each annex template holds one grid row whose cells name columns out of order (11 after 1, 1
    // after 6), so the output shows that cells follow their column number, not their position.
    p.anexos
        = {Pagina(QStringLiteral(
               "<p>personal</p><table><tr><td>#grid_personal_1#</td><td>#grid_personal_11#</td></tr></table>")),
           Pagina(QStringLiteral(
               "<p>asistencia</p><table><tr><td>#grid_asistencia_1#</td><td>#grid_asistencia_4#</td></tr></table>")),
           Pagina(QStringLiteral(
               "<p>maquinaria</p><table><tr><td>#grid_maquinaria_6#</td><td>#grid_maquinaria_1#</td></tr></table>"))};
    return p;
}

// The text of a page's body, as built.
QString Cuerpo(const TXMLTFORMS &d, int i)
{
    // The built page is windows-1252 bytes, decoded back before searching.
    const QString t = De1252(d.TextoDocumento(i));
    const qsizetype a = t.indexOf(QLatin1String("<body>")), b = t.indexOf(QLatin1String("</body>"));
    // 6 is the length of "<body>"; when either tag is missing the whole page text is returned.
    return a < 0 || b < 0 ? t : t.mid(a + 6, b - a - 6);
}

QString Primera(const FormModel &m, const QString &plantilla, ModoImpresion modo = ModoImpresion::Borrador)
{
    // Builds the full document with expedient code 12345678 and returns only the body of the first
    // page.
    return Cuerpo(ObtenerXMLTFORMS(m, Plantillas(plantilla), modo, QStringLiteral("12345678")), 0);
}

} // namespace

class PruebaDocumentoImpresion : public QObject {
    Q_OBJECT
private slots:
    void valorPorTipo_data();
    void valorPorTipo();
    void unaSolaPasada_data();
    void unaSolaPasada();
    void memoPorLineas_data();
    void memoPorLineas();
    void filasDeRejilla();
    void filaExperienciaResaltada();
    void paginasDeAnexos_data();
    void paginasDeAnexos();
    void borradorYFinal();
    void codigoExpedienteRechazado_data();
    void codigoExpedienteRechazado();
    void paginaMalFormadaRechazada_data();
    void paginaMalFormadaRechazada();
    void extraccionDelTform_data();
    void extraccionDelTform();
    void limitesDelTexto();
    void plantillasInstaladasCubrenElCatalogo_data();
    void plantillasInstaladasCubrenElCatalogo();
    void plantillaPorTipo();
};

void PruebaDocumentoImpresion::valorPorTipo_data()
{
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QString>("esperado");
    // The characters &, <, > and the double quote are all escaped as XML entities.
    QTest::newRow("edición escapada") << "<p>#Enombre#</p>"
                                      << "<p>A &amp; B &lt;C&gt; &quot;D&quot;</p>";
    QTest::newRow("casilla marcada") << "<p>#Csoli2#</p>"
                                     << "<p>Sí</p>";
    QTest::newRow("casilla sin marcar") << "<p>#Csoli1#</p>"
                                        << "<p>No</p>";
    // A Sí/No question prints once, as its answer.
    QTest::newRow("pregunta: sí") << "<p>#Csoli2+Csoli2N#</p>"
                                  << "<p>Sí</p>";
    QTest::newRow("pregunta: no") << "<p>#Csoli3+Csoli3N#</p>"
                                  << "<p>No</p>";
    // When neither field of the pair is checked the placeholder prints nothing, so the brackets
    // close up.
    QTest::newRow("pregunta sin responder") << "<p>[#Csoli1+Csoli1N#]</p>"
                                            << "<p>[]</p>";
    // Names that match no catalogue field leave the placeholder as written.
    QTest::newRow("pregunta sin campos: queda") << "<p>#Nada+NadaN#</p>"
                                                << "<p>#Nada+NadaN#</p>";
    // Amounts as people read them; what is not an amount prints as typed.
    QTest::newRow("importe de miles") << "<p>#Ecasocial#</p>"
                                      << "<p>1.200.000</p>";
    // The sign and the comma decimals are kept, and the integer part is grouped.
    QTest::newRow("importe con decimales") << "<p>#Eimportecobertura#</p>"
                                           << "<p>-1.234,50</p>";
    QTest::newRow("total calculado") << "<p>#Etotfon1#</p>"
                                     << "<p>45,50</p>";
    // A value with a dot as the decimal mark is not read as an amount and prints exactly as typed.
    QTest::newRow("no es un importe") << "<p>#Eingresos1#</p>"
                                      << "<p>120000.50</p>";
    // Formatting depends on the field, not its content: a postal code of digits is not grouped.
    QTest::newRow("código postal no es importe") << "<p>#Ecp#</p>"
                                                 << "<p>45003</p>";
    // A list field prints the text of its selected entry (index 2 here), not the index.
    QTest::newRow("lista: texto mostrado") << "<p>#Ctvia#</p>"
                                           << "<p>Avenida</p>";
    QTest::newRow("etiqueta escapada") << "<p>#Label4#</p>"
                                       << "<p>Año de referencia:</p>";
    QTest::newRow("sin campo: queda") << "<p>#NoExiste#</p>"
                                      << "<p>#NoExiste#</p>";
    // A lone # that starts no known placeholder is copied, and scanning resumes so the real
    // placeholder after it is still replaced.
    QTest::newRow("almohadillas sueltas") << "<p>#1 y #Enombre#</p>"
                                          << "<p>#1 y A &amp; B &lt;C&gt; &quot;D&quot;</p>";
    // A colour value beginning with # is not taken as a placeholder.
    QTest::newRow("color y campo") << "<p style=\"color:#112233\">#Csoli2#</p>"
                                   << "<p style=\"color:#112233\">Sí</p>";
    QTest::newRow("todas las apariciones") << "<p>#Ecp#-#Ecp#</p>"
                                           << "<p>45003-45003</p>";
}

void PruebaDocumentoImpresion::valorPorTipo()
{
    QFETCH(QString, plantilla);
    QFETCH(QString, esperado);
    FormModel m;
    m.EstablecerTexto(QStringLiteral("Enombre"), QStringLiteral("A & B <C> \"D\""));
    m.EstablecerMarcado(QStringLiteral("Csoli2"), true);
    m.EstablecerMarcado(QStringLiteral("Csoli1"), false);
    m.EstablecerMarcado(QStringLiteral("Csoli1N"), false);
    m.EstablecerMarcado(QStringLiteral("Csoli3"), false);
    m.EstablecerMarcado(QStringLiteral("Csoli3N"), true);
    // Ctvia is a list field and gets an index, not text.
    m.EstablecerIndice(QStringLiteral("Ctvia"), 2);
    m.EstablecerTexto(QStringLiteral("Ecp"), QStringLiteral("45003"));
    m.EstablecerTexto(QStringLiteral("Ecasocial"), QStringLiteral("1200000"));
    m.EstablecerTexto(QStringLiteral("Eimportecobertura"), QStringLiteral("-1234,50"));
    m.EstablecerTexto(QStringLiteral("Etotfon1"), QStringLiteral("45,50"));
    // Ecp and Eingresos1 are set to values that are not formatted, to show that only some fields
    // are treated as amounts.
    m.EstablecerTexto(QStringLiteral("Eingresos1"), QStringLiteral("120000.50"));
    QCOMPARE(Primera(m, plantilla), esperado);
}

// A typed value that looks like a placeholder or a row locator is printed as typed.
void PruebaDocumentoImpresion::unaSolaPasada_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("impreso");
    QTest::newRow("marcador de otro campo") << "#Ecp#"
                                            << "#Ecp#";
    QTest::newRow("localizador de fila") << "#Sescrituras_1#"
                                         << "#Sescrituras_1#";
    // The typed value contains closing tags, which are escaped rather than ending the memo
    // paragraph.
    QTest::newRow("marcador de memo") << "#Mobjsocial#</span></p>"
                                      << "#Mobjsocial#&lt;/span&gt;&lt;/p&gt;";
    // Escaping is applied once to the raw value, so an entity that is already written is escaped
    // again.
    QTest::newRow("entidad ya escrita") << "&amp;"
                                        << "&amp;amp;";
    // XML cannot carry these: a pasted control character prints as a blank, not as a page the
    // converter cannot read.
    QTest::newRow("caracteres de control") << QStringLiteral("a\x0c"
                                                             "b\x01"
                                                             "c\td")
                                           << QStringLiteral("a b c\td");
}

void PruebaDocumentoImpresion::unaSolaPasada()
{
    QFETCH(QString, valor);
    QFETCH(QString, impreso);
    FormModel m;
    m.EstablecerTexto(QStringLiteral("Enombre"), valor);
    m.EstablecerTexto(QStringLiteral("Ecp"), QStringLiteral("45003"));
    m.EstablecerTexto(QStringLiteral("Mobjsocial"), QStringLiteral("objeto"));
    // One grid row with a single cell, so the row template is emitted once with "fila".
    m.EstablecerCeldas(QStringLiteral("Sescrituras"), {{QStringLiteral("fila")}});
    const TXMLTFORMS d
        = ObtenerXMLTFORMS(m,
                           Plantillas(QStringLiteral("<p>#Enombre#</p><table><tr><td>#Sescrituras_1#</td></tr></table>"
                                                     "<p class=\"m\"><span>#Mobjsocial#</span></p>")),
                           ModoImpresion::Borrador);
    const QString cuerpo = Cuerpo(d, 0);
    // The page is not parsed again when built: it must be well-formed as it stands.
    TDocumento(d.TextoDocumento(0));
    QCOMPARE(cuerpo,
             QStringLiteral("<p>") + impreso
                 + QStringLiteral("</p><table><tr><td>fila</td></tr></table><p class=\"m\"><span> objeto </span></p>"));
}

void PruebaDocumentoImpresion::memoPorLineas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    const QString p = QStringLiteral("<p class=\"m\"><span>%1</span></p>");
    QTest::newRow("tres líneas") << "uno\ndos & tres\ncuatro"
                                 << p.arg(" uno ") + p.arg(" dos &amp; tres ") + p.arg(" cuatro ");
    // An empty memo still yields one paragraph holding a single space.
    QTest::newRow("vacío") << "" << p.arg(" ");
    // A final line break, \r\n included, does not add an empty paragraph.
    QTest::newRow("fin de línea final") << "uno\r\n" << p.arg(" uno ");
    // An empty line in the middle gives a paragraph with the two padding spaces and nothing
    // between them.
    QTest::newRow("línea vacía en medio") << "uno\n\ndos" << p.arg(" uno ") + p.arg("  ") + p.arg(" dos ");
}

void PruebaDocumentoImpresion::memoPorLineas()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    FormModel m;
    m.EstablecerTexto(QStringLiteral("Mobjsocial"), texto);
    QCOMPARE(Primera(m, QStringLiteral("<p class=\"m\"><span>#Mobjsocial#</span></p>")), esperado);
    // Without the paragraph end right after it, the placeholder is left alone.
    QCOMPARE(Primera(m, QStringLiteral("<p>#Mobjsocial#</p>")), QStringLiteral("<p>#Mobjsocial#</p>"));
}

void PruebaDocumentoImpresion::filasDeRejilla()
{
    FormModel m;
    m.EstablecerCeldas(
        QStringLiteral("Sapoderados"),
        {{"A1", "N1", "", "X1"}, {"A2", "N2", "", "X2"}, {"A<3>", "N3", "", "X3"}, {"A4", "N4", "", "X4"}});
    // The row is found from column 1 even when it is not the first cell.
    const QString cuerpo
        = Primera(m,
                  QStringLiteral("<table><thead><tr><th>h</th></tr></thead><tr><td>#Sapoderados_4#</td>"
                                 "<td>#Sapoderados_1#</td><td>#Ecp#</td></tr></table>"));
    QString filas;
    // The expected output has one table row per grid row, with cells in template order: column 4,
    // column 1, then an empty Ecp.
    for (const auto &[a, x] : {std::pair{"A1", "X1"}, {"A2", "X2"}, {"A&lt;3&gt;", "X3"}, {"A4", "X4"}})
        filas += QStringLiteral("<tr><td>%1</td><td>%2</td><td></td></tr>").arg(QLatin1String(x), QLatin1String(a));
    QCOMPARE(cuerpo, QStringLiteral("<table><thead><tr><th>h</th></tr></thead>") + filas + QStringLiteral("</table>"));
}

void PruebaDocumentoImpresion::filaExperienciaResaltada()
{
    FormModel m;
    // Rows have 19 columns; only the first has its 19th cell set.
    QStringList marcada(19), sinMarca(19);
    marcada[0] = "C", marcada[3] = "100", marcada[18] = "2";
    sinMarca[0] = "D", sinMarca[3] = "200";
    m.EstablecerCeldas(QStringLiteral("Stexperiencia"), {marcada, sinMarca});
    const QString cuerpo = Primera(m,
                                   QStringLiteral("<table><tr><td>#Stexperiencia_1#</td><td><span class=\"texto7\" "
                                                  "xml:space=\"preserve\">#Stexperiencia_4#</span></td></tr></table>"));
    // The row whose 19th cell is set has its span class changed from texto7 to texto15; the other
    // row keeps texto7.
    QCOMPARE(cuerpo,
             QStringLiteral("<table><tr><td>C</td><td><span class=\"texto15\" xml:space=\"preserve\">100</span>"
                            "</td></tr><tr><td>D</td><td><span class=\"texto7\" xml:space=\"preserve\">200"
                            "</span></td></tr></table>"));
}

void PruebaDocumentoImpresion::paginasDeAnexos_data()
{
    QTest::addColumn<bool>("personal");
    QTest::addColumn<bool>("asistencia");
    QTest::addColumn<bool>("maquinaria");
    QTest::addColumn<QStringList>("anexos");
    QTest::newRow("ninguno") << false << false << false << QStringList{};
    QTest::newRow("todos") << true << true << true << QStringList{"personal", "asistencia", "maquinaria"};
    QTest::newRow("solo maquinaria") << false << false << true << QStringList{"maquinaria"};
    QTest::newRow("personal y asistencia") << true << true << false << QStringList{"personal", "asistencia"};
}

void PruebaDocumentoImpresion::paginasDeAnexos()
{
    QFETCH(bool, personal);
    QFETCH(bool, asistencia);
    QFETCH(bool, maquinaria);
    QFETCH(QStringList, anexos);
    FormModel m;
    if (personal) {
        // The personal template uses columns 1 and 11, so the row needs at least 11 cells.
        QStringList fila(11);
        fila[0] = "1", fila[10] = "Ingeniera & más";
        // Two identical rows must print twice, with no removal of duplicates.
        EstablecerFilasAnexo(m, Anexo::Personal, {fila, fila});
    }
    if (asistencia)
        EstablecerFilasAnexo(m, Anexo::Asistencia, {{"Estudio", "Geotecnia", "01/02/2003", "CERT-1"}});
    if (maquinaria) {
        QStringList fila(10);
        fila[0] = "M-1", fila[5] = "Excavadora";
        EstablecerFilasAnexo(m, Anexo::Maquinaria, {fila});
    }
    // Annex pages come after the three fixed pages, and only for annexes that have rows, in the
    // order personal, asistencia, maquinaria.
    const TXMLTFORMS d = ObtenerXMLTFORMS(m, Plantillas("<p>1</p>"), ModoImpresion::Borrador);
    QCOMPARE(d.NumDocumentos(), 3 + anexos.size());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Cuerpo(d, i), QStringLiteral("<p>%1</p>").arg(i + 1));
    const QHash<QString, QString> tablas{
        {"personal", "<tr><td>1</td><td>Ingeniera &amp; más</td></tr><tr><td>1</td><td>Ingeniera &amp; más</td></tr>"},
        {"asistencia", "<tr><td>Estudio</td><td>CERT-1</td></tr>"},
        {"maquinaria", "<tr><td>Excavadora</td><td>M-1</td></tr>"}};
    for (int i = 0; i < anexos.size(); ++i)
        QCOMPARE(Cuerpo(d, 3 + i), QStringLiteral("<p>%1</p><table>%2</table>").arg(anexos[i], tablas[anexos[i]]));
}

void PruebaDocumentoImpresion::borradorYFinal()
{
    FormModel m;
    const QString estilo = QStringLiteral(".texto0{white-space:pre;}.buttonimprimir{color:blue;}");
    const auto p = Plantillas(QStringLiteral("<p>1</p>"), "<p>2</p>", "<p>3</p>", estilo);
    const QString borrador = De1252(ObtenerXMLTFORMS(m, p, ModoImpresion::Borrador).TextoDocumento(0));
    const QString final = De1252(ObtenerXMLTFORMS(m, p, ModoImpresion::Final, "12345678").TextoDocumento(0));
    // Both modes insert a textomio1 class right after texto0, separated by \r\n.
    const QString mio
        = QStringLiteral(".texto0{white-space:pre;}\r\n.textomio1{white-space:pre;font-family:Arial;font-size:9pt;}");
    QVERIFY(borrador.contains(mio) && final.contains(mio));
    // A draft hides the print button by putting display:none at the start of its rule.
    QVERIFY(borrador.contains(".buttonimprimir{display:none;color:blue;}"));
    // The final copy leaves the button rule as the template had it.
    QVERIFY(final.contains(".buttonimprimir{color:blue;}"));
    // A rehearsal is no copy to hand in.
    QVERIFY(De1252(ObtenerXMLTFORMS(m, p, ModoImpresion::Ensayo, "ENSAYO-1").TextoDocumento(0))
                .contains(".buttonimprimir{display:none;color:blue;}"));
    QVERIFY(borrador.contains("<name>codigobarras.jpg</name>\r\n<content></content>"));
    // In the final copy the image slot holds base64 text, which decodes to a 300 × 37 JPEG.
    const auto c = QRegularExpression("codigobarras.jpg</name>\r\n<content>([A-Za-z0-9+/=]+)</content>").match(final);
    QVERIFY(c.hasMatch());
    const QImage imagen = QImage::fromData(QByteArray::fromBase64(c.captured(1).toLatin1()), "JPEG");
    QCOMPARE(imagen.size(), QSize(300, 37));
    // Only page 1 carries the barcode.
    QVERIFY(!De1252(ObtenerXMLTFORMS(m, p, ModoImpresion::Final, "1").TextoDocumento(1)).contains("<content>/9j"));
    // A template without the slot is left as it is.
    QCOMPARE(AsignarImagenCodBarra("<p/>", "codigobarras.jpg", "x"), QStringLiteral("<p/>"));
}

void PruebaDocumentoImpresion::codigoExpedienteRechazado_data()
{
    QTest::addColumn<QString>("codigo");
    // Lowercase letters, length and ñ are three separate reasons for refusal.
    QTest::newRow("minúsculas") << "1234abcd";
    // With the 11-character version prefix this 16-character code gives 27 characters, over the 24
    // that fit.
    QTest::newRow("demasiado largo") << "1234567890123456";
    QTest::newRow("fuera del juego A") << "12345ñ";
}

void PruebaDocumentoImpresion::codigoExpedienteRechazado()
{
    QFETCH(QString, codigo);
    FormModel m;
    try {
        ComprobarCodigoExpediente(codigo);
        QFAIL("aceptado");
    } catch (const ErrorVelmoran &e) {
        // The message must quote the refused code and mention the barcode.
        QVERIFY2(e.mensaje().contains(codigo) && e.mensaje().contains("código de barras"), qPrintable(e.mensaje()));
    }
    // The drawable check agrees with ComprobarCodigoExpediente for each refused code.
    QVERIFY(!CodigoExpedienteDibujable(codigo));
    // The final document is still made: no barcode, the labelled number as text.
    const QString pagina = De1252(
        ObtenerXMLTFORMS(m, Plantillas("<p>#rotuloexpediente#</p>"), ModoImpresion::Final, codigo).TextoDocumento(0));
    // The label placeholder prints the code as escaped text, so a refused code still appears on
    // the page.
    QVERIFY2(pagina.contains(QStringLiteral("<p>Nº de expediente: %1</p>").arg(EscaparXML(codigo))),
             qPrintable(pagina));
    // The image slot stays empty when the code cannot be drawn.
    QVERIFY(pagina.contains("<content></content>"));
    ComprobarCodigoExpediente("1234567890123"); // 24 characters with the version: fits
}

// A template that is not well-formed, or whose repeated parts (a grid's row, a memo's paragraph)
// are not whole elements, is refused before anything is built from it.
void PruebaDocumentoImpresion::paginaMalFormadaRechazada_data()
{
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("etiqueta sin cerrar") << "<p>1</b>"
                                         << "";
    // The grid row found for the placeholder closes the inner table's row, not its own, so the row
    // text is not one element.
    QTest::newRow("fila que cierra otra tabla")
        << "<table><tr><td><table><tr><td>x</td></tr></table></td><td>#Sapoderados_1#</td></tr></table>"
        << "la fila de «Sapoderados» no es un elemento completo";
    // The text <p inside CDATA is a paragraph start for a plain text search but not for XML, so
    // the memo paragraph found does not match a real element.
    QTest::newRow("párrafo de memo partido") << "<p a=\"1\"><![CDATA[<p ]]><span>#Mobjsocial#</span></p>"
                                             << "el párrafo de «Mobjsocial» no es un elemento completo";
}

void PruebaDocumentoImpresion::paginaMalFormadaRechazada()
{
    QFETCH(QString, plantilla);
    QFETCH(QString, motivo);
    FormModel m;
    m.EstablecerCeldas(QStringLiteral("Sapoderados"), {{"A1", "N1", "", "X1"}, {"A2", "N2", "", "X2"}});
    m.EstablecerTexto(QStringLiteral("Mobjsocial"), QStringLiteral("uno\ndos"));
    try {
        ObtenerXMLTFORMS(m, Plantillas(plantilla), ModoImpresion::Borrador);
        QFAIL("aceptada");
    } catch (const ErrorVelmoran &e) {
        // Every refusal uses the same prefix, followed by the specific reason when there is one.
        QVERIFY2(e.mensaje().startsWith("Error al abrir el XML del proceso: " + motivo), qPrintable(e.mensaje()));
    }
}

void PruebaDocumentoImpresion::extraccionDelTform_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QByteArray>("guardado");
    QTest::newRow("primer tform de tforms")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<!-- c -->\r\n"
                      "<tforms>\r\n  <tform><p>\xe1</p></tform><tform>2</tform></tforms>")
        << QByteArray("<tform><p>\xe1</p></tform>");
    QTest::newRow("tform suelto") << QByteArray("<tform><p>1</p></tform>") << QByteArray("<tform><p>1</p></tform>");
    // A tforms root with no tform inside is stored whole.
    QTest::newRow("tforms sin tform") << QByteArray("<tforms/>") << QByteArray("<tforms/>");
    QTest::newRow("atributos") << QByteArray("<tforms><tform a=\"1\">x</tform></tforms>")
                               << QByteArray("<tform a=\"1\">x</tform>");
}

void PruebaDocumentoImpresion::extraccionDelTform()
{
    QFETCH(QByteArray, texto);
    QFETCH(QByteArray, guardado);
    TXMLTFORMS d;
    d.AgregarDocumento(texto);
    // The stored text is always wrapped in \r\n on both sides.
    QCOMPARE(d.TextoDocumento(0), "\r\n" + guardado + "\r\n");
}

void PruebaDocumentoImpresion::limitesDelTexto()
{
    TXMLTFORMS d;
    d.AgregarDocumento(QByteArray("<tform/>"));
    QCOMPARE(d.NumDocumentos(), 1);
    // An index outside the stored documents returns an empty byte array rather than failing.
    QCOMPARE(d.TextoDocumento(-1), QByteArray());
    QCOMPARE(d.TextoDocumento(1), QByteArray());
    // LastPos returns the 1-based position of the last match: "ab" last starts at index 4 of
    // "xabyab", giving 5, and 0 when absent.
    QCOMPARE(LastPos("ab", "xabyab"), 5);
    QCOMPARE(LastPos("zz", "xabyab"), 0);
    // The enclosing paragraph runs from the nearest <p before the placeholder to the first </p>
    // after it; text after that is not included.
    QCOMPARE(ObtenerParrafoCampo("#M#", "<p class=\"a\"><span>#M#</span></p><p>"),
             QStringLiteral("<p class=\"a\"><span>#M#</span></p>"));
    // Only a paragraph counts: a div, or a <p with no closing tag, gives an empty string.
    QCOMPARE(ObtenerParrafoCampo("#M#", "<div>#M#</div>"), QString());
    QCOMPARE(ObtenerParrafoCampo("#M#", "<p x>#M#"), QString());
}

// Every field a user fills in is printed in the templates of its kind (services hide some),
// unless docs/impresion.md lists it as not printed.
void PruebaDocumentoImpresion::plantillasInstaladasCubrenElCatalogo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("obras") << "O";
    QTest::newRow("servicios") << "S";
}

void PruebaDocumentoImpresion::plantillasInstaladasCubrenElCatalogo()
{
    QFETCH(QString, tipo);
    // Installed templates are read for the given kind, O or S, from the built installation folder.
    const PlantillasImpresion p = LeerPlantillasImpresion(InstalacionCompilada() + "/", tipo);
    QString todo;
    for (const QByteArray &t : p.paginas)
        todo += De1252(t);
    for (const QByteArray &t : p.anexos)
        todo += De1252(t);
    const QStringList marcadores = MarcadoresPlantilla(todo);
    const QString notas = QString::fromUtf8(LeerTodo(CarpetaFuentes() + "/docs/impresion.md"));
    // section() takes the text between the first and second occurrence of the marker, or to the
    // end if there is only one, and each run of identifier characters in it is a field name.
    const QStringList noImpresos
        = notas.section("<!-- no impresos -->", 1, 1).split(QRegularExpression("[^A-Za-z0-9_]+"), Qt::SkipEmptyParts);
    // Fields that a services move hides are not expected on services templates.
    QStringList ocultosServicios;
    for (const MovimientoServicios &mov : MovimientosServicios())
        if (mov.ocultar)
            ocultosServicios << QString::fromLatin1(mov.campo);
    QStringList faltan;
    for (const DefinicionCampo &d : CatalogoCampos()) {
        if (tipo == "S" && ocultosServicios.contains(d.nombre))
            continue;
        // Only kinds that hold a value the user enters are expected; fields with no control or a
        // negative page are skipped too.
        const bool impreso = d.tipo == TipoCampo::Edicion || d.tipo == TipoCampo::Memo || d.tipo == TipoCampo::Casilla
            || d.tipo == TipoCampo::Lista || d.tipo == TipoCampo::Radio || d.tipo == TipoCampo::Tabla;
        if (!impreso || !d.tieneControl() || d.pagina < 0)
            continue;
        if (!marcadores.contains(d.nombre) && !noImpresos.contains(d.nombre))
            faltan << d.nombre;
    }
    // On failure the message lists every missing field, space-separated.
    QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(' ')));
    // Grids are printed through row placeholders, so their names must appear among the markers as
    // well.
    for (const QString &rejilla : QStringList{"grid_personal", "grid_asistencia", "grid_maquinaria", "Stexperiencia"})
        QVERIFY2(marcadores.contains(rejilla), qPrintable(rejilla));
}

// Years a services application hides are not printed for it; both kinds are valid pages.
void PruebaDocumentoImpresion::plantillaPorTipo()
{
    // The same page-3 source builds both kinds of template.
    const QByteArray fuente = LeerTodo(CarpetaFuentes() + "/data/impresion/pagina3.xml");
    const QString obras = De1252(ConstruirPlantillaImpresion(fuente, "O"));
    const QString servicios = De1252(ConstruirPlantillaImpresion(fuente, "S"));
    // These placeholders appear in the works template but are removed from the services one.
    for (const QString &campo : QStringList{"#E6aano1#", "#E5bano1#", "#Sexperiencia_10#", "#Eadmon1#"}) {
        QVERIFY2(obras.contains(campo), qPrintable(campo));
        QVERIFY2(!servicios.contains(campo), qPrintable(campo));
    }
    // These placeholders are kept in both kinds.
    for (const QString &campo : QStringList{"#E6aano3#", "#Eadmon3#", "#Sexperiencia_9#", "#Sexperiencia_14#"})
        QVERIFY2(servicios.contains(campo) && obras.contains(campo), qPrintable(campo));
    // A campos element pointing at page 99, one whose excepto list names Nada, and a source that
    // is not well-formed each throw.
    QVERIFY_THROWS_EXCEPTION(ErrorVelmoran,
                             ConstruirPlantillaImpresion("<tforms><campos pagina=\"99\"/></tforms>", "O"));
    QVERIFY_THROWS_EXCEPTION(
        ErrorVelmoran, ConstruirPlantillaImpresion("<tforms><campos pagina=\"0\" excepto=\"Nada\"/></tforms>", "O"));
    QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, ConstruirPlantillaImpresion("<tforms><p></tforms>", "O"));
}

QTEST_GUILESS_MAIN(PruebaDocumentoImpresion)
#include "test_documento_impresion.moc"
