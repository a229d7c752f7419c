// The two readings of application documents (the direct one and expat) give the same document
// for the same bytes, and what they give survives a save and a reload unchanged.
#include "common/Error.h"
#include "document/EscritorXML.h"
#include "document/LectorXML.h"
#include "document/NodoXML.h"
#include "document/UXMLsolicitud.h"

#include <QtTest>

#include <cstdint>
#include <optional>

namespace {

const QByteArray kCabecera = QByteArray(kDeclaracionSolicitud) + kSaltoDeclaracion;

// The root element as the program writes it; nothing when the tree cannot be written (a name
// outside ISO-8859-1).
std::optional<QByteArray> Escrito(const std::shared_ptr<ArbolXML> &arbol)
{
    QByteArray bytes;
    try {
        EscribirElementoXML(*arbol->Raiz(), bytes);
    } catch (const ErrorVelmoran &) {
        return std::nullopt;
    }
    return bytes;
}

// The expat reading written out; nothing when expat refuses the document.
std::optional<QByteArray> PorExpat(const QByteArray &bytes)
{
    std::shared_ptr<ArbolXML> arbol;
    try {
        arbol = LeerArbolXMLConExpat(bytes);
    } catch (const ErrorVelmoran &) {
        return std::nullopt;
    }
    return Escrito(arbol);
}

// Deterministic generator (splitmix64), the same sequence on every platform.
class Azar {
public:
    explicit Azar(uint64_t semilla) : m_estado(semilla) { }
    uint64_t Siguiente()
    {
        uint64_t z = (m_estado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0..n-1
    qsizetype Menor(qsizetype n) { return static_cast<qsizetype>(Siguiente() % static_cast<uint64_t>(n)); }

private:
    uint64_t m_estado;
};

// A stored application in small: nesting, empty elements, blanks between elements and as values,
// references (U+FEFF among them), line ends, ISO-8859-1 bytes.
const QByteArray kMuestra = kCabecera
    + "<solicitud><version><versionform>02_10_2019</versionform></version>\r\n"
      "<soli>\n  <codsoli/>\n  <nombre>&#65279;A&amp;B \xF1 &#8364;</nombre>\n"
      "  <obs>  </obs><indicual>uno\r\ndos&#13;tres\ttab</indicual>\n"
      "  <capital> <reg_capital><nif>&#xFEFF;</nif><nombre>x</nombre></reg_capital>\n"
      "  <reg_capital><nif>&#32;</nif><nombre/></reg_capital>&#65279;</capital>\n"
      "  <origen>a]]&gt;b \"c\" 'd' &#128512; \x85</origen>\n</soli></solicitud>";

// Pieces that the readers treat specially, inserted at random places.
const char *const kPiezas[] = {
    "&#65279;",
    "&#xFEFF;",
    "\xEF\xBB\xBF",
    " ",
    "\t",
    "\r\n",
    "\r",
    "\n",
    "&#32;",
    "&#13;",
    "&#9;",
    "&amp;",
    "&lt;",
    "]]>",
    "]]",
    "<a>",
    "</a>",
    "<b/>",
    "<c></c>",
    " v=\"&#65279;\"",
    "<!--x-->",
    "<![CDATA[\xEF\xBB\xBF ]]>",
    "&#128512;",
    "\xF1",
    "\x85",
    "&#0;",
    "<",
    ">",
    "&",
    "/",
    "\xEF\xBB\xBF<d>&#65279;</d>",
    "<e> </e>",
};

// One or two changes: mostly pieces put where text goes (after a '>'), sometimes anything
// anywhere, so that both what the direct reading accepts and what it leaves to expat are tried.
QByteArray Mutar(QByteArray bytes, Azar &azar)
{
    const qsizetype cambios = 1 + azar.Menor(2);
    for (qsizetype k = 0; k < cambios; ++k) {
        qsizetype pos = azar.Menor(bytes.size() + 1);
        switch (azar.Menor(7)) {
        case 0:
        case 1:
        case 2:
            pos = bytes.indexOf('>', pos);
            pos = pos < 0 ? bytes.size() : pos + 1;
            [[fallthrough]];
        case 3: bytes.insert(pos, kPiezas[azar.Menor(std::size(kPiezas))]); break;
        case 4: bytes.remove(pos, 1 + azar.Menor(8)); break;
        case 5:
            if (pos < bytes.size())
                bytes[pos] = static_cast<char>(azar.Menor(256));
            break;
        default: {
            const qsizetype desde = azar.Menor(bytes.size());
            bytes.insert(pos, bytes.mid(desde, 1 + azar.Menor(24)));
            break;
        }
        }
    }
    return bytes;
}

} // namespace

class PruebaLectores : public QObject {
    Q_OBJECT
private slots:
    void mismoDocumento_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("esperado"); // the root element as written back
        QTest::addColumn<bool>("directo"); // read by the direct reading (else by expat only)
        const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        const auto soli = [](const QByteArray &dentro) { return "<solicitud><soli>" + dentro + "</soli></solicitud>"; };

        QTest::newRow("BOM al inicio de un valor")
            << kCabecera + soli("<nombre>&#65279;A</nombre>") << soli("<nombre>&#65279;A</nombre>") << true;
        QTest::newRow("solo un BOM hexadecimal")
            << kCabecera + soli("<nombre>&#xFEFF;</nombre>") << soli("<nombre>&#65279;</nombre>") << true;
        QTest::newRow("BOM UTF-8 al inicio de un valor") << utf8
                + soli("<nombre>\xEF\xBB\xBF"
                       "A</nombre>") << soli("<nombre>&#65279;A</nombre>")
                                                         << false;
        QTest::newRow("BOM del fichero y BOM del valor") << "\xEF\xBB\xBF"
                + soli("<nombre>\xEF\xBB\xBF"
                       "A</nombre>") << soli("<nombre>&#65279;A</nombre>")
                                                         << false;
        QTest::newRow("bytes del BOM en ISO-8859-1") << kCabecera
                + soli("<nombre>\xEF\xBB\xBF"
                       "A</nombre>")
                                                     << soli("<nombre>\xEF\xBB\xBF"
                                                             "A</nombre>")
                                                     << true;
        QTest::newRow("BOM en medio y al final") << kCabecera + soli("<nombre>A&#65279;B&#65279;</nombre>")
                                                 << soli("<nombre>A&#65279;B&#65279;</nombre>") << true;
        QTest::newRow("BOM en CDATA") << utf8 + soli("<nombre><![CDATA[\xEF\xBB\xBF]]>A</nombre>")
                                      << soli("<nombre>&#65279;A</nombre>") << false;
        QTest::newRow("BOM entre elementos")
            << kCabecera + soli("&#65279;<nombre>A</nombre>") << soli("&#65279;<nombre>A</nombre>") << true;
        QTest::newRow("BOM y blancos entre elementos")
            << kCabecera + soli("&#65279;\r\n <nombre>A</nombre>\n") << soli("&#65279;\n \n<nombre>A</nombre>") << true;
        QTest::newRow("BOM UTF-8 y blancos entre elementos")
            << utf8 + soli("\xEF\xBB\xBF\r\n <nombre>A</nombre>\n") << soli("&#65279;\n \n<nombre>A</nombre>") << false;
        QTest::newRow("BOM tras el ultimo hijo")
            << kCabecera + soli("<nombre>A</nombre>&#65279;") << soli("&#65279;<nombre>A</nombre>") << true;
        QTest::newRow("blancos entre elementos")
            << kCabecera + soli("\r\n\t<nombre>A</nombre> <cp/>\n") << soli("<nombre>A</nombre><cp/>") << true;
        QTest::newRow("blancos por referencia entre elementos")
            << kCabecera + soli("&#32;&#9;&#13;&#10;<nombre>A</nombre>") << soli("<nombre>A</nombre>") << true;
        QTest::newRow("blancos UTF-8 entre elementos")
            << utf8 + soli("\r\n\t<nombre>A</nombre> <cp/>\n") << soli("<nombre>A</nombre><cp/>") << false;
        QTest::newRow("blancos como valor") << kCabecera + soli("<nombre> \t </nombre><cp>&#13;</cp>")
                                            << soli("<nombre> \t </nombre><cp>&#13;</cp>") << true;
        QTest::newRow("BOM en un atributo")
            << kCabecera + soli("<nombre v=\"&#65279;\">A</nombre>") << soli("<nombre>A</nombre>") << false;
        QTest::newRow("BOM UTF-8 en un atributo y blancos")
            << utf8 + "<solicitud><soli v=\"\xEF\xBB\xBF\"> <nombre>A</nombre> </soli></solicitud>"
            << soli("<nombre>A</nombre>") << false;
    }
    void mismoDocumento()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, esperado);
        QFETCH(bool, directo);
        QCOMPARE(PorExpat(bytes), std::optional(esperado));
        const std::shared_ptr<ArbolXML> arbol = LeerArbolXMLDirecto(bytes);
        QCOMPARE(arbol != nullptr, directo);
        if (arbol)
            QCOMPARE(Escrito(arbol), std::optional(esperado));
        QCOMPARE(Escrito(LeerArbolXML(bytes)), std::optional(esperado));

        // Saved and read again, by either reading: the same document.
        const QByteArray guardado = kCabecera + esperado;
        QVERIFY(LeerArbolXMLDirecto(guardado));
        QCOMPARE(Escrito(LeerArbolXMLDirecto(guardado)), std::optional(esperado));
        QCOMPARE(PorExpat(guardado), std::optional(esperado));
    }

    // Random changes of a sample document: whenever the direct reading accepts one, expat gives
    // the same document, and every document read survives a save and a reload (the direct
    // reading takes only ASCII names, so it may leave the reload to expat).
    void mutacionesAlAzar()
    {
        QVERIFY(LeerArbolXMLDirecto(kMuestra));
        Azar azar(20240611);
        int directos = 0;
        constexpr int kMutaciones = 400;
        for (int i = 0; i < kMutaciones; ++i) {
            const QByteArray bytes = Mutar(kMuestra, azar);
            const std::optional<QByteArray> expat = PorExpat(bytes);
            if (const std::shared_ptr<ArbolXML> arbol = LeerArbolXMLDirecto(bytes)) {
                ++directos;
                const std::optional<QByteArray> directo = Escrito(arbol);
                if (directo != expat)
                    QFAIL(qPrintable(QStringLiteral("Las lecturas difieren para %1:\n directa %2\n expat   %3")
                                         .arg(QString::fromLatin1(bytes.toPercentEncoding(" <>/=\"&;#!?[]-")),
                                              QString::fromLatin1(directo.value_or("-")),
                                              QString::fromLatin1(expat.value_or("(rechazado)")))));
            }
            if (!expat)
                continue;
            const QByteArray guardado = kCabecera + *expat;
            const std::optional<QByteArray> releido = PorExpat(guardado);
            const std::shared_ptr<ArbolXML> releidoDirecto = LeerArbolXMLDirecto(guardado);
            if (releido != expat || (releidoDirecto && Escrito(releidoDirecto) != expat))
                QFAIL(qPrintable(QStringLiteral("Guardado y releído cambia para %1:\n antes   %2\n despues %3")
                                     .arg(QString::fromLatin1(bytes.toPercentEncoding(" <>/=\"&;#!?[]-")),
                                          QString::fromLatin1(*expat),
                                          QString::fromLatin1(releido.value_or("(rechazado)")))));
        }
        // The changes are small enough that the comparison really ran on many of them.
        QVERIFY2(directos > kMutaciones / 5, qPrintable(QString::number(directos)));
    }
};

QTEST_GUILESS_MAIN(PruebaLectores)
#include "test_lectores.moc"
