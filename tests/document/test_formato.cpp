// The stored form of application documents: the byte-exact writer, the reader, round trips,
// equality and the whole-document writing order.
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "document/LectorXML.h"
#include "document/NodoXML.h"
#include "document/UXMLsolicitud.h"

#include <QtTest>

namespace {

// The declaration and CRLF that every written file starts with. Tests either prepend it to the
// expected root text or cut it off by its size.
const QByteArray kCabecera = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// Returns the message of the ErrorVelmoran that the action throws, or an empty string when it
// throws nothing. Any other exception type passes through to the test framework. An empty result
// therefore means success, and tests require a non-empty result to show a refusal.
QString Mensaje(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const ErrorVelmoran &e) {
        return e.mensaje();
    }
    return {};
}

// Everything a stored application can hold, with values that stress the format.
void LlenarCompleta(TXMLSolicitudType &doc)
{
    // IniciarEscritura sets the version block and empties soli before anything is filled, as
    // iniciarEscrituraPoneLaVersion checks.
    TXMLSoliType soli = IniciarEscritura(doc);
    QHash<QString, QString> valores;
    int i = 0;
    // Every scalar gets a distinct text "name-index", for example the third name gets "…-2". A
    // value written under the wrong element or in the wrong place then changes the output. The
    // lines below override the few values that stress escaping, blanks and empties.
    for (const QString &n : TXMLSoliType::NombresEscalares())
        valores.insert(n, QStringLiteral("%1-%2").arg(n).arg(i++));
    // An empty value must be written as an empty element and read back as an empty string, not
    // dropped.
    valores[QStringLiteral("codsoli")] = QString();
    // Get_ab returns a number (idaYVuelta expects 1), so this field gets numeric text instead of
    // the generic "name-index" text.
    valores[QStringLiteral("ab")] = QStringLiteral("1");
    // Mixes markup characters, Latin-1 letters and characters outside ISO-8859-1, which the writer
    // must turn into numeric references.
    valores[QStringLiteral("nombre")] = QStringLiteral("Construcciones <Ñandú> & Hijos, S.L. — 5 €");
    // Line feeds, an empty line, leading spaces and a tab, all of which must survive unchanged.
    valores[QStringLiteral("indicual")] = QStringLiteral("línea 1\nlínea 2\n\n  sangrada\tcon tab");
    // A value made only of blanks. It must not be trimmed or taken for whitespace between
    // elements.
    valores[QStringLiteral("obs")] = QStringLiteral("  ");
    // The CDATA end sequence, both quote kinds, a no-break space, a C1 control and a character
    // above U+FFFF that needs a surrogate pair.
    valores[QStringLiteral("origen")] = QStringLiteral("a]]>b \"c\" 'd' \u00A0 \u0085 😀");
    soli.EscribirEscalares(valores);
    // Sections are created after the scalars. The order test requires soli's children to be every
    // scalar first, then every section.
    soli.CrearSecciones();
    // Three rows with codgrupo A, B, C and codsubgr 1, 2, 3. idaYVuelta checks that row index 2
    // reads back "C".
    for (int k = 0; k < 3; ++k) {
        auto g = soli.Get_lsubgrupo().Add();
        g.Set_tipo(QStringLiteral("O"));
        g.Set_codgrupo(QString(QChar(u'A' + k)));
        g.Set_codsubgr(QString::number(k + 1));
    }
    // An empty field inside a nested record must also round-trip.
    soli.Get_orgadmon().Get_reg_orgadmon().Set_codorg(QString());
    soli.Get_orgadmon().Get_reg_orgadmon().Set_deorg(QStringLiteral("Consejo"));
    auto p = soli.Get_personal();
    p.Set_encargados(QStringLiteral("2"));
    // "10.50" keeps its trailing zero. Numeric fields are stored as the text given, not
    // reformatted.
    p.Set_obreros(QStringLiteral("10.50"));
    p.Set_total(QStringLiteral("12.5"));
    p.Set_notecnicos(QString());
    auto anexo = soli.Get_personal_anexo().Add();
    // Each field of the row holds its own name upper-cased, so field "o" holds "O", as idaYVuelta
    // checks.
    for (const QString &c : TXMLReg_personal_anexoType::Campos())
        anexo.FijarTextoDe(c, c.toUpper());
    auto alq = soli.Get_malquiler().Add();
    alq.Set_codmalq(QString());
    alq.Set_ano(QStringLiteral("2018"));
    alq.Set_alquiler(QStringLiteral("1500.25"));
    alq.Set_coddivisa(QStringLiteral("1"));
    // A list nested inside a section row, to test two levels of repetition.
    auto l = alq.Get_lmalquiler().Add();
    l.Set_empresa(QStringLiteral("Grúas & Co"));
    l.Set_importe(QStringLiteral("1500.25"));
    auto e = soli.Get_experiencia().Add();
    e.Set_obras(QStringLiteral("Puente\nsobre el río"));
    // Five inner rows with ano 2015 through 2019. Index 4 holds "2019".
    for (int y = 1; y <= 5; ++y) {
        auto r = e.Get_lexperiencia().Add();
        r.Set_codlexp(QString::number(y));
        r.Set_ano(QString::number(2014 + y));
    }
    // Creates one row of experiencia_B and one row of its inner list in a single chain.
    soli.Get_experiencia_B().Add().Get_lexperiencia_B().Add().Set_max_ponderado(QStringLiteral("0.9"));
    auto o = soli.Get_obras().Add();
    o.Set_ano(QStringLiteral("2019"));
    o.Set_addivisa(QStringLiteral("1"));
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name.
class PruebaFormato : public QObject {
    Q_OBJECT
private slots:
    void ficheroExacto()
    {
        TXMLSolicitudType doc = NuevaSolicitud();
        TXMLSoliType soli = IniciarEscritura(doc);
        // An empty value is expected as <codsoli/>, in the position where it was set.
        soli.Set_codsoli(QString());
        soli.Set_codtipo(QStringLiteral("O"));
        // The expected bytes show & < > escaped, € as a decimal reference and ñ as one ISO-8859-1
        // byte.
        soli.Set_nombre(QStringLiteral("A&B <C> 5€ año"));
        // The expected text has LF only: the typed setter stores the CR LF pair as LF.
        soli.Set_indicual(QStringLiteral("uno\r\ndos\ntres"));
        soli.Set_clasif(QStringLiteral("S"));
        auto g = soli.Get_lsubgrupo().Add();
        g.Set_tipo(QStringLiteral("O"));
        g.Set_codgrupo(QStringLiteral("C"));
        g.Set_codsubgr(QStringLiteral("2"));
        // Fetching an absent section appends it empty. It appears as <capital/> after everything
        // set before it.
        soli.Get_capital();
        // The version block is present because IniciarEscritura added it. Elements follow the
        // order of the calls above.
        const QByteArray esperado
            = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<solicitud><version><versionform>02_10_2019</versionform><versionproy>velmoran"
              "</versionproy></version><soli><codsoli/><codtipo>O</codtipo>"
              "<nombre>A&amp;B &lt;C&gt; 5&#8364; a\xF1o</nombre><indicual>uno\ndos\ntres</indicual>"
              "<clasif>S</clasif><lsubgrupo><reg_lsubgrupo><tipo>O</tipo><codgrupo>C</codgrupo>"
              "<codsubgr>2</codsubgr></reg_lsubgrupo></lsubgrupo><capital/></soli></solicitud>";
        QCOMPARE(doc.XMLFichero(), esperado);
        // XMLRaiz is the same text without the declaration. fromLatin1 is used because the
        // expected bytes are ISO-8859-1.
        QCOMPARE(doc.XMLRaiz(), QString::fromLatin1(esperado.mid(kCabecera.size())));
        // A new, untouched document writes only its root as an empty element.
        QCOMPARE(NuevaSolicitud().XMLFichero(), kCabecera + "<solicitud/>");
    }

    void caracteres_data()
    {
        QTest::addColumn<QString>("valor");
        // Each row pairs a value with the exact bytes expected between <nombre> and </nombre>.
        QTest::addColumn<QByteArray>("escrito");
        QTest::newRow("ascii") << "Abc 123" << QByteArray("Abc 123");
        // Characters inside ISO-8859-1 are written as single raw bytes, including the no-break
        // space, ÿ and the C1 control below.
        QTest::newRow("latin1") << "ñÑçü¿¡ºª" << QByteArray("\xF1\xD1\xE7\xFC\xBF\xA1\xBA\xAA");
        QTest::newRow("nbsp y ÿ") << "\u00A0\u00FF" << QByteArray("\xA0\xFF");
        QTest::newRow("C1 tal cual") << "\u0085" << QByteArray("\x85");
        // Characters present in windows-1252 but absent from ISO-8859-1 still become decimal
        // references, because the file declares ISO-8859-1.
        QTest::newRow("euro") << "€" << QByteArray("&#8364;");
        QTest::newRow("propios de 1252") << "Ÿ“”‰" << QByteArray("&#376;&#8220;&#8221;&#8240;");
        QTest::newRow("fuera de 1252") << "→" << QByteArray("&#8594;");
        // A surrogate pair becomes one reference to the full code point, not two.
        QTest::newRow("par sustituto") << "😀" << QByteArray("&#128512;");
        QTest::newRow("escapes") << "<&>" << QByteArray("&lt;&amp;&gt;");
        // > is always escaped, so ]]> can never appear literally in text.
        QTest::newRow("fin de CDATA") << "]]>" << QByteArray("]]&gt;");
        // Quotes are left as they are in element text.
        QTest::newRow("comillas") << "\"'" << QByteArray("\"'");
        QTest::newRow("tab y LF") << "a\tb\nc" << QByteArray("a\tb\nc");
        QTest::newRow("blancos") << "  " << QByteArray("  ");
    }
    void caracteres()
    {
        QFETCH(QString, valor);
        QFETCH(QByteArray, escrito);
        TXMLSolicitudType doc = NuevaSolicitud();
        // Written through Get_soli without IniciarEscritura, so the expected output has no version
        // block.
        doc.Get_soli().Set_nombre(valor);
        QCOMPARE(doc.XMLFichero(), kCabecera + "<solicitud><soli><nombre>" + escrito + "</nombre></soli></solicitud>");
        // And it reads back unchanged.
        QCOMPARE(LeerSolicitud(doc.XMLFichero()).Get_soli().Get_nombre(), valor);
    }

    void retornoDeCarroSobrevive()
    {
        // The typed setters store LF only; a CR put into the tree by other means is written as a
        // reference so that a read gives it back instead of turning it into LF.
        TXMLSolicitudType doc = NuevaSolicitud();
        // Anadir and FijarTexto work on the tree directly, so the CR reaches the stored text
        // untouched by the typed setters.
        doc.Nodo().Anadir(QStringLiteral("x"))->FijarTexto(QStringLiteral("a\r\nb"));
        // The CR becomes &#13; and the LF stays literal.
        QCOMPARE(doc.XMLRaiz(), QStringLiteral("<solicitud><x>a&#13;\nb</x></solicitud>"));
        // A literal CR LF would be read back as LF alone. The reference brings the CR back.
        QCOMPARE(LeerSolicitud(doc.XMLFichero()).TextoDe(u"x"), QStringLiteral("a\r\nb"));
    }

    void caracterNoGuardable_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("U+0001") << QString(QChar(0x01)) << "U+0001";
        QTest::newRow("U+001F") << QStringLiteral("ab") + QChar(0x1F) << "U+001F";
        QTest::newRow("NUL") << QString(QChar(0)) << "U+0000";
        // A high surrogate followed by a character that is not a low surrogate.
        QTest::newRow("sustituto alto suelto") << QString(QChar(0xD800)) + u'a' << "U+D800";
        // A high surrogate with nothing after it.
        QTest::newRow("sustituto alto al final") << QStringLiteral("a") + QChar(0xD83D) << "U+D83D";
        QTest::newRow("sustituto bajo suelto") << QString(QChar(0xDC00)) << "U+DC00";
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << "U+FFFF";
    }
    void caracterNoGuardable()
    {
        QFETCH(QString, valor);
        QFETCH(QString, codigo);
        TXMLSolicitudType doc = NuevaSolicitud();
        doc.Get_soli().Set_repnom(valor);
        // Writing throws instead of producing a file that could not be read back.
        const QString m = Mensaje([&] { doc.XMLFichero(); });
        QVERIFY2(m.contains(QStringLiteral("«repnom»")) && m.contains(codigo), qPrintable(m));
        // XMLRaiz refuses the same value too.
        QVERIFY(!Mensaje([&] { doc.XMLRaiz(); }).isEmpty());
    }

    void idaYVuelta()
    {
        TXMLSolicitudType doc = NuevaSolicitud();
        LlenarCompleta(doc);
        // Write, read, then write again: the bytes must match exactly.
        const QByteArray fichero = doc.XMLFichero();
        TXMLSolicitudType leido = LeerSolicitud(fichero);
        // Byte equality proves the reader kept every element, every empty value and every blank
        // value, in order.
        QCOMPARE(leido.XMLFichero(), fichero);
        // The tree comparison, which per igualdad ignores encoding and layout but not order,
        // absence or blanks.
        QVERIFY(SolicitudesIguales(doc, leido));
        TXMLSoliType soli = leido.Get_soli();
        QCOMPARE(soli.Get_nombre(), QStringLiteral("Construcciones <Ñandú> & Hijos, S.L. — 5 €"));
        QCOMPARE(soli.Get_indicual(), QStringLiteral("línea 1\nlínea 2\n\n  sangrada\tcon tab"));
        QCOMPARE(soli.Get_obs(), QStringLiteral("  "));
        QCOMPARE(soli.Get_origen(), QStringLiteral("a]]>b \"c\" 'd' \u00A0 \u0085 😀"));
        // The text "1" comes back as the number 1.
        QCOMPARE(soli.Get_ab(), 1);
        // An empty element reads back as an empty string.
        QCOMPARE(soli.Get_codsoli(), QString());
        QCOMPARE(soli.Get_lsubgrupo().Count(), 3);
        QCOMPARE(soli.Get_lsubgrupo()[2].Get_codgrupo(), QStringLiteral("C"));
        QCOMPARE(soli.Get_orgadmon().Get_reg_orgadmon().Get_deorg(), QStringLiteral("Consejo"));
        QCOMPARE(soli.Get_personal().Get_obreros(), QStringLiteral("10.50"));
        QCOMPARE(soli.Get_personal_anexo()[0].Get_o(), QStringLiteral("O"));
        QCOMPARE(soli.Get_malquiler()[0].Get_lmalquiler()[0].Get_empresa(), QStringLiteral("Grúas & Co"));
        QCOMPARE(soli.Get_experiencia()[0].Get_obras(), QStringLiteral("Puente\nsobre el río"));
        QCOMPARE(soli.Get_experiencia()[0].Get_lexperiencia().Count(), 5);
        QCOMPARE(soli.Get_experiencia()[0].Get_lexperiencia()[4].Get_ano(), QStringLiteral("2019"));
        QCOMPARE(soli.Get_experiencia_B()[0].Get_lexperiencia_B()[0].Get_max_ponderado(), QStringLiteral("0.9"));
        // Reading did not change it.
        QCOMPARE(leido.XMLFichero(), fichero);
    }

    void escrituraCompletaNoDependeDelOrden()
    {
        // Reference: a plain write.
        TXMLSolicitudType a = NuevaSolicitud();
        // Reference output: the fill written the straightforward way.
        LlenarCompleta(a);

        // Same content written over a document that held other data in another order, with
        // the scalars given in reverse order and the section rows added last section first.
        TXMLSolicitudType b
            = LeerSolicitud("<solicitud><version><versionproy>otro</versionproy><versionform>x</versionform>"
                            "</version><soli><obras><reg_obras/></obras><obs>viejo</obs><desconocido/>"
                            "<nombre>viejo</nombre></soli></solicitud>");
        // IniciarEscritura discards the old obras, obs, the unknown element and nombre, and
        // rewrites the version. The next line checks soli is empty afterwards.
        const TXMLSoliType soli = IniciarEscritura(b);
        QCOMPARE(soli.XML(), QStringLiteral("<soli/>"));
        TXMLSolicitudType c = NuevaSolicitud();
        LlenarCompleta(c);
        // QHash keeps no insertion order, so any fixed write order has to come from
        // EscribirEscalares itself, not from the caller.
        QHash<QString, QString> inverso;
        const QStringList nombres = TXMLSoliType::NombresEscalares();
        // qsizetype is signed, so i >= 0 ends the loop after index 0.
        for (qsizetype i = nombres.size() - 1; i >= 0; --i)
            inverso.insert(nombres[i], c.Get_soli().TextoDe(nombres[i]));
        TXMLSoliType sb = b.Get_soli();
        sb.EscribirEscalares(inverso);
        // Sections are created before their content is copied, so their places are fixed even
        // though the copy below runs last section first.
        sb.CrearSecciones();
        const QStringList secciones = TXMLSoliType::NombresSecciones();
        for (qsizetype i = secciones.size() - 1; i >= 0; --i) {
            // Copy each section's content from c through the tree.
            const NodoXML *origen = c.Get_soli().Nodo().Buscar(secciones[i]);
            NodoXML *destino = sb.Nodo().Buscar(secciones[i]);
            // Sets the text, then appends a child of the same name for each source child and
            // recurses, keeping child order. std::function lets the lambda call itself.
            std::function<void(const NodoXML &, NodoXML &)> copiar = [&](const NodoXML &de, NodoXML &hacia) {
                hacia.FijarTexto(de.Texto());
                for (qsizetype k = 0; k < de.NumHijos(); ++k)
                    copiar(*de.Hijo(k), *hacia.Anadir(de.Hijo(k)->Nombre()));
            };
            copiar(*origen, *destino);
        }
        // Same root text as the plain write, so neither the old content nor the call order affects
        // the output.
        QCOMPARE(b.XMLRaiz(), a.XMLRaiz());
        QVERIFY(SolicitudesIguales(a, b));

        // The children of soli: every scalar in written order, then the 22 sections in theirs.
        QStringList hijos;
        const NodoXML &nodo = a.Get_soli().Nodo();
        for (qsizetype i = 0; i < nodo.NumHijos(); ++i)
            hijos << nodo.Hijo(i)->Nombre();
        QCOMPARE(hijos, nombres + secciones);
    }

    void escribirEscalaresRechazaNombresAjenos()
    {
        TXMLSolicitudType doc = NuevaSolicitud();
        TXMLSoliType soli = IniciarEscritura(doc);
        const QString m = Mensaje([&] {
            soli.EscribirEscalares(
                {{QStringLiteral("nombre"), QStringLiteral("a")}, {QStringLiteral("lsubgrupo"), QStringLiteral("b")}});
        });
        // lsubgrupo is a section, not a scalar, and the message names it.
        QVERIFY2(m.contains(QStringLiteral("«lsubgrupo»")), qPrintable(m));
        // Nothing was written, not even the valid nombre. All names are checked before any element
        // is written.
        QCOMPARE(soli.XML(), QStringLiteral("<soli/>"));
        // remision is refused as well, even with an empty value.
        QVERIFY(!Mensaje([&] { soli.EscribirEscalares({{QStringLiteral("remision"), QString()}}); }).isEmpty());
    }

    void iniciarEscrituraPoneLaVersion()
    {
        TXMLSolicitudType doc = LeerSolicitud("<solicitud><version><versionproy>otro</versionproy><x/>"
                                              "<versionform>04_08_2015</versionform></version><soli>"
                                              "<nombre>x</nombre></soli></solicitud>");
        IniciarEscritura(doc);
        // Only versionform then versionproy remain, with the program's values. The unknown <x/>
        // and the old values are gone, and soli is emptied.
        QCOMPARE(doc.XMLRaiz(),
                 QStringLiteral("<solicitud><version><versionform>02_10_2019</versionform>"
                                "<versionproy>velmoran</versionproy></version><soli/></solicitud>"));
    }

    void igualdad_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("iguales");
        // Each row states whether two readings compare equal.
        const QByteArray base = "<solicitud><soli><nombre>A</nombre><cp/></soli></solicitud>";
        QTest::newRow("mismo texto") << base << base << true;
        // A UTF-8 declaration, indentation, a trailing newline and <cp></cp> versus <cp/> do not
        // matter: the comparison is on content.
        QTest::newRow("otra codificacion y sangria")
            << base
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<solicitud>\n  <soli>\n"
                          "    <nombre>A</nombre>\n    <cp></cp>\n  </soli>\n</solicitud>\n")
            << true;
        // A character reference equals the character it stands for.
        QTest::newRow("referencia frente a caracter")
            << QByteArray("<solicitud><soli><nombre>&#65;</nombre><cp/></soli></solicitud>") << base << true;
        QTest::newRow("otro valor") << base << QByteArray("<solicitud><soli><nombre>B</nombre><cp/></soli></solicitud>")
                                    << false;
        // Child order matters.
        QTest::newRow("otro orden") << base << QByteArray("<solicitud><soli><cp/><nombre>A</nombre></soli></solicitud>")
                                    << false;
        // An absent element differs from an empty one.
        QTest::newRow("ausente frente a vacio")
            << base << QByteArray("<solicitud><soli><nombre>A</nombre></soli></solicitud>") << false;
        // A blank inside a leaf is data, so it differs from an empty value.
        QTest::newRow("blanco en valor") << base
                                         << QByteArray(
                                                "<solicitud><soli><nombre>A</nombre><cp> </cp></soli></solicitud>")
                                         << false;
    }
    void igualdad()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, iguales);
        QCOMPARE(SolicitudesIguales(LeerSolicitud(a), LeerSolicitud(b)), iguales);
    }

    void codificaciones_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                                  "<solicitud><soli><nombre>a\xF1o &#8364;</nombre></soli></solicitud>")
                                    << "año €";
        // Under ISO-8859-1, byte 0x80 is the C1 control U+0080, not a windows-1252 character.
        QTest::newRow("ISO-8859-1 byte 0x80 es C1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><solicitud><soli><nombre>\x80"
                          "</nombre></soli></solicitud>")
            << QStringLiteral("\u0080");
        // The same byte range takes its windows-1252 meanings when that encoding is declared.
        QTest::newRow("windows-1252") << QByteArray("<?xml version='1.0' encoding='windows-1252'?>"
                                                    "<solicitud><soli><nombre>\x80\x93x\x94\xF1</nombre>"
                                                    "</soli></solicitud>")
                                      << "€“x”ñ";
        QTest::newRow("UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><solicitud><soli>"
                                             "<nombre>a\xC3\xB1o \xE2\x82\xAC</nombre></soli></solicitud>")
                               << "año €";
        // With no declaration and no BOM the bytes are read as UTF-8.
        QTest::newRow("sin declaracion es UTF-8")
            << QByteArray("<solicitud><soli><nombre>\xC3\xB1</nombre></soli></solicitud>") << "ñ";
        // A leading UTF-8 BOM is skipped.
        QTest::newRow("BOM UTF-8") << QByteArray("\xEF\xBB\xBF<solicitud><soli><nombre>\xC3\xB1</nombre>"
                                                 "</soli></solicitud>")
                                   << "ñ";
        // The UTF-16 bytes are QString's code units copied after an FF FE byte order mark.
        const QString utf16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><solicitud><soli>"
                                             "<nombre>ñ€</nombre></soli></solicitud>");
        QTest::newRow("BOM UTF-16LE") << QByteArray("\xFF\xFE")
                + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
                                      << "ñ€";
        // Encoding names are matched regardless of case, and common aliases are accepted.
        QTest::newRow("alias latin1") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"latin1\"?><solicitud><soli><nombre>\xF1\x80"
            "</nombre></soli></solicitud>")
                                      << QStringLiteral("ñ\u0080");
        QTest::newRow("alias cp1252") << QByteArray(
            "<?xml version=\"1.0\" encoding=\"CP1252\"?><solicitud><soli><nombre>\xF1\x80"
            "</nombre></soli></solicitud>")
                                      << "ñ€";
        // Entities declared in an internal DTD are expanded, including the reference inside them.
        QTest::newRow("entidad declarada en el DTD")
            << QByteArray("<!DOCTYPE solicitud [<!ENTITY e \"&#233;x\">]><solicitud><soli><nombre>&e;&e;"
                          "</nombre></soli></solicitud>")
            << "éxéx";
        // The predefined entities and CDATA content all end up in the value.
        QTest::newRow("entidades y CDATA")
            << QByteArray("<solicitud><soli><nombre>&lt;a&gt; &amp; &quot;<![CDATA[<b>&]]></nombre></soli>"
                          "</solicitud>")
            << "<a> & \"<b>&";
        // A literal CR LF and a lone CR both read as LF.
        QTest::newRow("CR LF dentro del valor")
            << QByteArray("<solicitud><soli><nombre>a\r\nb\rc</nombre></soli></solicitud>") << "a\nb\nc";
    }
    void codificaciones()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, nombre);
        QCOMPARE(LeerSolicitud(bytes).Get_soli().Get_nombre(), nombre);
    }

    void malFormado_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("vacio") << QByteArray() << "El documento XML está vacío.";
        // Input with only blanks counts as empty, not as malformed.
        QTest::newRow("solo blancos") << QByteArray(" \r\n") << "El documento XML está vacío.";
        QTest::newRow("solo declaracion") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n")
                                          << "El documento XML está incompleto (línea 2, columna 1).";
        QTest::newRow("etiquetas cruzadas")
            << QByteArray("<?xml version=\"1.0\"?>\r\n<solicitud>\r\n<soli><nombre>x</soli>")
            << "El documento XML no está bien formado (línea 3, columna 18).";
        QTest::newRow("sin cerrar") << QByteArray("<solicitud><soli>")
                                    << "El documento XML está incompleto (línea 1, columna 18).";
        // Without a declaration these bytes are taken as UTF-8 and fail at the first byte.
        QTest::newRow("bytes al azar") << QByteArray("\x8F\x01\xFFz")
                                       << "El documento XML no está bien formado (línea 1, columna 1).";
        QTest::newRow("bytes al azar en latin1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\x8F\x01\xFFz")
            << "El documento XML no está bien formado (línea 1, columna 44).";
        QTest::newRow("dos raices") << QByteArray("<a/><b/>")
                                    << "El documento XML no está bien formado (línea 1, columna 5).";
        QTest::newRow("caracter de control")
            << QByteArray("<a>\x01</a>") << "El documento XML no está bien formado (línea 1, columna 4).";
        QTest::newRow("entidad desconocida")
            << QByteArray("<a>&euro;</a>") << "El documento XML no está bien formado (línea 1, columna 4).";
        // An unsupported encoding is named in the message instead of given a position.
        QTest::newRow("codificacion desconocida") << QByteArray("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a/>")
                                                  << "El documento XML usa la codificación «KOI8-R», que no se admite.";
        // 0xF1 alone is not valid UTF-8.
        QTest::newRow("UTF-8 roto") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xF1</a>")
                                    << "El documento XML no está bien formado (línea 1, columna 42).";
        // UTF-16 is declared but the bytes are single-byte text with no BOM.
        QTest::newRow("UTF-16 declarado sin BOM")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>")
            << "El documento XML no está escrito en la codificación que declara (línea 1, columna 31).";
        // Each entity r1 to r9 references the previous one ten times. r0 has 10 characters, r1
        // expands to 100 and r9 to 10^10, so the reader must stop long before expanding it.
        QByteArray risa = "<!DOCTYPE a [<!ENTITY r0 \"jajajajaja\">";
        for (int i = 1; i < 10; ++i)
            risa += QStringLiteral("<!ENTITY r%1 \"%2\">")
                        .arg(i)
                        .arg(QStringLiteral("&r%1;").arg(i - 1).repeated(10))
                        .toLatin1();
        QTest::newRow("expansion de entidades sin fin")
            << risa + "]><a>&r9;</a>"
            << "El documento XML tiene entidades que se expanden sin medida (línea 1, columna 539).";
        QByteArray profundo;
        // kProfundidadMaximaXML + 1 opening tags: one level more than allowed.
        for (int i = 0; i <= kProfundidadMaximaXML; ++i)
            profundo += "<a>";
        QTest::newRow("anidamiento excesivo")
            << profundo << "El documento XML tiene demasiados niveles de anidamiento (línea 1, columna 196).";
    }
    void malFormado()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, mensaje);
        // The whole message is compared, so wording and positions are fixed.
        QCOMPARE(Mensaje([&] { LeerSolicitud(bytes); }), mensaje);
    }

    void anidamientoPermitido()
    {
        QByteArray profundo;
        // Exactly kProfundidadMaximaXML levels are accepted. The innermost empty element is
        // written back as <a/>.
        for (int i = 0; i < kProfundidadMaximaXML; ++i)
            profundo += "<a>";
        for (int i = 0; i < kProfundidadMaximaXML; ++i)
            profundo += "</a>";
        QCOMPARE(LeerSolicitud(profundo).XMLRaiz(),
                 QString(QStringLiteral("<a>").repeated(kProfundidadMaximaXML - 1) + QStringLiteral("<a/>")
                         + QStringLiteral("</a>").repeated(kProfundidadMaximaXML - 1)));
    }

    void ausentesYDesconocidos()
    {
        // Unknown elements, a nombre nested inside an unknown element, junk between rows and case
        // lookalikes of the _B names.
        const QByteArray texto = "<solicitud><version><versionproy>velmoran</versionproy></version><soli>"
                                 "<extra>1</extra><nombre>N</nombre><raro><nombre>no</nombre></raro>"
                                 "<capital><reg_capital><nif>1</nif><otro>z</otro></reg_capital><basura/>"
                                 "<reg_capital><nombre>B</nombre></reg_capital></capital>"
                                 "<experiencia_B><reg_experiencia_B><lexperiencia_b><reg_lexperiencia_B><ano>2019</ano>"
                                 "</reg_lexperiencia_B></lexperiencia_b></reg_experiencia_B><reg_experiencia_b/>"
                                 "</experiencia_B><experiencia_b><reg_experiencia_B/></experiencia_b>"
                                 "</soli></solicitud>";
        TXMLSolicitudType doc = LeerSolicitud(texto);
        const QString raiz = doc.XMLRaiz();
        TXMLSoliType soli = doc.Get_soli();
        // An absent versionform reads as empty.
        QCOMPARE(doc.Get_version().Get_versionform(), QString());
        QCOMPARE(soli.Get_nombre(), QStringLiteral("N"));
        // domicilio is absent and reads as empty.
        QCOMPARE(soli.Get_domicilio(), QString());
        // Only the reg_capital children count as rows; <basura/> between them is ignored.
        QCOMPARE(soli.Get_capital().Count(), 2);
        // A field absent from a row reads as empty, while unknown siblings such as <otro> are
        // kept.
        QCOMPARE(soli.Get_capital()[0].Get_nombre(), QString());
        QCOMPARE(soli.Get_capital()[0].Get_nif(), QStringLiteral("1"));
        QCOMPARE(soli.Get_capital()[1].Get_nombre(), QStringLiteral("B"));
        // Scalar getters and fetching present sections never add elements.
        QCOMPARE(doc.XMLRaiz(), raiz);
        // The capital B is part of the names: lower-case lookalikes are other elements.
        QCOMPARE(soli.Get_experiencia_B().Count(), 1);
        // The row contains only lexperiencia_b in lower case, which is not lexperiencia_B.
        QCOMPARE(soli.Get_experiencia_B()[0].Get_lexperiencia_B().Count(), 0);
        // An absent section reads as an empty collection (fetching it appends it, empty).
        QCOMPARE(soli.Get_obras().Count(), 0);
        // The absent section was appended empty as the last child of soli.
        QVERIFY(doc.XMLRaiz().endsWith(QStringLiteral("<obras/></soli></solicitud>")));
    }

    void raizAjenaSeLee()
    {
        // A foreign document parses; the version check of the caller refuses it.
        TXMLSolicitudType doc = LeerSolicitud("<conf><proxy>no</proxy></conf>");
        // The root name is kept as read.
        QCOMPARE(doc.NombreNodo(), QStringLiteral("conf"));
        // A missing version block reads as empty, which a caller can use to refuse the document.
        QCOMPARE(doc.Get_version().Get_versionproy(), QString());
    }
};

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaFormato)
#include "test_formato.moc"
